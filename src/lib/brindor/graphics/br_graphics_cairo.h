#pragma once
// Drawing objects whose operations draw with cairo into a PDF, PostScript or PNG file.
#include <graphics/br_graphics.h>

// Each returns a new graphics object with one reference and all eleven slots filled. Sizes are
// points for PDF and PostScript, pixels for PNG. A surface that cannot be made leaves the object
// without one: every operation then fails with VELK_ERROR_INVALID; so does a width or height
// below 1, which makes no file at all. A surface that cairo made in
// an error state (an unwritable file, for instance) makes every operation fail with
// VELK_ERROR_IO. The PDF and PostScript files are complete when the object is finished or its
// last reference dropped; the PNG file is written by BR_Graphics_Finish.
BR_GRAPHICS *BR_GraphicsCairo_Pdf_new(const char *fileName, int width, int height);
BR_GRAPHICS *BR_GraphicsCairo_Ps_new(const char *fileName, int width, int height);
BR_GRAPHICS *BR_GraphicsCairo_Png_new(const char *fileName, int width, int height);
