// The X11 client functions the shell uses, looked up by name at run time from one list.
#pragma once

#include <cstdint>

#include "app/x11.h"

struct SDL_Window;

namespace x11 {

using Display = void;
using XID = unsigned long;

// The first byte-compatible part of an X event: 24 longs, as the protocol library sizes its event union.
struct Event {
  int type;
  long pad[23];
};

// The leading members of the protocol library's visual description, padded past its full size.
struct VisualInfo {
  void* visual;
  unsigned long visualid;
  int screen, depth, c_class;
  unsigned long red_mask, green_mask, blue_mask;
  long rest[8];
};

// The leading members of the protocol library's error report.
struct ErrorEvent {
  int type;
  Display* display;
  XID resourceid;
  unsigned long serial;
  unsigned char error_code, request_code, minor_code;
};
using ErrorHandler = int (*)(Display*, ErrorEvent*);

constexpr unsigned char kBadWindow = 3;
constexpr int kTrueColor = 4;
constexpr int kMapNotify = 19;
constexpr int kShapeBounding = 0;
constexpr int kShapeInput = 2;
constexpr int kShapeSet = 0;
constexpr int kYXBanded = 3;  // rectangles in bands of one y and height, each band sorted by x

constexpr int kCore = 0;  // libX11
constexpr int kExt = 1;   // libXext

// One row per function: library, return type, name, parameters.
#define GLIMMER_X11_FUNCTIONS(X)                                                            \
  X(kCore, int, XStoreName, (Display*, XID, const char*))                                    \
  X(kCore, int, XFlush, (Display*))                                                          \
  X(kCore, unsigned long, XInternAtom, (Display*, const char*, int))                         \
  X(kCore, XID, XGetSelectionOwner, (Display*, unsigned long))                               \
  X(kCore, int, XDefaultScreen, (Display*))                                                  \
  X(kCore, int, XMapRaised, (Display*, XID))                                                 \
  X(kCore, int, XCheckTypedWindowEvent, (Display*, XID, int, Event*))                        \
  X(kCore, int, XPutBackEvent, (Display*, Event*))                                           \
  X(kCore, Display*, XOpenDisplay, (const char*))                                            \
  X(kCore, int, XCloseDisplay, (Display*))                                                   \
  X(kCore, int, XQueryExtension, (Display*, const char*, int*, int*, int*))                  \
  X(kCore, int, XMatchVisualInfo, (Display*, int, int, int, VisualInfo*))                    \
  X(kCore, ErrorHandler, XSetErrorHandler, (ErrorHandler))                                   \
  X(kExt, void, XShapeCombineMask, (Display*, XID, int, int, int, XID, int))                  \
  X(kExt, void, XShapeCombineRectangles, (Display*, XID, int, int, int, const X11Rect*, int, int, int))

struct Functions {
#define GLIMMER_X11_MEMBER(lib, ret, name, params) ret(*name) params = nullptr;
  GLIMMER_X11_FUNCTIONS(GLIMMER_X11_MEMBER)
#undef GLIMMER_X11_MEMBER
  bool core = false;  // every libX11 function was found
  bool ext = false;   // every libXext function was found
};

// The table, loaded on the first call; later calls answer from it.
const Functions& functions();

// The window's X11 display and window from its properties; false for a window that is not an X11 one.
bool window_of(SDL_Window* window, Display** display, XID* xwindow);

}  // namespace x11
