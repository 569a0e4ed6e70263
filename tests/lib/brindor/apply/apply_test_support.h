#pragma once
// A fresh book for the apply and deletion tests, record builders, the deletion flow as the
// GUI runs it, a progress GUI that can abort, and checks of the book's references and
// balances.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <engine/be_engine.h>
#include <engine/lib/book/be_account.h>
#include <engine/lib/book/be_accountbalance.h>
#include <engine/lib/book/be_address.h>
#include <engine/lib/book/be_bankaccount.h>
#include <engine/lib/book/be_bankbalance.h>
#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_book_apply.h>
#include <engine/lib/book/be_book_conflicts.h>
#include <engine/lib/book/be_dbconflict.h>
#include <engine/lib/book/be_dbconflict_fns.h>
#include <engine/lib/book/be_dbconflictsolution_fns.h>
#include <engine/lib/book/be_group.h>
#include <engine/lib/book/be_item.h>
#include <engine/lib/book/be_job.h>
#include <engine/lib/book/be_partner.h>
#include <engine/lib/book/be_rule.h>
#include <engine/lib/book/be_split.h>
#include <engine/lib/book/be_statement.h>
#include <engine/lib/book/be_task.h>
#include <engine/lib/book/be_tax.h>
#include <engine/lib/book/be_transaction.h>
#include <velkano/error.h>
#include <velkano/gui.h>
#include <velkano/idlist.h>

#include "brindor_test_support.h"

namespace applytest {

// The shared helpers this area uses.
using brindortest::AccountTree, brindortest::Book, brindortest::EngineTest, brindortest::Job, brindortest::Owned, brindortest::Partner, brindortest::Transaction,
    brindortest::Value, brindortest::readPartnerWithSubObjects, brindortest::text, brindortest::value;

using ConflictList = be::DbConflictListPtr;
using Conflict = be::DbConflictPtr;
using Solution = be::DbConflictSolutionPtr;

// One split of a transaction to build: account, amount text and commodity.
struct SplitSpec {
  uint32_t accountId;
  const char *amount;
  uint32_t commodityId;
};

// A transaction not stored yet with one split per spec.
Transaction unstoredTransaction(const std::vector<SplitSpec> &splits);

// Picks the 1-based solution for a conflict shown to the user.
using Chooser = std::function<int(const BE_DBCONFLICT *conflict)>;
inline int firstSolution(const BE_DBCONFLICT *) { return 1; }
// The solution whose action type is actionType, else the first.
Chooser preferAction(int actionType);

// A progress GUI installed while it lives: records what the progress calls receive and
// answers VELK_ERROR_USER_ABORTED to the advance numbered abortAtAdvance (1-based over all displays; 0
// never).
class ProgressGui {
public:
  explicit ProgressGui(int abortAtAdvance = 0);
  ~ProgressGui();
  ProgressGui(const ProgressGui &) = delete;
  ProgressGui &operator=(const ProgressGui &) = delete;

  struct Display {
    std::string text;
    uint64_t total = 0;
    std::vector<uint64_t> advances;
    std::vector<std::string> log;
    bool ended = false;
  };
  const std::vector<Display> &displays() const { return displays_; }
  int openDisplays() const;

private:
  static ProgressGui *current_;
  static uint32_t start(VELK_GUI *, uint32_t, const char *, const char *, uint64_t, uint32_t);
  static int advance(VELK_GUI *, uint32_t, uint64_t);
  static int log(VELK_GUI *, uint32_t, int, const char *);
  static int end(VELK_GUI *, uint32_t);
  Display *display(uint32_t id);

  VELK_GUI *gui_;
  int abortAt_;
  int advanceCount_ = 0;
  std::vector<Display> displays_;
  std::vector<uint32_t> open_;
};

// A temporary user data folder with the engine started and a book with the tables the
// apply and deletion code uses, open read-write.
class BookTest : public EngineTest {
protected:
  void SetUp() override;
  void TearDown() override;

  BE_BOOK *book() { return book_.get(); }
  // A second handle on the same book, open read-write with the same tables: another
  // program working on it.
  Book openSecondHandle();

  // Builders; each stores the record with lock 1 and returns its id.
  uint32_t addCommodity(const char *code);
  uint32_t addAccount(uint32_t parentId, uint32_t commodityId, const char *name = "acc");
  // A transaction with the splits, stored through BE_Book_ApplyTransaction.
  uint32_t addTransaction(const std::vector<SplitSpec> &splits, uint32_t statementId = 0,
                          int ownerType = 0, uint32_t ownerId = 0);
  uint32_t addBankAccount(int ownerType = 0, uint32_t ownerId = 0);
  // A record of the statement family: a statement, or a banking job of tableType.
  uint32_t addStatement(uint32_t bankAccountId, uint32_t partnerId = 0,
                        int tableType = BE_BOOK_TABLE_TYPE_BANKSTATEMENT);
  uint32_t addBankBalance(int tableType, uint32_t bankAccountId);
  uint32_t addPartner(uint32_t groupId = 0);
  uint32_t addGroup(int tableType, uint32_t parentId);
  uint32_t addAddress(uint32_t partnerId);
  uint32_t addRule(int tableType, int ownerType, uint32_t ownerId);
  uint32_t addTask(uint32_t partnerId);
  uint32_t addJob(uint32_t taskId, uint32_t partnerId = 0, uint32_t transactionId = 0);
  uint32_t addItem(uint32_t jobId);
  uint32_t addItemTemplate(uint32_t buyAccountId, uint32_t sellAccountId, uint32_t costAccountId);
  uint32_t addTax(uint32_t accountId);

  // Record ids in a table ("id" column), ascending.
  std::vector<uint32_t> ids(int tableType);
  // An integer column of the record with that id (-1 when there is no such record).
  int64_t field(int tableType, uint32_t id, const char *column);
  // Every integer field of every record of the book, as one text to compare states.
  std::string snapshot();
  // Reads a transaction with its splits (the caller's).
  Transaction readTransaction(uint32_t id);

  // Every reference in the book that names a record that does not exist, as readable
  // texts ("split 3 accountId -> account 7").
  std::vector<std::string> danglingReferences();
  // Differences between the stored balance of each account and the sum of its splits, and
  // accounts with more than one balance record.
  std::vector<std::string> balanceMismatches();

  // The GUI's deletion flow in one edit: conflicts in passes, a chosen solution per conflict,
  // the solutions from the last found to the first, then the record. 0, VELK_ERROR_USER_ABORTED or the
  // code; on failure the edit is aborted.
  int deleteWithConflicts(int tableType, uint32_t id, const Chooser &choose = firstSolution);
  // What the flow showed: the conflicts of every pass as (dbType, ids count).
  std::vector<std::vector<std::pair<int, size_t>>> passes_;

  Book book_;
};

// Makes a record, lets setup fill it, adds it to the table and returns its id.
template <typename R, R *(*New)(), int (*Add)(BE_BOOK *, int, R *, int),
          uint32_t (*GetId)(const R *), void (*Free)(R *), typename Setup>
uint32_t storeRecord(BE_BOOK *book, int tableType, Setup &&setup) {
  R *record = New();
  setup(record);
  EXPECT_EQ(0, Add(book, tableType, record, 1));
  uint32_t id = GetId(record);
  Free(record);
  return id;
}

// Ids held by a conflict, in order.
std::vector<uint64_t> conflictIds(const BE_DBCONFLICT *conflict);

}  // namespace applytest
