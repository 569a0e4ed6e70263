#pragma once
// The application of a GUI benchmark: initialised, and its event loop settled after each
// measured step; the toolkit application of a benchmark without a book.
#include <fx.h>

#include <cstdio>

#include <widgora/app.h>

#include "bench_display.h"

namespace bench {

// Initialises the application as the program programName (the benchmark's own arguments are
// not passed on) and sets the program's theme.
inline void initApp(FXApp *app, const char *programName) {
  static char arg0[64];
  std::snprintf(arg0, sizeof(arg0), "%s", programName);
  static char *args[] = {arg0, nullptr};
  int nargs = 1;
  app->init(nargs, args, true);
  init_theme(app);
}

// Events, then idle work (chores such as deferred redraws), then painting.
inline void settle(FXApp *app) {
  app->flush(true);
  app->runWhileEvents();
  for (int i = 0; i < 4; i++) app->runOneEvent(false);
  app->repaint();
  app->flush(true);
}

// A key typed into a filter field: the field's new text, the change sent to its target as the
// field sends it (selector id), the event loop settled.
inline void typeFilter(FXApp *app, FXTextField *field, FXObject *target, FXSelector id, const char *text) {
  field->setText(text);
  target->handle(field, FXSEL(SEL_CHANGED, id), (void *)text);
  settle(app);
}

// The toolkit application of a GUI benchmark without a book, on a private X server when there
// is no display: initialised under the program name and created.
class ToolkitApp {
public:
  explicit ToolkitApp(const char *programName) : app_("BrindorBench", "BrindorBench") {
    initApp(&app_, programName);
    app_.create();
  }
  ToolkitApp(const ToolkitApp &) = delete;
  ToolkitApp &operator=(const ToolkitApp &) = delete;

  FXApp *get() { return &app_; }

private:
  PrivateDisplay display_;  // made before the application, ended after it
  FXXApp app_;
};

}  // namespace bench
