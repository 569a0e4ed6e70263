// The geometry of the print-document template editor, without a display: where a press
// hits a box and which edges it grabs, the drag grid, the smallest box a drag leaves, and
// the pages and boxes the editor adds to an A4 page.
#include <dialogs/business/ff_printdocgeometry.h>

#include <gtest/gtest.h>

namespace {

TEST(PrintDocGeometry, APressWithinSevenPixelsOfABoxHitsIt) {
  const FF_PrintRect box{100, 200, 50, 40};
  const struct Case {
    double sx, sy;
    int px, py;
    bool hit;
  } cases[] = {
      {1, 1, 93, 193, true},                                 // 7 px above and left of the corner
      {1, 1, 92, 200, false},                                // 8 px left
      {1, 1, 100, 192, false},                               // 8 px above
      {1, 1, 156, 246, true},                                // 6 px right and below
      {1, 1, 157, 220, false},                               // 7 px right: the right edge of the hit area is open
      {1, 1, 120, 247, false},    {0.5, 0.5, 43, 93, true},  // scaled: the box lies at 50, 100, 25 × 20 pixels
      {0.5, 0.5, 81, 126, true},  {0.5, 0.5, 82, 110, false},
      {0.5, 0.25, 60, 43, true},  // the two scales are independent: y at 50, 10 high
      {0.5, 0.25, 60, 67, false},
  };
  for (const Case &c : cases)
    EXPECT_EQ(c.hit, ffPrintHits(box, c.sx, c.sy, c.px, c.py)) << c.sx << " " << c.px << "," << c.py;
  EXPECT_EQ((FF_PrintRect{43, 93, 39, 34}), ffPrintHitRect(box, 0.5, 0.5));
}

TEST(PrintDocGeometry, APressNearAnEdgeGrabsItAndElsewhereTheWholeBox) {
  const FF_PrintRect box{100, 100, 200, 100};  // 200 × 100 pixels at scale 1
  const struct Case {
    FF_PrintRect box;
    double dx, dy;
    unsigned mode;
  } cases[] = {
      {box, 0, 0, FF_PRINT_DRAG_LEFT | FF_PRINT_DRAG_TOP},
      {box, 200, 100, FF_PRINT_DRAG_RIGHT | FF_PRINT_DRAG_BOTTOM},
      {box, 0, 100, FF_PRINT_DRAG_LEFT | FF_PRINT_DRAG_BOTTOM},
      {box, 206.9, -6.9, FF_PRINT_DRAG_RIGHT | FF_PRINT_DRAG_TOP},
      {box, 6.9, 50, FF_PRINT_DRAG_LEFT},
      {box, -7, 50, FF_PRINT_DRAG_MOVE},  // the comparisons are strict
      {box, 193, 50, FF_PRINT_DRAG_MOVE},
      {box, 100, 93.5, FF_PRINT_DRAG_BOTTOM},
      {box, 100, 50, FF_PRINT_DRAG_MOVE},
      {{100, 100, 10, 100}, 5, 50, FF_PRINT_DRAG_LEFT | FF_PRINT_DRAG_RIGHT},  // narrower than 14 px
  };
  for (const Case &c : cases) EXPECT_EQ(c.mode, ffPrintDragModeAt(c.box, 1, 1, c.dx, c.dy)) << c.dx << "," << c.dy;
}

TEST(PrintDocGeometry, ValuesSnapDownToTheEightUnitGrid) {
  const struct Case {
    double value;
    int snapped;
  } cases[] = {{0, 0}, {7.9, 0}, {8, 8}, {15.99, 8}, {2017, 2016}, {-3, -8}, {-8, -8}, {-8.5, -8}, {-9, -16}};
  for (const Case &c : cases) EXPECT_EQ(c.snapped, ffPrintSnap(c.value)) << c.value;
}

TEST(PrintDocGeometry, ADragSnapsItsValuesAndNeverLeavesABoxBelowEightUnits) {
  const FF_PrintRect grab{800, 800, 400, 400};
  const unsigned L = FF_PRINT_DRAG_LEFT, R = FF_PRINT_DRAG_RIGHT, T = FF_PRINT_DRAG_TOP, B = FF_PRINT_DRAG_BOTTOM;
  const struct Case {
    const char *what;
    unsigned mode;
    double sx, sy;
    int px, py;
    double grabDx, grabDy;
    FF_PrintRect result;
  } cases[] = {
      {"right edge", R, 1, 1, 1303, 0, 0, 0, {800, 800, 496, 400}},
      {"left edge", L, 1, 1, 403, 0, 0, 0, {400, 800, 792, 400}},
      {"bottom edge", B, 1, 1, 0, 1215, 0, 0, {800, 800, 400, 408}},
      {"top and left corner", L | T, 1, 1, 403, -3, 0, 0, {400, -8, 792, 1200}},
      {"left edge past the right one", L, 1, 1, 1300, 0, 0, 0, {1192, 800, 8, 400}},
      {"right edge past the left one", R, 1, 1, 500, 0, 0, 0, {800, 800, 8, 400}},
      {"top edge past the bottom one", T, 1, 1, 0, 5000, 0, 0, {800, 1192, 400, 8}},
      {"bottom edge onto the top one", B, 1, 1, 0, 800, 0, 0, {800, 800, 400, 8}},
      {"both sides of a narrow box", L | R, 1, 1, 1000, 0, 0, 0, {1000, 800, 8, 400}},
      {"whole box", FF_PRINT_DRAG_MOVE, 1, 1, 513, -7, 10, 20, {496, -32, 400, 400}},
      {"whole box, scaled", FF_PRINT_DRAG_MOVE, 0.5, 0.25, 100, 100, 0, 0, {200, 400, 400, 400}},
      {"right edge, scaled", R, 0.5, 0.5, 800, 0, 0, 0, {800, 800, 800, 400}},
      {"no drag", FF_PRINT_DRAG_NONE, 1, 1, 5, 5, 0, 0, grab},
  };
  for (const Case &c : cases)
    EXPECT_EQ(c.result, ffPrintDragBox(grab, c.mode, c.sx, c.sy, c.px, c.py, c.grabDx, c.grabDy)) << c.what;
}

TEST(PrintDocGeometry, BoxesAddedToAnA4PageLieInsideItsMargins) {
  const int W = 2490, H = 3510;
  const FF_PrintNewBox cases[] = {
      {0, {236, 236, 2017, 3037}, 48}, {1, {236, 7, 2017, 236}, 32},   {2, {236, 3266, 2017, 236}, 32},
      {3, {236, 590, 2017, 118}, 30},  {4, {236, 708, 2017, 354}, 48}, {5, {1933, 118, 320, 320}, 46},
      {1000, {7, 7, 229, 300}, 46},    {1004, {7, 7, 229, 300}, 46},
  };
  for (const FF_PrintNewBox &c : cases) EXPECT_EQ(c, ffPrintNewBox(c.id, W, H)) << c.id;
  // A new page holds one box inside margins of 236.1 units: a header box on a cover page.
  const struct PageCase {
    int kind;
    FF_PrintNewBox box;
  } pages[] = {
      {0, {1, {236, 236, 2017, 3037}, 48}}, {1, {0, {236, 236, 2017, 3037}, 48}}, {2, {0, {236, 236, 2017, 3037}, 48}}};
  for (const PageCase &c : pages) EXPECT_EQ(c.box, ffPrintNewPageBox(c.kind, W, H)) << c.kind;
  EXPECT_EQ((FF_PrintNewBox{0, {236, 236, 27, 27}, 48}), ffPrintNewPageBox(1, 500, 500));
}

TEST(PrintDocGeometry, KindsWithoutACaptionOfTheirOwnShareOne) {
  EXPECT_STREQ("Unknown Page Type", ffPrintPageKindText(3));
  EXPECT_STREQ("Unknown Page Type", ffPrintPageKindText(-1));
  EXPECT_STREQ("User Box 6", ffPrintBoxKindText(1005));
  EXPECT_STREQ("User Box 7", ffPrintBoxKindText(6));
  EXPECT_STREQ("User Box 7", ffPrintBoxKindText(1006));
}

}  // namespace
