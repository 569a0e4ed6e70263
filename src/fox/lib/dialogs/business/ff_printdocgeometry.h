#pragma once
// The geometry of the print-document template editor, kept apart from the widgets: where a
// box of a template lies on the canvas, which box a press hits and which of its edges it
// grabs, what a drag makes of the box, and the pages and boxes the editor adds.
//
// Template units are the integers stored in the template (300 per inch in the templates the
// program makes); the canvas shows a page scaled by sx and sy pixels per unit.

// A box or page rectangle: in template units, or in canvas pixels.
struct FF_PrintRect {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  bool operator==(const FF_PrintRect &) const = default;
};

// Drag modes: the edges a press grabbed, or the whole box.
enum FF_PrintDragMode : unsigned {
  FF_PRINT_DRAG_NONE = 0,
  FF_PRINT_DRAG_LEFT = 1,
  FF_PRINT_DRAG_RIGHT = 2,
  FF_PRINT_DRAG_TOP = 4,
  FF_PRINT_DRAG_BOTTOM = 8,
  FF_PRINT_DRAG_MOVE = 16,
};

// How far outside a box (and inside of it from an edge) a press still grabs it, in pixels.
inline constexpr int kFF_PrintGrabMargin = 7;
// The grid a drag snaps to, and the smallest width and height a drag leaves a box.
inline constexpr int kFF_PrintGrid = 8;
inline constexpr int kFF_PrintMinBoxSize = 8;

// The box on the canvas: each value scaled and truncated toward zero.
FF_PrintRect ffPrintScreenRect(const FF_PrintRect &box, double sx, double sy);
// The area where a press takes the box: its canvas rectangle grown by the grab margin on
// every side (as signed 16-bit values, as the window system reports pointer positions).
FF_PrintRect ffPrintHitRect(const FF_PrintRect &box, double sx, double sy);
// Whether the pointer at (px, py) lies in the hit area (left and top edges included).
bool ffPrintHits(const FF_PrintRect &box, double sx, double sy, int px, int py);
// The drag mode of a press at (dx, dy) pixels from the box's top-left corner on the canvas:
// the edges within the grab margin (a corner grabs two, a box narrower than twice the
// margin may grab both sides), or the whole box when no edge is near.
unsigned ffPrintDragModeAt(const FF_PrintRect &box, double sx, double sy, double dx, double dy);
// A template value on the drag grid: truncated toward zero, then down to a multiple of the
// grid (-3 gives -8).
int ffPrintSnap(double value);
// The box after a drag to (px, py): grab is the box at the press, (grabDx, grabDy) where
// the press lay from its top-left corner on the canvas. Every value set is snapped; a
// dragged edge never leaves the box narrower or lower than kFF_PrintMinBoxSize (the edge
// that was not dragged stays where it was). Mode 0 returns grab unchanged.
FF_PrintRect ffPrintDragBox(const FF_PrintRect &grab, unsigned mode, double sx, double sy, int px, int py,
                            double grabDx, double grabDy);

// A box the editor adds: its kind (a BR_PrintBox_Id, user boxes 1000 to 1004), place and
// font size.
struct FF_PrintNewBox {
  int id = 0;
  FF_PrintRect rect;
  int fontSize = 0;
  bool operator==(const FF_PrintNewBox &) const = default;
};

// The size of a page added to a template without pages: A4 (210 × 297 mm) at 300 units per
// inch.
inline constexpr int kFF_PrintDefaultPageWidth = 2480;
inline constexpr int kFF_PrintDefaultPageHeight = 3508;
// The kinds of box the editor offers, in the order of its "Add Box" entries.
inline constexpr int kFF_PrintBoxKinds[] = {0, 1, 2, 3, 4, 5, 1000, 1001, 1002, 1003, 1004};
// The page kinds it offers, in the order of its "Add Page" entries.
inline constexpr int kFF_PrintPageKinds[] = {0, 1, 2};

// The box added as boxId on a page of pageW × pageH units.
FF_PrintNewBox ffPrintNewBox(int boxId, int pageW, int pageH);
// The one box of a new page of that kind: a header box on a cover page, a content box on
// the others, inside margins of 236.1 units.
FF_PrintNewBox ffPrintNewPageBox(int pageKind, int pageW, int pageH);

// The untranslated captions of the kinds ("Cover Page", "Content Box", "User Box 7" for an
// unknown box id).
const char *ffPrintPageKindText(int pageKind);
const char *ffPrintBoxKindText(int boxId);
