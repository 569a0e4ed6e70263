// First-generation reports from the book: columns, rows filed by category and date,
// per-account sums with roll-up, and flat tables built from the buckets.
#include <engine/lib/exchange/report/be_book_report.h>

#include <engine/lib/book/be_account.h>
#include <engine/lib/book/be_account_fns.h>
#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_book_tabletypes.h>
#include <engine/lib/book/be_split.h>
#include <engine/lib/book/be_statement.h>
#include <engine/lib/book/be_transaction.h>
#include <engine/lib/exchange/report/br_report_axis.h>
#include <engine/lib/exchange/report/br_report_category.h>
#include <engine/lib/exchange/report/br_report_cfg.h>
#include <engine/lib/exchange/report/br_report_cfg_column.h>
#include <engine/lib/exchange/report/br_report_data.h>
#include <engine/lib/exchange/report/br_report_datafield.h>
#include <engine/lib/exchange/report/br_report_datapair.h>
#include <engine/lib/exchange/report/br_report_day.h>
#include <engine/lib/exchange/report/br_report_month.h>
#include <engine/lib/exchange/report/br_report_year.h>
#include <strovia/holders.h>
#include <strovia/value.h>
#include <velkano/holders.h>
#include <velkano/i18n.h>
#include <velkano/init.h>
#include <velkano/logger.h>

#include "engine/be_engine_p.h"
#include "engine/lib/book/be_account_index_p.h"
#include "engine/lib/exchange/report/be_book_report_p.h"

#include <unordered_map>

