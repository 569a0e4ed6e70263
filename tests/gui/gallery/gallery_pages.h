#pragma once
// The gallery's pages: each builds one widget (or dialog) with fixture data into parent.
#include <functional>
#include <string>
#include <vector>

#include <fx.h>

struct GalleryPage {
  std::string name;  // also the picture's file name
  std::function<void(FXComposite *parent)> build;
};

std::vector<GalleryPage> galleryPages();
// Releases what the pages keep outside their windows (menus); call before deleting them.
void galleryRelease();
