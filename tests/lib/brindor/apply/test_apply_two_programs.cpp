// Two programs on one book (two handles): a store against the version its writer read keeps
// what the other program stored since, and refuses to go over a record the other changed.
#include "apply_test_support.h"

#include <engine/lib/book/be_book_replace.h>
#include <engine/lib/book/be_commodity.h>
#include <engine/lib/book/be_counter_type.h>
#include <engine/lib/book/be_data10k.h>
#include <engine/lib/book/be_vehicle.h>
#include <engine/lib/book/trade/be_share.h>
#include <strovia/db.h>
#include <velkano/error.h>

using namespace applytest;

namespace {

class TwoProgramsTest : public BookTest {
protected:
  void SetUp() override {
    BookTest::SetUp();
    addPartnerWithTwoAddresses();
    other_ = openSecondHandle();
    ASSERT_TRUE(other_);
  }
  void TearDown() override {
    if (other_) BE_Book_Close(other_.get(), 0);
    other_.reset();
    BookTest::TearDown();
  }

  // A new partner with the addresses "first" and "second", the partner of the test.
  void addPartnerWithTwoAddresses() {
    partnerId_ = addPartner();
    firstAddress_ = addAddressNamed(book(), "first");
    secondAddress_ = addAddressNamed(book(), "second");
  }

  uint32_t addAddressNamed(BE_BOOK *handle, const char *name) {
    Partner base = readPartnerWithSubObjects(handle, partnerId_);
    Partner edited(BE_Partner_dup(base.get()));
    BE_ADDRESS *a = BE_Address_new();
    BE_Address_SetName(a, name);
    if (!BE_Partner_GetAddressList(edited.get())) BE_Partner_SetAddressList(edited.get(), BE_Address_List_new());
    BE_Address_List_Add(a, BE_Partner_GetAddressList(edited.get()));
    EXPECT_EQ(0, BE_Book_ApplyPartner(handle, edited.get(), base.get(), 1));
    return BE_Address_GetId(a);
  }

  // The names of the partner's stored addresses, in id order.
  std::vector<std::string> addressNames() {
    Partner p = readPartnerWithSubObjects(book(), partnerId_);
    std::vector<std::string> names;
    const BE_ADDRESS_LIST *list = BE_Partner_GetAddressList(p.get());
    for (BE_ADDRESS *a = list ? BE_Address_List_First(list) : nullptr; a; a = BE_Address_List_Next(a))
      names.push_back(BE_Address_GetName(a) ? BE_Address_GetName(a) : "");
    return names;
  }

  static BE_ADDRESS *address(BE_PARTNER *p, uint32_t id) {
    for (BE_ADDRESS *a = BE_Address_List_First(BE_Partner_GetAddressList(p)); a; a = BE_Address_List_Next(a))
      if (BE_Address_GetId(a) == id) return a;
    return nullptr;
  }
  static void dropAddress(BE_PARTNER *p, uint32_t id) {
    BE_ADDRESS *a = address(p, id);
    BE_Address_List_Del(a);
    BE_Address_free(a);
  }

  // The stored job with its items, as the program of handle reads it.
  be::JobPtr readJob(BE_BOOK *handle, uint32_t jobId) {
    BE_JOB *raw = nullptr;
    EXPECT_EQ(0, BE_Book_ReadJob(handle, BE_BOOK_TABLE_TYPE_JOB, jobId, &raw));
    be::JobPtr job(raw);
    if (job) EXPECT_EQ(0, BE_Book_ReadJobSubObjects(handle, job.get(), 0));
    return job;
  }

  uint32_t partnerId_ = 0;
  uint32_t firstAddress_ = 0;
  uint32_t secondAddress_ = 0;
  Book other_;
};

}  // namespace

