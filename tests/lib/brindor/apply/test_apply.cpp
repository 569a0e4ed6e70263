// Applying partners, jobs and transactions: sub-objects added, written and deleted, and the
// account balances following the splits without mixing commodities.
#include "apply_test_support.h"

#include <engine/lib/book/be_transaction_fns.h>
#include <strovia/db.h>
#include <velkano/error.h>
#include <velkano/error_reason.h>

using namespace applytest;

namespace {

// Checks how the apply calls turn two versions of an object into stored records: a new version
// without an old one is added, two versions are compared and the differences written or deleted,
// and an old version without a new one is removed. Most tests build or duplicate objects in
// memory, apply them through the fixture's book and then read the tables or balances back, so the
// assertions rest on the stored state. The refusal tests check the error code and also that
// records and balances did not move. SetUp has to run first, because accounts and splits are built
// with the two commodity ids it gets from the book.
class ApplyTest : public BookTest {
protected:
  void SetUp() override {
    BookTest::SetUp();
    eur_ = addCommodity("EUR");
    usd_ = addCommodity("USD");
  }

  // The partner as read from the book, with its addresses, bank accounts and rules.
  Partner readPartner(uint32_t id) { return readPartnerWithSubObjects(book(), id); }

  // The stored own balance of an account, "<none>" without a balance record.
  std::string storedBalance(uint32_t accountId) {
    AccountTree tree(BE_Account_Tree_new());
    EXPECT_EQ(0, BE_Book_ReadAccountTree(book(), BE_BOOK_TABLE_TYPE_ACCOUNT, tree.get()));
    EXPECT_EQ(0, BE_Book_ReadAccountTreeBalances(book(), tree.get()));
    const BE_ACCOUNT *a = BE_Account_Tree_GetById(tree.get(), accountId);
    const BE_ACCOUNTBALANCE *b = a ? BE_Account_GetBalance(a) : nullptr;
    return b ? text(BE_AccountBalance_GetValue(b)) : "<none>";
  }

  // Both ids are 0 until SetUp has run, and a split with commodity id 0 counts as having no
  // commodity.
  uint32_t eur_ = 0;
  uint32_t usd_ = 0;
};

// Adds a record to one of the partner's sub-object lists, whichever the four functions belong to.
// The record type and the list type are deduced from those function pointers. The callers pass
// newly made records and do not free them afterwards; from then on the record belongs to the list.
template <typename R, typename L>
void addTo(L *(*get)(const BE_PARTNER *), void (*set)(BE_PARTNER *, L *), L *(*newList)(),
           void (*add)(R *, L *), BE_PARTNER *partner, R *record) {
  // A new partner can be without the list, so it is created on first use. The later add fetches it
  // through the getter again, which serves both the new and the existing list.
  if (get(partner) == nullptr)
    set(partner, newList());
  add(record, get(partner));
}

void attachAddress(BE_PARTNER *p, BE_ADDRESS *a) {
  addTo(BE_Partner_GetAddressList, BE_Partner_SetAddressList, BE_Address_List_new,
        BE_Address_List_Add, p, a);
}
void attachBankAccount(BE_PARTNER *p, BE_BANKACCOUNT *b) {
  addTo(BE_Partner_GetBankAccountList, BE_Partner_SetBankAccountList, BE_BankAccount_List_new,
        BE_BankAccount_List_Add, p, b);
}
void attachRule(BE_PARTNER *p, BE_RULE *r) {
  addTo(BE_Partner_GetRules, BE_Partner_SetRules, BE_Rule_List_new, BE_Rule_List_Add, p, r);
}

}  // namespace

