// The watchdog of queued test actions: an action that fails inside a modal dialog ends
// every modal loop, so the test fails at once. This program's test fails on purpose; its
// ctest entry passes when the loops ended and the program went on to its end.
#include <gtest/gtest.h>

#include <cstdio>

#include "guitest.h"

namespace {

TEST(Watchdog, AFailedActionEndsEveryModalLoop) {
  FXMainWindow *window = guitest::newWindow("watchdog", 300, 200);
  guitest::showWindow(window);
  FXDialogBox outer(window, "outer");
  FXDialogBox inner(&outer, "inner");
  FXuint innerResult = 99;
  FXuint outerResult = guitest::runModal(&outer, [&](FXDialogBox *) {
    innerResult = guitest::runModal(&inner, [](FXDialogBox *) { FAIL() << "failing on purpose inside two dialogs"; });
  });
  std::printf("modal loops ended: inner %u, outer %u\n", innerResult, outerResult);
  delete window;
}

}  // namespace