// A opens the partner; B adds an address; A changes only the first name and stores: B's
// address stays.
TEST_F(TwoProgramsTest, AnAddressAnotherProgramAddedSurvivesAStoreOfTheStaleVersion) {
  Partner seenByA = readPartnerWithSubObjects(book(), partnerId_);
  addAddressNamed(other_.get(), "added by B");
  Partner editedByA(BE_Partner_dup(seenByA.get()));
  BE_Partner_SetFirstName(editedByA.get(), "Anna");
  ASSERT_EQ(0, BE_Book_ApplyPartner(book(), editedByA.get(), seenByA.get(), 1));

  EXPECT_EQ((std::vector<std::string>{"first", "second", "added by B"}), addressNames());
  Partner stored = readPartnerWithSubObjects(book(), partnerId_);
  EXPECT_STREQ("Anna", BE_Partner_GetFirstName(stored.get()));
}

// What B did since A read the partner, what A then does, and whether A's store goes through.
TEST_F(TwoProgramsTest, AStoreOverAChangeOfAnotherProgramIsRefusedAndChangesNothing) {
  enum Step { NOTHING, RENAME_PARTNER, EDIT_FIRST, DELETE_FIRST, EDIT_SECOND };
  struct Case {
    const char *name;
    Step byB;
    Step byA;
    int result;
  } const cases[] = {
      {"both change the partner", RENAME_PARTNER, RENAME_PARTNER, STV_ERROR_CHANGED},
      {"B renames the partner, A edits an address", RENAME_PARTNER, EDIT_FIRST, STV_ERROR_CHANGED},
      {"both edit one address", EDIT_FIRST, EDIT_FIRST, STV_ERROR_CHANGED},
      {"B edits the address A deletes", EDIT_FIRST, DELETE_FIRST, STV_ERROR_CHANGED},
      {"B deletes the address A edits", DELETE_FIRST, EDIT_FIRST, STV_ERROR_CHANGED},
      {"both delete one address", DELETE_FIRST, DELETE_FIRST, 0},
      {"each edits another address", EDIT_SECOND, EDIT_FIRST, 0},
      {"B edits an address A leaves alone, A renames", EDIT_SECOND, RENAME_PARTNER, 0},
  };
  auto apply = [&](BE_BOOK *handle, const BE_PARTNER *base, Step step, const char *by) {
    Partner edited(BE_Partner_dup(base));
    if (step == RENAME_PARTNER) BE_Partner_SetLastName(edited.get(), by);
    if (step == EDIT_FIRST) BE_Address_SetZipCode(address(edited.get(), firstAddress_), by);
    if (step == EDIT_SECOND) BE_Address_SetZipCode(address(edited.get(), secondAddress_), by);
    if (step == DELETE_FIRST) dropAddress(edited.get(), firstAddress_);
    return BE_Book_ApplyPartner(handle, edited.get(), const_cast<BE_PARTNER *>(base), 1);
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    addPartnerWithTwoAddresses();
    Partner seenByA = readPartnerWithSubObjects(book(), partnerId_);
    Partner seenByB = readPartnerWithSubObjects(other_.get(), partnerId_);
    ASSERT_EQ(0, apply(other_.get(), seenByB.get(), c.byB, "B"));
    const std::string before = snapshot() + std::to_string(addressNames().size());
    EXPECT_EQ(c.result, apply(book(), seenByA.get(), c.byA, "A"));
    if (c.result < 0) EXPECT_EQ(before, snapshot() + std::to_string(addressNames().size()));
  }
}

