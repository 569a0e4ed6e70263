// Dispatching the drawing operations to the back end's slot functions.
#include <graphics/br_graphics_fns.h>

#include <velkano/error.h>
#include <velkano/init.h>

#include "graphics/br_graphics_p.h"

namespace {

// Calls the slot's function, or answers `unset` when the back end left the slot empty.
template <typename Fn, typename... Args>
int dispatch(BR_GRAPHICS *g, Fn BR_GRAPHICS::*slot, int unset, Args... args) {
  VELK_ASSERT(g && g->_refCount > 0);
  // The slot is passed as a pointer to member, so this one template serves differing signatures:
  // DrawLine reads g->drawLineFn and calls it as fn(g, penId, x1, y1, x2, y2).
  Fn fn = g->*slot;
  return fn ? fn(g, args...) : unset;
}

constexpr int notAvailable = VELK_ERROR_NOT_AVAILABLE;

}  // namespace

int BR_Graphics_PenCreate(BR_GRAPHICS *g, uint32_t frontColour, int lineWidth, int dashType) {
  return dispatch(g, &BR_GRAPHICS::penCreateFn, notAvailable, frontColour, lineWidth, dashType);
}

// In the cairo back end a released id stays dead: ids only count up, so using it again gives
// VELK_ERROR_NOT_FOUND.
int BR_Graphics_PenRelease(BR_GRAPHICS *g, int penId) {
  return dispatch(g, &BR_GRAPHICS::penReleaseFn, notAvailable, penId);
}

// A result of 0 need not mean the line is stroked: the cairo back end may hold it in a path until
// another operation or Finish flushes it.
int BR_Graphics_DrawLine(BR_GRAPHICS *g, int penId, int x1, int y1, int x2, int y2) {
  return dispatch(g, &BR_GRAPHICS::drawLineFn, notAvailable, penId, x1, y1, x2, y2);
}

int BR_Graphics_DrawRect(BR_GRAPHICS *g, int penId, int x, int y, int width, int height) {
  return dispatch(g, &BR_GRAPHICS::drawRectFn, notAvailable, penId, x, y, width, height);
}

// Cairo strokes the outline as well as filling, so a width of 10 with a pen 2 wide covers 12.
int BR_Graphics_DrawFilledRect(BR_GRAPHICS *g, int penId, int x, int y, int width, int height) {
  return dispatch(g, &BR_GRAPHICS::drawFilledRectFn, notAvailable, penId, x, y, width, height);
}

int BR_Graphics_FontCreate(BR_GRAPHICS *g, const char *fontName, int fontSize, int fontSlant,
                           int fontWeight) {
  return dispatch(g, &BR_GRAPHICS::fontCreateFn, notAvailable, fontName, fontSize, fontSlant,
                  fontWeight);
}

int BR_Graphics_FontRelease(BR_GRAPHICS *g, int fontId) {
  return dispatch(g, &BR_GRAPHICS::fontReleaseFn, notAvailable, fontId);
}

int BR_Graphics_DrawText(BR_GRAPHICS *g, int penId, int fontId, int direction, int x, int y,
                         const char *text) {
  return dispatch(g, &BR_GRAPHICS::drawTextFn, notAvailable, penId, fontId, direction, x, y, text);
}

// Width and error code share the one int, so check for an error before using the result as a
// length.
int BR_Graphics_GetTextWidth(BR_GRAPHICS *g, int fontId, const char *text) {
  return dispatch(g, &BR_GRAPHICS::getTextWidthFn, notAvailable, fontId, text);
}

int BR_Graphics_GetTextHeight(BR_GRAPHICS *g, int fontId, const char *text) {
  return dispatch(g, &BR_GRAPHICS::getTextHeightFn, notAvailable, fontId, text);
}

// An empty slot counts as success here, so a back end with nothing to complete can leave it unset.
int BR_Graphics_Finish(BR_GRAPHICS *g) { return dispatch(g, &BR_GRAPHICS::finishFn, 0); }

void BR_Graphics_AttachBackendData(BR_GRAPHICS *g, const char *keyName, uint32_t key, void *data,
                                   VELK_INHERIT_FREEDATAFN freeFn) {
  VELK_ASSERT(g && g->_refCount > 0);
  BR_GRAPHICS__INHERIT_SETDATA(g, keyName, key, data, freeFn);
}

// The pointer is untyped and still owned by the object: cast it to the type attached under that
// key, and don't free it.
void *BR_Graphics_FindBackendData(const BR_GRAPHICS *g, uint32_t key) {
  VELK_ASSERT(g && g->_refCount > 0);
  return VELK_Inherit_FindData(BR_GRAPHICS__INHERIT_GETLIST(g), key, 0);
}
