#pragma once
// The toolkit's sort functions of a group tree's columns, made from one compare of two
// object items per column: each wraps its compare in the rules every group tree shares
// (groups by name, objects before groups), and the descending twin negates it.
#include <strings.h>

#include <array>
#include <utility>

#include "views/ff_grouptree.h"

using FF_ObjectCompare = FXint (*)(const FF_GroupTreeItem *, const FF_GroupTreeItem *);

template <const FF_ObjectCompare *Compares, int N>
class FF_ColumnSorts {
  template <int Col>
  static FXint up(const FXFoldingItem *a, const FXFoldingItem *b) {
    return FF_GroupTree::compareWithObjects(a, b, Compares[Col]);
  }
  template <int Col>
  static FXint down(const FXFoldingItem *a, const FXFoldingItem *b) {
    return -ffCompareSign(up<Col>(a, b));
  }
  template <int... Cols>
  static constexpr std::array<FXFoldingListSortFunc, N> table(bool ascending, std::integer_sequence<int, Cols...>) {
    return ascending ? std::array<FXFoldingListSortFunc, N>{up<Cols>...}
                     : std::array<FXFoldingListSortFunc, N>{down<Cols>...};
  }

public:
  static constexpr int count = N;
  // The sort function of column col in the direction, NULL for a column without compare.
  static FXFoldingListSortFunc get(FXint col, bool ascending) {
    static constexpr auto ups = table(true, std::make_integer_sequence<int, N>());
    static constexpr auto downs = table(false, std::make_integer_sequence<int, N>());
    if (col < 0 || col >= N) return nullptr;
    return ascending ? ups[col] : downs[col];
  }
};

// Texts compared without regard to case; a missing or empty text sorts before a present one.
inline FXint ffCompareOptionalText(const char *a, const char *b) {
  const bool ha = a && *a, hb = b && *b;
  if (ha && hb) return strcasecmp(a, b);
  return ha ? 1 : (hb ? -1 : 0);
}
