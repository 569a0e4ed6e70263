#pragma once
// The pictures of the screenshot programs: one file per shown window.
#include <cstdio>
#include <string>

#include <fx.h>

#include "guitest.h"

namespace foxtest {

// Writes the picture of the shown window w to path and names the file on standard output; a
// picture that cannot be written is named on standard error and counted in failures.
inline void savePictureFile(FXWindow *w, const std::string &path, int &failures) {
  if (guitest::savePicture(w, path)) {
    std::printf("%s\n", path.c_str());
  } else {
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    failures++;
  }
}

}  // namespace foxtest
