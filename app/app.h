// The interactive program: the shell's windows, its main loop and its events.
#pragma once

#include "core/settings.h"

namespace app {

// Runs the decoration from the settings `main` loaded until the user quits: 0 after a normal end, 1 when
// the video system or the tree window cannot be set up.
int run(const Settings& loaded);

}  // namespace app
