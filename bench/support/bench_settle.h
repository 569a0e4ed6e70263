#pragma once
// Settling the event loop after each measured step of a GUI benchmark.
#include <fx.h>

namespace bench {

// Events, then idle work (chores such as deferred redraws), then painting.
inline void settle(FXApp *app) {
  app->flush(true);
  app->runWhileEvents();
  for (int i = 0; i < 4; i++) app->runOneEvent(false);
  app->repaint();
  app->flush(true);
}

}  // namespace bench