namespace {

// The key has the form "context|text" for the translation. Axes are appended, so the order of the
// calls is the order of the columns, and the cells of a row must be added in that same order.
void addAxis(BR_REPORT_DATA *rd, const char *key, int dataType) {
  BR_REPORT_AXIS *ax = BR_Report_Axis_new();
  BR_Report_Axis_SetLabel(ax, VELK_I18N_Translate("brindor", key));
  BR_Report_Axis_SetDataType(ax, dataType);
  BR_Report_Axis_List_Add(ax, BR_Report_Data_GetAxisList(rd));
}

void addTextCell(BR_REPORT_DATAPAIR *dp, const char *text) {
  BR_REPORT_DATAFIELD *df = BR_Report_DataField_new();
  BR_Report_DataField_SetData(df, text);
  BR_Report_DataField_List_Add(df, BR_Report_DataPair_GetDataFieldList(dp));
}

// Callers may pass a value they drop right after the call, as addSumCells does with its zero and
// its balance.
void addValueCell(BR_REPORT_DATAPAIR *dp, const STV_VALUE *v) {
  BR_REPORT_DATAFIELD *df = BR_Report_DataField_new();
  BR_Report_DataField_SetDataAsValue(df, v);
  BR_Report_DataField_List_Add(df, BR_Report_DataPair_GetDataFieldList(dp));
}

void addDateCell(BR_REPORT_DATAPAIR *dp, const VELK_DATE *d) {
  BR_REPORT_DATAFIELD *df = BR_Report_DataField_new();
  BR_Report_DataField_SetDataAsDate(df, d);
  BR_Report_DataField_List_Add(df, BR_Report_DataPair_GetDataFieldList(dp));
}

// Axes of a flat table: an optional date, the category label, and the chosen sums.
void resetFlatAxes(BR_REPORT_DATA *rd, bool withDate, int flags) {
  // Only the axes are replaced; the category, year, month and day buckets stay, so another flat
  // table can be built from the same data with other flags.
  BR_Report_Axis_List_Clear(BR_Report_Data_GetAxisList(rd));
  // A table leads with either the date or the category, never both. The row builders add exactly
  // one matching cell before they call addSumCells.
  if (withDate)
    addAxis(rd, "BE_BOOK_REPORT|Date", BR_REPORT_DATATYPE_DATE);
  else
    addAxis(rd, "BE_BOOK_REPORT|Category", BR_REPORT_DATATYPE_STRING);
  if (flags & BE_BOOK_REPORT_FLAT_DEPOSIT)
    addAxis(rd, "BE_BOOK_REPORT|Deposit", BR_REPORT_DATATYPE_VALUE);
  if (flags & BE_BOOK_REPORT_FLAT_WITHDRAWAL)
    addAxis(rd, "BE_BOOK_REPORT_DATE|Withdrawal", BR_REPORT_DATATYPE_VALUE);
  if (flags & BE_BOOK_REPORT_FLAT_BALANCE)
    addAxis(rd, "BE_BOOK_REPORT_DATE|Balance", BR_REPORT_DATATYPE_VALUE);
}

// Appends the chosen sum cells of a bucket (a missing sum counts as zero).
void addSumCells(BR_REPORT_DATAPAIR *dp, const STV_VALUE *pos, const STV_VALUE *neg, int flags) {
  stv::ValuePtr zero(STV_Value_new());
  if (pos == nullptr)
    pos = zero.get();
  if (neg == nullptr)
    neg = zero.get();
  // Same flags in the same order as in resetFlatAxes; a change to one needs the same change in the
  // other, or the cells end up under the wrong headings.
  if (flags & BE_BOOK_REPORT_FLAT_DEPOSIT)
    addValueCell(dp, pos);
  if (flags & BE_BOOK_REPORT_FLAT_WITHDRAWAL)
    addValueCell(dp, neg);
  if (flags & BE_BOOK_REPORT_FLAT_BALANCE) {
    // The sum is built in a copy because pos belongs to the bucket or is the shared zero. The
    // negative sum keeps its sign, so adding is right: 100 and -30 show as deposit 100, withdrawal
    // -30 and balance 70.
    stv::ValuePtr balance(STV_Value_dup(pos));
    STV_Value_AddValue(balance.get(), neg);
    addValueCell(dp, balance.get());
  }
}

// Calls each(year, month) for every month bucket, walking the lists in order.
template <typename Fn>
void forEachMonth(BR_REPORT_DATA *rd, Fn each) {
  // The next bucket is read after each() returns, so the callback must not remove the month or
  // year it is given. The same month under two categories is visited twice, once for each.
  for (BR_REPORT_CATEGORY *c = BR_Report_Category_List_First(BR_Report_Data_GetCategoryList(rd)); c;
       c = BR_Report_Category_List_Next(c))
    for (BR_REPORT_YEAR *y = BR_Report_Year_List_First(BR_Report_Category_GetYearList(c)); y;
         y = BR_Report_Year_List_Next(y))
      for (BR_REPORT_MONTH *m = BR_Report_Month_List_First(BR_Report_Year_GetMonthList(y)); m;
           m = BR_Report_Month_List_Next(m))
        each(y, m);
}

template <typename Fn>
void forEachDay(BR_REPORT_DATA *rd, Fn each) {
  // Built on the month walk, so days come in the same nesting. The year and month are passed along
  // because the callers need them to form a full date; a month without days causes no call.
  forEachMonth(rd, [&](BR_REPORT_YEAR *y, BR_REPORT_MONTH *m) {
    for (BR_REPORT_DAY *d = BR_Report_Day_List_First(BR_Report_Month_GetDayList(m)); d;
         d = BR_Report_Day_List_Next(d))
      each(y, m, d);
  });
}

// The transaction date and the amount a split is filed under; false (logged) when it lacks one.
bool filingOf(const BE_SPLIT *sp, const VELK_DATE **date, const STV_VALUE **amount) {
  // The transaction is a link set at run time, not part of the split's stored fields, so whoever
  // supplies the splits must have set it before.
  const BE_TRANSACTION *t = BE_Split_GetTmpTransaction(sp);
  if (t == nullptr) {
    VELK_LOG_ERROR(BE_LOGDOMAIN, "Split needs a transaction pointer, ignoring");
    return false;
  }
  *date = BE_Transaction_GetDate(t);
  *amount = BE_Split_GetAmount(sp);
  // The outputs may be half filled at this point, so a caller must not use them after false.
  if (*date == nullptr || *amount == nullptr) {
    VELK_LOG_ERROR(BE_LOGDOMAIN, "Split needs both amount and transaction date, ignoring");
    return false;
  }
  return true;
}

// Adds the amount, negated when asked, to the category's negative sum when that is below
// zero, else to its positive sum; the amount is not copied to negate it.
void addToCategorySums(BR_REPORT_CATEGORY *cat, const STV_VALUE *amount, bool negate) {
  // With negate, the sign of the result is the opposite of the amount's. An amount of 100 goes to
  // the negative sum and -30 to the positive one; zero is neither positive nor negative and goes
  // to the positive sum either way.
  const bool below = negate ? STV_Value_IsPositive(amount) : STV_Value_IsNegative(amount);
  STV_VALUE *sum = below ? BR_Report_Category_GetNegAmount(cat) : BR_Report_Category_GetPosAmount(cat);
  if (sum == nullptr) {
    // A bucket read from a stored form may lack a sum: it counts as zero.
    sum = STV_Value_new();
    (below ? BR_Report_Category_SetNegAmount : BR_Report_Category_SetPosAmount)(cat, sum);
  }
  // Subtracting the original amount equals adding its negation: 100 taken from a negative sum of 0
  // leaves -100, and -30 taken from a positive sum of 0 leaves 30.
  if (negate)
    STV_Value_SubValue(sum, amount);
  else
    STV_Value_AddValue(sum, amount);
}

// The categories of a report by id (the first of an id, as BR_Report_Category_List_GetByCategory
// finds it); a missing one is appended with its label.
class CategoryIndex {
public:
  explicit CategoryIndex(BR_REPORT_DATA *rd) : list_(BR_Report_Data_GetCategoryList(rd)) {
    // Starting from the categories already in the report makes later sums join those buckets
    // instead of opening second ones. The index does not notice categories added to the list by
    // other means, so it is meant to be built right before use.
    for (BR_REPORT_CATEGORY *c = BR_Report_Category_List_First(list_); c; c = BR_Report_Category_List_Next(c))
      byId_.emplace(BR_Report_Category_GetCategory(c), c);
  }
  // labelOf() gives the label of a new category.
  template <typename LabelFn>
  BR_REPORT_CATEGORY *get(uint32_t id, LabelFn labelOf) {
    // An existing category keeps its label, and labelOf() is not called for it, so a label that
    // costs work is only made for a new category.
    auto it = byId_.find(id);
    if (it != byId_.end())
      return it->second;
    BR_REPORT_CATEGORY *cat = BR_Report_Category_new();
    BR_Report_Category_SetCategory(cat, id);
    BR_Report_Category_SetLabel(cat, labelOf());
    // The list takes the new category, while the map merely points at it; both have to be updated
    // together for the next get() to find it.
    BR_Report_Category_List_Add(cat, list_);
    byId_.emplace(id, cat);
    return cat;
  }

private:
  // Belongs to the report data, which must outlive this index.
  BR_REPORT_CATEGORY_LIST *list_;
  std::unordered_map<uint32_t, BR_REPORT_CATEGORY *> byId_;
};

// The data pair of a record's report form (written by toReportDb, its fields picked by the
// profile) → the pair, or NULL after logging why; a record without a pair is ignored by the
// caller. toReportDbName and kind name the writer and the record in the log lines.
template <typename Record>
br::ReportDataPairPtr reportDataPairOf(BE_BOOK *book, const BR_REPORT_CFG *reportCfg, const Record *record,
                                       int (*toReportDb)(const Record *, VELK_DB_NODE *),
                                       const char *toReportDbName, const char *kind) {
  // A scratch group that carries the record's fields by name from the writer to the column
  // look-up; it is released on every way out.
  velk::DbNodePtr db(VELK_DB_Group_new("data"));
  int rv = toReportDb(record, db.get());
  if (rv < 0) {
    VELK_LOG_ERROR(BE_LOGDOMAIN, "Error in %s (%d), ignoring %s", toReportDbName, rv, kind);
    return nullptr;
  }
  // The holder frees a partly filled pair when the next step fails. On success it passes to the
  // caller, who gives it up with release() when filing it.
  br::ReportDataPairPtr dp(BR_Report_DataPair_new());
  rv = BE_Book_Report_DbToDataPair(book, reportCfg, dp.get(), db.get());
  if (rv < 0) {
    VELK_LOG_ERROR(BE_LOGDOMAIN, "Error in BE_Book_Report_DbToDataPair (%d), ignoring %s", rv, kind);
    return nullptr;
  }
  return dp;
}

}  // namespace

