#pragma once
// The toolkit's sort functions of a tree's columns, made from one compare of two object items
// per column (NULL for a column without compare). In a group tree each compare is wrapped in
// the rules every group tree shares (groups by name, objects before groups); in another tree two
// items of the compare's item class compare by it and anything else is equal. The descending
// twin of a compare negates its sign.
//
//   constexpr FXint (*kColumnCompares[])(const FF_CurrencyTreeItem *, const FF_CurrencyTreeItem *) = {...};
//   using ColumnSorts = FF_ColumnSorts<kColumnCompares>;
//   ColumnSorts::get(col, up)   // NULL for a column without compare
//
// A tree whose owner appends its columns by type keeps them in FF_ColumnTypes and indexes
// its compare table by type instead of by position.
#include <strings.h>

#include <array>
#include <type_traits>
#include <utility>

#include <strovia/value.h>
#include <velkano/date.h>

#include <app/ff_tr.h>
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
  // sort, or NULL for a column without compare.
  static constexpr FXFoldingListSortFunc orNone(Compare compare, FXFoldingListSortFunc sort) {
    return compare == nullptr ? nullptr : sort;
  }
  template <int... Cols>
  static constexpr std::array<FXFoldingListSortFunc, N> table(bool ascending, std::integer_sequence<int, Cols...>) {
    return ascending ? std::array<FXFoldingListSortFunc, N>{orNone(Compares[Cols], up<Cols>)...}
                     : std::array<FXFoldingListSortFunc, N>{orNone(Compares[Cols], down<Cols>)...};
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

// Two optional fields: compare(a, b) when both are present, else a present one after a
// missing one, two missing equal.
template <class T, class Compare>
FXint ffComparePresent(const T *a, const T *b, Compare compare) {
  if (a && b) return compare(a, b);
  return a ? 1 : (b ? -1 : 0);
}

// The present/missing compares of the field kinds: texts without regard to case (an empty
// text is present), amounts by value, dates by the sign of their day difference.
inline FXint ffCompareOptionalText(const char *a, const char *b) { return ffComparePresent(a, b, strcasecmp); }
inline FXint ffCompareOptionalValue(const STV_VALUE *a, const STV_VALUE *b) {
  return ffComparePresent(a, b, STV_Value_Compare);
}
inline FXint ffCompareOptionalDate(const VELK_DATE *a, const VELK_DATE *b) {
  return ffComparePresent(a, b,
                          [](const VELK_DATE *x, const VELK_DATE *y) { return ffCompareSign(VELK_Date_Diff(x, y)); });
}
template <class Number>
FXint ffCompareNumbers(Number a, Number b) {
  return a > b ? 1 : (a < b ? -1 : 0);
}

// The compare of a column showing Field of the two items' records (see FF_GroupTree for Rows)
// by one of the compares above; items without record are equal.
template <class Rows, auto Field, auto Compare>
FXint ffCompareField(const typename Rows::Item *a, const typename Rows::Item *b) {
  const auto *x = Rows::record(a), *y = Rows::record(b);
  return x && y ? Compare(Field(x), Field(y)) : 0;
}
template <class Rows, auto Field>
FXint ffCompareTextField(const typename Rows::Item *a, const typename Rows::Item *b) {
  return ffCompareField<Rows, Field, ffCompareOptionalText>(a, b);
}
template <class Rows, auto Field>
FXint ffCompareValueField(const typename Rows::Item *a, const typename Rows::Item *b) {
  return ffCompareField<Rows, Field, ffCompareOptionalValue>(a, b);
}
template <class Rows, auto Field>
FXint ffCompareDateField(const typename Rows::Item *a, const typename Rows::Item *b) {
  return ffCompareField<Rows, Field, ffCompareOptionalDate>(a, b);
}
template <class Rows, auto Field>
FXint ffCompareNumberField(const typename Rows::Item *a, const typename Rows::Item *b) {
  return ffCompareField<Rows, Field, ffCompareNumbers<decltype(Field(nullptr))>>(a, b);
}

// The column types of a tree whose owner appends its columns, in header order, at most Limit
// (each tree's own limit).
template <int Limit>
struct FF_ColumnTypes {
  static constexpr int limit = Limit;
  int count = 0;
  int types[Limit] = {};
  // The type of header position col; 0 outside the appended columns. Bounded by the array as
  // well, which count never passes: an optimising compiler cannot tell that and warns.
  int typeAt(FXint col) const { return col >= 0 && col < count && col < Limit ? types[col] : 0; }
  // Appends a column of type to tree with the translated header headers[type] and width, when
  // there is room and the table names the type (a NULL entry names none); else nothing.
  template <size_t N>
  bool add(FXXCheckTree *tree, int type, int width, const char *const (&headers)[N]);
};

template <int Limit>
template <size_t N>
bool FF_ColumnTypes<Limit>::add(FXXCheckTree *tree, int type, int width, const char *const (&headers)[N]) {
  if (count >= Limit || type < 0 || static_cast<size_t>(type) >= N || !headers[type]) return false;
  tree->appendHeader(FF_Tr(headers[type]), nullptr, 1);
  tree->setHeaderSize(tree->getNumHeaders() - 1, width);
  types[count++] = type;
  return true;
}
