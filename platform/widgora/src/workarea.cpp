/*
 * Determines the usable part of the screen and moves or shrinks windows to fit it. workArea
 * prefers an area given through setWorkArea, then the window manager's root window properties,
 * then the whole root window. fitIntoArea does the arithmetic, leaving room for the window frame,
 * and fitIntoWorkArea applies it to a live window.
 */
#include <widgora/workarea.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>

namespace widgora {
namespace {

// Overrides the desktop's values while both sides are positive; setting an empty area returns to
// them.
FXRectangle givenArea(0, 0, 0, 0);

// The CARDINAL values of a root window property; false when it is not set.
bool rootCardinals(Display *display, const char *name, long *values, int count, int &got) {
  // True means look up only: an atom nobody has created yields None, and the property counts as
  // not set.
  const Atom atom = XInternAtom(display, name, True);
  if (atom == None) return false;
  Atom type = None;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char *data = nullptr;
  if (XGetWindowProperty(display, DefaultRootWindow(display), atom, 0, 4096, False, XA_CARDINAL, &type, &format, &items,
                         &after, &data) != Success ||
      !data)
    return false;
  const bool ok = type == XA_CARDINAL && format == 32 && items > 0;
  if (ok) {
    // Format 32 comes as an array of long.
    const auto *cardinals = reinterpret_cast<const long *>(data);
    // got is the number of values read, which can exceed count and so the number copied. Callers
    // must limit it before indexing.
    got = int(items);
    std::copy_n(cardinals, std::min(count, got), values);
  }
  XFree(data);
  return ok;
}

}  // namespace

void setWorkArea(const FXRectangle &area) { givenArea = area; }

FXRectangle workArea(FXApp *app) {
  if (givenArea.w > 0 && givenArea.h > 0) return givenArea;
  FXWindow *root = app->getRootWindow();
  FXRectangle area(0, 0, FXshort(root->getWidth()), FXshort(root->getHeight()));
  auto *display = static_cast<Display *>(app->getDisplay());
  if (!display) return area;
  long desktop = 0;
  int got = 0;
  if (!rootCardinals(display, "_NET_CURRENT_DESKTOP", &desktop, 1, got)) desktop = 0;
  long values[4 * 32] = {};
  if (!rootCardinals(display, "_NET_WORKAREA", values, 4 * 32, got)) return area;
  // Each desktop has four values, so desktop 2 needs 12. If the property holds just 4, the first
  // desktop's area is used.
  if (desktop < 0 || 4 * desktop + 4 > std::min(got, 4 * 32)) desktop = 0;
  const long *d = values + 4 * desktop;
  if (got < 4 || d[2] <= 0 || d[3] <= 0) return area;
  return FXRectangle(FXshort(d[0]), FXshort(d[1]), FXshort(d[2]), FXshort(d[3]));
}

// Size is limited first, since the position depends on it. The outer max lets the left and top
// edges win, so the window's start stays inside even when the area is too small.
FXRectangle fitIntoArea(const FXRectangle &window, const FXRectangle &area) {
  const FXint w = std::max(1, std::min<FXint>(window.w, area.w - 2 * kFrameBorder));
  const FXint h = std::max(1, std::min<FXint>(window.h, area.h - kFrameTop - kFrameBorder));
  const FXint left = area.x + kFrameBorder, top = area.y + kFrameTop;
  const FXint x = std::max(left, std::min<FXint>(window.x, area.x + area.w - kFrameBorder - w));
  const FXint y = std::max(top, std::min<FXint>(window.y, area.y + area.h - kFrameBorder - h));
  return FXRectangle(FXshort(x), FXshort(y), FXshort(w), FXshort(h));
}

// Asking for the area's full size gives the largest window that fits with its frame.
FXRectangle fillArea(const FXRectangle &area) { return fitIntoArea(FXRectangle(area.x, area.y, area.w, area.h), area); }

void fitIntoWorkArea(FXTopWindow *window) {
  const FXRectangle r = fitIntoArea(FXRectangle(FXshort(window->getX()), FXshort(window->getY()),
                                                FXshort(window->getWidth()), FXshort(window->getHeight())),
                                    workArea(window->getApp()));
  // A window that already fits is left untouched.
  if (r.x != window->getX() || r.y != window->getY() || r.w != window->getWidth() || r.h != window->getHeight())
    window->position(r.x, r.y, r.w, r.h);
}

}  // namespace widgora