void BE_Book_Report_CreateColumns(BE_BOOK *book, const BR_REPORT_CFG *reportCfg,
                                  BR_REPORT_DATA *reportData) {
  (void)book;
  VELK_ASSERT(reportCfg);
  VELK_ASSERT(reportData);
  BR_REPORT_CFG_COLUMN_LIST *columns = BR_Report_Cfg_GetColumnList(reportCfg);
  VELK_ASSERT(columns);
  // One axis per configured column, in profile order, which is also the order in which
  // BE_Book_Report_DbToDataPair adds its fields. Axes already present are kept, so a second call
  // would double the columns.
  for (BR_REPORT_CFG_COLUMN *col = BR_Report_Cfg_Column_List_First(columns); col;
       col = BR_Report_Cfg_Column_List_Next(col)) {
    BR_REPORT_AXIS *ax = BR_Report_Axis_new();
    BR_Report_Axis_SetLabel(ax, BR_Report_Cfg_Column_GetHeader(col));
    BR_Report_Axis_SetDataType(ax, BR_Report_Cfg_Column_GetDataType(col));
    BR_Report_Axis_List_Add(ax, BR_Report_Data_GetAxisList(reportData));
  }
}

int BE_Book_Report_DbToDataPair(BE_BOOK *book, const BR_REPORT_CFG *reportCfg,
                                BR_REPORT_DATAPAIR *dataPair, VELK_DB_NODE *dbGroup) {
  (void)book;
  VELK_ASSERT(reportCfg);
  VELK_ASSERT(dataPair);
  BR_REPORT_CFG_COLUMN_LIST *columns = BR_Report_Cfg_GetColumnList(reportCfg);
  VELK_ASSERT(columns);
  VELK_ASSERT(BR_Report_DataPair_GetDataFieldList(dataPair));
  for (BR_REPORT_CFG_COLUMN *col = BR_Report_Cfg_Column_List_First(columns); col;
       col = BR_Report_Cfg_Column_List_Next(col)) {
    const char *varName = BR_Report_Cfg_Column_GetVarName(col);
    VELK_ASSERT(varName);
    // Every column gets a field even when the group lacks its variable: otherwise later fields
    // would slip under the wrong axis. A missing integer reads as 0, a missing text as null.
    BR_REPORT_DATAFIELD *df = BR_Report_DataField_new();
    // Integers are the one type converted here; a column of any other type, dates and values
    // included, takes the text as it stands in the group.
    if (BR_Report_Cfg_Column_GetDataType(col) == BR_REPORT_DATATYPE_INT)
      BR_Report_DataField_SetDataAsInt(df, VELK_DB_GetIntValue(dbGroup, varName, 0, 0));
    else
      BR_Report_DataField_SetData(df, VELK_DB_GetCharValue(dbGroup, varName, 0, nullptr));
    BR_Report_DataField_List_Add(df, BR_Report_DataPair_GetDataFieldList(dataPair));
  }
  return 0;
}