TEST_F(ApplyTest, NewPartnerStoresItselfFirstThenItsSubObjectsLinkedToIt) {
  Partner p(BE_Partner_new());
  attachAddress(p.get(), BE_Address_new());
  attachAddress(p.get(), BE_Address_new());
  attachBankAccount(p.get(), BE_BankAccount_new());
  attachRule(p.get(), BE_Rule_new());
  ASSERT_EQ(0, BE_Book_ApplyPartner(book(), p.get(), nullptr, 1));

  // The apply writes the id given by the book back into the object passed in, which is why it can
  // be read here without reading the partner again.
  uint32_t partnerId = BE_Partner_GetId(p.get());
  ASSERT_NE(0u, partnerId);
  EXPECT_EQ(2u, ids(BE_BOOK_TABLE_TYPE_ADDRESS).size());
  for (uint32_t id : ids(BE_BOOK_TABLE_TYPE_ADDRESS)) {
    // An address names its owner by table type and id together. The id alone would not tell which
    // table the owner is in, so both fields are checked.
    EXPECT_EQ(BE_BOOK_TABLE_TYPE_PARTNER, field(BE_BOOK_TABLE_TYPE_ADDRESS, id, "ownerType"));
    EXPECT_EQ(partnerId, field(BE_BOOK_TABLE_TYPE_ADDRESS, id, "ownerId"));
  }
  ASSERT_EQ(1u, ids(BE_BOOK_TABLE_TYPE_BANKACCOUNT).size());
  EXPECT_EQ(partnerId, field(BE_BOOK_TABLE_TYPE_BANKACCOUNT, ids(BE_BOOK_TABLE_TYPE_BANKACCOUNT)[0],
                             "ownerId"));
  ASSERT_EQ(1u, ids(BE_BOOK_TABLE_TYPE_PARTNERRULE).size());
  // A partner's rule goes to the partner rule table; the general rule table is a different one and
  // must stay empty.
  EXPECT_TRUE(ids(BE_BOOK_TABLE_TYPE_RULE).empty());
}

TEST_F(ApplyTest, SubObjectsMissingFromTheNewVersionAreDeletedOthersWritten) {
  Partner p(BE_Partner_new());
  attachBankAccount(p.get(), BE_BankAccount_new());
  attachBankAccount(p.get(), BE_BankAccount_new());
  attachAddress(p.get(), BE_Address_new());
  ASSERT_EQ(0, BE_Book_ApplyPartner(book(), p.get(), nullptr, 1));
  uint32_t partnerId = BE_Partner_GetId(p.get());

  Partner old = readPartner(partnerId);
  // The duplicate keeps the ids of the sub-objects, so the apply can tell a dropped bank account
  // from a changed one. It is made before the extra address is attached to the old version, so
  // that address is missing here.
  Partner edited(BE_Partner_dup(old.get()));
  BE_BANKACCOUNT *dropped = BE_BankAccount_List_First(BE_Partner_GetBankAccountList(edited.get()));
  // The id is taken before the record is freed, as the check after the apply still needs it. The
  // record is also unlinked before it is freed, otherwise the list would keep a pointer to freed
  // memory.
  uint32_t droppedId = BE_BankAccount_GetId(dropped);
  BE_BankAccount_List_Del(dropped);
  BE_BankAccount_free(dropped);
  BE_BankAccount_SetIban(BE_BankAccount_List_First(BE_Partner_GetBankAccountList(edited.get())),
                         "DE02");
  // An old sub-object that was never stored (id 0) is not deleted.
  attachAddress(old.get(), BE_Address_new());
  ASSERT_EQ(0, BE_Book_ApplyPartner(book(), edited.get(), old.get(), 1));

  std::vector<uint32_t> left = ids(BE_BOOK_TABLE_TYPE_BANKACCOUNT);
  ASSERT_EQ(1u, left.size());
  EXPECT_NE(droppedId, left[0]);
  Partner reread = readPartner(partnerId);
  EXPECT_STREQ("DE02", BE_BankAccount_GetIban(
                           BE_BankAccount_List_First(BE_Partner_GetBankAccountList(reread.get()))));
  // The old version listed two addresses and the edited one a single address, yet the stored
  // address is still there: the additional one had id 0 and matched no record.
  EXPECT_EQ(1u, ids(BE_BOOK_TABLE_TYPE_ADDRESS).size());
}

