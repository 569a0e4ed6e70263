// The check and exec functions of the deletion conflicts' solutions. An exec walks the
// conflict's id list and, for each record, reads it and either rewrites one reference or
// deletes it; a check asks BE_Book_GetConflicts what deleting each listed record would
// raise. Every record step, progress text and message is data; one walk runs them.
#include "engine/lib/book/be_book_solutions_p.h"

#include <algorithm>
#include <vector>

#include <engine/lib/book/be_account.h>
#include <engine/lib/book/be_accountbalance.h>
#include <engine/lib/book/be_address.h>
#include <engine/lib/book/be_bankaccount.h>
#include <engine/lib/book/be_bankbalance.h>
#include <engine/lib/book/be_book_apply.h>
#include <engine/lib/book/be_book_conflicts.h>
#include <engine/lib/book/be_counter_type.h>
#include <engine/lib/book/be_counter_value.h>
#include <engine/lib/book/be_data10k.h>
#include <engine/lib/book/be_dbconflict.h>
#include <engine/lib/book/be_group.h>
#include <engine/lib/book/be_item.h>
#include <engine/lib/book/be_job.h>
#include <engine/lib/book/be_partner.h>
#include <engine/lib/book/be_price.h>
#include <engine/lib/book/be_refueling.h>
#include <engine/lib/book/be_rule.h>
#include <engine/lib/book/be_split.h>
#include <engine/lib/book/be_statement.h>
#include <engine/lib/book/be_task.h>
#include <engine/lib/book/be_tax.h>
#include <engine/lib/book/be_transaction.h>
#include <engine/lib/book/be_vehicle.h>
#include <engine/lib/book/trade/be_lot.h>
#include <engine/lib/book/trade/be_share.h>
#include <engine/lib/book/trade/be_trade_item.h>
#include <strovia/value.h>
#include <velkano/gui.h>
#include <velkano/i18n.h>
#include <velkano/idlist.h>
#include <strovia/holders.h>
#include <velkano/holders.h>

#include "engine/lib/book/be_book_p.h"

using namespace be_book_detail;

