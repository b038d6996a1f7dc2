// The XDG autostart entry "Glimmerpine.desktop" in the user's autostart folder: written, removed,
// queried, and at start replaced (former product name) or repaired (AppImage moved or gone).
#pragma once

#include <string>

namespace autostart {

// True when the entry file exists (any kind of file; its content is not read); false without a folder.
bool enabled();
// On: writes the entry with the command of this installation, `extra` after a blank on the Exec line
// (the program passes ""), logs "Autostart enabled" or "Autostart NOT enabled" and answers the outcome.
// Off: removes the entry and logs "Autostart removed"; true when it is gone or was never there.
// Without a folder (no home in the environment): false, nothing logged. Callers report a false result.
bool set(bool on, const std::string& extra);
// The text after "Exec=" of the entry's first Exec line; "" when unreadable or absent.
std::string command();
// Rewrites the entry when this start runs from an AppImage and the entry's AppImage no longer exists.
void repair();
// Once at start, before the windowing library: replaces an entry of the former product name, then
// repair(). Works without a display.
void migrate();

}  // namespace autostart