TEST_F(ApplyTest, JobTakesTheCommodityOfItsFirstItemAndLinksItsItems) {
  Job job(BE_Job_new());
  BE_Job_SetItems(job.get(), BE_Item_List_new());
  // The order matters: the dollar item comes first, so the job must take usd_ although a euro item
  // follows. Once the dollar item is dropped, the euro item is the first and the job's commodity
  // changes to eur_.
  for (uint32_t commodity : {usd_, eur_}) {
    BE_ITEM *item = BE_Item_new();
    BE_Item_SetCommodityId(item, commodity);
    BE_Item_List_Add(item, BE_Job_GetItems(job.get()));
  }
  ASSERT_EQ(0, BE_Book_ApplyJob(book(), job.get(), nullptr, 1));
  uint32_t jobId = BE_Job_GetId(job.get());
  EXPECT_EQ(usd_, field(BE_BOOK_TABLE_TYPE_JOB, jobId, "commodityId"));
  for (uint32_t id : ids(BE_BOOK_TABLE_TYPE_ITEM))
    EXPECT_EQ(jobId, field(BE_BOOK_TABLE_TYPE_ITEM, id, "jobId"));

  // Dropping the first item deletes exactly it.
  Job edited(BE_Job_dup(job.get()));
  BE_ITEM *first = BE_Item_List_First(BE_Job_GetItems(edited.get()));
  uint32_t firstId = BE_Item_GetId(first);
  BE_Item_List_Del(first);
  BE_Item_free(first);
  // The job applied before serves as the old version here. That works because the first apply left
  // the ids of the job and its items in it.
  ASSERT_EQ(0, BE_Book_ApplyJob(book(), edited.get(), job.get(), 1));
  std::vector<uint32_t> left = ids(BE_BOOK_TABLE_TYPE_ITEM);
  ASSERT_EQ(1u, left.size());
  EXPECT_NE(firstId, left[0]);
  EXPECT_EQ(eur_, field(BE_BOOK_TABLE_TYPE_JOB, jobId, "commodityId"));
}

TEST_F(ApplyTest, NewTransactionAddsItsSplitsAndBalances) {
  uint32_t bank = addAccount(0, eur_, "bank");
  uint32_t food = addAccount(0, eur_, "food");
  uint32_t t = addTransaction({{bank, "-12.50", eur_}, {food, "12.50", eur_}});
  ASSERT_NE(0u, t);
  std::vector<uint32_t> splits = ids(BE_BOOK_TABLE_TYPE_SPLIT);
  ASSERT_EQ(2u, splits.size());
  for (uint32_t s : splits)
    EXPECT_EQ(t, field(BE_BOOK_TABLE_TYPE_SPLIT, s, "transactionId"));
  // Expected and stored values both go through text, so the comparison does not depend on how an
  // amount is written out.
  EXPECT_EQ(storedBalance(bank), text(value("-12.50").get()));
  EXPECT_EQ(storedBalance(food), text(value("12.50").get()));
  EXPECT_TRUE(balanceMismatches().empty());
}

TEST_F(ApplyTest, OnlyModifiedPartsOfAStoredTransactionAreWritten) {
  uint32_t bank = addAccount(0, eur_, "bank");
  uint32_t food = addAccount(0, eur_, "food");
  uint32_t t = addTransaction({{bank, "-10", eur_}, {food, "10", eur_}});
  Transaction old = readTransaction(t);
  Transaction edited(BE_Transaction_dup(old.get()));
  // The transaction itself gets no modified flag, so this memo is not written and reads back as
  // null.
  BE_Transaction_SetMemo(edited.get(), "not stored");
  BE_SPLIT *first = BE_Split_List_First(BE_Transaction_GetSplitList(edited.get()));
  BE_SPLIT *second = BE_Split_List_Next(first);
  BE_Split_SetAmount(first, value("-20").get());
  BE_Split_AddRuntimeFlags(first, BE_SPLIT_RTFLAGS_MODIFIED);
  // With -20 on the first split, 20 keeps the edited version at a sum of zero; a version that does
  // not sum to zero would be refused before the flags matter. As this split is not flagged, its
  // stored amount stays 10.
  BE_Split_SetAmount(second, value("20").get());  // changed without the flag

  ASSERT_EQ(0, BE_Book_ApplyTransaction(book(), edited.get(), old.get(), 1));
  // The apply clears the flag on the object passed in once the split is written.
  EXPECT_EQ(0u, BE_Split_GetRuntimeFlags(first) & BE_SPLIT_RTFLAGS_MODIFIED);
  Transaction reread = readTransaction(t);
  EXPECT_EQ(nullptr, BE_Transaction_GetMemo(reread.get()));
  BE_SPLIT *s1 = BE_Split_List_First(BE_Transaction_GetSplitList(reread.get()));
  EXPECT_EQ(text(value("-20").get()), text(BE_Split_GetAmount(s1)));
  EXPECT_EQ(text(value("10").get()), text(BE_Split_GetAmount(BE_Split_List_Next(s1))));
}