// A job and its items follow the same rule: an item another program added stays.
TEST_F(TwoProgramsTest, AnItemAnotherProgramAddedSurvivesAStoreOfTheStaleJob) {
  const uint32_t jobId = addJob(addTask(partnerId_), partnerId_);
  addItem(jobId);
  be::JobPtr seenByA = readJob(book(), jobId);
  be::JobPtr seenByB = readJob(other_.get(), jobId);
  be::JobPtr editedByB(BE_Job_dup(seenByB.get()));
  BE_Item_List_Add(BE_Item_new(), BE_Job_GetItems(editedByB.get()));
  ASSERT_EQ(0, BE_Book_ApplyJob(other_.get(), editedByB.get(), seenByB.get(), 1));

  be::JobPtr editedByA(BE_Job_dup(seenByA.get()));
  BE_Job_SetMemo(editedByA.get(), "by A");
  ASSERT_EQ(0, BE_Book_ApplyJob(book(), editedByA.get(), seenByA.get(), 1));
  EXPECT_EQ(2u, ids(BE_BOOK_TABLE_TYPE_ITEM).size());
}

// A job another program deleted since A read it is not stored again from A's copy: A's
// store is refused and the book stays as B left it.
TEST_F(TwoProgramsTest, AJobAnotherProgramDeletedIsNotStoredAgain) {
  const uint32_t jobId = addJob(addTask(partnerId_), partnerId_);
  addItem(jobId);
  be::JobPtr seenByA = readJob(book(), jobId);
  ASSERT_TRUE(seenByA);
  be::JobPtr seenByB = readJob(other_.get(), jobId);
  ASSERT_EQ(0, BE_Book_DeleteJob(other_.get(), BE_BOOK_TABLE_TYPE_JOB, seenByB.get(), 1));

  be::JobPtr editedByA(BE_Job_dup(seenByA.get()));
  BE_Job_SetMemo(editedByA.get(), "by A");
  const std::string before = snapshot();
  EXPECT_EQ(STV_ERROR_CHANGED, BE_Book_ApplyJob(book(), editedByA.get(), seenByA.get(), 1));
  EXPECT_EQ(before, snapshot());
  EXPECT_TRUE(ids(BE_BOOK_TABLE_TYPE_JOB).empty());
}

namespace {

// One record type of the book, reduced to what a store against a read version needs: a
// record added, read by id, changed in one text field, and the replace of its family.
template <class R, R *(*New)(), void (*Free)(R *), R *(*Dup)(const R *), uint32_t (*GetId)(const R *),
          int (*Add)(BE_BOOK *, int, R *, int), int (*Read)(BE_BOOK *, int, uint32_t, R **),
          int (*Replace)(BE_BOOK *, int, R *, const R *, int), void (*SetText)(R *, const char *),
          const char *(*GetText)(const R *)>
struct ReplaceFamily {
  using Ptr = velk::Owned<R, Free>;
  enum Step { NOTHING, CHANGE, DELETE };

  static Ptr read(BE_BOOK *handle, int table, uint32_t id) {
    R *raw = nullptr;
    return Ptr(Read(handle, table, id, &raw) == 0 ? raw : nullptr);
  }
  // What one handle does to the version it read → the replace's code.
  static int act(BE_BOOK *handle, int table, const R *seen, Step step, const char *by) {
    if (step == NOTHING) return 0;
    if (step == DELETE) return Replace(handle, table, nullptr, seen, 1);
    Ptr edited(Dup(seen));
    SetText(edited.get(), by);
    return Replace(handle, table, edited.get(), seen, 1);
  }
  // A and B read the record; B does byB, then A does byA → A's code and the record's text as
  // the book holds it afterwards ("(gone)" when deleted).
  static std::pair<int, std::string> run(BE_BOOK *a, BE_BOOK *b, int table, Step byB, Step byA) {
    Ptr made(New());
    SetText(made.get(), "read");
    EXPECT_EQ(0, Add(a, table, made.get(), 1));
    Ptr seenByA = read(a, table, GetId(made.get()));
    Ptr seenByB = read(b, table, GetId(made.get()));
    EXPECT_TRUE(seenByA && seenByB);
    if (!seenByA || !seenByB) return {0, ""};
    EXPECT_EQ(0, act(b, table, seenByB.get(), byB, "B"));
    const int rv = act(a, table, seenByA.get(), byA, "A");
    Ptr after = read(a, table, GetId(made.get()));
    return {rv, after ? (GetText(after.get()) ? GetText(after.get()) : "") : "(gone)"};
  }
};

}  // namespace

