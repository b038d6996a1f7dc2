// Asks the X server, before the windowing library connects, what the renderer choice needs to know.
#include "app/x11.h"

#include <initializer_list>

#include "app/x11_internal.h"

X11Server x11_probe_server() {
  X11Server server;
  const x11::Functions& X = x11::functions();
  if (!X.core) return server;
  x11::Display* display = X.XOpenDisplay(nullptr);
  if (!display) return server;
  server.reachable = true;
  int opcode = 0, event = 0, error = 0;
  for (const char* name : {"DRI3", "DRI2", "NV-GLX"})
    if (X.XQueryExtension(display, name, &opcode, &event, &error)) server.direct_rendering = true;
  x11::VisualInfo info{};
  if (X.XMatchVisualInfo(display, X.XDefaultScreen(display), 32, x11::kTrueColor, &info))
    server.argb_visual = info.visualid;
  X.XCloseDisplay(display);
  return server;
}
