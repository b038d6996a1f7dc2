// The command-line self-test: fonts, text, the tree picture, settings, profiles, the seal, festival dates
// and the greeting band in every language, one line per check on standard output.
#pragma once

// Runs every check in a temporary configuration folder of its own; 0 when all passed, else 1.
int selftest_main();
