#include "views/ff_countervaluetree.h"

#include <iterator>

#include <strovia/value.h>
#include <velkano/init.h>
#include <widgora/markup.h>

#include <app/ff_amounttext.h>
#include <app/ff_datetext.h>
#include <app/ff_tr.h>
#include "views/ff_treecells.h"

namespace {

// The tree's Rows, local: the compares below are then internal, their addresses constants.
struct CounterValueRows : FF_CounterValueTree::Rows {};

using CV = FF_CounterValueTree;

// Header keys by column type (index 0 names no type).
constexpr const char *kHeaders[] = {
    nullptr,
    FF_N_("BE_CounterType|Date"),
    FF_N_("BE_CounterType|Quantity 1"),
    FF_N_("BE_CounterType|Quantity 2"),
    FF_N_("BE_CounterType|Quantity 3"),
    FF_N_("BE_CounterType|Note"),
    FF_N_("BE_CounterType|Days since Previous"),
    FF_N_("BE_CounterType|Quantity 1 since Previous"),
    FF_N_("BE_CounterType|Quantity 2 since Previous"),
    FF_N_("BE_CounterType|Quantity 3 since Previous"),
    FF_N_("BE_CounterType|Quantity 1 per Day"),
    FF_N_("BE_CounterType|Quantity 1 per Month"),
    FF_N_("BE_CounterType|Quantity 1 per Year"),
    FF_N_("BE_CounterType|Quantity 2 per Day"),
    FF_N_("BE_CounterType|Quantity 2 per Month"),
    FF_N_("BE_CounterType|Quantity 2 per Year"),
    FF_N_("BE_CounterType|Quantity 3 per Day"),
    FF_N_("BE_CounterType|Quantity 3 per Month"),
    FF_N_("BE_CounterType|Quantity 3 per Year"),
    FF_N_("BE_CounterType|Quantity 1 per Day since First"),
    FF_N_("BE_CounterType|Quantity 1 per Month since First"),
    FF_N_("BE_CounterType|Quantity 1 per Year since First"),
    FF_N_("BE_CounterType|Quantity 2 per Day since First"),
    FF_N_("BE_CounterType|Quantity 2 per Month since First"),
    FF_N_("BE_CounterType|Quantity 2 per Year since First"),
    FF_N_("BE_CounterType|Quantity 3 per Day since First"),
    FF_N_("BE_CounterType|Quantity 3 per Month since First"),
    FF_N_("BE_CounterType|Quantity 3 per Year since First"),
};
static_assert(std::size(kHeaders) == CV::COLUMN_TYPE_COUNT);

// The figure of each numeric column type (NULL for the date, note and days columns).
constexpr STV_VALUE *(*kFigures[])(const BE_COUNTER_VALUE *) = {
    nullptr,
    nullptr,
    BE_CounterValue_GetValueX,
    BE_CounterValue_GetValueY,
    BE_CounterValue_GetValueZ,
    nullptr,
    nullptr,
    BE_CounterValue_GetDiffX,
    BE_CounterValue_GetDiffY,
    BE_CounterValue_GetDiffZ,
    BE_CounterValue_GetXPerDay,
    BE_CounterValue_GetXPerMonth,
    BE_CounterValue_GetXPerYear,
    BE_CounterValue_GetYPerDay,
    BE_CounterValue_GetYPerMonth,
    BE_CounterValue_GetYPerYear,
    BE_CounterValue_GetZPerDay,
    BE_CounterValue_GetZPerMonth,
    BE_CounterValue_GetZPerYear,
    BE_CounterValue_GetTotalXPerDay,
    BE_CounterValue_GetTotalXPerMonth,
    BE_CounterValue_GetTotalXPerYear,
    BE_CounterValue_GetTotalYPerDay,
    BE_CounterValue_GetTotalYPerMonth,
    BE_CounterValue_GetTotalYPerYear,
    BE_CounterValue_GetTotalZPerDay,
    BE_CounterValue_GetTotalZPerMonth,
    BE_CounterValue_GetTotalZPerYear,
};
static_assert(std::size(kFigures) == CV::COLUMN_TYPE_COUNT);

// The quantity read (x, y or z) of a numeric column type's figure.
const STV_VALUE *quantityOf(const BE_COUNTER_VALUE *cv, int type) {
  int q = 0;
  if (type <= CV::COLUMN_Z_VALUE)
    q = type - CV::COLUMN_X_VALUE;
  else if (type <= CV::COLUMN_Z_DIFFERENCE)
    q = type - CV::COLUMN_X_DIFFERENCE;
  else if (type < CV::COLUMN_TOTAL_X_PER_DAY)
    q = (type - CV::COLUMN_X_PER_DAY) / 3;
  else
    q = (type - CV::COLUMN_TOTAL_X_PER_DAY) / 3;
  return kFigures[CV::COLUMN_X_VALUE + q](cv);
}

// The figure a cell shows, NULL for an empty cell. A reading holds zero for every figure that
// was never computed: those of a quantity it lacks, the differences and rates of a reading
// without a day since the one before (the first reading, or one of the same day), and the
// totals of a reading without a day since the first, which also has no day since the one before.
const STV_VALUE *shownFigure(const BE_COUNTER_VALUE *cv, int type) {
  const STV_VALUE *figure = kFigures[type] ? kFigures[type](cv) : nullptr;
  if (!figure || type <= CV::COLUMN_Z_VALUE) return figure;
  if (!quantityOf(cv, type)) return nullptr;
  if (BE_CounterValue_GetDiffDays(cv) != 0) return figure;
  if (type < CV::COLUMN_TOTAL_X_PER_DAY) return nullptr;
  return STV_Value_IsZero(figure) ? nullptr : figure;
}

template <int Type>
const STV_VALUE *shown(const BE_COUNTER_VALUE *cv) {
  return shownFigure(cv, Type);
}

constexpr FXint (*kColumnCompares[])(const FF_CounterValueTreeItem *, const FF_CounterValueTreeItem *) = {
    nullptr,
    ffCompareDateField<CounterValueRows, BE_CounterValue_GetDate>,
    ffCompareValueField<CounterValueRows, shown<CV::COLUMN_X_VALUE>>,
    ffCompareValueField<CounterValueRows, shown<CV::COLUMN_Y_VALUE>>,
    ffCompareValueField<CounterValueRows, shown<CV::COLUMN_Z_VALUE>>,
    nullptr,  // Note
    ffCompareNumberField<CounterValueRows, BE_CounterValue_GetDiffDays>,
    ffCompareValueField<CounterValueRows, shown<CV::COLUMN_X_DIFFERENCE>>,
    ffCompareValueField<CounterValueRows, shown<CV::COLUMN_Y_DIFFERENCE>>,
    ffCompareValueField<CounterValueRows, shown<CV::COLUMN_Z_DIFFERENCE>>,
};
// The rates and totals, the types after the last entry, have no compare.
static_assert(std::size(kColumnCompares) == CV::COLUMN_Z_DIFFERENCE + 1);
using CounterValueColumnSorts = FF_ColumnSorts<kColumnCompares>;

FXString cellText(const BE_COUNTER_VALUE *cv, int type, const FF_CounterValueTree *tree) {
  switch (type) {
  case CV::COLUMN_DATE: return ffDateText(BE_CounterValue_GetDate(cv));
  case CV::COLUMN_NOTE: return ffMarkupEscape(BE_CounterValue_GetNote(cv));
  case CV::COLUMN_DAYS_DIFFERENCE:
    if (tree->getFirstReadingId() != 0 && BE_CounterValue_GetId(cv) == tree->getFirstReadingId()) return FXString();
    return ffRightAligned(FXStringFormat(FF_Tr("%d"), static_cast<int>(BE_CounterValue_GetDiffDays(cv))));
  default: {
    const STV_VALUE *figure = shownFigure(cv, type);
    return figure ? ffRightAligned(ffAmountText(figure)) : FXString();
  }
  }
}

}  // namespace