void BE_Book_Report_AddStatementsToReportData(BE_BOOK *book, BR_REPORT_DATA *reportData,
                                              const BR_REPORT_CFG *reportCfg,
                                              const BE_STATEMENT_LIST *statements) {
  VELK_ASSERT(reportData);
  VELK_ASSERT(statements);
  for (BE_STATEMENT *st = BE_Statement_List_First(statements); st; st = BE_Statement_List_Next(st)) {
    const VELK_DATE *date = BE_Statement_GetDate(st);
    const STV_VALUE *value = BE_Statement_GetValue(st);
    // Both are needed to file the row: the date selects the bucket and the value goes into the
    // sums. A statement lacking either is skipped, and the rest still go in.
    if (date == nullptr || value == nullptr) {
      VELK_LOG_ERROR(BE_LOGDOMAIN, "Statement needs both amount and date, ignoring");
      continue;
    }
    br::ReportDataPairPtr dp =
        reportDataPairOf(book, reportCfg, st, BE_Statement_toReportDb, "BE_Statement_toReportDb", "statement");
    if (!dp)
      continue;
    // Statements all go under category 0 without a label, with the value as it is: unlike the
    // split functions, this one does not look at the negate flag. release() hands the pair to the
    // report data.
    BR_Report_Data_AddDataPairToCategories(reportData, 0, nullptr, date, value, dp.release());
  }
}

