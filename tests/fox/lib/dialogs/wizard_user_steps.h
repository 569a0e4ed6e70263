#pragma once
// Steps of a user in the wizards' and the bank dialogs' tests, made of the keys and clicks of
// guitest::user: a button reached by Tab and pressed by a key, a right-button drag.
#include <chrono>
#include <thread>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <fx.h>
#include <fxkeys.h>
#include <gtest/gtest.h>

#include "guitest.h"
#include "user_steps.h"

namespace wizardsteps {

// Whether the keyboard focus of w's window lies on w or inside it.
inline bool focusWithin(FXWindow *w) {
  FXWindow *focused = w->getShell();
  while (focused->getFocus()) focused = focused->getFocus();
  return focused == w || w->containsChild(focused);
}

// Presses Tab until the focus reaches w, as a user walks a dialog's controls (at most once
// round all of them) → whether it came.
inline bool tabTo(FXWindow *w) {
  guitest::user::activate(w);
  for (int tabs = 0; tabs < 64 && !focusWithin(w); tabs++) guitest::user::key(KEY_Tab);
  return focusWithin(w);
}

// Reaches button by Tab and presses it with key (Space, or Return), as a user does without
// the mouse; a failure names the button.
inline void pressByKeys(FXButton *button, FXuint keysym = KEY_space) {
  if (!tabTo(button)) {
    ADD_FAILURE() << "Tab does not reach the button " << button->getText().text();
    return;
  }
  guitest::user::key(keysym);
}

// Waits until a button release stands in the application's queue (at once without a window
// manager; one that holds presses for its focus replays them a moment later), then handles it.
inline void handleRelease(Display *display) {
  for (int polls = 0; polls < 400; polls++) {
    XSync(display, False);
    int found = 0;
    XEvent event;
    // Counts the queued releases and removes nothing.
    XCheckIfEvent(
        display, &event,
        [](Display *, XEvent *e, XPointer arg) -> Bool {
          if (e->type == ButtonRelease) ++*reinterpret_cast<int *>(arg);
          return False;
        },
        reinterpret_cast<XPointer>(&found));
    if (found > 0) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  guitest::flush();
}

// Presses the right button over x, y of w, moves the pointer by dx, dy with the button held and
// releases it there, as a hand that slips, and lets the application handle it all.
inline void rightDrag(FXWindow *w, FXint x, FXint y, FXint dx, FXint dy) {
  auto *display = static_cast<Display *>(w->getApp()->getDisplay());
  guitest::user::activate(w);
  guitest::user::move(w, x, y);
  XTestFakeButtonEvent(display, 3, True, CurrentTime);
  XSync(display, False);
  guitest::user::move(w, x + dx, y + dy);
  XTestFakeButtonEvent(display, 3, False, CurrentTime);
  handleRelease(display);
}

}  // namespace wizardsteps
