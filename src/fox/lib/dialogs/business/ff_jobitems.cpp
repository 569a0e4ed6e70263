/*
 * Maps job types to table columns and code letters, and turns the rows of an item table into sums
 * and a total text. The text takes its amount from the total, the total comes from the rate sums,
 * and those add up the collected lines, so a change to which rows count as lines reaches all of
 * them. No function keeps state between calls; the rows are read again each time.
 */
#include <dialogs/business/ff_jobitems.h>

#include <iterator>

#include <engine/lib/book/be_item.h>
#include <engine/lib/book/be_job.h>
#include <engine/lib/book/be_ratesums.h>
#include <strovia/value.h>

#include <app/ff_amounttext.h>
#include <tables/ff_itemtable.h>

bool ffJobShowsTotals(int jobType) { return jobType != BE_Job_Type_Release && jobType != BE_Job_Type_Delivery; }

std::vector<int> ffJobItemColumns(bool showTotals, bool incoming) {
  const int tax = incoming ? FF_ItemTable::COLUMN_BUY_TAX : FF_ItemTable::COLUMN_SELL_TAX;
  if (!showTotals) return {FF_ItemTable::COLUMN_CODE, FF_ItemTable::COLUMN_MEMO, FF_ItemTable::COLUMN_AMOUNT};
  // The side's Net Sum, Tax Sum and Total follow its Tax column in the type numbers.
  return {FF_ItemTable::COLUMN_CODE,
          FF_ItemTable::COLUMN_MEMO,
          tax,
          FF_ItemTable::COLUMN_AMOUNT,
          tax + 1,
          tax + 2,
          tax + 3};
}

const char *ffJobCodePrefix(int jobType) {
  static constexpr const char *kPrefixes[] = {nullptr, "A", "B", "C", "D", "E", "F", "R", "H", "J", "K"};
  // The job type is the index, so the letters must stay in the order of the type numbers: 7 gives
  // "R", while 0, negative numbers and 11 or more give NULL.
  return jobType > 0 && jobType < static_cast<int>(std::size(kPrefixes)) ? kPrefixes[jobType] : nullptr;
}

std::vector<const BE_ITEM *> ffJobItemLines(const FF_ItemTable *table) {
  std::vector<const BE_ITEM *> lines;
  // With 4 rows this visits rows 0 to 2; with one row or none it visits nothing.
  for (int row = 0; row + 1 < table->getNumberOfRows(); row++)
    if (const BE_ITEM *item = table->getItem(row)) lines.push_back(item);
  return lines;
}

be::RateSumsPtr ffJobItemsRateSums(const FF_ItemTable *table, bool incoming) {
  be::RateSumsPtr sums(BE_RateSums_new());
  for (const BE_ITEM *item : ffJobItemLines(table))
    BE_RateSums_AddItem(sums.get(), item, incoming, table->getDefaultCommodityId());
  // Has to follow the last added line, because the tax is worked out from the whole net of a rate.
  table->finishRateSums(sums.get());
  return sums;
}

stv::ValuePtr ffJobItemsTotal(const FF_ItemTable *table, bool incoming) {
  // The sums are a temporary that is freed at the end of this statement, so the caller gets a
  // value of its own.
  return stv::ValuePtr(STV_Value_dup(BE_RateSums_GetTotalGross(ffJobItemsRateSums(table, incoming).get())));
}

FXString ffJobItemsTotalText(const FF_ItemTable *table, bool incoming) {
  uint32_t currency = 0;
  bool mixed = false;
  for (const BE_ITEM *item : ffJobItemLines(table)) {
    const uint32_t id = BE_Item_GetCommodityId(item);
    if (id == 0) continue;
    // Once set, mixed stays set: currencies 1, 2, 2 are mixed, while 0, 1, 1 are not, as lines
    // without a currency are skipped.
    mixed = mixed || (currency != 0 && id != currency);
    currency = id;
  }
  if (currency == 0) currency = table->getDefaultCommodityId();
  stv::ValuePtr sum = ffJobItemsTotal(table, incoming);
  const FXString label = mixed ? FXString() : table->commodityText(currency);
  return label.empty() ? ffAmountText(sum.get()) : ffAmountText(sum.get()) + " " + label;
}
