/*
 * Stands in for a real drawing back end: each slot function finds the recording attached to its
 * graphics object, checks the ids it is given and notes the call. A test draws through the normal
 * interface and then reads the recording to see what was drawn, in which order, and which pens and
 * fonts are still live. The recording belongs to the graphics object and is deleted with it, so it
 * must be read, or copied, before the last reference is dropped.
 */
#pragma once
// A drawing back end for tests that records every call. Texts measure len × fontSize / 2 wide
// and fontSize high, unless a test gives a text its own size.
#include <map>
#include <set>
#include <string>
#include <vector>

#include <graphics/br_graphics.h>
#include <velkano/error.h>
#include <velkano/inherit.h>

namespace graphtest {

// One record serves all four operations. Fields an operation doesn't use stay 0 or empty; a text
// has no w and h.
struct Call {
  std::string op;  // "line", "rect", "fill", "text"
  int pen = 0, font = 0, direction = 0;
  int x = 0, y = 0, w = 0, h = 0;  // line: (x, y) to (w, h)
  std::string text;
};

struct FontArgs {
  std::string name;
  int size = 0, slant = 0, weight = 0;
};

// Everything one graphics object was asked to do. Released pens and fonts leave their maps, so
// whatever remains there was not released, while the calls made with them stay.
struct Recording {
  std::vector<Call> calls;
  std::map<int, uint32_t> pens;  // live pens: id -> colour
  std::map<int, FontArgs> fonts;  // live fonts
  // Ids are counted up before use, so the first is 1, and a released id is not given out again.
  int lastPen = 0, lastFont = 0;
  int failPenCreate = 0;  // a negative code PenCreate answers, or 0
  // Looked up by text alone, so a size given here holds for that text in every font.
  std::map<std::string, std::pair<int, int>> sizes;  // text -> (width, height)

  std::vector<Call> of(const std::string &op) const {
    std::vector<Call> r;
    for (const Call &c : calls)
      if (c.op == op) r.push_back(c);
    return r;
  }
  std::vector<Call> texts(const std::string &text) const {
    std::vector<Call> r;
    for (const Call &c : calls)
      if (c.op == "text" && c.text == text) r.push_back(c);
    return r;
  }
};

// The key is computed once and shared by attaching and finding. The name must match the one passed
// when the data is attached.
inline uint32_t recordingKey() {
  static const uint32_t key = VELK_Inherit_MakeId("TEST_RECORDING_GRAPHICS");
  return key;
}

// Null for an object that has no recording. The slot functions use the result unchecked, so they
// belong only on objects made by newRecordingGraphics.
inline Recording *recordingOf(BR_GRAPHICS *g) {
  return static_cast<Recording *>(BR_Graphics_FindBackendData(g, recordingKey()));
}

namespace detail {
// Width and dash type are not recorded. A forced failure returns before the counter moves, so it
// uses up no id.
inline int penCreate(BR_GRAPHICS *g, uint32_t colour, int, int) {
  Recording *r = recordingOf(g);
  if (r->failPenCreate) return r->failPenCreate;
  r->pens[++r->lastPen] = colour;
  return r->lastPen;
}
inline int penRelease(BR_GRAPHICS *g, int id) {
  return recordingOf(g)->pens.erase(id) ? 0 : VELK_ERROR_NOT_FOUND;
}
// A call with an unknown or released pen is refused and leaves no trace in the list.
inline int add(BR_GRAPHICS *g, Call c) {
  Recording *r = recordingOf(g);
  if (!r->pens.count(c.pen)) return VELK_ERROR_NOT_FOUND;
  r->calls.push_back(c);
  return 0;
}
inline int line(BR_GRAPHICS *g, int pen, int x1, int y1, int x2, int y2) {
  return add(g, {"line", pen, 0, 0, x1, y1, x2, y2, ""});
}
inline int rect(BR_GRAPHICS *g, int pen, int x, int y, int w, int h) {
  return add(g, {"rect", pen, 0, 0, x, y, w, h, ""});
}
inline int fill(BR_GRAPHICS *g, int pen, int x, int y, int w, int h) {
  return add(g, {"fill", pen, 0, 0, x, y, w, h, ""});
}
inline int fontCreate(BR_GRAPHICS *g, const char *name, int size, int slant, int weight) {
  Recording *r = recordingOf(g);
  // A null name is recorded as "<null>" to keep it apart from an empty one.
  r->fonts[++r->lastFont] = {name ? name : "<null>", size, slant, weight};
  return r->lastFont;
}
inline int fontRelease(BR_GRAPHICS *g, int id) {
  return recordingOf(g)->fonts.erase(id) ? 0 : VELK_ERROR_NOT_FOUND;
}
inline int text(BR_GRAPHICS *g, int pen, int font, int direction, int x, int y, const char *t) {
  // The font is checked here and the pen in add, so both must be live for a text to be recorded.
  if (!recordingOf(g)->fonts.count(font)) return VELK_ERROR_NOT_FOUND;
  return add(g, {"text", pen, font, direction, x, y, 0, 0, t});
}
// The font must be live even for a text with its own size. That size comes before the rule for
// empty texts, so a test can give "" a size too. Otherwise "abcd" in size 12 is 4 * 12 / 2 = 24
// wide and 12 high. Length counts bytes, so a UTF-8 umlaut counts as two.
inline int size(BR_GRAPHICS *g, int font, const char *t, bool width) {
  Recording *r = recordingOf(g);
  auto f = r->fonts.find(font);
  if (f == r->fonts.end()) return VELK_ERROR_NOT_FOUND;
  auto s = r->sizes.find(t);
  if (s != r->sizes.end()) return width ? s->second.first : s->second.second;
  if (*t == 0) return 0;
  return width ? static_cast<int>(std::string(t).size()) * f->second.size / 2 : f->second.size;
}
inline int width(BR_GRAPHICS *g, int font, const char *t) { return size(g, font, t, true); }
inline int height(BR_GRAPHICS *g, int font, const char *t) { return size(g, font, t, false); }
inline void release(void *, void *data) { delete static_cast<Recording *>(data); }
}  // namespace detail

// A graphics object with a recording back end (owned by the object).
inline BR_GRAPHICS *newRecordingGraphics() {
  BR_GRAPHICS *g = BR_Graphics_new();
  BR_Graphics_AttachBackendData(g, "TEST_RECORDING_GRAPHICS", recordingKey(), new Recording,
                                detail::release);
  // The finish slot stays unset, so BR_Graphics_Finish answers 0 and records nothing.
  BR_Graphics_SetPenCreateFn(g, detail::penCreate);
  BR_Graphics_SetPenReleaseFn(g, detail::penRelease);
  BR_Graphics_SetDrawLineFn(g, detail::line);
  BR_Graphics_SetDrawRectFn(g, detail::rect);
  BR_Graphics_SetDrawFilledRectFn(g, detail::fill);
  BR_Graphics_SetFontCreateFn(g, detail::fontCreate);
  BR_Graphics_SetFontReleaseFn(g, detail::fontRelease);
  BR_Graphics_SetDrawTextFn(g, detail::text);
  BR_Graphics_SetGetTextWidthFn(g, detail::width);
  BR_Graphics_SetGetTextHeightFn(g, detail::height);
  return g;
}

}  // namespace graphtest
