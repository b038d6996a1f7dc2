// The interactive program: the shell's windows, its main loop and its events.
#pragma once

namespace app {

// Runs the decoration until the user quits: 0 after a normal end, 1 when the video system or the tree
// window cannot be set up.
int run();

}  // namespace app