void BE_Book_Report_AddSplitsToReportData(BE_BOOK *book, BR_REPORT_DATA *reportData,
                                          const BR_REPORT_CFG *reportCfg,
                                          const BE_SPLIT_LIST *splits) {
  VELK_ASSERT(reportData);
  VELK_ASSERT(reportCfg);
  VELK_ASSERT(splits);
  // Read once from the profile and applied to the amount that is summed, not to the row's own
  // fields, which are written from the unchanged split.
  const bool negate = BR_Report_Cfg_GetFlags(reportCfg) & BR_REPORT_CFG_FLAGS_NEGATE;
  for (BE_SPLIT *sp = BE_Split_List_First(splits); sp; sp = BE_Split_List_Next(sp)) {
    const VELK_DATE *date = nullptr;
    const STV_VALUE *amount = nullptr;
    if (!filingOf(sp, &date, &amount))
      continue;
    br::ReportDataPairPtr dp =
        reportDataPairOf(book, reportCfg, sp, BE_Split_toReportDb, "BE_Split_toReportDb", "split");
    if (!dp)
      continue;
    // Declared outside the if so that the negated copy is still alive when the call below uses it
    // through amount. The copy keeps the split itself unchanged.
    stv::ValuePtr negated;
    if (negate) {
      negated.reset(STV_Value_dup(amount));
      STV_Value_Negate(negated.get());
      amount = negated.get();
    }
    // The account id is the category and the account path its label; the split is filed under its
    // own account only, with no roll-up to the parents.
    BR_Report_Data_AddDataPairToCategories(reportData, BE_Split_GetAccountId(sp),
                                           BE_Split_GetTmpAccountPath(sp), date, amount,
                                           dp.release());
  }
}

int BE_Book_Report_SumSplitsIntoReportData(BE_BOOK *book, BR_REPORT_DATA *reportData,
                                           const BR_REPORT_CFG *reportCfg,
                                           const BE_SPLIT_LIST *splits) {
  VELK_ASSERT(reportData);
  VELK_ASSERT(reportCfg);
  VELK_ASSERT(splits);
  // The tree supplies the parents for the roll-up and the paths used as labels, and it has to stay
  // alive until fill() is done.
  be::AccountTreePtr tree(BE_Account_Tree_new());
  int rv = BE_Book_ReadAccountTree(book, BE_BOOK_TABLE_TYPE_ACCOUNT, tree.get());
  // Nothing has been added to the report data yet, so it is unchanged after a failed read.
  if (rv < 0) {
    VELK_LOG_ERROR(BE_LOGDOMAIN, "Unable to read the account tree (%d)", rv);
    return rv;
  }
  be_book_detail::AccountIndex accounts(tree.get());
  // With true the sums are rolled up: amounts without an account are dropped and dates are not
  // asked for. Summing per account first means the chain of parents is walked once per account,
  // not once per split.
  be_book_report_detail::AccountSums sums(true);
  for (BE_SPLIT *sp = BE_Split_List_First(splits); sp; sp = BE_Split_List_Next(sp))
    sums.addSplit(sp);
  sums.fill(reportData, reportCfg, be_book_report_detail::kAllGroups, &accounts);
  return 0;
}