// Two programs show the same journal; B moves a split to another account, then A, whose copy
// is stale, moves the same split elsewhere. A's move is refused (the transaction changed since
// A read it): the split stays where B put it and every stored balance stays the sum of its
// splits.
TEST_F(ApplyTest, AStaleMoveIsRefusedAndTheBalancesFollowWhatIsStored) {
  uint32_t giro = addAccount(0, eur_, "giro");
  uint32_t savings = addAccount(0, eur_, "savings");
  uint32_t cash = addAccount(0, eur_, "cash");
  uint32_t food = addAccount(0, eur_, "food");
  uint32_t t = addTransaction({{giro, "-189.13", eur_}, {food, "189.13", eur_}});
  Book other = openSecondHandle();
  ASSERT_TRUE(other);

  // Moves the split on giro to account in the copy old, through the given handle.
  auto move = [&](BE_BOOK *handle, const Transaction &old, uint32_t account) {
    // Works on a duplicate, because old has to stay as it was read: it is the version the apply
    // compares with the book. The amounts are left alone, so the moved transaction still sums to
    // zero and cannot be refused for that.
    Transaction moved(BE_Transaction_dup(old.get()));
    for (BE_SPLIT *s = BE_Split_List_First(BE_Transaction_GetSplitList(moved.get())); s; s = BE_Split_List_Next(s))
      if (BE_Split_GetAccountId(s) == giro) {
        BE_Split_SetAccountId(s, account);
        BE_Split_AddRuntimeFlags(s, BE_SPLIT_RTFLAGS_MODIFIED);
      }
    return BE_Book_ApplyTransaction(handle, moved.get(), old.get(), 1);
  };
  // Both copies are read before either move. B's store then makes A's copy stale; reading A's copy
  // after it would let the second move through.
  Transaction seenByA = readTransaction(t);
  Transaction seenByB = readTransaction(t);
  ASSERT_EQ(0, move(other.get(), seenByB, savings));
  EXPECT_EQ(STV_ERROR_CHANGED, move(book(), seenByA, cash));
  BE_Book_Close(other.get(), 0);

  EXPECT_EQ(std::vector<std::string>{}, balanceMismatches());
  // Giro had -189.13 and lost that split, so its balance record remains with the value 0. Cash has
  // no record at all, since A's refused move must not even create one.
  EXPECT_EQ(text(value("0").get()), storedBalance(giro));
  EXPECT_EQ(text(value("-189.13").get()), storedBalance(savings));
  EXPECT_EQ("<none>", storedBalance(cash));
}

// A transaction another program deleted meanwhile is not changed from a stale copy.
TEST_F(ApplyTest, ATransactionDeletedMeanwhileIsRefused) {
  uint32_t giro = addAccount(0, eur_, "giro");
  uint32_t food = addAccount(0, eur_, "food");
  uint32_t t = addTransaction({{giro, "-5", eur_}, {food, "5", eur_}});
  Transaction stale = readTransaction(t);
  Book other = openSecondHandle();
  ASSERT_TRUE(other);
  Transaction current = readTransaction(t);
  ASSERT_EQ(0, BE_Book_ApplyTransaction(other.get(), nullptr, current.get(), 1));
  BE_Book_Close(other.get(), 0);

  Transaction edited(BE_Transaction_dup(stale.get()));
  // Without the flag the transaction would count as unchanged and there would be nothing to write.
  BE_Transaction_AddRuntimeFlags(edited.get(), BE_TRANSACTION_RTFLAGS_MODIFIED);
  // Accepts any negative code, as the expected value comes first: the result has to be below 0.
  // The empty split table then shows that the refused store did not bring the deleted splits back.
  EXPECT_GT(0, BE_Book_ApplyTransaction(book(), edited.get(), stale.get(), 1));
  EXPECT_TRUE(ids(BE_BOOK_TABLE_TYPE_SPLIT).empty());
  EXPECT_EQ(std::vector<std::string>{}, balanceMismatches());
}

