/*
 * Observes the direct children of the X root window over a connection of its own. The constructor
 * subscribes to their events, and mapsSoFar() drains the queued ones into a running count.
 * topLevels() uses no events: it queries the server for a fresh snapshot, which waitFor() repeats
 * until a window matches.
 */
#include "support/x11_watch.hpp"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <thread>

namespace vellumry::testing {

// The error handler belongs to the whole process, and Xlib's default one would exit on the first
// vanished window.
X11Watch::X11Watch() {
  // windows come and go while we look at them; a vanished one is simply skipped
  XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
  display_ = XOpenDisplay(nullptr);
  if (!display_) throw std::runtime_error("no X display");
  XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask);
  // The server has handled the subscription once this returns, so a window mapped afterwards is
  // not missed.
  XSync(display_, False);
}

X11Watch::~X11Watch() {
  if (display_) XCloseDisplay(display_);
}

int X11Watch::mapsSoFar() {
  // The round trip brings in the events the server has already sent, so the count is current as of
  // this call.
  XSync(display_, False);
  while (XPending(display_)) {
    XEvent e;
    XNextEvent(display_, &e);
    // override-redirect windows are helpers (1 x 1, off screen), never a window the user sees
    if (e.type == MapNotify && e.xmap.event == DefaultRootWindow(display_) &&
        !e.xmap.override_redirect)
      ++maps_;
  }
  return maps_;
}

std::vector<TopLevel> X11Watch::topLevels() {
  std::vector<TopLevel> out;
  Window root, parent, *children = nullptr;
  unsigned n = 0;
  if (!XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &n)) return out;
  // True means the atom is looked up and not created; None therefore tells that no client has used
  // the name yet, and the property is skipped.
  Atom pidAtom = XInternAtom(display_, "_NET_WM_PID", True);
  Atom utf8 = XInternAtom(display_, "UTF8_STRING", True);
  Atom netName = XInternAtom(display_, "_NET_WM_NAME", True);
  for (unsigned i = 0; i < n; ++i) {
    TopLevel t;
    t.id = children[i];
    XWindowAttributes attrs;
    if (!XGetWindowAttributes(display_, children[i], &attrs)) continue;
    t.viewable = attrs.map_state == IsViewable;
    t.width = attrs.width;
    t.height = attrs.height;
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    // The length is in 32-bit units, so 1024 allows a name of up to 4096 bytes.
    if (netName != None &&
        XGetWindowProperty(display_, children[i], netName, 0, 1024, False, utf8, &type, &format,
                           &count, &after, &data) == Success &&
        data) {
      t.name.assign(reinterpret_cast<char*>(data), count);
      XFree(data);
    }
    data = nullptr;
    if (pidAtom != None &&
        XGetWindowProperty(display_, children[i], pidAtom, 0, 1, False, XA_CARDINAL, &type, &format,
                           &count, &after, &data) == Success &&
        data) {
      // Xlib returns 32-bit properties as an array of unsigned long, even where a long has 64
      // bits.
      if (count == 1) t.pid = static_cast<int>(*reinterpret_cast<unsigned long*>(data));
      XFree(data);
    }
    XSizeHints hints;
    long supplied = 0;
    // Without the PMinSize flag the minimum fields carry no meaning, so the zeros of TopLevel
    // stay.
    if (XGetWMNormalHints(display_, children[i], &hints, &supplied) && (hints.flags & PMinSize)) {
      t.minWidth = hints.min_width;
      t.minHeight = hints.min_height;
    }
    out.push_back(t);
  }
  if (children) XFree(children);
  return out;
}

// On a time-out `found` is left untouched, and a limit of 0 returns false without looking once.
bool X11Watch::waitFor(int pid, const std::string& name, int timeoutMs, TopLevel* found) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (std::chrono::steady_clock::now() < end) {
    for (const auto& t : topLevels())
      if (t.viewable && t.pid == pid && t.name == name) {
        if (found) *found = t;
        return true;
      }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return false;
}

}  // namespace vellumry::testing
