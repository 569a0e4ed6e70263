#pragma once
// Enabling a widget by a condition, in one call: controls that follow a state (a chosen row,
// a checked box) are set with it instead of an if/else of enable() and disable() each.
#include <fx.h>

// Enables w when on, else disables it; a NULL widget is passed over.
inline void ffSetEnabled(FXWindow *w, bool on) {
  if (w == nullptr) return;
  if (on)
    w->enable();
  else
    w->disable();
}