TEST_F(ApplyTest, ApplyingNoNewVersionDeletesSplitsThenTheTransaction) {
  uint32_t bank = addAccount(0, eur_, "bank");
  uint32_t food = addAccount(0, eur_, "food");
  addTransaction({{bank, "-5", eur_}, {food, "5", eur_}});
  uint32_t t = addTransaction({{bank, "-7", eur_}, {food, "7", eur_}});
  Transaction old = readTransaction(t);
  ASSERT_EQ(0, BE_Book_ApplyTransaction(book(), nullptr, old.get(), 1));
  EXPECT_EQ(1u, ids(BE_BOOK_TABLE_TYPE_TRANSACTION).size());
  EXPECT_EQ(2u, ids(BE_BOOK_TABLE_TYPE_SPLIT).size());
  // Food stood at 5 + 7 = 12 and loses the 7 of the deleted transaction. The other transaction and
  // its two splits remain.
  EXPECT_EQ(storedBalance(food), text(value("5").get()));
  EXPECT_TRUE(balanceMismatches().empty());
}

TEST_F(ApplyTest, RefusedBalanceChangesStoreNothing) {
  uint32_t bank = addAccount(0, eur_, "bank");
  struct Case {
    const char *what;
    uint32_t accountId;
    uint32_t commodityId;
    int expected;
  } cases[] = {{"account not in the tree", 999, eur_, VELK_ERROR_NOT_FOUND},
               {"split in another commodity than its account", bank, usd_, VELK_ERROR_INVALID}};
  for (const Case &k : cases) {
    // The amounts 3 and -3 share one commodity and sum to zero, so the refusal comes from the
    // account or its commodity and not from an unbalanced transaction. In the first case the split
    // on bank is valid by itself, yet its balance must not be stored either.
    Transaction t = unstoredTransaction({{k.accountId, "3", k.commodityId}, {bank, "-3", k.commodityId}});
    EXPECT_EQ(k.expected, BE_Book_ApplyTransaction(book(), t.get(), nullptr, 1)) << k.what;
    EXPECT_TRUE(ids(BE_BOOK_TABLE_TYPE_TRANSACTION).empty()) << k.what;
    EXPECT_TRUE(ids(BE_BOOK_TABLE_TYPE_ACCOUNTBALANCE).empty()) << k.what;
  }
}

