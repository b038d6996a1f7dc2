// The one X protocol error the shell outlives: a request about a window that is already gone.
#include "app/x11.h"
#include "app/x11_internal.h"

namespace {

x11::ErrorHandler g_previous = nullptr;
bool g_installed = false;

int on_error(x11::Display* display, x11::ErrorEvent* error) {
  // Nothing is left to do for a window that no longer exists.
  if (error->error_code == x11::kBadWindow) return 0;
  return g_previous ? g_previous(display, error) : 0;
}

}  // namespace

void x11_outlive_gone_windows() {
  const x11::Functions& f = x11::functions();
  if (g_installed || !f.core) return;
  g_installed = true;
  g_previous = f.XSetErrorHandler(on_error);
}
