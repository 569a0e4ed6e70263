#pragma once
// Writing a drawn picture (a cairo image surface without alpha) to a PNG file, compressed for
// speed: the pictures are graphs that are shown or handed on at once, where the time to write
// them counts and a few more bytes do not. 8-bit RGB, rows unfiltered (a graph's flat colours and
// thin lines compress as small without a filter), zlib's fastest level, in chunks of 64 KiB.
#include <cairo.h>

// Writes the RGB24 image surface to path → CAIRO_STATUS_SUCCESS, CAIRO_STATUS_WRITE_ERROR when
// the file cannot be written, CAIRO_STATUS_INVALID_FORMAT for a surface of another format.
cairo_status_t brWriteSurfacePng(cairo_surface_t *surface, const char *path);