// A transaction whose splits do not sum to zero in each commodity is refused by every apply
// before anything is stored or any balance moves; the first such commodity is named.
TEST_F(ApplyTest, UnbalancedTransactionsAreRefused) {
  uint32_t bank = addAccount(0, eur_, "bank");
  uint32_t food = addAccount(0, eur_, "food");
  uint32_t cash = addAccount(0, usd_, "cash");
  uint32_t travel = addAccount(0, usd_, "travel");
  // The field unbalanced is the expected return value of the search, and commodityId the first
  // commodity that is off. For "second commodity off" the euros give -5 + 5 = 0 and the dollars -2
  // + 1 = -1, so usd_ is named. In the last case the split without commodity forms a group of its
  // own with sum 1, named by id 0.
  struct Case {
    const char *what;
    std::vector<SplitSpec> splits;
    int unbalanced;
    uint32_t commodityId;
  } cases[] = {
      {"balanced", {{bank, "-5", eur_}, {food, "5", eur_}}, 0, 0},
      {"one split", {{bank, "3", eur_}}, 1, eur_},
      {"sum 1", {{bank, "-5", eur_}, {food, "4", eur_}}, 1, eur_},
      {"second commodity off", {{bank, "-5", eur_}, {food, "5", eur_}, {cash, "-2", usd_}, {travel, "1", usd_}}, 1, usd_},
      {"each commodity balanced", {{bank, "-5", eur_}, {cash, "-2", usd_}, {food, "5", eur_}, {travel, "2", usd_}}, 0, 0},
      {"a split without commodity", {{bank, "-5", eur_}, {food, "5", eur_}, {food, "1", 0}}, 1, 0},
  };
  for (const Case &k : cases) {
    Transaction t = unstoredTransaction(k.splits);
    // Starts with a value that none of the cases expects. With 0 as the start, the case naming
    // commodity 0 would pass even if the function never set it.
    uint32_t commodityId = 12345;
    EXPECT_EQ(k.unbalanced, BE_Transaction_FindUnbalancedCommodity(t.get(), &commodityId)) << k.what;
    if (k.unbalanced) {
      EXPECT_EQ(k.commodityId, commodityId) << k.what;
      const std::string before = snapshot();
      EXPECT_EQ(VELK_ERROR_BAD_DATA, BE_Book_ApplyTransaction(book(), t.get(), nullptr, 1)) << k.what;
      AccountTree tree(BE_Account_Tree_new());
      ASSERT_EQ(0, BE_Book_ReadAccountTree(book(), BE_BOOK_TABLE_TYPE_ACCOUNT, tree.get()));
      EXPECT_EQ(VELK_ERROR_BAD_DATA, BE_Book_ApplyTransactionWithBalances(book(), tree.get(), t.get(), nullptr, 1))
          << k.what;
      // The tree was read without balances, so a balance on bank could only come from an apply
      // that moved the tree before it checked the sums.
      EXPECT_EQ(nullptr, BE_Account_GetBalance(BE_Account_Tree_GetById(tree.get(), bank))) << k.what;
      EXPECT_EQ(before, snapshot()) << k.what;
    }
  }

  // A stored transaction changed into an unbalanced one keeps its stored version.
  uint32_t id = addTransaction({{bank, "-7", eur_}, {food, "7", eur_}});
  Transaction old = readTransaction(id);
  Transaction changed = readTransaction(id);
  BE_SPLIT *first = BE_Transaction_GetFirstSplit(changed.get());
  BE_Split_SetAmount(first, value("-8").get());
  // The flag makes this a real change that would be written. Now the sum is -8 + 7 = -1, so the
  // apply has to refuse it.
  BE_Split_AddRuntimeFlags(first, BE_SPLIT_RTFLAGS_MODIFIED);
  const std::string before = snapshot();
  EXPECT_EQ(VELK_ERROR_BAD_DATA, BE_Book_ApplyTransaction(book(), changed.get(), old.get(), 1));
  EXPECT_EQ(before, snapshot());
  EXPECT_EQ(storedBalance(bank), text(value("-7").get()));
  EXPECT_TRUE(balanceMismatches().empty());
}

// An account held in euros below a dollar account: the euro amounts reach the branch
// balances of the euro accounts only, and a balance left in dollars after the account's
// commodity changed is refused rather than summed with euros.
TEST_F(ApplyTest, BalancesNeverMixCommodities) {
  uint32_t top = addAccount(0, eur_, "top");
  uint32_t dollars = addAccount(top, usd_, "dollars");
  uint32_t euros = addAccount(dollars, eur_, "euros");
  uint32_t equity = addAccount(0, eur_, "equity");
  addTransaction({{euros, "8", eur_}, {equity, "-8", eur_}});

  AccountTree tree(BE_Account_Tree_new());
  ASSERT_EQ(0, BE_Book_ReadAccountTree(book(), BE_BOOK_TABLE_TYPE_ACCOUNT, tree.get()));
  ASSERT_EQ(0, BE_Book_ReadAccountTreeBalances(book(), tree.get()));
  // Fills the branch balances before the apply, which then has to carry the new amounts into them
  // as well as into the book.
  BE_Account_Tree_CalcBranchBalances(tree.get());
  Transaction t = unstoredTransaction({{euros, "2", eur_}, {equity, "-2", eur_}});
  ASSERT_EQ(0, BE_Book_ApplyTransactionWithBalances(book(), tree.get(), t.get(), nullptr, 1));
  auto branch = [&](uint32_t id) {
    const BE_ACCOUNTBALANCE *b =
        BE_Account_GetBranchBalance(BE_Account_Tree_GetById(tree.get(), id));
    return b ? text(BE_AccountBalance_GetValue(b)) : "<none>";
  };
  // The account euros goes from 8 to 10. Top is kept in euros too but stays at 0, because the
  // dollar account lies between them and the euro amounts do not pass through it.
  EXPECT_EQ(text(value("10").get()), branch(euros));
  EXPECT_EQ(text(value("0").get()), branch(dollars));
  EXPECT_EQ(text(value("0").get()), branch(top));

  // The euro account becomes a dollar account: its stored euro balance must not take dollars.
  BE_ACCOUNT *raw = nullptr;
  // The read hands over a new object through the pointer, and the test has to free it itself after
  // writing it back.
  ASSERT_EQ(0, BE_Book_ReadAccount(book(), BE_BOOK_TABLE_TYPE_ACCOUNT, euros, &raw));
  BE_Account_SetPrimaryCommodityId(raw, usd_);
  ASSERT_EQ(0, BE_Book_WriteAccount(book(), BE_BOOK_TABLE_TYPE_ACCOUNT, raw, 1));
  BE_Account_free(raw);
  size_t transactions = ids(BE_BOOK_TABLE_TYPE_TRANSACTION).size();
  // Both splits are in dollars, as both accounts now are, and they sum to zero. What remains to
  // refuse is the stored balance of euros, still 10 in euros.
  Transaction dollar = unstoredTransaction({{euros, "1", usd_}, {dollars, "-1", usd_}});
  EXPECT_EQ(VELK_ERROR_INVALID, BE_Book_ApplyTransaction(book(), dollar.get(), nullptr, 1));
  EXPECT_EQ(transactions, ids(BE_BOOK_TABLE_TYPE_TRANSACTION).size());
}