// The family of one record type whose functions are Prefix_new, ..., BE_Book_Add<Family>, ...
#define REPLACE_FAMILY(RECORD, Prefix, Family, Field)                                                    \
  ReplaceFamily<RECORD, Prefix##_new, Prefix##_free, Prefix##_dup, Prefix##_GetId, BE_Book_Add##Family, \
                BE_Book_Read##Family, BE_Book_Replace##Family, Prefix##_Set##Field, Prefix##_Get##Field>

// Every record type that a page, tab or dialog stores after a dialog: a record changed or
// deleted by another program since it was read is refused and keeps the other's state; an
// unchanged one is written or deleted.
TEST_F(TwoProgramsTest, AStoreOfAnyRecordTypeAgainstItsReadVersionSeesTheOtherProgram) {
  using Runner = std::pair<int, std::string> (*)(BE_BOOK *, BE_BOOK *, int, int);
  struct Type {
    const char *name;
    Runner run;
  };
#define TYPE_ROW(name, TABLE, RECORD, Prefix, Family, Field)                                               \
  Type {                                                                                                   \
    name, [](BE_BOOK *a, BE_BOOK *b, int byB, int byA) {                       \
      using F = REPLACE_FAMILY(RECORD, Prefix, Family, Field);                                             \
      return F::run(a, b, BE_BOOK_TABLE_TYPE_##TABLE, static_cast<F::Step>(byB), static_cast<F::Step>(byA)); \
    }                                                                                                      \
  }
  const Type types[] = {
      TYPE_ROW("account", ACCOUNT, BE_ACCOUNT, BE_Account, Account, Name),
      TYPE_ROW("bank account", BANKACCOUNT, BE_BANKACCOUNT, BE_BankAccount, BankAccount, AccountName),
      TYPE_ROW("statement", BANKSTATEMENT, BE_STATEMENT, BE_Statement, Statement, LocalName),
      TYPE_ROW("planned transfer", BANKTRANSFERPLANNED, BE_STATEMENT, BE_Statement, Statement, LocalName),
      TYPE_ROW("standing order", STANDINGORDER, BE_STATEMENT, BE_Statement, Statement, LocalName),
      TYPE_ROW("currency", COMMODITY, BE_COMMODITY, BE_Commodity, Commodity, Name),
      TYPE_ROW("tax", TAX, BE_TAX, BE_Tax, Tax, Name),
      TYPE_ROW("item template", ITEMTEMPLATES, BE_ITEM, BE_Item, Item, Name),
      TYPE_ROW("task", TASK, BE_TASK, BE_Task, Task, Memo),
      TYPE_ROW("group", TAXGROUP, BE_GROUP, BE_Group, Group, Name),
      TYPE_ROW("report profile", GRAPHICREPORTSETTINGS, BE_DATA10K, BE_Data10k, Data10k, Name),
      TYPE_ROW("vehicle", VEHICLE, BE_VEHICLE, BE_Vehicle, Vehicle, Name),
      TYPE_ROW("meter", COUNTERTYPE, BE_COUNTER_TYPE, BE_CounterType, CounterType, Name),
      TYPE_ROW("share", SHARE, BE_SHARE, BE_Share, Share, Name),
  };
#undef TYPE_ROW
  enum { NOTHING, CHANGE, DELETE };
  struct Case {
    const char *name;
    int byB;
    int byA;
    int result;
    const char *stored;
  } const cases[] = {
      {"A changes an unchanged record", NOTHING, CHANGE, 0, "A"},
      {"A deletes an unchanged record", NOTHING, DELETE, 0, "(gone)"},
      {"both change it", CHANGE, CHANGE, STV_ERROR_CHANGED, "B"},
      {"B changes what A deletes", CHANGE, DELETE, STV_ERROR_CHANGED, "B"},
      {"B deletes what A changes", DELETE, CHANGE, VELK_ERROR_NOT_FOUND, "(gone)"},
      {"both delete it", DELETE, DELETE, VELK_ERROR_NOT_FOUND, "(gone)"},
  };
  for (const Type &t : types) {
    for (const Case &c : cases) {
      SCOPED_TRACE(std::string(t.name) + ": " + c.name);
      const auto [rv, stored] = t.run(book(), other_.get(), c.byB, c.byA);
      EXPECT_EQ(c.result, rv);
      EXPECT_EQ(c.stored, stored);
    }
  }
}

// A's status change of a transfer it read goes onto the transfer as the book holds it: B's
// change of another field stays; one B changed the status of, or deleted, is left as B left it.
TEST_F(TwoProgramsTest, AStatusChangeKeepsAnotherProgramsChangeOfTheTransfer) {
  constexpr int table = BE_BOOK_TABLE_TYPE_BANKTRANSFER;
  enum Step { NOTHING, RENAME, SEND, DELETE };
  struct Case {
    const char *name;
    Step byB;
    int result;
    int status;         // stored afterwards (-1: gone)
    const char *payee;  // stored afterwards
  } const cases[] = {
      {"B did nothing", NOTHING, 0, BE_Statement_Status_Aborted, "Rentals"},
      {"B renamed the payee", RENAME, 0, BE_Statement_Status_Aborted, "Renamed by B"},
      {"B sent it", SEND, STV_ERROR_CHANGED, BE_Statement_Status_Sent, "Rentals"},
      {"B deleted it", DELETE, VELK_ERROR_NOT_FOUND, -1, ""},
  };
  auto read = [](BE_BOOK *handle, uint32_t id) {
    BE_STATEMENT *raw = nullptr;
    return be::StatementPtr(BE_Book_ReadStatement(handle, table, id, &raw) == 0 ? raw : nullptr);
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    be::StatementPtr added(BE_Statement_new());
    BE_Statement_SetRemoteName(added.get(), "Rentals");
    BE_Statement_SetStatus(added.get(), BE_Statement_Status_Enqueued);
    ASSERT_EQ(0, BE_Book_AddStatement(book(), table, added.get(), 1));
    const uint32_t id = BE_Statement_GetId(added.get());
    be::StatementPtr seenByA = read(book(), id);
    be::StatementPtr seenByB = read(other_.get(), id);
    ASSERT_TRUE(seenByA && seenByB);
    be::StatementPtr changedByB(BE_Statement_dup(seenByB.get()));
    if (c.byB == RENAME) BE_Statement_SetRemoteName(changedByB.get(), "Renamed by B");
    if (c.byB == SEND) BE_Statement_SetStatus(changedByB.get(), BE_Statement_Status_Sent);
    if (c.byB != NOTHING)
      ASSERT_EQ(0, BE_Book_ReplaceStatement(other_.get(), table, c.byB == DELETE ? nullptr : changedByB.get(),
                                            seenByB.get(), 1));

    EXPECT_EQ(c.result, BE_Book_ApplyStatementStatus(book(), table, seenByA.get(), BE_Statement_Status_Aborted, 1));
    be::StatementPtr stored = read(book(), id);
    EXPECT_EQ(c.status, stored ? BE_Statement_GetStatus(stored.get()) : -1);
    const char *payee = stored ? BE_Statement_GetRemoteName(stored.get()) : nullptr;
    EXPECT_EQ(c.payee, std::string(payee ? payee : ""));
  }
  // A transfer never stored has no version to change.
  be::StatementPtr unstored(BE_Statement_new());
  EXPECT_EQ(VELK_ERROR_INVALID, BE_Book_ApplyStatementStatus(book(), table, unstored.get(), 0, 1));
}
