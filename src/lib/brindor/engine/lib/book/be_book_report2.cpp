// Moving book data into graph reports.
#include "engine/lib/book/be_book_report2.h"

#include "engine/lib/book/be_account.h"
#include "engine/lib/book/be_book.h"
#include "engine/lib/book/be_book_p.h"
#include "engine/lib/book/be_book_tabletypes.h"
#include "engine/lib/book/be_split.h"
#include "engine/lib/book/be_transaction.h"
#include "report2/br_report2.h"
#include "report2/br_report2_category.h"
#include "report2/br_report2_datapair.h"

#include <strovia/value.h>
#include <velkano/holders.h>
#include <velkano/init.h>
#include <velkano/logger.h>

namespace {


// Turns a book's accounts into report categories and its splits into dated values that refer to
// those categories. A category takes its account's id and each data pair carries the account id of
// its split, so the two meet through that number alone. The category tree and the values are
// filled by separate calls. For the values, the book selects the splits by date, account pattern
// and commodity, and the resulting list is then converted pair by pair.
BR_REPORT2_CATEGORY *categoryOf(const BE_ACCOUNT *a) {
  BR_REPORT2_CATEGORY *c = BR_Report2_Category_new();
  BR_Report2_Category_SetId(c, BE_Account_GetId(a));
  BR_Report2_Category_SetName(c, BE_Account_GetName(a));
  return c;
}

// Mirrors the children of account below parent, depth first.
void addChildren(const BE_ACCOUNT *account, BR_REPORT2_CATEGORY *parent) {
  for (BE_ACCOUNT *a = BE_Account_Tree_GetFirstChild(account); a; a = BE_Account_Tree_GetNext(a)) {
    BR_REPORT2_CATEGORY *c = categoryOf(a);
    BR_Report2_Category_Tree_AddChild(parent, c);
    addChildren(a, c);
  }
}

}  // namespace

// Top-level accounts are added to the tree itself and everything deeper below its parent category.
// The tree is added to, not cleared, and a failed read returns before it is touched.
int BR_Book_Report2_AccountTree2CategoryTree(BE_BOOK *book, BR_REPORT2_CATEGORY_TREE *categoryTree) {
  VELK_ASSERT(book);
  VELK_ASSERT(categoryTree);
  be::AccountTreePtr accounts(BE_Account_Tree_new());
  int rv = BE_Book_ReadAccountTree(book, BE_BOOK_TABLE_TYPE_ACCOUNT, accounts.get());
  if (rv < 0) {
    VELK_LOG_INFO(BE_LOGDOMAIN, "here (%d)", rv);
    return rv;
  }
  for (BE_ACCOUNT *a = BE_Account_Tree_GetFirst(accounts.get()); a; a = BE_Account_Tree_GetNext(a)) {
    BR_REPORT2_CATEGORY *c = categoryOf(a);
    BR_Report2_Category_Tree_Add(categoryTree, c);
    addChildren(a, c);
  }
  return 0;
}

void BR_Book_Report2_SplitList2Report(BE_BOOK *book, BR_REPORT2 *report, const BE_SPLIT_LIST *splits) {
  VELK_ASSERT(report);
  VELK_ASSERT(splits);
  for (BE_SPLIT *s = BE_Split_List_First(splits); s; s = BE_Split_List_Next(s)) {
    const BE_TRANSACTION *t = BE_Split_GetTmpTransaction(s);
    const VELK_DATE *date = t ? BE_Transaction_GetDate(t) : nullptr;
    const STV_VALUE *amount = BE_Split_GetAmount(s);
    // A split without a transaction has no date either, so it is skipped here without an error.
    if (date == nullptr || amount == nullptr)
      continue;
    double v = STV_Value_GetValueAsDouble(amount);
    // A flagged split of 40 is reported as -40; the stored amount is not changed.
    if (BE_Split_GetRuntimeFlags(s) & BE_SPLIT_RTFLAGS_REVERSESIGN)
      v = -v;
    const char *memo = BE_Split_GetMemo(s);
    // t cannot be null here, since a split without a transaction was skipped above.
    if (memo == nullptr || *memo == 0)
      memo = BE_Transaction_GetMemo(t);
    br::Report2DataPairPtr value(BR_Report2_DataPair_new());
    BR_Report2_DataPair_SetCategoryId(value.get(), BE_Split_GetAccountId(s));
    BR_Report2_DataPair_SetDate(value.get(), date);
    BR_Report2_DataPair_SetValue(value.get(), v);
    BR_Report2_DataPair_SetLabel(value.get(), memo);
    // On 0 the report owns the pair and the holder must let go of it; on another code the holder
    // keeps it and frees it at the end of the round.
    if (BR_Report2_AddDataPair(report, value.get()) == 0)
      value.release();
  }
}

int BE_Book_Report2_ReadMatchingSplits(BE_BOOK *book, BR_REPORT2 *report, const VELK_DATE *fromDate,
                                       const VELK_DATE *toDate, const char *accountPathPattern,
                                       const char *commodityCode) {
  be::SplitListPtr splits(BE_Split_List_new());
  int rv = BE_Book_ReadSplitListByDateAndAccount(book, fromDate, toDate, accountPathPattern, commodityCode,
                                                 splits.get());
  if (rv < 0) {
    VELK_LOG_INFO(BE_LOGDOMAIN, "here (%d)", rv);
    return rv;
  }
  BR_Book_Report2_SplitList2Report(book, report, splits.get());
  return 0;
}