// A transaction restored with a dollar split on a euro account: the split never counted in
// the balance, so changing or deleting the transaction works and leaves the balance alone.
TEST_F(ApplyTest, StoredSplitsInAnotherCommodityCanBeChangedAndDeleted) {
  uint32_t euros = addAccount(0, eur_, "euros");
  uint32_t fuel = addAccount(0, eur_, "fuel");
  addTransaction({{euros, "-5", eur_}, {fuel, "5", eur_}});
  Transaction t(BE_Transaction_new());
  // The transaction and its splits are added record by record and not through an apply, which
  // would refuse dollar splits on euro accounts. These plain adds leave the account balances
  // untouched.
  ASSERT_EQ(0, BE_Book_AddTransaction(book(), BE_BOOK_TABLE_TYPE_TRANSACTION, t.get(), 1));
  for (auto [account, amount] : {std::pair{euros, "-99"}, std::pair{fuel, "99"}}) {
    be::SplitPtr s(BE_Split_new());
    BE_Split_SetTransactionId(s.get(), BE_Transaction_GetId(t.get()));
    BE_Split_SetAccountId(s.get(), account);
    BE_Split_SetAmount(s.get(), value(amount).get());
    BE_Split_SetCommodityId(s.get(), usd_);
    ASSERT_EQ(0, BE_Book_AddSplit(book(), BE_BOOK_TABLE_TYPE_SPLIT, s.get(), 1));
  }
  Transaction old = readTransaction(BE_Transaction_GetId(t.get()));
  Transaction changed = readTransaction(BE_Transaction_GetId(t.get()));
  BE_Transaction_SetMemo(changed.get(), "Dollar fuel");
  BE_Transaction_AddRuntimeFlags(changed.get(), BE_TRANSACTION_RTFLAGS_MODIFIED);
  EXPECT_EQ(0, BE_Book_ApplyTransaction(book(), changed.get(), old.get(), 1));
  EXPECT_EQ(storedBalance(euros), text(value("-5").get()));
  // The change just stored made the earlier copy stale, so the deletion needs a version read after
  // it.
  Transaction stored = readTransaction(BE_Transaction_GetId(t.get()));
  EXPECT_EQ(0, BE_Book_ApplyTransaction(book(), nullptr, stored.get(), 1));
  EXPECT_EQ(1u, ids(BE_BOOK_TABLE_TYPE_TRANSACTION).size());
  EXPECT_EQ(2u, ids(BE_BOOK_TABLE_TYPE_SPLIT).size());
  // Still -5 and 5 from the first transaction: neither the change nor the deletion may take the 99
  // dollars out of balances they never entered.
  EXPECT_EQ(storedBalance(euros), text(value("-5").get()));
  EXPECT_EQ(storedBalance(fuel), text(value("5").get()));
  EXPECT_TRUE(balanceMismatches().empty());
}

