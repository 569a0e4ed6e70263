#pragma once
// Reading a drawn graph picture: the plot is where the plot's background colour lies; a
// colour is found in the legend (above the plot), on the plot's frame (its outer two rows or
// outside it) or inside the plot.
#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include <cairo.h>

#include "cairo_holders.h"

namespace brindortest {

struct GraphPicture {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;  // 0xRRGGBB per pixel, rows top down
  uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

inline GraphPicture decodeGraphPng(const std::string &path) {
  GraphPicture p;
  SurfacePtr png(cairo_image_surface_create_from_png(path.c_str()));
  if (cairo_surface_status(png.get()) != CAIRO_STATUS_SUCCESS) return p;
  p.width = cairo_image_surface_get_width(png.get());
  p.height = cairo_image_surface_get_height(png.get());
  const int stride = cairo_image_surface_get_stride(png.get());
  const unsigned char *data = cairo_image_surface_get_data(png.get());
  for (int y = 0; y < p.height; y++)
    for (int x = 0; x < p.width; x++)
      p.pixels.push_back(reinterpret_cast<const uint32_t *>(data + y * stride)[x] & 0xFFFFFF);
  return p;
}

struct PlotArea {
  int top = 0, bottom = -1, left = 0, right = -1;
  bool found() const { return top < bottom && left < right; }
};

inline PlotArea plotOf(const GraphPicture &p, uint32_t background) {
  PlotArea a{p.height, -1, p.width, -1};
  for (int y = 0; y < p.height; y++)
    for (int x = 0; x < p.width; x++)
      if (p.at(x, y) == background) {
        a.top = std::min(a.top, y), a.bottom = std::max(a.bottom, y);
        a.left = std::min(a.left, x), a.right = std::max(a.right, x);
      }
  return a;
}

struct ColourPlaces {
  int inLegend = 0, onFrame = 0, inPlot = 0;
  std::set<int> plotColumns;  // the columns of the plot the colour takes
};

inline ColourPlaces placesOf(const GraphPicture &p, const PlotArea &plot, uint32_t colour) {
  ColourPlaces c;
  for (int y = 0; y < p.height; y++)
    for (int x = 0; x < p.width; x++) {
      if (p.at(x, y) != colour) continue;
      if (y < plot.top)
        c.inLegend++;
      else if (y <= plot.top + 2 || y >= plot.bottom - 2 || x < plot.left || x > plot.right)
        c.onFrame++;
      else {
        c.inPlot++;
        c.plotColumns.insert(x);
      }
    }
  return c;
}

}  // namespace brindortest
