#include <dialogs/business/ff_printdocgeometry.h>

#include <algorithm>
#include <cstdint>

#include <app/ff_tr.h>

namespace {

// Computed in double, truncated toward zero.
int truncated(double v) { return static_cast<int>(v); }
// As the window system hands over coordinates: a signed 16-bit value.
int short16(int v) { return static_cast<int16_t>(v); }

// The page margin of the boxes the editor adds: 236.1 units (0.787 inch at 300 units per inch).
constexpr double kMargin = 236.1;

}  // namespace

FF_PrintRect ffPrintScreenRect(const FF_PrintRect &box, double sx, double sy) {
  return {truncated(box.x * sx), truncated(box.y * sy), truncated(box.w * sx), truncated(box.h * sy)};
}

FF_PrintRect ffPrintHitRect(const FF_PrintRect &box, double sx, double sy) {
  const int m = kFF_PrintGrabMargin;
  return {short16(truncated(box.x * sx - m)), short16(truncated(box.y * sy - m)),
          short16(truncated(box.w * sx + 2 * m)), short16(truncated(box.h * sy + 2 * m))};
}

bool ffPrintHits(const FF_PrintRect &box, double sx, double sy, int px, int py) {
  const FF_PrintRect r = ffPrintHitRect(box, sx, sy);
  px = short16(px);
  py = short16(py);
  return r.x <= px && px < r.x + r.w && r.y <= py && py < r.y + r.h;
}

unsigned ffPrintDragModeAt(const FF_PrintRect &box, double sx, double sy, double dx, double dy) {
  const double m = kFF_PrintGrabMargin, w = box.w * sx, h = box.h * sy;
  unsigned mode = 0;
  if (-m < dx && dx < m) mode |= FF_PRINT_DRAG_LEFT;
  if (w - m < dx && dx < w + m) mode |= FF_PRINT_DRAG_RIGHT;
  if (-m < dy && dy < m) mode |= FF_PRINT_DRAG_TOP;
  if (h - m < dy && dy < h + m) mode |= FF_PRINT_DRAG_BOTTOM;
  return mode ? mode : FF_PRINT_DRAG_MOVE;
}

int ffPrintSnap(double value) { return truncated(value) & ~(kFF_PrintGrid - 1); }

namespace {

// One axis of an edge drag: the box's start and length at the press, the pointer in
// template units, and which of the two edges it holds. The edge not dragged stays; the
// length stays at least the minimum.
void dragAxis(int start0, int length0, double pointer, bool lowEdge, bool highEdge, int &start, int &length) {
  const double end0 = static_cast<double>(start0) + length0;
  double from = start0;
  if (lowEdge) {
    // Never past the far edge less the minimum, so that the far edge keeps its place.
    from = highEdge ? pointer : std::min(pointer, end0 - kFF_PrintMinBoxSize);
    start = ffPrintSnap(from);
    length = ffPrintSnap(end0 - from);
  }
  if (highEdge) length = ffPrintSnap(pointer - from);
  if (lowEdge || highEdge) length = std::max(length, kFF_PrintMinBoxSize);
}

}  // namespace

FF_PrintRect ffPrintDragBox(const FF_PrintRect &grab, unsigned mode, double sx, double sy, int px, int py,
                            double grabDx, double grabDy) {
  FF_PrintRect box = grab;
  if (mode == FF_PRINT_DRAG_NONE || sx == 0 || sy == 0) return box;
  if (mode & FF_PRINT_DRAG_MOVE) {
    box.x = ffPrintSnap((px - grabDx) / sx);
    box.y = ffPrintSnap((py - grabDy) / sy);
    return box;
  }
  dragAxis(grab.x, grab.w, px / sx, mode & FF_PRINT_DRAG_LEFT, mode & FF_PRINT_DRAG_RIGHT, box.x, box.w);
  dragAxis(grab.y, grab.h, py / sy, mode & FF_PRINT_DRAG_TOP, mode & FF_PRINT_DRAG_BOTTOM, box.y, box.h);
  return box;
}

FF_PrintNewBox ffPrintNewBox(int boxId, int pageW, int pageH) {
  const int innerW = truncated(pageW - kMargin - kMargin);
  switch (boxId) {
  case 0: return {0, {236, 236, innerW, truncated(pageH - kMargin - kMargin)}, 48};
  case 1: return {1, {236, 7, innerW, 236}, 32};
  case 2: return {2, {236, truncated(pageH - kMargin - 7), innerW, 236}, 32};
  case 3: return {3, {236, 590, innerW, 118}, 30};
  case 4: return {4, {236, 708, innerW, 354}, 48};
  case 5: return {5, {truncated(pageW - kMargin - 320), 118, 320, 320}, 46};
  default: return {boxId, {7, 7, 229, 300}, 46};
  }
}

FF_PrintNewBox ffPrintNewPageBox(int pageKind, int pageW, int pageH) {
  FF_PrintNewBox box = ffPrintNewBox(0, pageW, pageH);
  box.id = pageKind == 0 ? 1 : 0;
  return box;
}

const char *ffPrintPageKindText(int pageKind) {
  switch (pageKind) {
  case 0: return FF_N_("Cover Page");
  case 1: return FF_N_("First Page");
  case 2: return FF_N_("Following Pages");
  default: return FF_N_("Unknown Page Type");
  }
}

const char *ffPrintBoxKindText(int boxId) {
  switch (boxId) {
  case 0: return FF_N_("Content Box");
  case 1: return FF_N_("Header Box");
  case 2: return FF_N_("Footer Box");
  case 3: return FF_N_("Sender Address Box");
  case 4: return FF_N_("Recipient Address Box");
  case 5: return FF_N_("Logo Box");
  case 1000: return FF_N_("User Box 1");
  case 1001: return FF_N_("User Box 2");
  case 1002: return FF_N_("User Box 3");
  case 1003: return FF_N_("User Box 4");
  case 1004: return FF_N_("User Box 5");
  case 1005: return FF_N_("User Box 6");
  default: return FF_N_("User Box 7");
  }
}