// Stored euro splits changed to dollars on euro accounts are refused like new ones, with the
// reason in words (the value, the account, what to do): the balances keep the euros.
TEST_F(ApplyTest, StoredSplitsChangedToAnotherCommodityAreRefusedWithTheReason) {
  uint32_t euros = addAccount(0, eur_, "euros");
  uint32_t fuel = addAccount(0, eur_, "fuel");
  const uint32_t id = addTransaction({{euros, "-5", eur_}, {fuel, "5", eur_}});
  Transaction old = readTransaction(id);
  Transaction changed = readTransaction(id);
  // Both splits are switched to dollars, so they still sum to zero and the refusal is about the
  // accounts' commodity, not about the sum.
  for (BE_SPLIT *s = BE_Transaction_GetFirstSplit(changed.get()); s; s = BE_Split_List_Next(s)) {
    BE_Split_SetCommodityId(s, usd_);
    BE_Split_AddRuntimeFlags(s, BE_SPLIT_RTFLAGS_MODIFIED);
  }
  // Drops any reason left from earlier calls, so the text taken below belongs to this apply.
  VELK_Error_ClearReason();
  EXPECT_EQ(VELK_ERROR_INVALID, BE_Book_ApplyTransaction(book(), changed.get(), old.get(), 1));
  char reason[512];
  ASSERT_TRUE(VELK_Error_TakeReason(reason, sizeof(reason)));
  EXPECT_STREQ(
      "The split of -5.00 USD cannot be booked on the account \"euros\", which is kept in EUR. Give the "
      "amount in EUR, or choose an account kept in USD.",
      reason);
  EXPECT_EQ(storedBalance(euros), text(value("-5").get()));
  EXPECT_EQ(storedBalance(fuel), text(value("5").get()));
  EXPECT_TRUE(balanceMismatches().empty());
}

TEST_F(ApplyTest, TreeOnlyApplyCreatesBalancesAndLeavesForeignSplitsOut) {
  uint32_t euros = addAccount(0, eur_, "euros");
  AccountTree tree(BE_Account_Tree_new());
  ASSERT_EQ(0, BE_Book_ReadAccountTree(book(), BE_BOOK_TABLE_TYPE_ACCOUNT, tree.get()));
  Transaction t(BE_Transaction_new());
  BE_Transaction_SetSplitList(t.get(), BE_Split_List_new());
  // Of these four splits just the first counts. The second is in another commodity than its
  // account, the third names an account that is not in the tree and the fourth has none. Together
  // they do not sum to zero, which this apply accepts, unlike those that store to the book.
  struct Spec {
    uint32_t account;
    const char *amount;
    uint32_t commodity;
  } specs[] = {{euros, "4", eur_}, {euros, "100", usd_}, {777, "1", eur_}, {0, "1", eur_}};
  for (const Spec &spec : specs) {
    BE_SPLIT *s = BE_Split_new();
    BE_Split_SetAccountId(s, spec.account);
    BE_Split_SetAmount(s, value(spec.amount).get());
    BE_Split_SetCommodityId(s, spec.commodity);
    BE_Split_List_Add(s, BE_Transaction_GetSplitList(t.get()));
  }
  // No book is passed, so the result exists in the tree alone.
  EXPECT_EQ(0, BE_Book_ApplyTransactionToAccountTree(nullptr, t.get(), nullptr, tree.get()));
  // The tree was read without balances, so this record was created by the apply. It takes the
  // account's commodity, holds 4 and is marked as modified.
  const BE_ACCOUNTBALANCE *b = BE_Account_GetBalance(BE_Account_Tree_GetById(tree.get(), euros));
  ASSERT_NE(nullptr, b);
  EXPECT_EQ(eur_, BE_AccountBalance_GetCommodityId(b));
  EXPECT_EQ(text(value("4").get()), text(BE_AccountBalance_GetValue(b)));
  EXPECT_NE(0u, BE_AccountBalance_GetRuntimeFlags(b) & BE_ACCOUNTBALANCE_RTFLAGS_MODIFIED);
}
