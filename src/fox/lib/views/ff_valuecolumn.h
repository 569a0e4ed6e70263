#pragma once
// A tree cell showing an amount with two decimals and an optional unit, sorted by the
// amount rather than by its text.
#include <widgora/basetree.h>

typedef struct STV_VALUE STV_VALUE;

// Option bits of the cell beside those of the base: show the absolute amount, colour
// positive amounts green, colour negative amounts red.
#define FF_VALUECOLUMN_ABS 0x1u
#define FF_VALUECOLUMN_GREEN_POSITIVE 0x2u
#define FF_VALUECOLUMN_RED_NEGATIVE 0x4u

class FF_ValueColumn : public FXXTextColumn {
public:
  // value NULL: an empty cell.
  FF_ValueColumn(const STV_VALUE *value, const char *unit, FXuint opts);
  ~FF_ValueColumn() override;

  void setValue(const STV_VALUE *value, const char *unit);
  double getSortValue() const { return sortValue; }
  // 0 against a cell of another kind; else by the amounts.
  int compareTo(const FXXBaseTreeColumn *other) const override;

private:
  double sortValue = 0;
};

// The text of an amount cell: value (not NULL) with two decimals, its absolute amount under
// FF_VALUECOLUMN_ABS, then a space and the unit when there is one.
FXString ffValueCellText(const STV_VALUE *value, const char *unit, FXuint opts);
// The colour the options give value's sign (green above zero, red below); 0 when the cell
// keeps the tree's text colour.
FXColor ffValueCellColour(const STV_VALUE *value, FXuint opts);