namespace be_book_report_detail {

void AccountSums::addSplit(const BE_SPLIT *split) {
  const VELK_DATE *date = nullptr;
  // Fetched up front for the rolled-up case, where filingOf() is not called and a split without a
  // transaction still counts.
  const STV_VALUE *amount = BE_Split_GetAmount(split);
  // Sums per account are filed by date: a split without one is left out (and logged).
  if (!rolledUp_ && !filingOf(split, &date, &amount))
    return;
  // The date may still be null here in the rolled-up case; add() then does not test it.
  add(BE_Split_GetAccountId(split), BE_Split_GetTmpAccountType(split), BE_Split_GetTmpAccountPath(split), date,
      amount);
}

void AccountSums::add(uint32_t accountId, uint32_t accountType, const char *label, const VELK_DATE *date,
                      const STV_VALUE *amount) {
  // What is required depends on the mode. Rolled up, account id 0 has no place in the tree and is
  // dropped, while a missing date is fine; otherwise a date is required and id 0 is accepted.
  if (amount == nullptr || (rolledUp_ ? accountId == 0 : date == nullptr))
    return;
  // The map holds positions, not pointers, because accounts_ may move its elements when it grows.
  // The current size is the position the new element gets in the push_back below.
  auto [it, added] = byId_.emplace(accountId, accounts_.size());
  // The group and label come from the first amount seen for the account; later ones add to the
  // sums only.
  if (added)
    accounts_.push_back(Account{accountId, BE_AccountType_GetGroup(static_cast<int>(accountType)), label, {}, {}});
  Account &a = accounts_[it->second];
  // The signs are kept apart because a category also holds a positive and a negative sum. Amounts
  // of 50, -20 and 30 give 80 and -20, not just 60; zero counts as non-negative. A sum stays empty
  // until its first amount arrives.
  stv::ValuePtr &sum = STV_Value_IsNegative(amount) ? a.negative : a.nonNegative;
  if (sum)
    STV_Value_AddValue(sum.get(), amount);
  else
    sum.reset(STV_Value_dup(amount));
}

stv::ValuePtr AccountSums::total(int group) const {
  // Starts from a new value, so a group without accounts gives that and not null. The result is
  // the net of both signs as they were added, with the profile's negate flag not applied.
  stv::ValuePtr sum(STV_Value_new());
  for (const Account &a : accounts_) {
    if (a.group != group)
      continue;
    for (const STV_VALUE *part : {a.nonNegative.get(), a.negative.get()})
      if (part)
        STV_Value_AddValue(sum.get(), part);
  }
  return sum;
}

void AccountSums::fill(BR_REPORT_DATA *reportData, const BR_REPORT_CFG *reportCfg, int group,
                       be_book_detail::AccountIndex *accounts) const {
  VELK_ASSERT(reportData);
  VELK_ASSERT(reportCfg);
  // The index is needed only to find parents and paths; sums per account may be filled with a null
  // one.
  VELK_ASSERT(!rolledUp_ || accounts);
  const bool negate = BR_Report_Cfg_GetFlags(reportCfg) & BR_REPORT_CFG_FLAGS_NEGATE;
  // Adding the sum of each sign in one step files them as adding each amount would.
  auto addSums = [negate](BR_REPORT_CATEGORY *cat, const Account &a) {
    if (a.nonNegative)
      addToCategorySums(cat, a.nonNegative.get(), negate);
    if (a.negative)
      addToCategorySums(cat, a.negative.get(), negate);
  };
  // Filling adds to the sums already in the report, so calling this twice on the same data counts
  // the amounts twice.
  CategoryIndex categories(reportData);
  for (const Account &a : accounts_) {
    // The filter looks at the group of the account that holds the amounts, not at that of its
    // parents, which receive the sums whatever their own group is.
    if (group != kAllGroups && a.group != group)
      continue;
    if (!rolledUp_) {
      // Without roll-up the label seen with the account's first amount is used, and the account
      // tree is not consulted.
      addSums(categories.get(a.id, [&a] { return a.label; }), a);
      continue;
    }
    // The account itself comes first, then each parent up to the top. If account 5 lies below 2
    // and 2 below 1, a sum of 80 is added to the categories 5, 2 and 1, so adding up all
    // categories would count it three times. If find() gives null, nothing is filed.
    for (BE_ACCOUNT *acc = accounts->find(a.id); acc; acc = BE_Account_Tree_GetParent(acc))
      addSums(categories.get(BE_Account_GetId(acc), [&] { return accounts->path(acc).c_str(); }), a);
  }
}

}  // namespace be_book_report_detail

