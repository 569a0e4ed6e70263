#pragma once
// Hand-written functions of BR_Graphics: the dispatchers of the eleven operation slots and the
// back-end data kept under a key.
#include <graphics/br_graphics.h>

#include <velkano/inherit.h>

// Each dispatcher calls the function in its slot with the graphics object and its other
// arguments and returns that function's result. With the slot unset it returns
// VELK_ERROR_NOT_AVAILABLE (Finish: 0) and does nothing else.
int BR_Graphics_PenCreate(BR_GRAPHICS *g, uint32_t frontColour, int lineWidth, int dashType);
int BR_Graphics_PenRelease(BR_GRAPHICS *g, int penId);
int BR_Graphics_DrawLine(BR_GRAPHICS *g, int penId, int x1, int y1, int x2, int y2);
int BR_Graphics_DrawRect(BR_GRAPHICS *g, int penId, int x, int y, int width, int height);
int BR_Graphics_DrawFilledRect(BR_GRAPHICS *g, int penId, int x, int y, int width, int height);
int BR_Graphics_FontCreate(BR_GRAPHICS *g, const char *fontName, int fontSize, int fontSlant,
                           int fontWeight);
int BR_Graphics_FontRelease(BR_GRAPHICS *g, int fontId);
int BR_Graphics_DrawText(BR_GRAPHICS *g, int penId, int fontId, int direction, int x, int y,
                         const char *text);
int BR_Graphics_GetTextWidth(BR_GRAPHICS *g, int fontId, const char *text);
int BR_Graphics_GetTextHeight(BR_GRAPHICS *g, int fontId, const char *text);
int BR_Graphics_Finish(BR_GRAPHICS *g);

// Attaches a back end's private data under key (made once with VELK_Inherit_MakeId(keyName)).
// freeFn releases it when the object's last reference is dropped. A key already in use is a
// programming error and stops the program.
void BR_Graphics_AttachBackendData(BR_GRAPHICS *g, const char *keyName, uint32_t key, void *data,
                                   VELK_INHERIT_FREEDATAFN freeFn);
// The data attached under key, or NULL.
void *BR_Graphics_FindBackendData(const BR_GRAPHICS *g, uint32_t key);
