#pragma once
// The part of the screen that top windows may use, and fitting a window into it.
#include <fx.h>

namespace widgora {

// Room the window manager's frame takes around a top window: the title bar above the
// window's own area, a border on the other sides.
inline constexpr FXint kFrameTop = 30;
inline constexpr FXint kFrameBorder = 4;

// The work area of the screen: the current desktop's entry of the root window's
// _NET_WORKAREA where the window manager sets one, else the whole root window. A rectangle
// given to setWorkArea takes its place (a width or height of 0 clears it again).
FXRectangle workArea(FXApp *app);
void setWorkArea(const FXRectangle &area);

// The window's own rectangle (x, y, w, h) moved and, where it is larger, shrunk so that it
// lies with its frame inside area; a window that fits stays where it is.
FXRectangle fitIntoArea(const FXRectangle &window, const FXRectangle &area);
// The rectangle of a window that fills area with its frame.
FXRectangle fillArea(const FXRectangle &area);
// Fits window into the work area (fitIntoArea) and moves and resizes it accordingly.
void fitIntoWorkArea(FXTopWindow *window);

}  // namespace widgora
