// Spacing of the tree widgets' rows: between an icon and its text, and around a cell's text.
#pragma once

#include <fx.h>

inline constexpr FXint kIconSpace = 4;
inline constexpr FXint kCellPad = 3;
