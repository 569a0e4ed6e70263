#pragma once
// The holder of the cairo surfaces that tests decode drawn PNG files into.
#include <cairo.h>

#include <velkano/holders.h>

namespace brindortest {

using SurfacePtr = velk::Owned<cairo_surface_t, cairo_surface_destroy>;

}  // namespace brindortest