FXIMPLEMENT(FF_CounterValueTreeItem, FF_GroupTreeItem, nullptr, 0)

FXString FF_CounterValueTreeItem::getItemText(const FXXCheckTree *tree) const {
  return ffTypedItemText<FF_CounterValueTree>(
      tree, [this](const FF_CounterValueTree *t, int type) { return cellText(getCounterValue(), type, t); });
}

FXint FF_CounterValueTreeItem::getHeight(const FXFoldingList *list) const {
  const auto *tree = static_cast<const FXXCheckTree *>(list);
  const FXint line = widgora::measureMarkup(widgora::parseMarkup("Xg"), tree->getMarkupFonts()).h + 4;
  return FXMAX(FXXCheckTreeItem::getHeight(list), line);
}

FXIMPLEMENT(FF_CounterValueTree, FF_GroupTree, nullptr, 0)

FF_TYPED_NAMED_COLUMNS_DEFINE(FF_CounterValueTree, kHeaders, CounterValueColumnSorts)

void FF_CounterValueTree::addCounterValue(BE_COUNTER_VALUE *cv, int colorMode) {
  auto *item = new FF_CounterValueTreeItem(cv, nullptr);
  applyColorMode(item, colorMode);
  appendItem(nullptr, item, FALSE);
}

void FF_CounterValueTree::addCounterValues(const BE_COUNTER_VALUE_LIST2 *list, int mode) {
  ffForEachListed(list, BE_CounterValue_List2_ForEach, [&](BE_COUNTER_VALUE *cv) {
    addCounterValue(inListMode<CounterValueRows>(cv, mode, FF_LIST_POINTERS), 0);
  });
}
