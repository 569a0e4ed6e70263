#pragma once
// Values the graph-report dialogs, the wizard and the report tabs agree on.
#include <fx.h>

// The wizard's option bit that adds the page with the profile's name, description and group.
inline constexpr FXuint FF_GRAPHREPORTWIZ_ADMINPAGE = 0x1000000;

// A report picture is drawn only with a width and a height inside these bounds (pixels):
// smaller ones leave no room for axes, larger ones would take gigabytes of memory.
inline constexpr int FF_REPORT2_MIN_PICTURE_SIZE = 10;
inline constexpr int FF_REPORT2_MAX_PICTURE_SIZE = 10000;

inline bool ffReport2PictureSizeValid(int size) {
  return size >= FF_REPORT2_MIN_PICTURE_SIZE && size <= FF_REPORT2_MAX_PICTURE_SIZE;
}