namespace {

// Binds each solution function to a record step and runs that step over the ids of a conflict. An
// exec goes from its ExecSpec through runExec to walkIds, which calls the step once per id; a
// check goes through runCheck to checkDeletion, which collects further conflicts and changes no
// record itself. The generic solutions pick their step from kRecordSteps by the conflict's table
// type instead of naming it. Negative codes stop a walk at once and are passed up unchanged, and
// nothing here takes back the records already handled, so a caller that needs all or nothing has
// to provide for that itself.
constexpr const char *kTextDomain = "brindor";
constexpr uint32_t kProgressFlags = 0x25;  // delayed, with log and abort button
constexpr int kLogLevelError = 3;

// Specs and checks hold their texts untranslated; they pass through here just when they are shown,
// so the tables can stay compile-time constants.
const char *translate(const char *text) { return VELK_I18N_Translate(kTextDomain, text); }

// Which step of a record's handling failed, for the progress message.
enum class Failed { Nothing, Read, Store };

// Handles one listed record: reads it, then rewrites one reference with value or deletes it.
typedef int (*RecordStepFn)(BE_BOOK *book, int tableType, uint32_t id, uint32_t value,
                            Failed *failed);

// ReadFn and StoreFn give the shape that a book function must have to serve as a template argument
// below. StoreFn fits both the write and the delete functions, as both take the whole record and a
// trailing int.
template <typename R>
using ReadFn = int (*)(BE_BOOK *, int, uint32_t, R **);
template <typename R>
using StoreFn = int (*)(BE_BOOK *, int, R *, int);

// Reads one record into the holder and marks a failure as Failed::Read. The holder is set only on
// success, so callers must check the code before they use it. The read and free functions are
// template arguments, which ties each record type to its own pair at compile time.
template <typename R, ReadFn<R> Read, void (*Free)(R *)>
int readRecord(BE_BOOK *book, int tableType, uint32_t id, velk::Owned<R, Free> *record,
               Failed *failed) {
  R *raw = nullptr;
  // The book function hands back a record that the caller has to free; record takes it over below.
  int rv = Read(book, tableType, id, &raw);
  if (rv < 0) {
    VELK_LOG_INFO(BE_LOGDOMAIN, "Unable to read record %u (%d)", id, rv);
    *failed = Failed::Read;
    return rv;
  }
  record->reset(raw);
  return 0;
}

// Every distinct set of template arguments yields a plain function with the signature of
// RecordStepFn, so it can be stored in a table without any state of its own. A new reference field
// therefore needs just another instantiation, not another function.
template <typename R, ReadFn<R> Read, StoreFn<R> Write, void (*Free)(R *),
          void (*Set)(R *, uint32_t)>
int setField(BE_BOOK *book, int tableType, uint32_t id, uint32_t value, Failed *failed) {
  velk::Owned<R, Free> record;
  int rv = readRecord<R, Read, Free>(book, tableType, id, &record, failed);
  if (rv < 0)
    return rv;
  // The record was read whole and is written back whole, so the other fields keep the values they
  // were read with. A value of 0 clears the reference.
  Set(record.get(), value);
  rv = Write(book, tableType, record.get(), 0);
  if (rv < 0)
    *failed = Failed::Store;
  return rv;
}

// The delete function takes the record and not its id, which is why it is read first; an id that
// cannot be read fails as Failed::Read and nothing is deleted. The value parameter is there only
// to match RecordStepFn and is ignored.
template <typename R, ReadFn<R> Read, StoreFn<R> Delete, void (*Free)(R *)>
int deleteRecord(BE_BOOK *book, int tableType, uint32_t id, uint32_t, Failed *failed) {
  velk::Owned<R, Free> record;
  int rv = readRecord<R, Read, Free>(book, tableType, id, &record, failed);
  if (rv < 0)
    return rv;
  rv = Delete(book, tableType, record.get(), 0);
  if (rv < 0)
    *failed = Failed::Store;
  return rv;
}

// Adds amount times sign to the stored balance of the account, which is created in the
// amount's commodity when the account has none. A balance in another commodity is refused.
int addToStoredBalance(BE_BOOK *book, uint32_t accountId, uint32_t commodityId,
                       const STV_VALUE *amount, int sign) {
  // The balance is looked up by account id alone. The commodity is compared afterwards, so that a
  // balance in another commodity is noticed instead of a second one being added beside it.
  be::AccountBalanceListPtr list(BE_AccountBalance_List_new());
  int rv = BE_Book_QueryAccountBalanceList(book, BE_BOOK_TABLE_TYPE_ACCOUNTBALANCE, 0,
                                           idQuery("accountId", accountId).c_str(), list.get());
  // Not found just means that the account has no stored balance yet; the list stays empty and a
  // balance is created below.
  if (rv < 0 && rv != VELK_ERROR_NOT_FOUND)
    return rv;
  BE_ACCOUNTBALANCE *balance = BE_AccountBalance_List_First(list.get());
  // Owns the balance only when it is made here; a balance from the list stays owned by the list.
  // Whether this holder is set also decides at the end between adding a record and writing an
  // existing one.
  be::AccountBalancePtr created;
  if (balance == nullptr) {
    created.reset(BE_AccountBalance_new());
    balance = created.get();
    BE_AccountBalance_SetAccountId(balance, accountId);
    BE_AccountBalance_SetCommodityId(balance, commodityId);
  } else if (BE_AccountBalance_GetCommodityId(balance) != commodityId) {
    VELK_LOG_ERROR(BE_LOGDOMAIN, "Balance of account %u is held in another commodity", accountId);
    return VELK_ERROR_INVALID;
  }
  // The sum is built in a value of its own and set on the balance once it is complete. With 100
  // stored, an amount of 30 and sign -1, the balance becomes 70.
  stv::ValuePtr sum(BE_AccountBalance_GetValue(balance)
                                            ? STV_Value_dup(BE_AccountBalance_GetValue(balance))
                                            : STV_Value_new());
  // A split without an amount changes nothing in the sum, but the balance is still stored, or
  // created if there was none.
  if (amount)
    (sign < 0) ? STV_Value_SubValue(sum.get(), amount) : STV_Value_AddValue(sum.get(), amount);
  BE_AccountBalance_SetValue(balance, sum.get());
  // A new balance has no row to overwrite and must be added; one that came from the query is
  // written back.
  if (created)
    return BE_Book_AddAccountBalance(book, BE_BOOK_TABLE_TYPE_ACCOUNTBALANCE, balance, 0);
  return BE_Book_WriteAccountBalance(book, BE_BOOK_TABLE_TYPE_ACCOUNTBALANCE, balance, 0);
}

// Moves a split to the destination account and its amount from the stored balance of its
// account to that of the destination, so that both balances stay the sums of their splits.
// A destination held in another commodity is refused: balances never mix commodities.
int moveSplit(BE_BOOK *book, int tableType, uint32_t id, uint32_t destinationId, Failed *failed) {
  // The steps run in a fixed order: read the split, check the destination, store the split, then
  // correct the two balances. All refusals come before the first write, so a refused move leaves
  // the split and both balances as they were.
  be::SplitPtr split;
  int rv = readRecord<BE_SPLIT, BE_Book_ReadSplit, BE_Split_free>(book, tableType, id, &split,
                                                                   failed);
  if (rv < 0)
    return rv;
  // The source account must be noted before the split gets its new account id below, or the amount
  // would be taken from the wrong balance. The amount is used until the end of the function, so
  // split has to stay alive until then.
  uint32_t sourceId = BE_Split_GetAccountId(split.get());
  uint32_t commodityId = BE_Split_GetCommodityId(split.get());
  const STV_VALUE *amount = BE_Split_GetAmount(split.get());
  *failed = Failed::Store;
  // A destination of 0 means that the split is left without an account. There is no account to
  // read or compare then, and no balance to raise.
  if (destinationId != 0) {
    be::AccountPtr destination;
    // A failure here sets the step to Failed::Read, over the Failed::Store set above, so the
    // message speaks of reading.
    rv = readRecord<BE_ACCOUNT, BE_Book_ReadAccount, BE_Account_free>(
        book, BE_BOOK_TABLE_TYPE_ACCOUNT, destinationId, &destination, failed);
    if (rv < 0)
      return rv;
    if (BE_Account_GetPrimaryCommodityId(destination.get()) != commodityId) {
      VELK_LOG_ERROR(BE_LOGDOMAIN, "Account %u is held in another commodity than split %u",
                     destinationId, id);
      *failed = Failed::Store;
      return VELK_ERROR_INVALID;
    }
  }
  BE_Split_SetAccountId(split.get(), destinationId);
  rv = BE_Book_WriteSplit(book, tableType, split.get(), 0);
  // Moving a split of 40 from account 5 to account 8 lowers the balance of 5 by 40 and raises that
  // of 8 by 40. An account id of 0 has no balance and is passed over, so a move to 0 only lowers
  // the source. Each step runs only if the one before gave 0.
  if (rv == 0 && sourceId != 0)
    rv = addToStoredBalance(book, sourceId, commodityId, amount, -1);
  if (rv == 0 && destinationId != 0)
    rv = addToStoredBalance(book, destinationId, commodityId, amount, +1);
  if (rv < 0)
    VELK_LOG_INFO(BE_LOGDOMAIN, "Unable to add the amount to the stored balance (%d)", rv);
  return rv;
}

// Deletes a transaction with all its splits through the apply operation, which takes the
// amounts out of the balances of every account involved.
int deleteTransaction(BE_BOOK *book, int tableType, uint32_t id, uint32_t, Failed *failed) {
  // A plain deleteRecord would leave the splits and the balances behind. The splits are therefore
  // loaded and attached first, so that the apply operation knows which amounts to take out of
  // which accounts.
  be::TransactionPtr transaction;
  int rv = readRecord<BE_TRANSACTION, BE_Book_ReadTransaction, BE_Transaction_free>(
      book, tableType, id, &transaction, failed);
  if (rv < 0)
    return rv;
  be::SplitListPtr splits(BE_Split_List_new());
  // The splits are always looked up in the split table; tableType names the table of the
  // transaction itself.
  rv = BE_Book_QuerySplitList(book, BE_BOOK_TABLE_TYPE_SPLIT, 0,
                              idQuery("transactionId", id).c_str(), splits.get());
  // A transaction without splits is still deleted, so not found is no error here. Other failures
  // stop before anything is changed, since applying with an incomplete list would leave balances
  // wrong.
  if (rv < 0 && rv != VELK_ERROR_NOT_FOUND) {
    *failed = Failed::Read;
    return rv;
  }
  // release passes the list to the transaction, which frees it along with itself; keeping it in
  // the holder too would free it twice.
  BE_Transaction_SetSplitList(transaction.get(), splits.release());
  rv = BE_Book_ApplyTransaction(book, nullptr, transaction.get(), 0);
  if (rv < 0)
    *failed = Failed::Store;
  return rv;
}

// What one exec does, as constant data. A spec with a progressText needs both error texts as well,
// because walkIds translates one of them when a step fails; without a progressText neither is
// looked at and nullptr will do.
struct ExecSpec {
  RecordStepFn step;
  bool writesDestination;    // false: writes 0 whatever the destination
  const char *progressText;  // nullptr: works silently
  const char *readError;
  const char *storeError;
};

using IdVector = std::vector<uint32_t>;

// The conflict's ids in order; an id of 0 ends the list (record ids start at 1).
IdVector idsOf(const BE_DBCONFLICT *conflict) {
  // A conflict without an id list gives an empty vector, for which the walks return 0 without
  // opening a progress display. Copying the ids out first also means that a step can change
  // records without an iterator being open on the conflict's list.
  IdVector ids;
  const VELK_IDLIST64 *list = BE_DbConflict_GetIdList(conflict);
  if (list == nullptr)
    return ids;
  velk::IdList64IteratorPtr it(VELK_IdList64_Iterator_new(list));
  for (uint64_t id = VELK_IdList64_Iterator_GetFirstId(it.get()); id != 0;
       id = VELK_IdList64_Iterator_GetNextId(it.get()))
    ids.push_back(static_cast<uint32_t>(id));
  return ids;
}

// A progress display that is ended on every path.
class Progress {
public:
  // Starts the display at 0 of total. The title is the same for all solutions; text says what this
  // one is doing.
  Progress(const char *text, uint64_t total)
      : id_(VELK_Gui_ProgressStart(kProgressFlags, translate("Resolving Conflicts"),
                                   translate(text), total, 0)) {}
  ~Progress() { VELK_Gui_ProgressEnd(id_); }
  // A copy would hold the same id, and its destructor would end the display while the original
  // still uses it.
  Progress(const Progress &) = delete;
  Progress &operator=(const Progress &) = delete;
  // 0, or VELK_ERROR_USER_ABORTED (logged) when the user aborted.
  int advance(uint64_t done) {
    // Only an abort by the user stops the work. Other codes from the display are ignored, so
    // trouble with showing progress does not keep a conflict from being resolved.
    if (VELK_Gui_ProgressAdvance(id_, done) == VELK_ERROR_USER_ABORTED) {
      VELK_Gui_ProgressLog(id_, kLogLevelError, translate("Aborted by user"));
      return VELK_ERROR_USER_ABORTED;
    }
    return 0;
  }
  uint32_t id() const { return id_; }

private:
  // Names the display in every later call, so it must stay as the start call returned it.
  uint32_t id_;
};

// Runs step over the ids, with a progress display when a text is given.
int walkIds(BE_BOOK *book, int tableType, const IdVector &ids, uint32_t value, RecordStepFn step,
            const char *progressText, const char *readError, const char *storeError) {
  // Returning before the display is made avoids a progress window for work that does not exist.
  if (ids.empty())
    return 0;
  // Stays empty for silent solutions, which also makes them impossible to abort from here and
  // leaves their caller with nothing but the code.
  std::unique_ptr<Progress> progress;
  if (progressText)
    progress = std::make_unique<Progress>(progressText, ids.size());
  uint64_t done = 0;
  for (uint32_t id : ids) {
    // Reset for each record, so that a message cannot speak of the step at which an earlier one
    // ended.
    Failed failed = Failed::Nothing;
    int rv = step(book, tableType, id, value, &failed);
    if (rv < 0) {
      // The message must be logged before the return, since leaving the function ends the display.
      // Anything but Failed::Read is reported with storeError.
      if (progress)
        VELK_Gui_ProgressLog2(progress->id(), kLogLevelError,
                              translate(failed == Failed::Read ? readError : storeError), rv);
      return rv;
    }
    // An abort is looked at only after a record is finished, never in the middle of one. With five
    // ids and an abort noticed after the second, two records are changed and three are not.
    done++;
    if (progress) {
      rv = progress->advance(done);
      if (rv < 0)
        return rv;
    }
  }
  return 0;
}

// Takes the book, the table type and the ids from the conflict and only the destination from the
// solution. Where the spec does not write it, 0 is passed: setField then clears the reference, and
// the delete steps ignore the value.
int runExec(const ExecSpec &spec, BE_DBCONFLICTSOLUTION *solution, BE_DBCONFLICT *conflict) {
  uint32_t value = spec.writesDestination ? BE_DbConflictSolution_GetDestinationId(solution) : 0;
  return walkIds(BE_DbConflict_GetBook(conflict), BE_DbConflict_GetDbType(conflict),
                 idsOf(conflict), value, spec.step, spec.progressText, spec.readError,
                 spec.storeError);
}

// Appends the conflicts that deleting each record of ids (of tableType) would raise.
int checkDeletion(BE_BOOK *book, int tableType, const IdVector &ids, const char *progressText,
                  BE_DBCONFLICT_LIST *conflicts) {
  // No records means no conflicts, and no display either. Unlike walkIds, this walk has no silent
  // form, so progressText must not be null.
  if (ids.empty())
    return 0;
  Progress progress(progressText, ids.size());
  uint64_t done = 0;
  for (uint32_t id : ids) {
    // Each call adds to the same list. If a later id fails or the user aborts, the conflicts found
    // so far stay in it, so a caller that must not see a partial result passes a list of its own,
    // as deleteGroupSolutionDeleteGroupCheck does.
    int rv =
        BE_Book_GetConflicts(book, BE_BOOK_CONFLICT_OPERATION_DELETE, tableType, id, conflicts);
    if (rv < 0) {
      VELK_Gui_ProgressLog2(progress.id(), kLogLevelError,
                            translate("Error checking for conflicts: %d"), rv);
      return rv;
    }
    rv = progress.advance(++done);
    if (rv < 0)
      return rv;
  }
  return 0;
}

// For solutions that delete the listed records themselves: the conflict's own table type says what
// they are.
int runCheck(const char *progressText, BE_DBCONFLICT *conflict, BE_DBCONFLICT_LIST *conflicts) {
  return checkDeletion(BE_DbConflict_GetBook(conflict), BE_DbConflict_GetDbType(conflict),
                       idsOf(conflict), progressText, conflicts);
}

// The distinct transactions of the listed splits, in the order of first appearance.
int transactionsOfSplits(BE_DBCONFLICT *conflict, IdVector *transactionIds) {
  BE_BOOK *book = BE_DbConflict_GetBook(conflict);
  // Each split has to be read to learn its transaction, as the conflict lists only split ids.
  // Splits 11, 12 and 13 of transactions 7, 7 and 9 give 7 and 9.
  for (uint32_t splitId : idsOf(conflict)) {
    BE_SPLIT *raw = nullptr;
    int rv = BE_Book_ReadSplit(book, BE_DbConflict_GetDbType(conflict), splitId, &raw);
    if (rv < 0)
      return rv;
    be::SplitPtr split(raw);
    uint32_t transactionId = BE_Split_GetTransactionId(split.get());
    // Without this test a transaction with two splits in the account would be listed twice, and
    // its second deletion would fail because the record is already gone. Splits with no
    // transaction, marked by 0, are left out.
    if (transactionId != 0 &&
        std::find(transactionIds->begin(), transactionIds->end(), transactionId) ==
            transactionIds->end())
      transactionIds->push_back(transactionId);
  }
  return 0;
}

// Record steps of every solution, named by record type, its prefix, its family in the
// book's functions (BE_Book_Read<Family>, ...) and, for a field, the setter's name.
#define BE_SET_FIELD(R, Prefix, Family, Field) \
  setField<R, BE_Book_Read##Family, BE_Book_Write##Family, Prefix##_free, Prefix##_Set##Field>
// For example, BE_Rule and Rule become BE_Book_ReadRule, BE_Book_DeleteRule and BE_Rule_free. The
// macro works only for record types whose functions follow this naming; others need a step written
// out by hand, such as deleteTransaction.
#define BE_DELETE_RECORD(R, Prefix, Family) \
  deleteRecord<R, BE_Book_Read##Family, BE_Book_Delete##Family, Prefix##_free>

// These constants give each instantiation a short name, so that the tables below can be read
// without the template arguments. This one reads an account, calls BE_Account_SetParentId with the
// value and writes the account back.
constexpr RecordStepFn kAccountParent = BE_SET_FIELD(BE_ACCOUNT, BE_Account, Account, ParentId);
constexpr RecordStepFn kAccountPartner = BE_SET_FIELD(BE_ACCOUNT, BE_Account, Account, PartnerId);
constexpr RecordStepFn kAccountBankAccount =
    BE_SET_FIELD(BE_ACCOUNT, BE_Account, Account, BankAccountId);
constexpr RecordStepFn kPartnerPayable =
    BE_SET_FIELD(BE_PARTNER, BE_Partner, Partner, PayableAccountId);
constexpr RecordStepFn kPartnerReceivable =
    BE_SET_FIELD(BE_PARTNER, BE_Partner, Partner, ReceivableAccountId);
constexpr RecordStepFn kPartnerGroup = BE_SET_FIELD(BE_PARTNER, BE_Partner, Partner, GroupId);
constexpr RecordStepFn kTaxAccount = BE_SET_FIELD(BE_TAX, BE_Tax, Tax, AccountId);
constexpr RecordStepFn kRuleOwner = BE_SET_FIELD(BE_RULE, BE_Rule, Rule, OwnerId);
constexpr RecordStepFn kItemBuyAccount = BE_SET_FIELD(BE_ITEM, BE_Item, Item, BuyAccountId);
constexpr RecordStepFn kItemSellAccount = BE_SET_FIELD(BE_ITEM, BE_Item, Item, SellAccountId);
constexpr RecordStepFn kItemCostAccount =
    BE_SET_FIELD(BE_ITEM, BE_Item, Item, CostOfSalesAccountId);
constexpr RecordStepFn kJobTransaction = BE_SET_FIELD(BE_JOB, BE_Job, Job, TransactionId);
constexpr RecordStepFn kJobPartner = BE_SET_FIELD(BE_JOB, BE_Job, Job, PartnerId);
constexpr RecordStepFn kTaskPartner = BE_SET_FIELD(BE_TASK, BE_Task, Task, PartnerId);
constexpr RecordStepFn kStatementTransaction =
    BE_SET_FIELD(BE_STATEMENT, BE_Statement, Statement, TransactionId);
constexpr RecordStepFn kStatementPartner =
    BE_SET_FIELD(BE_STATEMENT, BE_Statement, Statement, PartnerId);
constexpr RecordStepFn kTransactionStatement =
    BE_SET_FIELD(BE_TRANSACTION, BE_Transaction, Transaction, StatementId);
constexpr RecordStepFn kTransactionOwner =
    BE_SET_FIELD(BE_TRANSACTION, BE_Transaction, Transaction, OwnerId);
constexpr RecordStepFn kGroupParent = BE_SET_FIELD(BE_GROUP, BE_Group, Group, ParentId);
constexpr RecordStepFn kDeleteBankBalance =
    BE_DELETE_RECORD(BE_BANKBALANCE, BE_BankBalance, BankBalance);
constexpr RecordStepFn kDeleteRule = BE_DELETE_RECORD(BE_RULE, BE_Rule, Rule);
constexpr RecordStepFn kDeleteStatement = BE_DELETE_RECORD(BE_STATEMENT, BE_Statement, Statement);
constexpr RecordStepFn kDeleteItem = BE_DELETE_RECORD(BE_ITEM, BE_Item, Item);
constexpr RecordStepFn kDeleteJob = BE_DELETE_RECORD(BE_JOB, BE_Job, Job);
constexpr RecordStepFn kDeleteAddress = BE_DELETE_RECORD(BE_ADDRESS, BE_Address, Address);
constexpr RecordStepFn kDeleteBankAccount =
    BE_DELETE_RECORD(BE_BANKACCOUNT, BE_BankAccount, BankAccount);
constexpr RecordStepFn kDeletePartner = BE_DELETE_RECORD(BE_PARTNER, BE_Partner, Partner);
constexpr RecordStepFn kDeleteGroup = BE_DELETE_RECORD(BE_GROUP, BE_Group, Group);
constexpr RecordStepFn kDeleteAccount = BE_DELETE_RECORD(BE_ACCOUNT, BE_Account, Account);
constexpr RecordStepFn kDeleteTask = BE_DELETE_RECORD(BE_TASK, BE_Task, Task);
constexpr RecordStepFn kItemBuyTax = BE_SET_FIELD(BE_ITEM, BE_Item, Item, BuyTaxId);
constexpr RecordStepFn kItemSellTax = BE_SET_FIELD(BE_ITEM, BE_Item, Item, SellTaxId);

// How records of each table type are moved to another group (for groups: below another
// group) and deleted. Tables that share a record type share its steps.
struct RecordSteps {
  int tableType;
  RecordStepFn setGroup;  // nullptr: the records are not grouped
  RecordStepFn erase;
};

// For records that keep their group in a GroupId field. The same three names produce both steps,
// so the move and the deletion cannot end up working on different record types.
#define BE_GROUPED(tableType, R, Prefix, Family)                                             \
  RecordSteps {                                                                              \
    tableType, BE_SET_FIELD(R, Prefix, Family, GroupId), BE_DELETE_RECORD(R, Prefix, Family) \
  }
// Without a setGroup step a move is refused with VELK_ERROR_INVALID, while deletion works as for
// the others.
#define BE_UNGROUPED(tableType, R, Prefix, Family) \
  RecordSteps{tableType, nullptr, BE_DELETE_RECORD(R, Prefix, Family)}
// A group is moved by changing its parent, so the setGroup step writes ParentId here and not
// GroupId. All group tables hold the same record type and differ only in the table type passed to
// the step.
#define BE_GROUP_TABLE(tableType) RecordSteps{tableType, kGroupParent, kDeleteGroup}

// A table type belongs here once, as stepsOf takes the first match. Every row must have an erase
// step, because deleteRecordById calls it without a test; setGroup may be nullptr. Transactions
// use deleteTransaction, since a plain record deletion would not correct the balances.
const RecordSteps kRecordSteps[] = {
    {BE_BOOK_TABLE_TYPE_ACCOUNT, nullptr, kDeleteAccount},
    {BE_BOOK_TABLE_TYPE_TRANSACTION, nullptr, deleteTransaction},
    {BE_BOOK_TABLE_TYPE_BANKACCOUNT, nullptr, kDeleteBankAccount},
    {BE_BOOK_TABLE_TYPE_BANKSTATEMENT, nullptr, kDeleteStatement},
    {BE_BOOK_TABLE_TYPE_PARTNER, kPartnerGroup, kDeletePartner},
    {BE_BOOK_TABLE_TYPE_TASK, nullptr, kDeleteTask},
    {BE_BOOK_TABLE_TYPE_JOB, nullptr, kDeleteJob},
    {BE_BOOK_TABLE_TYPE_ITEM, nullptr, kDeleteItem},
    BE_GROUPED(BE_BOOK_TABLE_TYPE_TAX, BE_TAX, BE_Tax, Tax),
    BE_GROUPED(BE_BOOK_TABLE_TYPE_ITEMTEMPLATES, BE_ITEM, BE_Item, Item),
    BE_GROUPED(BE_BOOK_TABLE_TYPE_VEHICLE, BE_VEHICLE, BE_Vehicle, Vehicle),
    BE_UNGROUPED(BE_BOOK_TABLE_TYPE_REFUELING, BE_REFUELING, BE_Refueling, Refueling),
    BE_GROUPED(BE_BOOK_TABLE_TYPE_COUNTERTYPE, BE_COUNTER_TYPE, BE_CounterType, CounterType),
    BE_UNGROUPED(BE_BOOK_TABLE_TYPE_COUNTERVALUE, BE_COUNTER_VALUE, BE_CounterValue, CounterValue),
    BE_GROUPED(BE_BOOK_TABLE_TYPE_SHARE, BE_SHARE, BE_Share, Share),
    BE_UNGROUPED(BE_BOOK_TABLE_TYPE_SHAREPRICE, BE_PRICE, BE_Price, Price),
    BE_UNGROUPED(BE_BOOK_TABLE_TYPE_LOT, BE_LOT, BE_Lot, Lot),
    BE_UNGROUPED(BE_BOOK_TABLE_TYPE_TRADEITEM, BE_TRADEITEM, BE_TradeItem, TradeItem),
    BE_GROUPED(BE_BOOK_TABLE_TYPE_GRAPHICREPORTSETTINGS, BE_DATA10K, BE_Data10k, Data10k),
    BE_GROUPED(BE_BOOK_TABLE_TYPE_CNTGRAPHICREPORTSETTINGS, BE_DATA10K, BE_Data10k, Data10k),
    BE_GROUPED(BE_BOOK_TABLE_TYPE_CATGRAPHICREPORTSETTINGS, BE_DATA10K, BE_Data10k, Data10k),
    BE_GROUP_TABLE(BE_BOOK_TABLE_TYPE_PARTNERGROUP),
    BE_GROUP_TABLE(BE_BOOK_TABLE_TYPE_TAXGROUP),
    BE_GROUP_TABLE(BE_BOOK_TABLE_TYPE_ITEMTEMPLATEGROUP),
    BE_GROUP_TABLE(BE_BOOK_TABLE_TYPE_VEHICLEGROUP),
    BE_GROUP_TABLE(BE_BOOK_TABLE_TYPE_COUNTERTYPEGROUP),
    BE_GROUP_TABLE(BE_BOOK_TABLE_TYPE_SHAREGROUP),
    BE_GROUP_TABLE(BE_BOOK_TABLE_TYPE_GRAPHICREPORTGROUP),
    BE_GROUP_TABLE(BE_BOOK_TABLE_TYPE_CNTGRAPHICREPORTGRP),
    BE_GROUP_TABLE(BE_BOOK_TABLE_TYPE_CATGRAPHICREPORTGRP),
};

#undef BE_GROUPED
#undef BE_UNGROUPED
#undef BE_GROUP_TABLE
#undef BE_SET_FIELD
#undef BE_DELETE_RECORD

// The result points into the constant table and must not be freed. A table type that has no row is
// logged and gives nullptr, which both callers turn into VELK_ERROR_INVALID.
const RecordSteps *stepsOf(int tableType) {
  for (const RecordSteps &steps : kRecordSteps)
    if (steps.tableType == tableType)
      return &steps;
  VELK_LOG_ERROR(BE_LOGDOMAIN, "No record steps for table type %d", tableType);
  return nullptr;
}

// Runs the step that selectStep picks for the conflict's table over its records.
int runTableStep(RecordStepFn RecordSteps::*selectStep, bool writesDestination,
                 BE_DBCONFLICTSOLUTION *solution, BE_DBCONFLICT *conflict) {
  // selectStep is a pointer to a member, so moving and deleting share this lookup and its checks.
  // The step is tested as well as the row, because ungrouped tables have a row without a setGroup
  // step.
  const RecordSteps *steps = stepsOf(BE_DbConflict_GetDbType(conflict));
  if (steps == nullptr || steps->*selectStep == nullptr)
    return VELK_ERROR_INVALID;
  ExecSpec spec = {steps->*selectStep, writesDestination, nullptr, nullptr, nullptr};
  return runExec(spec, solution, conflict);
}

// Silent solutions: the step and whether it writes the destination.
constexpr ExecSpec silent(RecordStepFn step, bool writesDestination) {
  return {step, writesDestination, nullptr, nullptr, nullptr};
}

}  // namespace

