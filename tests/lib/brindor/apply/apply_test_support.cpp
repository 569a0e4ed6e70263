// The book fixture, the deletion flow as the GUI runs it, the progress GUI and the checks.
#include "apply_test_support.h"

#include <cctype>
#include <cstdio>
#include <map>
#include <set>

#include <engine/lib/book/be_commodity.h>
#include <velkano/buffer.h>
#include <velkano/error.h>

namespace applytest {

namespace {

using Row = std::map<std::string, int64_t>;

// The tables the apply and deletion code reads and writes.
constexpr int kTables[] = {
    BE_BOOK_TABLE_TYPE_IDCOUNTER,     BE_BOOK_TABLE_TYPE_COMMODITY,
    BE_BOOK_TABLE_TYPE_ACCOUNT,       BE_BOOK_TABLE_TYPE_TRANSACTION,
    BE_BOOK_TABLE_TYPE_SPLIT,         BE_BOOK_TABLE_TYPE_BANKACCOUNT,
    BE_BOOK_TABLE_TYPE_ADDRESS,       BE_BOOK_TABLE_TYPE_PARTNER,
    BE_BOOK_TABLE_TYPE_TASK,          BE_BOOK_TABLE_TYPE_JOB,
    BE_BOOK_TABLE_TYPE_ITEM,          BE_BOOK_TABLE_TYPE_BANKSTATEMENT,
    BE_BOOK_TABLE_TYPE_BOOKEDBALANCE, BE_BOOK_TABLE_TYPE_NOTEDBALANCE,
    BE_BOOK_TABLE_TYPE_RULE,          BE_BOOK_TABLE_TYPE_PARTNERGROUP,
    BE_BOOK_TABLE_TYPE_PARTNERRULE,   BE_BOOK_TABLE_TYPE_TAX,
    BE_BOOK_TABLE_TYPE_ACCOUNTBALANCE, BE_BOOK_TABLE_TYPE_BANKTRANSFER,
    BE_BOOK_TABLE_TYPE_BANKDEBITNOTE,  BE_BOOK_TABLE_TYPE_BANKTRANSFERPLANNED,
    BE_BOOK_TABLE_TYPE_BANKTRANSFERTEMPLATE, BE_BOOK_TABLE_TYPE_STANDINGORDER,
    BE_BOOK_TABLE_TYPE_ITEMTEMPLATES, BE_BOOK_TABLE_TYPE_TAXGROUP,
    BE_BOOK_TABLE_TYPE_ITEMTEMPLATEGROUP, BE_BOOK_TABLE_TYPE_VEHICLE,
    BE_BOOK_TABLE_TYPE_VEHICLEGROUP, BE_BOOK_TABLE_TYPE_REFUELING,
    BE_BOOK_TABLE_TYPE_GRAPHICREPORTGROUP, BE_BOOK_TABLE_TYPE_GRAPHICREPORTSETTINGS,
    BE_BOOK_TABLE_TYPE_SHARE, BE_BOOK_TABLE_TYPE_COUNTERTYPE,
    BE_BOOK_TABLE_TYPE_COUNTERVALUE, BE_BOOK_TABLE_TYPE_COUNTERTYPEGROUP,
    BE_BOOK_TABLE_TYPE_CNTGRAPHICREPORTGRP, BE_BOOK_TABLE_TYPE_CNTGRAPHICREPORTSETTINGS,
    BE_BOOK_TABLE_TYPE_CATGRAPHICREPORTGRP, BE_BOOK_TABLE_TYPE_CATGRAPHICREPORTSETTINGS,
    BE_BOOK_TABLE_TYPE_LOT, BE_BOOK_TABLE_TYPE_TRADEITEM,
    BE_BOOK_TABLE_TYPE_SHAREPRICE, BE_BOOK_TABLE_TYPE_SHAREGROUP};

// A reference column and the table it names.
struct Reference {
  // The table whose rows hold the column. It may equal the target table, as for the parentid links
  // of accounts and groups.
  int from;
  // Spelled in lower case here, because rowsOf lowers the names it reads and danglingReferences
  // looks the column up by exact match. A mixed-case entry would match no row and be skipped
  // without a message.
  const char *column;
  int to;
};
// A column name alone does not tell its target: accountid names an account in the split table but
// a bank account in the two bank balance tables. The tables used here are also listed in kTables,
// so the fixture has them open when the rows are read.
constexpr Reference kReferences[] = {
    {BE_BOOK_TABLE_TYPE_SPLIT, "accountid", BE_BOOK_TABLE_TYPE_ACCOUNT},
    {BE_BOOK_TABLE_TYPE_SPLIT, "transactionid", BE_BOOK_TABLE_TYPE_TRANSACTION},
    {BE_BOOK_TABLE_TYPE_ACCOUNT, "parentid", BE_BOOK_TABLE_TYPE_ACCOUNT},
    {BE_BOOK_TABLE_TYPE_ACCOUNT, "partnerid", BE_BOOK_TABLE_TYPE_PARTNER},
    {BE_BOOK_TABLE_TYPE_ACCOUNT, "bankaccountid", BE_BOOK_TABLE_TYPE_BANKACCOUNT},
    {BE_BOOK_TABLE_TYPE_ACCOUNTBALANCE, "accountid", BE_BOOK_TABLE_TYPE_ACCOUNT},
    {BE_BOOK_TABLE_TYPE_TRANSACTION, "statementid", BE_BOOK_TABLE_TYPE_BANKSTATEMENT},
    {BE_BOOK_TABLE_TYPE_BANKSTATEMENT, "bankaccountid", BE_BOOK_TABLE_TYPE_BANKACCOUNT},
    {BE_BOOK_TABLE_TYPE_BANKSTATEMENT, "partnerid", BE_BOOK_TABLE_TYPE_PARTNER},
    {BE_BOOK_TABLE_TYPE_BANKSTATEMENT, "transactionid", BE_BOOK_TABLE_TYPE_TRANSACTION},
    {BE_BOOK_TABLE_TYPE_BOOKEDBALANCE, "accountid", BE_BOOK_TABLE_TYPE_BANKACCOUNT},
    {BE_BOOK_TABLE_TYPE_NOTEDBALANCE, "accountid", BE_BOOK_TABLE_TYPE_BANKACCOUNT},
    {BE_BOOK_TABLE_TYPE_PARTNER, "groupid", BE_BOOK_TABLE_TYPE_PARTNERGROUP},
    {BE_BOOK_TABLE_TYPE_PARTNER, "payableaccountid", BE_BOOK_TABLE_TYPE_ACCOUNT},
    {BE_BOOK_TABLE_TYPE_PARTNER, "receivableaccountid", BE_BOOK_TABLE_TYPE_ACCOUNT},
    {BE_BOOK_TABLE_TYPE_PARTNERGROUP, "parentid", BE_BOOK_TABLE_TYPE_PARTNERGROUP},
    {BE_BOOK_TABLE_TYPE_TASK, "partnerid", BE_BOOK_TABLE_TYPE_PARTNER},
    {BE_BOOK_TABLE_TYPE_JOB, "partnerid", BE_BOOK_TABLE_TYPE_PARTNER},
    {BE_BOOK_TABLE_TYPE_JOB, "taskid", BE_BOOK_TABLE_TYPE_TASK},
    {BE_BOOK_TABLE_TYPE_JOB, "transactionid", BE_BOOK_TABLE_TYPE_TRANSACTION},
    {BE_BOOK_TABLE_TYPE_ITEM, "jobid", BE_BOOK_TABLE_TYPE_JOB},
    {BE_BOOK_TABLE_TYPE_TAX, "accountid", BE_BOOK_TABLE_TYPE_ACCOUNT},
    {BE_BOOK_TABLE_TYPE_BANKTRANSFER, "bankaccountid", BE_BOOK_TABLE_TYPE_BANKACCOUNT},
    {BE_BOOK_TABLE_TYPE_BANKTRANSFER, "partnerid", BE_BOOK_TABLE_TYPE_PARTNER},
    {BE_BOOK_TABLE_TYPE_BANKDEBITNOTE, "bankaccountid", BE_BOOK_TABLE_TYPE_BANKACCOUNT},
    {BE_BOOK_TABLE_TYPE_BANKTRANSFERPLANNED, "bankaccountid", BE_BOOK_TABLE_TYPE_BANKACCOUNT},
    {BE_BOOK_TABLE_TYPE_BANKTRANSFERTEMPLATE, "bankaccountid", BE_BOOK_TABLE_TYPE_BANKACCOUNT},
    {BE_BOOK_TABLE_TYPE_STANDINGORDER, "bankaccountid", BE_BOOK_TABLE_TYPE_BANKACCOUNT},
    {BE_BOOK_TABLE_TYPE_STANDINGORDER, "partnerid", BE_BOOK_TABLE_TYPE_PARTNER},
    {BE_BOOK_TABLE_TYPE_ITEMTEMPLATES, "buyaccountid", BE_BOOK_TABLE_TYPE_ACCOUNT},
    {BE_BOOK_TABLE_TYPE_ITEMTEMPLATES, "sellaccountid", BE_BOOK_TABLE_TYPE_ACCOUNT},
    {BE_BOOK_TABLE_TYPE_ITEMTEMPLATES, "costofsalesaccountid", BE_BOOK_TABLE_TYPE_ACCOUNT},
    {BE_BOOK_TABLE_TYPE_ITEM, "buytaxid", BE_BOOK_TABLE_TYPE_TAX},
    {BE_BOOK_TABLE_TYPE_ITEM, "selltaxid", BE_BOOK_TABLE_TYPE_TAX},
    {BE_BOOK_TABLE_TYPE_ITEMTEMPLATES, "buytaxid", BE_BOOK_TABLE_TYPE_TAX},
    {BE_BOOK_TABLE_TYPE_ITEMTEMPLATES, "selltaxid", BE_BOOK_TABLE_TYPE_TAX},
    {BE_BOOK_TABLE_TYPE_REFUELING, "vehicleid", BE_BOOK_TABLE_TYPE_VEHICLE},
    {BE_BOOK_TABLE_TYPE_COUNTERVALUE, "counterid", BE_BOOK_TABLE_TYPE_COUNTERTYPE},
    {BE_BOOK_TABLE_TYPE_TRADEITEM, "lotid", BE_BOOK_TABLE_TYPE_LOT},
    // Grouped records and their groups.
    {BE_BOOK_TABLE_TYPE_TAX, "groupid", BE_BOOK_TABLE_TYPE_TAXGROUP},
    {BE_BOOK_TABLE_TYPE_TAXGROUP, "parentid", BE_BOOK_TABLE_TYPE_TAXGROUP},
    {BE_BOOK_TABLE_TYPE_ITEMTEMPLATES, "groupid", BE_BOOK_TABLE_TYPE_ITEMTEMPLATEGROUP},
    {BE_BOOK_TABLE_TYPE_ITEMTEMPLATEGROUP, "parentid", BE_BOOK_TABLE_TYPE_ITEMTEMPLATEGROUP},
    {BE_BOOK_TABLE_TYPE_VEHICLE, "groupid", BE_BOOK_TABLE_TYPE_VEHICLEGROUP},
    {BE_BOOK_TABLE_TYPE_VEHICLEGROUP, "parentid", BE_BOOK_TABLE_TYPE_VEHICLEGROUP},
    {BE_BOOK_TABLE_TYPE_COUNTERTYPE, "groupid", BE_BOOK_TABLE_TYPE_COUNTERTYPEGROUP},
    {BE_BOOK_TABLE_TYPE_COUNTERTYPEGROUP, "parentid", BE_BOOK_TABLE_TYPE_COUNTERTYPEGROUP},
    {BE_BOOK_TABLE_TYPE_SHARE, "groupid", BE_BOOK_TABLE_TYPE_SHAREGROUP},
    {BE_BOOK_TABLE_TYPE_SHAREGROUP, "parentid", BE_BOOK_TABLE_TYPE_SHAREGROUP},
    {BE_BOOK_TABLE_TYPE_GRAPHICREPORTSETTINGS, "groupid", BE_BOOK_TABLE_TYPE_GRAPHICREPORTGROUP},
    {BE_BOOK_TABLE_TYPE_GRAPHICREPORTGROUP, "parentid", BE_BOOK_TABLE_TYPE_GRAPHICREPORTGROUP},
    {BE_BOOK_TABLE_TYPE_CNTGRAPHICREPORTSETTINGS, "groupid", BE_BOOK_TABLE_TYPE_CNTGRAPHICREPORTGRP},
    {BE_BOOK_TABLE_TYPE_CNTGRAPHICREPORTGRP, "parentid", BE_BOOK_TABLE_TYPE_CNTGRAPHICREPORTGRP},
    {BE_BOOK_TABLE_TYPE_CATGRAPHICREPORTSETTINGS, "groupid", BE_BOOK_TABLE_TYPE_CATGRAPHICREPORTGRP},
    {BE_BOOK_TABLE_TYPE_CATGRAPHICREPORTGRP, "parentid", BE_BOOK_TABLE_TYPE_CATGRAPHICREPORTGRP},
};
// Tables whose records name their owner by owner type (a table type) and owner id.
constexpr int kOwnedTables[] = {BE_BOOK_TABLE_TYPE_TRANSACTION, BE_BOOK_TABLE_TYPE_BANKACCOUNT,
                                BE_BOOK_TABLE_TYPE_ADDRESS, BE_BOOK_TABLE_TYPE_RULE,
                                BE_BOOK_TABLE_TYPE_PARTNERRULE};

// Null becomes the empty string. The cast to unsigned char matters because std::tolower is
// undefined for negative char values.
std::string lower(const char *text) {
  std::string s(text ? text : "");
  for (char &c : s)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Travels through the callback's untyped user pointer. The position in names is the field index in
// the record, so names must be filled in column order before the query runs.
struct RowsCollector {
  std::vector<std::string> names;
  std::vector<Row> rows;
};

// Returns nullptr for each record, since rowsOf wants the whole table and has no match to stop at.
void *collectRow(BE_BOOK *, int, STV_OBJECT *object, void *user) {
  auto *collector = static_cast<RowsCollector *>(user);
  Row row;
  for (size_t i = 0; i < collector->names.size(); i++) {
    int64_t v = 0;
    // An unset field, or one that cannot be read as an integer, gets no entry in the row. Callers
    // therefore test count() before at(), and can tell a missing value from a stored 0.
    if (STV_Object_IsFieldSet(object, static_cast<int>(i)) &&
        STV_Object_GetFieldInt64(object, static_cast<int>(i), &v) == 0)
      row[collector->names[i]] = v;
  }
  collector->rows.push_back(row);
  return nullptr;
}

// Every record of the table as its integer columns by lower-case name.
std::vector<Row> rowsOf(BE_BOOK *book, int tableType) {
  RowsCollector collector;
  STV_COLUMN_LIST *columns = BE_Book_GetColumnList(book, tableType);
  for (STV_COLUMN *c = STV_Column_List_First(columns); c; c = STV_Column_List_Next(c))
    collector.names.push_back(lower(STV_Column_GetName(c)));
  // The names were copied into strings, so the column list is no longer needed.
  STV_Column_List_free(columns);
  // A failed query marks the test as failed but does not stop it; the rows gathered so far are
  // still returned.
  EXPECT_EQ(0, BE_Book_ForEveryQueryObject(book, tableType, 0, nullptr, collectRow, &collector,
                                           nullptr));
  return collector.rows;
}

// Ids repeated in a table collapse into one, and a record without an id counts as 0. That 0 cannot
// hide a dangling reference, because danglingReferences skips targets of 0 before it looks here.
std::set<int64_t> idSet(BE_BOOK *book, int tableType) {
  std::set<int64_t> ids;
  for (const Row &row : rowsOf(book, tableType))
    ids.insert(row.count("id") ? row.at("id") : 0);
  return ids;
}

// Relies on deleteWithConflicts having set the selected index on the conflict beforehand.
BE_DBCONFLICTSOLUTION *selected(const BE_DBCONFLICT *c) {
  return BE_DbConflict_GetSelectedSolution(c);
}

// Steps 4 and 5 of the flow: a record listed again by the new pass leaves the earlier
// deleting conflict; a record the new pass deletes leaves every earlier conflict.
void mergePass(BE_DBCONFLICT_LIST *accepted, BE_DBCONFLICT_LIST *current) {
  BE_DbConflict_List_MergePass(accepted, current);
}

// Step 7: the solutions from the last conflict to the first, with a progress display.
int execAccepted(BE_DBCONFLICT_LIST *accepted) {
  // Taken before the loop, because the list shrinks while the solutions run and the display needs
  // the full total.
  uint32_t count = BE_DbConflict_List_GetCount(accepted);
  // With nothing accepted no progress display is opened here, so a test sees no "Resolving
  // Conflicts" entry for a deletion without conflicts.
  if (count == 0)
    return 0;
  uint32_t progress = VELK_Gui_ProgressStart(0x25, "Resolving Conflicts",
                                             "Applying selected conflict solutions.", count, 0);
  uint64_t done = 0;
  int rv = 0;
  // Going backwards resolves a conflict raised by a solution before that solution itself runs. If
  // solution A raised conflict B, the list is A, B; B is executed first, then A, and the caller
  // deletes the record after both.
  while (BE_DBCONFLICT *last = BE_DbConflict_List_Last(accepted)) {
    rv = BE_DbConflictSolution_Exec(selected(last), last);
    // The failing conflict and those before it stay in the list. The code goes back to
    // deleteWithConflicts, which aborts the edit.
    if (rv < 0) {
      VELK_Gui_ProgressLog2(progress, 3, "Error applying conflict solution: %d", rv);
      break;
    }
    // The conflict must leave the list before it is freed. Otherwise the next call for the last
    // element would return freed memory.
    BE_DbConflict_List_Del(last);
    BE_DbConflict_free(last);
    // The abort is noticed after a solution has run, not before. With three conflicts and an abort
    // at the second advance, two solutions have been applied and one is left, so the caller has to
    // abort the edit to drop the two.
    if (VELK_Gui_ProgressAdvance(progress, ++done) == VELK_ERROR_USER_ABORTED) {
      VELK_Gui_ProgressLog(progress, 3, "Aborted by user");
      rv = VELK_ERROR_USER_ABORTED;
      break;
    }
  }
  // Reached after success, error and abort alike, so a started display is ended on each path.
  VELK_Gui_ProgressEnd(progress);
  return rv;
}

}  // namespace

// The index is 1-based to match the selected solution index. For solutions with action types X, Y,
// Y and a wanted Y it returns 2, the first match; with no match, or an empty list, it returns 1.
// The wanted type is captured by value, so the chooser can outlive this call.
Chooser preferAction(int actionType) {
  return [actionType](const BE_DBCONFLICT *c) {
    int index = 1;
    for (BE_DBCONFLICTSOLUTION *s =
             BE_DbConflictSolution_List_First(BE_DbConflict_GetSolutionList(c));
         s; s = BE_DbConflictSolution_List_Next(s), index++)
      if (BE_DbConflictSolution_GetActionType(s) == actionType)
        return index;
    return 1;
  };
}

// Copies the ids out, so the result does not depend on the conflict afterwards. An id of 0 marks
// the end of the iteration and so cannot appear in the result.
std::vector<uint64_t> conflictIds(const BE_DBCONFLICT *conflict) {
  std::vector<uint64_t> ids;
  VELK_IDLIST64_ITERATOR *it = VELK_IdList64_Iterator_new(BE_DbConflict_GetIdList(conflict));
  for (uint64_t id = VELK_IdList64_Iterator_GetFirstId(it); id;
       id = VELK_IdList64_Iterator_GetNextId(it))
    ids.push_back(id);
  VELK_IdList64_Iterator_free(it);
  return ids;
}

// The callbacks are static functions and take no user pointer, so they find their object through
// this one. That allows one ProgressGui at a time: a second would take over the calls, and its end
// would leave the first without a target.
ProgressGui *ProgressGui::current_ = nullptr;

// The object and the four callbacks are in place before the GUI is installed, so a progress call
// cannot reach a half-prepared one.
ProgressGui::ProgressGui(int abortAtAdvance) : gui_(VELK_Gui_new()), abortAt_(abortAtAdvance) {
  current_ = this;
  VELK_Gui_SetProgressStartFn(gui_, start);
  VELK_Gui_SetProgressAdvanceFn(gui_, advance);
  VELK_Gui_SetProgressLogFn(gui_, log);
  VELK_Gui_SetProgressEndFn(gui_, end);
  VELK_Gui_SetGui(gui_);
}

// The GUI is uninstalled before it is freed, so the library keeps no pointer to freed memory. The
// static pointer goes last, once no callback can come through this GUI.
ProgressGui::~ProgressGui() {
  VELK_Gui_SetGui(nullptr);
  VELK_Gui_free(gui_);
  current_ = nullptr;
}

// Counts by the ended flag, not by the open_ list. A result of 0 after a flow shows that the
// displays it started were also ended.
int ProgressGui::openDisplays() const {
  int n = 0;
  for (const Display &d : displays_)
    n += d.ended ? 0 : 1;
  return n;
}

// Ids are 1-based positions in displays_, and 0 stands for the display opened last that is still
// open. With displays 1 and 2 started and 2 ended, id 0 resolves to 1 and returns displays_[0].
// With none open, id 0 stays 0 and gives nullptr. The pointer holds until the next start, which
// may move the vector's elements.
ProgressGui::Display *ProgressGui::display(uint32_t id) {
  if (id == 0 && !open_.empty())
    id = open_.back();
  return (id >= 1 && id <= displays_.size()) ? &displays_[id - 1] : nullptr;
}

uint32_t ProgressGui::start(VELK_GUI *, uint32_t, const char *, const char *text, uint64_t total,
                            uint32_t) {
  current_->displays_.push_back(Display{text ? text : "", total, {}, {}, false});
  // The size after the push is the new id, so the first display gets 1. Ended displays stay in the
  // vector, which keeps earlier ids valid.
  uint32_t id = static_cast<uint32_t>(current_->displays_.size());
  current_->open_.push_back(id);
  return id;
}

int ProgressGui::advance(VELK_GUI *, uint32_t id, uint64_t progress) {
  if (Display *d = current_->display(id))
    d->advances.push_back(progress);
  // The count covers the advances of all displays, even those with an unknown id. It is raised
  // before the comparison and so starts at 1, which is why an abortAt_ of 0 does not match.
  // Because the test is for equality, advances after the aborted one get 0 again.
  return ++current_->advanceCount_ == current_->abortAt_ ? VELK_ERROR_USER_ABORTED : 0;
}

int ProgressGui::log(VELK_GUI *, uint32_t id, int, const char *text) {
  if (Display *d = current_->display(id))
    d->log.push_back(text ? text : "");
  return 0;
}

// The display is looked up before its id is erased from open_, and its record stays for the test
// to inspect. Erasing by value lets displays end in a different order from the one they started
// in.
int ProgressGui::end(VELK_GUI *, uint32_t id) {
  if (Display *d = current_->display(id))
    d->ended = true;
  std::erase(current_->open_, id);
  return 0;
}

void BookTest::SetUp() {
  EngineTest::SetUp();
  // A fatal assertion in the base set-up returns from that function alone, so it has to be checked
  // here before a book is created on top of a failed start.
  if (HasFatalFailure())
    return;
  book_ = createBook("dir://", "book", kTables);
  ASSERT_TRUE(book_);
}

// Returns an empty Book when the handle cannot be made. Failures to open the book or a table are
// reported as test failures, but the handle is still returned. TearDown closes book_ and not this
// handle, which belongs to the caller.
Book BookTest::openSecondHandle() {
  Book other = newBook("dir://", "book");
  if (!other) return other;
  EXPECT_EQ(0, BE_Book_Open(other.get(), BE_BOOK_FLAGS_READWRITE));
  for (int type : kTables) EXPECT_EQ(0, BE_Book_OpenTable(other.get(), type, BE_BOOK_FLAGS_READWRITE)) << type;
  return other;
}

// Also runs after a failed SetUp, when book_ may be empty. The book is closed and released before
// the base class takes down what it set up.
void BookTest::TearDown() {
  if (book_)
    BE_Book_Close(book(), 0);
  book_.reset();
  EngineTest::TearDown();
}


uint32_t BookTest::addCommodity(const char *code) {
  // The lambda may capture its arguments by reference because storeRecord calls it before
  // returning. The id is read after the record has been added, and a failed add is reported
  // without stopping the test.
  return storeRecord<BE_COMMODITY, BE_Commodity_new, BE_Book_AddCommodity, BE_Commodity_GetId,
               BE_Commodity_free>(book(), BE_BOOK_TABLE_TYPE_COMMODITY,
                                  [&](BE_COMMODITY *c) { BE_Commodity_SetCode(c, code); });
}

uint32_t BookTest::addAccount(uint32_t parentId, uint32_t commodityId, const char *name) {
  return storeRecord<BE_ACCOUNT, BE_Account_new, BE_Book_AddAccount, BE_Account_GetId, BE_Account_free>(
      book(), BE_BOOK_TABLE_TYPE_ACCOUNT, [&](BE_ACCOUNT *a) {
        BE_Account_SetParentId(a, parentId);
        BE_Account_SetPrimaryCommodityId(a, commodityId);
        BE_Account_SetName(a, name);
        BE_Account_SetType(a, BE_AccountType_Asset);
      });
}

Transaction unstoredTransaction(const std::vector<SplitSpec> &splits) {
  Transaction t(BE_Transaction_new());
  // The list is set first because the loop adds its splits through the transaction. With no specs
  // the transaction has an empty split list rather than none.
  BE_Transaction_SetSplitList(t.get(), BE_Split_List_new());
  for (const SplitSpec &spec : splits) {
    BE_SPLIT *s = BE_Split_new();
    BE_Split_SetAccountId(s, spec.accountId);
    BE_Split_SetAmount(s, value(spec.amount).get());
    BE_Split_SetCommodityId(s, spec.commodityId);
    BE_Split_List_Add(s, BE_Transaction_GetSplitList(t.get()));
  }
  return t;
}

// The owner type is a table type, such as BE_BOOK_TABLE_TYPE_PARTNER, and the owner id is a record
// in that table. A failed apply is reported by the EXPECT and the id is still returned, so check
// for that failure before relying on the id.
uint32_t BookTest::addTransaction(const std::vector<SplitSpec> &splits, uint32_t statementId,
                                  int ownerType, uint32_t ownerId) {
  Transaction t = unstoredTransaction(splits);
  BE_Transaction_SetStatementId(t.get(), statementId);
  BE_Transaction_SetOwnerType(t.get(), ownerType);
  BE_Transaction_SetOwnerId(t.get(), ownerId);
  EXPECT_EQ(0, BE_Book_ApplyTransaction(book(), t.get(), nullptr, 1));
  return BE_Transaction_GetId(t.get());
}

// With the defaults of 0 the bank account has no owner that danglingReferences would follow.
uint32_t BookTest::addBankAccount(int ownerType, uint32_t ownerId) {
  return storeRecord<BE_BANKACCOUNT, BE_BankAccount_new, BE_Book_AddBankAccount, BE_BankAccount_GetId,
               BE_BankAccount_free>(book(), BE_BOOK_TABLE_TYPE_BANKACCOUNT,
                                    [&](BE_BANKACCOUNT *b) {
                                      BE_BankAccount_SetOwnerType(b, ownerType);
                                      BE_BankAccount_SetOwnerId(b, ownerId);
                                    });
}

// One record type serves several tables, so tableType decides whether the result is a statement
// or, for example, a bank transfer.
uint32_t BookTest::addStatement(uint32_t bankAccountId, uint32_t partnerId, int tableType) {
  return storeRecord<BE_STATEMENT, BE_Statement_new, BE_Book_AddStatement, BE_Statement_GetId,
               BE_Statement_free>(book(), tableType, [&](BE_STATEMENT *s) {
    BE_Statement_SetBankAccountId(s, bankAccountId);
    BE_Statement_SetPartnerId(s, partnerId);
  });
}

// The account id set here is the id of a bank account, not of a ledger account; kReferences
// resolves it in the same way for the booked and noted balance tables.
uint32_t BookTest::addBankBalance(int tableType, uint32_t bankAccountId) {
  return storeRecord<BE_BANKBALANCE, BE_BankBalance_new, BE_Book_AddBankBalance, BE_BankBalance_GetId,
               BE_BankBalance_free>(book(), tableType, [&](BE_BANKBALANCE *b) {
    BE_BankBalance_SetAccountId(b, bankAccountId);
  });
}

uint32_t BookTest::addPartner(uint32_t groupId) {
  return storeRecord<BE_PARTNER, BE_Partner_new, BE_Book_AddPartner, BE_Partner_GetId, BE_Partner_free>(
      book(), BE_BOOK_TABLE_TYPE_PARTNER,
      [&](BE_PARTNER *p) { BE_Partner_SetGroupId(p, groupId); });
}

// The parent is looked up in the same table, so parentId should come from an earlier addGroup call
// with the same tableType, or be 0 for no parent.
uint32_t BookTest::addGroup(int tableType, uint32_t parentId) {
  return storeRecord<BE_GROUP, BE_Group_new, BE_Book_AddGroup, BE_Group_GetId, BE_Group_free>(
      book(), tableType, [&](BE_GROUP *g) { BE_Group_SetParentId(g, parentId); });
}

// The owner needs both fields: an account and a partner can share an id, and the type tells which
// table the id belongs to.
uint32_t BookTest::addAddress(uint32_t partnerId) {
  return storeRecord<BE_ADDRESS, BE_Address_new, BE_Book_AddAddress, BE_Address_GetId, BE_Address_free>(
      book(), BE_BOOK_TABLE_TYPE_ADDRESS, [&](BE_ADDRESS *a) {
        BE_Address_SetOwnerType(a, BE_BOOK_TABLE_TYPE_PARTNER);
        BE_Address_SetOwnerId(a, partnerId);
      });
}

// Rules live in two tables, BE_BOOK_TABLE_TYPE_RULE and BE_BOOK_TABLE_TYPE_PARTNERRULE, and
// tableType selects between them.
uint32_t BookTest::addRule(int tableType, int ownerType, uint32_t ownerId) {
  return storeRecord<BE_RULE, BE_Rule_new, BE_Book_AddRule, BE_Rule_GetId, BE_Rule_free>(
      book(), tableType, [&](BE_RULE *r) {
        BE_Rule_SetOwnerType(r, ownerType);
        BE_Rule_SetOwnerId(r, ownerId);
      });
}

uint32_t BookTest::addTask(uint32_t partnerId) {
  return storeRecord<BE_TASK, BE_Task_new, BE_Book_AddTask, BE_Task_GetId, BE_Task_free>(
      book(), BE_BOOK_TABLE_TYPE_TASK, [&](BE_TASK *t) { BE_Task_SetPartnerId(t, partnerId); });
}

// A partner or transaction id of 0 means no link, and the reference check passes over it.
uint32_t BookTest::addJob(uint32_t taskId, uint32_t partnerId, uint32_t transactionId) {
  return storeRecord<BE_JOB, BE_Job_new, BE_Book_AddJob, BE_Job_GetId, BE_Job_free>(
      book(), BE_BOOK_TABLE_TYPE_JOB, [&](BE_JOB *j) {
        BE_Job_SetTaskId(j, taskId);
        BE_Job_SetPartnerId(j, partnerId);
        BE_Job_SetTransactionId(j, transactionId);
      });
}

uint32_t BookTest::addItem(uint32_t jobId) {
  return storeRecord<BE_ITEM, BE_Item_new, BE_Book_AddItem, BE_Item_GetId, BE_Item_free>(
      book(), BE_BOOK_TABLE_TYPE_ITEM, [&](BE_ITEM *i) { BE_Item_SetJobId(i, jobId); });
}

// Templates are BE_ITEM records like those from addItem; the table they are stored in makes the
// difference. Its three account links are separate references, so one account can be named by a
// template up to three times.
uint32_t BookTest::addItemTemplate(uint32_t buyAccountId, uint32_t sellAccountId,
                                   uint32_t costAccountId) {
  return storeRecord<BE_ITEM, BE_Item_new, BE_Book_AddItem, BE_Item_GetId, BE_Item_free>(
      book(), BE_BOOK_TABLE_TYPE_ITEMTEMPLATES, [&](BE_ITEM *i) {
        BE_Item_SetBuyAccountId(i, buyAccountId);
        BE_Item_SetSellAccountId(i, sellAccountId);
        BE_Item_SetCostOfSalesAccountId(i, costAccountId);
      });
}

uint32_t BookTest::addTax(uint32_t accountId) {
  return storeRecord<BE_TAX, BE_Tax_new, BE_Book_AddTax, BE_Tax_GetId, BE_Tax_free>(
      book(), BE_BOOK_TABLE_TYPE_TAX, [&](BE_TAX *t) { BE_Tax_SetAccountId(t, accountId); });
}

// The ascending order comes from the std::set behind idSet, not from the order in the table.
std::vector<uint32_t> BookTest::ids(int tableType) {
  std::vector<uint32_t> result;
  for (int64_t id : idSet(book(), tableType))
    result.push_back(static_cast<uint32_t>(id));
  return result;
}

// The column name may be in any case. An unknown column and an unset field both give 0, so a
// misspelt name looks like a stored 0; -1 is kept for a missing record.
int64_t BookTest::field(int tableType, uint32_t id, const char *column) {
  for (const Row &row : rowsOf(book(), tableType))
    if (row.count("id") && row.at("id") == id)
      return row.count(lower(column)) ? row.at(lower(column)) : 0;
  return -1;
}

// A row with id 3 and parentid 0 in table type t becomes "t: id=3 parentid=0", with the columns
// sorted by name. Rows keep the order of the query, so two snapshots are equal when the records
// also come back in the same order. Text that cannot be read as an integer is not covered.
std::string BookTest::snapshot() {
  std::string state;
  for (int t : kTables)
    for (const Row &row : rowsOf(book(), t)) {
      state += std::to_string(t) + ":";
      for (const auto &[column, v] : row)
        state += " " + column + "=" + std::to_string(v);
      state += "\n";
    }
  return state;
}

Transaction BookTest::readTransaction(uint32_t id) {
  BE_TRANSACTION *raw = nullptr;
  EXPECT_EQ(0, BE_Book_ReadTransaction(book(), BE_BOOK_TABLE_TYPE_TRANSACTION, id, &raw));
  Transaction t(raw);
  // A missing transaction has already failed the EXPECT above; the empty result is returned before
  // any splits are queried.
  if (!t)
    return t;
  BE_SPLIT_LIST *splits = BE_Split_List_new();
  // The fixed part takes 16 characters and a 32-bit id at most 10, so the query fits with room to
  // spare.
  char query[64];
  std::snprintf(query, sizeof(query), "$transactionId==%u", id);
  int rv = BE_Book_QuerySplitList(book(), BE_BOOK_TABLE_TYPE_SPLIT, 0, query, splits);
  // Not found is accepted because a transaction may have no splits; it then gets an empty list.
  // The list is handed to the transaction and is not freed here.
  EXPECT_TRUE(rv == 0 || rv == VELK_ERROR_NOT_FOUND) << rv;
  BE_Transaction_SetSplitList(t.get(), splits);
  return t;
}

std::vector<std::string> BookTest::danglingReferences() {
  std::vector<std::string> faults;
  std::map<int, std::set<int64_t>> known;
  // Reads a target table once, on first use, however many references point to it. The returned
  // reference stays valid as more tables are added, because std::map does not move its elements.
  auto idsOf = [&](int tableType) -> const std::set<int64_t> & {
    if (!known.count(tableType))
      known[tableType] = idSet(book(), tableType);
    return known[tableType];
  };
  // A target of 0 means no reference. If split 3 has accountid 7 and the account ids are 1 and 2,
  // the fault names the split table, 3, the column, the account table and 7.
  auto check = [&](int from, const Row &row, const std::string &column, int to, int64_t target) {
    if (target != 0 && !idsOf(to).count(target))
      faults.push_back(std::string(BE_Book_GetTableName(book(), from)) + " " +
                       std::to_string(row.count("id") ? row.at("id") : 0) + " " + column + " -> " +
                       BE_Book_GetTableName(book(), to) + " " + std::to_string(target));
  };
  for (const Reference &ref : kReferences)
    for (const Row &row : rowsOf(book(), ref.from))
      if (row.count(ref.column))
        check(ref.from, row, ref.column, ref.to, row.at(ref.column));
  for (int table : kOwnedTables)
    for (const Row &row : rowsOf(book(), table)) {
      int64_t ownerType = row.count("ownertype") ? row.at("ownertype") : 0;
      // Owners are followed when they are accounts or partners; rows with other owner types, or
      // with 0, are passed over.
      if (ownerType == BE_BOOK_TABLE_TYPE_ACCOUNT || ownerType == BE_BOOK_TABLE_TYPE_PARTNER)
        check(table, row, "ownerid", static_cast<int>(ownerType),
              row.count("ownerid") ? row.at("ownerid") : 0);
    }
  return faults;
}

std::vector<std::string> BookTest::balanceMismatches() {
  std::vector<std::string> faults;
  std::map<uint32_t, Value> sums;
  BE_SPLIT_LIST *splits = BE_Split_List_new();
  EXPECT_EQ(0, BE_Book_ReadSplitList(book(), BE_BOOK_TABLE_TYPE_SPLIT, splits));
  for (BE_SPLIT *s = BE_Split_List_First(splits); s; s = BE_Split_List_Next(s)) {
    Value &sum = sums[BE_Split_GetAccountId(s)];
    // The map creates an empty Value on first access, so it gets its number here. An account whose
    // splits have no amounts then has a sum of zero rather than null.
    if (!sum)
      sum.reset(STV_Value_new());
    if (BE_Split_GetAmount(s))
      STV_Value_AddValue(sum.get(), BE_Split_GetAmount(s));
  }
  BE_Split_List_free(splits);

  std::map<uint32_t, int> records;
  BE_ACCOUNTBALANCE_LIST *balances = BE_AccountBalance_List_new();
  EXPECT_EQ(0, BE_Book_ReadAccountBalanceList(book(), BE_BOOK_TABLE_TYPE_ACCOUNTBALANCE, balances));
  for (BE_ACCOUNTBALANCE *b = BE_AccountBalance_List_First(balances); b;
       b = BE_AccountBalance_List_Next(b)) {
    uint32_t accountId = BE_AccountBalance_GetAccountId(b);
    records[accountId]++;
    Value zero(STV_Value_new());
    // An account without splits is expected to have zero. Testing with count() keeps such accounts
    // out of sums, which is walked again below.
    const STV_VALUE *expected = sums.count(accountId) ? sums[accountId].get() : zero.get();
    const STV_VALUE *stored =
        BE_AccountBalance_GetValue(b) ? BE_AccountBalance_GetValue(b) : zero.get();
    // Splits of 10 and -4 give an expected 6, so a stored 10 is reported. A balance record without
    // a value is compared as zero.
    if (STV_Value_Compare(stored, expected) != 0)
      faults.push_back("account " + std::to_string(accountId) + " balance " + text(stored) +
                       " splits " + text(expected));
  }
  BE_AccountBalance_List_free(balances);
  for (const auto &[accountId, sum] : sums)
    if (accountId != 0 && !STV_Value_IsZero(sum.get()) && records[accountId] == 0)
      faults.push_back("account " + std::to_string(accountId) + " has splits but no balance");
  for (const auto &[accountId, count] : records)
    if (count > 1)
      faults.push_back("account " + std::to_string(accountId) + " has " + std::to_string(count) +
                       " balance records");
  return faults;
}

int BookTest::deleteWithConflicts(int tableType, uint32_t id, const Chooser &choose) {
  // The passes describe the latest call, so a test must read them before it deletes again.
  passes_.clear();
  // A failure here returns at once without ending an edit, because none was begun.
  int rv = BE_Book_BeginEdit(book(), 0);
  if (rv < 0)
    return rv;
  ConflictList accepted(BE_DbConflict_List_new());
  ConflictList current(BE_DbConflict_List_new());
  rv =
      BE_Book_GetConflicts(book(), BE_BOOK_CONFLICT_OPERATION_DELETE, tableType, id, current.get());
  // The first pass holds the conflicts of deleting the record itself, and later ones those raised
  // by the chosen solutions. The loop ends when a pass raises nothing more or a call gives a code
  // other than 0.
  while (rv == 0 && BE_DbConflict_List_GetCount(current.get()) > 0) {
    passes_.emplace_back();
    for (BE_DBCONFLICT *c = BE_DbConflict_List_First(current.get()); c;
         c = BE_DbConflict_List_Next(c)) {
      passes_.back().emplace_back(BE_DbConflict_GetDbType(c), conflictIds(c).size());
      // Solutions are selected for the whole pass before any is checked, so the loop below finds a
      // selection on each conflict.
      BE_DbConflict_SetSelectedSolutionIndex(c, choose(c));
    }
    ConflictList raised(BE_DbConflict_List_new());
    for (BE_DBCONFLICT *c = BE_DbConflict_List_First(current.get()); c && rv == 0;
         c = BE_DbConflict_List_Next(c))
      rv = BE_DbConflictSolution_CheckConflicts(selected(c), c, raised.get());
    if (rv < 0)
      break;
    // The merge compares the new pass with the earlier ones, so it must come before the two lists
    // are joined. Appending afterwards keeps accepted in the order of discovery, which
    // execAccepted needs to work backwards.
    mergePass(accepted.get(), current.get());
    BE_DbConflict_List_AddList(accepted.get(), current.get());
    current = std::move(raised);
  }
  if (rv == 0)
    rv = execAccepted(accepted.get());
  // The record goes last, after the solutions have dealt with what stood in the way of its
  // deletion.
  if (rv == 0)
    rv = BE_Book_DeleteRecord(book(), tableType, id, 0);
  // Aborting the edit covers the solutions already applied as well. The caller gets the code of
  // the step that failed, not the result of the abort.
  if (rv < 0) {
    BE_Book_EndEdit(book(), BE_BOOK_FLAGS_ABORT);
    return rv;
  }
  // A failure to end the edit is passed on, so 0 means that the edit was also closed without
  // error.
  return BE_Book_EndEdit(book(), 0);
}

}  // namespace applytest