void BE_Book_Report_ToFlatCategoryList(BE_BOOK *book, BR_REPORT_DATA *reportData, int flags) {
  (void)book;
  VELK_ASSERT(reportData);
  // The axes have to be set with the same flags as the cells below, since both leave out the
  // columns not asked for.
  resetFlatAxes(reportData, false, flags);
  BR_REPORT_DATAPAIR_LIST *rows = BR_Report_Data_GetDataPairList(reportData);
  // Rows of an earlier table would have other columns, so they go first. The categories are the
  // source of the new rows and are not touched.
  BR_Report_DataPair_List_Clear(rows);
  for (BR_REPORT_CATEGORY *c = BR_Report_Category_List_First(BR_Report_Data_GetCategoryList(reportData));
       c; c = BR_Report_Category_List_Next(c)) {
    // Each category gives one row in list order, even when its sums are missing and show as zero.
    BR_REPORT_DATAPAIR *dp = BR_Report_DataPair_new();
    addTextCell(dp, BR_Report_Category_GetLabel(c));
    addSumCells(dp, BR_Report_Category_GetPosAmount(c), BR_Report_Category_GetNegAmount(c), flags);
    BR_Report_DataPair_List_Add(dp, rows);
  }
}

void BE_Book_Report_ToFlatMonthList(BE_BOOK *book, BR_REPORT_DATA *reportData, int flags) {
  (void)book;
  VELK_ASSERT(reportData);
  resetFlatAxes(reportData, true, flags);
  BR_REPORT_DATAPAIR_LIST *rows = BR_Report_Data_GetDataPairList(reportData);
  forEachMonth(reportData, [&](BR_REPORT_YEAR *y, BR_REPORT_MONTH *m) {
    // A month has no day of its own, so its row is dated the first: the bucket for March 2024
    // shows as 1 March 2024.
    velk::DatePtr date(VELK_Date_fromGregorian(BR_Report_Year_GetYear(y), BR_Report_Month_GetMonth(m), 1));
    BR_REPORT_DATAPAIR *dp = BR_Report_DataPair_new();
    addDateCell(dp, date.get());
    // These are the sums kept in the month bucket itself; its days are not added up here.
    addSumCells(dp, BR_Report_Month_GetPosAmount(m), BR_Report_Month_GetNegAmount(m), flags);
    BR_Report_DataPair_List_Add(dp, rows);
  });
}

void BE_Book_Report_ToFlatDayList(BE_BOOK *book, BR_REPORT_DATA *reportData, int flags) {
  (void)book;
  VELK_ASSERT(reportData);
  resetFlatAxes(reportData, true, flags);
  BR_REPORT_DATAPAIR_LIST *rows = BR_Report_Data_GetDataPairList(reportData);
  // Drops only the rows of the flat table; the pairs held by the day buckets are in lists of their
  // own and stay.
  BR_Report_DataPair_List_Clear(rows);
  forEachDay(reportData, [&](BR_REPORT_YEAR *y, BR_REPORT_MONTH *m, BR_REPORT_DAY *d) {
    // A day bucket supplies only the day number, so the full date needs the year and month of the
    // buckets around it. Days filed under several categories give one row for each category.
    velk::DatePtr date(VELK_Date_fromGregorian(BR_Report_Year_GetYear(y), BR_Report_Month_GetMonth(m),
                                               BR_Report_Day_GetDay(d)));
    BR_REPORT_DATAPAIR *dp = BR_Report_DataPair_new();
    addDateCell(dp, date.get());
    // Uses the sums stored in the day bucket, not the amounts of the pairs filed in it.
    addSumCells(dp, BR_Report_Day_GetPosAmount(d), BR_Report_Day_GetNegAmount(d), flags);
    BR_Report_DataPair_List_Add(dp, rows);
  });
}

void BE_Book_Report_ToFlatList(BE_BOOK *book, BR_REPORT_DATA *reportData) {
  (void)book;
  VELK_ASSERT(reportData);
  BR_REPORT_DATAPAIR_LIST *rows = BR_Report_Data_GetDataPairList(reportData);
  // Works on the filed pairs themselves, not on sums, so no date has to be formed and the year and
  // month go unused. Rows come out category by category and then in bucket order, not in one run
  // of dates.
  forEachDay(reportData, [&](BR_REPORT_YEAR *, BR_REPORT_MONTH *, BR_REPORT_DAY *d) {
    // Each pair is duplicated because the original remains linked in its day's list; moving it
    // would empty the bucket and break the walk to the next pair.
    for (BR_REPORT_DATAPAIR *dp = BR_Report_DataPair_List_First(BR_Report_Day_GetDataPairList(d)); dp;
         dp = BR_Report_DataPair_List_Next(dp))
      BR_Report_DataPair_List_Add(BR_Report_DataPair_dup(dp), rows);
  });
}
