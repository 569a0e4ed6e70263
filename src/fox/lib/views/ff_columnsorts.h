#pragma once
// The toolkit's sort functions of a tree's columns, made from one compare of two object items
// per column. In a group tree each compare is wrapped in the rules every group tree shares
// (groups by name, objects before groups); in another tree two items of the compare's item class
// compare by it and anything else is equal. The descending twin of a compare negates its sign.
//
//   constexpr FXint (*kColumnCompares[])(const FF_CurrencyTreeItem *, const FF_CurrencyTreeItem *) = {...};
//   using ColumnSorts = FF_ColumnSorts<kColumnCompares>;
//   ColumnSorts::get(col, up)   // NULL for a column without compare
#include <strings.h>

#include <array>
#include <type_traits>
#include <utility>

#include "views/ff_grouptree.h"

namespace ff_columnsorts_detail {
template <class Compare>
struct ItemOf;
template <class Item>
struct ItemOf<FXint (*)(const Item *, const Item *)> {
  using type = Item;
};
}  // namespace ff_columnsorts_detail

template <const auto &Compares>
class FF_ColumnSorts {
  using Compare = std::remove_cv_t<std::remove_reference_t<decltype(Compares[0])>>;
  using Item = typename ff_columnsorts_detail::ItemOf<Compare>::type;
  static constexpr int N = static_cast<int>(std::extent_v<std::remove_reference_t<decltype(Compares)>>);

  template <int Col>
  static FXint up(const FXFoldingItem *a, const FXFoldingItem *b) {
    if constexpr (std::is_base_of_v<FF_GroupTreeItem, Item>) {
      return FF_GroupTree::compareWithObjects<Item>(a, b, Compares[Col]);
    } else {
      auto *x = dynamic_cast<const Item *>(a);
      auto *y = dynamic_cast<const Item *>(b);
      return x && y ? Compares[Col](x, y) : 0;
    }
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

// The compare of a text column: the text Field of the two items' records (see FF_GroupTree for
// Rows); items without record are equal.
template <class Rows, auto Field>
FXint ffCompareTextField(const typename Rows::Item *a, const typename Rows::Item *b) {
  const auto *x = Rows::record(a), *y = Rows::record(b);
  return x && y ? ffCompareOptionalText(Field(x), Field(y)) : 0;
}
