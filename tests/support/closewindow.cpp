// Asks a window to close the way a window manager does when its close button is
// clicked: a WM_DELETE_WINDOW client message. Usage: zendrik-closewindow TITLE
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstring>

namespace {
// Searches depth first, the window itself before its children, for an exactly equal title; returns
// 0 when there is none.
Window findByName(Display* display, Window root, const char* title) {
  char* name = nullptr;
  if (XFetchName(display, root, &name) && name != nullptr) {
    bool match = std::strcmp(name, title) == 0;
    XFree(name);
    if (match) return root;
  }
  Window parent, *children = nullptr;
  unsigned count = 0;
  Window found = 0;
  // The call overwrites root with the screen's root window, so the window's own name has to be
  // tested before this.
  if (XQueryTree(display, root, &root, &parent, &children, &count)) {
    for (unsigned i = 0; i < count && found == 0; ++i) found = findByName(display, children[i], title);
    if (children != nullptr) XFree(children);
  }
  return found;
}
}  // namespace

// Exits with 2 for wrong usage, 1 without a display or a matching window, and 0 once the request
// is sent, whether or not the window then closes.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s TITLE\n", argv[0]);
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "cannot open the display\n");
    return 1;
  }
  Window window = findByName(display, DefaultRootWindow(display), argv[1]);
  if (window == 0) {
    std::fprintf(stderr, "no window named %s\n", argv[1]);
    XCloseDisplay(display);
    return 1;
  }
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  // Format 32 means the data is read as longs, hence data.l.
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  // With an empty event mask the event goes to the client that created the window.
  XSendEvent(display, window, False, NoEventMask, &event);
  // Closing the connection also flushes the event still waiting in Xlib's output buffer.
  XCloseDisplay(display);
  return 0;
}