namespace be_book_detail {

// A spec written with braces must be put in parentheses when passed here, or the preprocessor
// would split it at its commas into several arguments. The commas in a call of silent are already
// inside parentheses.
#define BE_SOLUTION_EXEC(name, spec)                                  \
  int name(BE_DBCONFLICTSOLUTION *solution, BE_DBCONFLICT *conflict) { \
    static constexpr ExecSpec kSpec = spec;                            \
    return runExec(kSpec, solution, conflict);                         \
  }
// The solution is not needed for a check, since what is asked depends only on the records in the
// conflict.
#define BE_SOLUTION_CHECK(name, progressText)                          \
  int name(BE_DBCONFLICTSOLUTION *, BE_DBCONFLICT *conflict,           \
           BE_DBCONFLICT_LIST *conflicts) {                            \
    return runCheck(progressText, conflict, conflicts);                \
  }

// The second argument of silent decides between the solution's destination and 0; delete steps
// ignore the value and pass false. Splits go through moveSplit and not through a field step,
// because the stored balances have to follow them.
BE_SOLUTION_EXEC(deleteAccountSolutionAccountToParentExec, silent(kAccountParent, true))
BE_SOLUTION_EXEC(deleteAccountSolutionSplitToParentExec, silent(moveSplit, true))
BE_SOLUTION_EXEC(deleteAccountSolutionPayableToParentExec, silent(kPartnerPayable, true))
BE_SOLUTION_EXEC(deleteAccountSolutionReceivableToParentExec, silent(kPartnerReceivable, true))
BE_SOLUTION_EXEC(deleteAccountSolutionTaxToParentExec, silent(kTaxAccount, true))
BE_SOLUTION_EXEC(deleteAccountSolutionRuleDeleteExec, silent(kDeleteRule, false))
BE_SOLUTION_EXEC(deleteAccountSolutionRuleToParentExec, silent(kRuleOwner, true))
BE_SOLUTION_EXEC(deleteAccountSolutionItemBuyToParentExec, silent(kItemBuyAccount, true))
BE_SOLUTION_EXEC(deleteAccountSolutionItemSellToParentExec, silent(kItemSellAccount, true))
BE_SOLUTION_EXEC(deleteAccountSolutionItemCostToParentExec, silent(kItemCostAccount, true))
BE_SOLUTION_EXEC(deleteTransactionSolutionJobTo0Exec, silent(kJobTransaction, false))
BE_SOLUTION_EXEC(deleteTransactionSolutionStatementTo0Exec, silent(kStatementTransaction, false))
BE_SOLUTION_EXEC(deleteBankStatementSolutionTransactionTo0Exec,
                 (ExecSpec{kTransactionStatement, false, "Remove statements from transactions",
                           "Error reading transaction: %d", "Error writing transaction: %d"}))
BE_SOLUTION_EXEC(deleteBankAccountSolutionStatementDeleteExec,
                 (ExecSpec{kDeleteStatement, false, "Deleting statements",
                           "Error reading statement: %d", "Error deleting statement: %d"}))
BE_SOLUTION_CHECK(deleteBankAccountSolutionStatementDeleteCheck,
                  "Checking for conflicts regarding deletion of statements.")
BE_SOLUTION_EXEC(deleteBankAccountSolutionBalanceDeleteExec, silent(kDeleteBankBalance, false))
BE_SOLUTION_EXEC(deleteBankAccountSolutionAccountTo0Exec, silent(kAccountBankAccount, false))
BE_SOLUTION_EXEC(deleteBankAccountSolutionJobDeleteExec,
                 (ExecSpec{kDeleteStatement, false, "Deleting banking jobs",
                           "Error reading banking job: %d", "Error deleting banking job: %d"}))
BE_SOLUTION_EXEC(deleteJobSolutionItemDeleteExec,
                 (ExecSpec{kDeleteItem, false, "Deleting items", "Error reading item: %d",
                           "Error deleting item: %d"}))
BE_SOLUTION_CHECK(deleteJobSolutionItemDeleteCheck,
                  "Checking for conflicts regarding deletion of items.")
BE_SOLUTION_EXEC(deleteTaskSolutionJobDeleteExec,
                 (ExecSpec{kDeleteJob, false, "Deleting jobs", "Error reading job: %d",
                           "Error deleting job: %d"}))
BE_SOLUTION_CHECK(deleteTaskSolutionJobDeleteCheck,
                  "Checking for conflicts regarding deletion of jobs.")
BE_SOLUTION_EXEC(deletePartnerSolutionDeleteAddressExec, silent(kDeleteAddress, false))
BE_SOLUTION_CHECK(deletePartnerSolutionDeleteAddressCheck,
                  "Checking for conflicts regarding deletion of addresses.")
BE_SOLUTION_EXEC(deletePartnerSolutionDeleteBankAccountExec, silent(kDeleteBankAccount, false))
BE_SOLUTION_CHECK(deletePartnerSolutionDeleteBankAccountCheck,
                  "Checking for conflicts regarding deletion of bank accounts.")
BE_SOLUTION_EXEC(deletePartnerSolutionAccountTo0Exec, silent(kAccountPartner, true))
BE_SOLUTION_EXEC(deletePartnerSolutionTaskTo0Exec, silent(kTaskPartner, true))
BE_SOLUTION_EXEC(deletePartnerSolutionJobTo0Exec, silent(kJobPartner, true))
BE_SOLUTION_EXEC(deletePartnerSolutionStatementTo0Exec, silent(kStatementPartner, true))
BE_SOLUTION_EXEC(deletePartnerSolutionTransactionTo0Exec, silent(kTransactionOwner, true))
BE_SOLUTION_EXEC(deletePartnerSolutionDeleteRuleExec, silent(kDeleteRule, false))
BE_SOLUTION_EXEC(deleteTaxSolutionItemBuyTaxTo0Exec, silent(kItemBuyTax, false))
BE_SOLUTION_EXEC(deleteTaxSolutionItemSellTaxTo0Exec, silent(kItemSellTax, false))
BE_SOLUTION_CHECK(solutionDeleteRecordsCheck, "Checking for conflicts regarding deletion of records.")

int solutionMoveToDestinationExec(BE_DBCONFLICTSOLUTION *solution, BE_DBCONFLICT *conflict) {
  // The destination is a group id for grouped records and the new parent for groups; setGroup of
  // the table's row knows which field to write.
  return runTableStep(&RecordSteps::setGroup, true, solution, conflict);
}

// Deletes the listed records, whatever their table, as long as it has a row in kRecordSteps.
// solutionDeleteRecordsCheck is the matching check and asks about the same ids.
int solutionDeleteRecordsExec(BE_DBCONFLICTSOLUTION *solution, BE_DBCONFLICT *conflict) {
  return runTableStep(&RecordSteps::erase, false, solution, conflict);
}

// Deletes a single record without a conflict, a solution or a progress display. It does not ask
// for conflicts, so a caller has to settle references to the record beforehand.
int deleteRecordById(BE_BOOK *book, int tableType, uint32_t id) {
  const RecordSteps *steps = stepsOf(tableType);
  if (steps == nullptr)
    return VELK_ERROR_INVALID;
  Failed failed = Failed::Nothing;
  // The 0 fills the value parameter, which erase steps ignore. Which step failed is dropped; only
  // the code goes back.
  return steps->erase(book, tableType, id, 0, &failed);
}

#undef BE_SOLUTION_EXEC
#undef BE_SOLUTION_CHECK

// The transactions of a top-level account's splits are deleted whole.
int deleteAccountSolutionSplitTransactionDeleteExec(BE_DBCONFLICTSOLUTION *,
                                                    BE_DBCONFLICT *conflict) {
  // All transaction ids are gathered before the first deletion. Deleting a transaction removes its
  // splits, so reading the splits while deleting would fail on one that is already gone.
  IdVector transactionIds;
  int rv = transactionsOfSplits(conflict, &transactionIds);
  if (rv < 0)
    return rv;
  // The ids are now those of transactions, so the transaction table is named here instead of the
  // conflict's table type, which is that of the splits.
  return walkIds(BE_DbConflict_GetBook(conflict), BE_BOOK_TABLE_TYPE_TRANSACTION, transactionIds,
                 0, deleteTransaction, "Deleting transactions", "Error reading transaction: %d",
                 "Error deleting transaction: %d");
}

int deleteAccountSolutionSplitTransactionDeleteCheck(BE_DBCONFLICTSOLUTION *,
                                                     BE_DBCONFLICT *conflict,
                                                     BE_DBCONFLICT_LIST *conflicts) {
  // Gathers the ids in the same way as the exec, so the conflicts asked for are those of the very
  // transactions it would delete.
  IdVector transactionIds;
  int rv = transactionsOfSplits(conflict, &transactionIds);
  if (rv < 0)
    return rv;
  return checkDeletion(BE_DbConflict_GetBook(conflict), BE_BOOK_TABLE_TYPE_TRANSACTION,
                       transactionIds, "Checking for conflicts regarding deletion of transactions.",
                       conflicts);
}

// Asks for the conflicts of every group to delete. Their moves would target the
// parent of such a group, which is itself being deleted; they go to where this solution's
// groups go instead (its destination, the surviving parent of the group whose deletion
// started the cascade), and so do the moves of every further cascade.
int deleteGroupSolutionDeleteGroupCheck(BE_DBCONFLICTSOLUTION *solution, BE_DBCONFLICT *conflict,
                                        BE_DBCONFLICT_LIST *conflicts) {
  // A list of its own keeps the new conflicts apart from those already in conflicts, whose
  // destinations must not be changed. It also means that nothing is added when the check fails or
  // is aborted.
  be::DbConflictListPtr raised(BE_DbConflict_List_new());
  int rv = checkDeletion(BE_DbConflict_GetBook(conflict), BE_DbConflict_GetDbType(conflict),
                         idsOf(conflict), "Checking for conflicts regarding deletion of groups.",
                         raised.get());
  if (rv < 0)
    return rv;
  uint32_t destinationId = BE_DbConflictSolution_GetDestinationId(solution);
  // Every solution gets the destination, also those that delete or clear; they do not read it, so
  // it has no effect there. Say group 3 lies below group 2, which lies below group 1, and deleting
  // 2 started the cascade with destination 1: a record in 3 then moves to 1 and not to 2.
  for (BE_DBCONFLICT *c = BE_DbConflict_List_First(raised.get()); c; c = BE_DbConflict_List_Next(c))
    for (BE_DBCONFLICTSOLUTION *s =
             BE_DbConflictSolution_List_First(BE_DbConflict_GetSolutionList(c));
         s; s = BE_DbConflictSolution_List_Next(s))
      BE_DbConflictSolution_SetDestinationId(s, destinationId);
  BE_DbConflict_List_AddList(conflicts, raised.get());
  return 0;
}

}  // namespace be_book_detail
