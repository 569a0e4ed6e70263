// The screen's work area as the X server gives it, and windows fitted into it.
#include <gtest/gtest.h>

#include <widgora/app.h>
#include <widgora/workarea.h>

#include "guitest.h"

namespace {

using widgora::kFrameBorder;
using widgora::kFrameTop;

struct AreaCleanup {
  ~AreaCleanup() {
    guitest::setServerWorkArea(0, 0, 0, 0);
    widgora::setWorkArea(FXRectangle(0, 0, 0, 0));
  }
};

TEST(WorkArea, FromTheRootWindowOrItsWorkAreaProperty) {
  AreaCleanup cleanup;
  FXApp *app = guitest::app();
  guitest::setServerWorkArea(0, 0, 0, 0);
  FXRectangle area = widgora::workArea(app);
  EXPECT_EQ(0, area.x);
  EXPECT_EQ(0, area.y);
  EXPECT_EQ(app->getRootWindow()->getWidth(), area.w);
  EXPECT_EQ(app->getRootWindow()->getHeight(), area.h);

  // A panel of 32 pixels at the top and 40 on the left of a 1366 × 768 screen.
  guitest::setServerWorkArea(40, 32, 1326, 736);
  area = widgora::workArea(app);
  EXPECT_EQ(40, area.x);
  EXPECT_EQ(32, area.y);
  EXPECT_EQ(1326, area.w);
  EXPECT_EQ(736, area.h);

  // A given rectangle takes the place of the server's until it is cleared.
  widgora::setWorkArea(FXRectangle(0, 0, 800, 600));
  EXPECT_EQ(800, widgora::workArea(app).w);
  widgora::setWorkArea(FXRectangle(0, 0, 0, 0));
  EXPECT_EQ(1326, widgora::workArea(app).w);
}

struct WorkareaFitCase {
  const char *what;
  FXRectangle window, expected;
};

TEST(WorkArea, WindowsAreMovedAndShrunkIntoTheArea) {
  const FXRectangle area(0, 0, 1366, 768);
  const FXshort maxW = 1366 - 2 * kFrameBorder, maxH = 768 - kFrameTop - kFrameBorder;
  const WorkareaFitCase cases[] = {
      {"fits: stays", {100, 100, 600, 400}, {100, 100, 600, 400}},
      {"taller than the area (835 × 766 placed at -8)", {265, -8, 835, 766}, {265, kFrameTop, 835, maxH}},
      {"runs below the bottom", {265, 10, 835, 760}, {265, kFrameTop, 835, maxH}},
      {"its bottom below: moved up", {100, 500, 600, 400}, {100, FXshort(768 - kFrameBorder - 400), 600, 400}},
      {"title bar above the area", {100, 5, 600, 400}, {100, kFrameTop, 600, 400}},
      {"wider than the area", {-50, 100, 1600, 400}, {kFrameBorder, 100, maxW, 400}},
      {"right of the area", {1200, 100, 600, 400}, {FXshort(1366 - kFrameBorder - 600), 100, 600, 400}},
  };
  for (const WorkareaFitCase &c : cases) {
    SCOPED_TRACE(c.what);
    const FXRectangle r = widgora::fitIntoArea(c.window, area);
    EXPECT_EQ(c.expected.x, r.x);
    EXPECT_EQ(c.expected.y, r.y);
    EXPECT_EQ(c.expected.w, r.w);
    EXPECT_EQ(c.expected.h, r.h);
  }
  // An area beside a panel: the window starts inside it.
  const FXRectangle panel = widgora::fitIntoArea(FXRectangle(0, 0, 300, 200), FXRectangle(64, 24, 1302, 744));
  EXPECT_EQ(64 + kFrameBorder, panel.x);
  EXPECT_EQ(24 + kFrameTop, panel.y);
  const FXRectangle filled = widgora::fillArea(FXRectangle(64, 24, 1302, 744));
  EXPECT_EQ(1302 - 2 * kFrameBorder, filled.w);
  EXPECT_EQ(744 - kFrameTop - kFrameBorder, filled.h);
}

TEST(WorkArea, ATopWindowIsFittedIntoTheServersArea) {
  AreaCleanup cleanup;
  guitest::setServerWorkArea(0, 0, 1366, 768);
  FXMainWindow *window = guitest::newWindow("tall", 835, 766);
  // Fitted before it is shown, as the dialogs are, and read at once: a shown window's place
  // is the window manager's, which answers in its own time.
  window->move(265, -8);
  widgora::fitIntoWorkArea(window);
  EXPECT_EQ(kFrameTop, window->getY());
  EXPECT_EQ(768 - kFrameTop - kFrameBorder, window->getHeight());
  EXPECT_EQ(835, window->getWidth());
  delete window;
}

}  // namespace
