// Group and account trees placed by parent id, account trees in XML, account balances
// computed, stored and read back, and bank accounts with their balances.
#include <string>
#include <vector>

#include <engine/lib/book/be_account.h>
#include <engine/lib/book/be_accountbalance.h>
#include <engine/lib/book/be_bankaccount.h>
#include <engine/lib/book/be_bankbalance.h>
#include <engine/lib/book/be_group.h>
#include <engine/lib/book/be_split.h>
#include <strovia/value.h>
#include <velkano/buffer.h>
#include <velkano/error.h>
#include <velkano/xml.h>

#include "book_test_support.h"

using booktest::Account;
using booktest::AccountTree;
using booktest::Book;
using booktest::LogCapture;
using booktest::Owned;
using booktest::Split;
using booktest::Value;
using booktest::text;
using booktest::valueText;

namespace {

using GroupTree = be::GroupTreePtr;
using Xml = velk::XmlNodePtr;

// Two differing commodity ids are all these tests need; no currency records are stored for them.
constexpr uint32_t kEur = 1, kUsd = 2;

// Fixture whose helpers build a record, store it in book_ and free it again. The tests count on
// ids being given out from 1 upwards in order of adding, separately for each table, and some write
// those ids down as plain numbers.
class BookTrees : public booktest::FullBookTest {
protected:
  uint32_t addAccount(const char *name, uint32_t parentId, uint32_t commodityId = kEur) {
    BE_ACCOUNT *a = BE_Account_new();
    BE_Account_SetName(a, name);
    BE_Account_SetParentId(a, parentId);
    BE_Account_SetPrimaryCommodityId(a, commodityId);
    // EXPECT and not ASSERT: a function that returns a value cannot use ASSERT, and the record
    // still has to be freed after a failure.
    EXPECT_EQ(0, BE_Book_AddAccount(book_.get(), BE_BOOK_TABLE_TYPE_ACCOUNT, a, 1));
    // Storing writes the new id into the record, so it is read after the add and before the free.
    uint32_t id = BE_Account_GetId(a);
    BE_Account_free(a);
    return id;
  }

  // Returns no id, so callers work it out from the order of adding. A parent may be named before
  // it exists, which is how a loop can be built.
  void addGroup(const char *name, uint32_t parentId) {
    BE_GROUP *g = BE_Group_new();
    BE_Group_SetName(g, name);
    BE_Group_SetParentId(g, parentId);
    EXPECT_EQ(0, BE_Book_AddGroup(book_.get(), BE_BOOK_TABLE_TYPE_PARTNERGROUP, g, 1));
    BE_Group_free(g);
  }

  // amount nullptr: a split without amount.
  void addSplit(uint32_t accountId, uint32_t commodityId, const char *amount) {
    BE_SPLIT *s = BE_Split_new();
    BE_Split_SetAccountId(s, accountId);
    BE_Split_SetCommodityId(s, commodityId);
    if (amount) {
      Value v(STV_Value_fromString(amount));
      BE_Split_SetAmount(s, v.get());
    } else {
      // Set explicitly, so the case does not hang on what a new split starts with.
      BE_Split_SetAmount(s, nullptr);
    }
    EXPECT_EQ(0, BE_Book_AddSplit(book_.get(), BE_BOOK_TABLE_TYPE_SPLIT, s, 1));
    BE_Split_free(s);
  }
};

// Names depth-first with the depth as leading dots: "A", ".B", "..D".
std::vector<std::string> outline(const BE_ACCOUNT_TREE *tree) {
  std::vector<std::string> lines;
  for (BE_ACCOUNT *a = BE_Account_Tree_GetFirst(tree); a; a = BE_Account_Tree_GetBelow(a)) {
    std::string dots;
    // Depth is found by climbing to the root: D below B below A takes two steps and gives "..D".
    // The climb is repeated for each account, which suits small trees; a chain of 100000 would
    // take about 5 billion steps.
    for (BE_ACCOUNT *p = BE_Account_Tree_GetParent(a); p; p = BE_Account_Tree_GetParent(p))
      dots += ".";
    lines.push_back(dots + BE_Account_GetName(a));
  }
  return lines;
}

// Works like outline but appends the parent id, so "loop1@0" shows both that the group stands at
// the root and that its parent id was reset.
std::vector<std::string> groupOutline(const BE_GROUP_TREE *tree) {
  std::vector<std::string> lines;
  for (BE_GROUP *g = BE_Group_Tree_GetFirst(tree); g; g = BE_Group_Tree_GetBelow(g)) {
    std::string dots;
    for (BE_GROUP *p = BE_Group_Tree_GetParent(g); p; p = BE_Group_Tree_GetParent(p))
      dots += ".";
    lines.push_back(dots + BE_Group_GetName(g) + "@" + std::to_string(BE_Group_GetParentId(g)));
  }
  return lines;
}

// An account missing from the tree and one without a balance give the same text; a test that must
// tell them apart has to look up the account itself.
std::string balanceOf(const BE_ACCOUNT_TREE *tree, uint32_t accountId) {
  BE_ACCOUNT *a = BE_Account_Tree_GetById(tree, accountId);
  BE_ACCOUNTBALANCE *b = a ? BE_Account_GetBalance(a) : nullptr;
  return b ? text(BE_AccountBalance_GetValue(b)) : "<no balance>";
}

}  // namespace

TEST_F(BookTrees, AccountsArePlacedByParentAndOrphansGoToTheRoot) {
  uint32_t a = addAccount("A", 0);
  uint32_t b = addAccount("B", a);
  addAccount("C", 0);
  addAccount("D", b);
  uint32_t e = addAccount("E", 99);  // its parent does not exist
  addAccount("F", e);
  addAccount("G", a);
  LogCapture log;
  AccountTree tree(BE_Account_Tree_new());
  ASSERT_EQ(0, BE_Book_ReadAccountTree(book_.get(), BE_BOOK_TABLE_TYPE_ACCOUNT, tree.get()));
  // F's parent E is among those left: both land at the root with parent id 0.
  EXPECT_EQ((std::vector<std::string>{"A", ".B", "..D", ".G", "C", "E", "F"}), outline(tree.get()));
  // The account in the tree is changed to match its new place, so its parent id no longer names
  // the missing 99.
  EXPECT_EQ(0u, BE_Account_GetParentId(BE_Account_Tree_GetById(tree.get(), e)));
  // F was added right after E, hence e + 1.
  EXPECT_EQ(0u, BE_Account_GetParentId(BE_Account_Tree_GetById(tree.get(), e + 1)));
  // Two accounts were moved to the root, but the read warns once for all of them.
  EXPECT_EQ(1, log.count(VELK_LoggerLevel_Warning, "The parents of some accounts could not be found"));
}

TEST_F(BookTrees, EmptyTableLeavesTheTree) {
  AccountTree tree(BE_Account_Tree_new());
  EXPECT_EQ(0, BE_Book_ReadAccountTree(book_.get(), BE_BOOK_TABLE_TYPE_ACCOUNT, tree.get()));
  EXPECT_EQ(0u, BE_Account_Tree_GetCount(tree.get()));
  // No table has number 9, and reading reports it as not open, unlike creating a table, which
  // calls it not available.
  EXPECT_EQ(VELK_ERROR_NOT_OPEN, BE_Book_ReadAccountTree(book_.get(), 9, tree.get()));
}

TEST_F(BookTrees, GroupsNamingEachOtherLandAtTheRoot) {
  addGroup("top", 0);
  addGroup("child", 1);
  // The ids are 1 to 4 in order of adding, so loop1 (3) names loop2 (4) and loop2 names loop1.
  // Neither can be reached from the root, and following their parents would never end.
  addGroup("loop1", 4);
  addGroup("loop2", 3);
  LogCapture log;
  GroupTree tree(BE_Group_Tree_new());
  ASSERT_EQ(0, BE_Book_ReadGroupTree(book_.get(), BE_BOOK_TABLE_TYPE_PARTNERGROUP, tree.get()));
  // Both loop groups become roots; neither is kept below the other.
  EXPECT_EQ((std::vector<std::string>{"top@0", ".child@1", "loop1@0", "loop2@0"}),
            groupOutline(tree.get()));
  EXPECT_EQ(1, log.count(VELK_LoggerLevel_Warning, "The parents of some groups could not be found"));
}

TEST_F(BookTrees, AccountTreeThroughXml) {
  uint32_t a = addAccount("A", 0);
  addAccount("B", a);
  addAccount("C", a);
  addAccount("D", 0);
  AccountTree tree(BE_Account_Tree_new());
  ASSERT_EQ(0, BE_Book_ReadAccountTree(book_.get(), BE_BOOK_TABLE_TYPE_ACCOUNT, tree.get()));

  // Flat: one element per account, read back into the same tree.
  Xml flat(VELK_XMLNode_new(VELK_XMLNodeTypeTag, "accounts"));
  // With null as the starting account the whole tree is written as a flat list, so reading has to
  // rebuild the levels from the parent ids.
  BE_Book_WriteAccountTreeXml(book_.get(), tree.get(), nullptr, flat.get());
  AccountTree back(BE_Account_Tree_new());
  ASSERT_EQ(0, BE_Book_ReadAccountTreeXml(book_.get(), back.get(), flat.get()));
  // This compares names, order and depth, not the other account fields.
  EXPECT_EQ(outline(tree.get()), outline(back.get()));

  // Nested: one element holding its children's elements.
  Xml nested(VELK_XMLNode_new(VELK_XMLNodeTypeTag, "accounts"));
  // Starting from A writes A with B and C inside it. D is A's sibling and stays out, which the
  // search for a second element at the top level confirms.
  BE_Book_WriteAccountTreeXml(book_.get(), tree.get(), BE_Account_Tree_GetFirst(tree.get()), nested.get());
  VELK_XMLNODE *top = VELK_XMLNode_FindFirstTag(nested.get(), "account", nullptr, nullptr);
  ASSERT_NE(nullptr, top);
  EXPECT_EQ(nullptr, VELK_XMLNode_FindNextTag(top, "account", nullptr, nullptr));
  VELK_XMLNODE *child = VELK_XMLNode_FindFirstTag(top, "account", nullptr, nullptr);
  ASSERT_NE(nullptr, child);
  // The second child, C, stands beside B and not inside it.
  EXPECT_NE(nullptr, VELK_XMLNode_FindNextTag(child, "account", nullptr, nullptr));

  Xml none(VELK_XMLNode_new(VELK_XMLNodeTypeTag, "accounts"));
  AccountTree empty(BE_Account_Tree_new());
  // No account elements is a success that leaves the tree empty, not an error.
  EXPECT_EQ(0, BE_Book_ReadAccountTreeXml(book_.get(), empty.get(), none.get()));
  EXPECT_EQ(0u, BE_Account_Tree_GetCount(empty.get()));
}

// An account whose parent is not in the XML is kept at the root, with a warning.
TEST_F(BookTrees, XmlAccountWithoutParentIsKept) {
  uint32_t a = addAccount("A", 0);
  addAccount("B", a);
  AccountTree tree(BE_Account_Tree_new());
  ASSERT_EQ(0, BE_Book_ReadAccountTree(book_.get(), BE_BOOK_TABLE_TYPE_ACCOUNT, tree.get()));
  Xml xml(VELK_XMLNode_new(VELK_XMLNodeTypeTag, "accounts"));
  // The first account is A and its first child is B. B still names A as parent, but A is not
  // written.
  BE_ACCOUNT *b = BE_Account_Tree_GetFirstChild(BE_Account_Tree_GetFirst(tree.get()));
  BE_Book_WriteAccountTreeXml(book_.get(), tree.get(), b, xml.get());  // B alone
  LogCapture log;
  AccountTree back(BE_Account_Tree_new());
  ASSERT_EQ(0, BE_Book_ReadAccountTreeXml(book_.get(), back.get(), xml.get()));
  EXPECT_EQ((std::vector<std::string>{"B"}), outline(back.get()));
  EXPECT_EQ(1, log.count(VELK_LoggerLevel_Warning, "could not be found, assigning to root"));
}

TEST_F(BookTrees, BalancesComputedStoredAndReadBack) {
  uint32_t giro = addAccount("Giro", 0);
  uint32_t food = addAccount("Food", 0);
  // This account is in kUsd while its only split is in kEur, so it ends up without a balance.
  uint32_t dollars = addAccount("Dollars", 0, kUsd);
  addSplit(giro, kEur, "10");
  addSplit(giro, kEur, "5.5");
  addSplit(food, kEur, "-15.5");
  addSplit(dollars, kEur, "7");   // not the account's commodity: not counted
  addSplit(0, kEur, "1");         // no account: skipped
  addSplit(99, kEur, "1");        // unknown account: skipped
  addSplit(giro, kEur, nullptr);  // no amount: skipped
  LogCapture log;
  AccountTree tree(BE_Account_Tree_new());
  ASSERT_EQ(0, BE_Book_ReadAccountTree(book_.get(), BE_BOOK_TABLE_TYPE_ACCOUNT, tree.get()));
  // Skipped splits are logged but do not make the calculation fail.
  ASSERT_EQ(0, BE_Book_CalcAccountTreeBalances(book_.get(), tree.get()));
  // 10 + 5.5 = 15.5. The expected text goes through valueText, so both sides are formatted alike.
  EXPECT_EQ(valueText("15.5"), balanceOf(tree.get(), giro));
  EXPECT_EQ(valueText("-15.5"), balanceOf(tree.get(), food));
  EXPECT_EQ("<no balance>", balanceOf(tree.get(), dollars));
  // A split in another commodity than its account's is allowed: not counted, and no error.
  EXPECT_EQ(0, log.count(VELK_LoggerLevel_Error, "primary commodity"));
  // An account id of 0 is logged as an error, an unknown id such as 99 only as a warning.
  EXPECT_EQ(1, log.count(VELK_LoggerLevel_Error, "Account id in split is 0"));
  EXPECT_EQ(1, log.count(VELK_LoggerLevel_Warning, "Account not found"));
  EXPECT_EQ(1, log.count(VELK_LoggerLevel_Error, "has no amount"));
  ASSERT_EQ(0, BE_Book_WriteAccountTreeBalances(book_.get(), tree.get(), 1));

  // A fresh tree gets the stored balances; recomputing overwrites them, adding nothing.
  AccountTree again(BE_Account_Tree_new());
  ASSERT_EQ(0, BE_Book_ReadAccountTree(book_.get(), BE_BOOK_TABLE_TYPE_ACCOUNT, again.get()));
  ASSERT_EQ(0, BE_Book_ReadAccountTreeBalances(book_.get(), again.get()));
  EXPECT_EQ(valueText("15.5"), balanceOf(again.get(), giro));
  EXPECT_EQ(valueText("-15.5"), balanceOf(again.get(), food));
  // The balances just read back are dropped, so the second calculation starts from none, like the
  // first.
  BE_Account_Tree_ClearBalances(again.get());
  ASSERT_EQ(0, BE_Book_CalcAccountTreeBalances(book_.get(), again.get()));
  ASSERT_EQ(0, BE_Book_WriteAccountTreeBalances(book_.get(), again.get(), 1));
  BE_ACCOUNTBALANCE_LIST *stored = BE_AccountBalance_List_new();
  ASSERT_EQ(0, BE_Book_ReadAccountBalanceList(book_.get(), BE_BOOK_TABLE_TYPE_ACCOUNTBALANCE, stored));
  // Two writes of three accounts leave three records, not six: the second write replaced the
  // first. Dollars is stored as zero although it has no balance in the tree.
  EXPECT_EQ(3u, BE_AccountBalance_List_GetCount(stored));  // giro, food and a zero for dollars
  BE_AccountBalance_List_free(stored);
}

// A balance without value counts as zero when splits are added to it.
TEST_F(BookTrees, BalanceWithoutValueCountsAsZero) {
  uint32_t giro = addAccount("Giro", 0);
  addSplit(giro, kEur, "3");
  AccountTree tree(BE_Account_Tree_new());
  ASSERT_EQ(0, BE_Book_ReadAccountTree(book_.get(), BE_BOOK_TABLE_TYPE_ACCOUNT, tree.get()));
  BE_ACCOUNTBALANCE *empty = BE_AccountBalance_new();
  // The balance object exists but holds no value, a different case from an account with no balance
  // at all.
  BE_AccountBalance_SetValue(empty, nullptr);
  // From here the balance belongs to the account, so the test does not free it.
  BE_Account_SetBalance(BE_Account_Tree_GetById(tree.get(), giro), empty);
  ASSERT_EQ(0, BE_Book_CalcAccountTreeBalances(book_.get(), tree.get()));
  EXPECT_EQ(valueText("3"), balanceOf(tree.get(), giro));
}

TEST_F(BookTrees, StoringATreeWithoutBalancesWritesNothing) {
  addAccount("Giro", 0);
  AccountTree tree(BE_Account_Tree_new());
  ASSERT_EQ(0, BE_Book_ReadAccountTree(book_.get(), BE_BOOK_TABLE_TYPE_ACCOUNT, tree.get()));
  // Here no account has a balance, so not even zeros are stored. In the test above, where some
  // accounts had one, the account without got a zero record.
  EXPECT_EQ(0, BE_Book_WriteAccountTreeBalances(book_.get(), tree.get(), 1));
  // Starts at 5 so that the 0 checked below must have been written by the call.
  uint32_t last = 5;
  EXPECT_EQ(0, BE_Book_GetLastId(book_.get(), BE_BOOK_TABLE_TYPE_ACCOUNTBALANCE, &last));
  EXPECT_EQ(0u, last);
}

TEST_F(BookTrees, OwnBankAccountsWithBalances) {
  BE_BOOK *b = book_.get();
  // Owner type 0 with owner id 0 marks an own account; the read returns just those.
  auto addBankAccount = [&](int ownerType, uint32_t ownerId) {
    BE_BANKACCOUNT *ba = BE_BankAccount_new();
    BE_BankAccount_SetOwnerType(ba, ownerType);
    BE_BankAccount_SetOwnerId(ba, ownerId);
    EXPECT_EQ(0, BE_Book_AddBankAccount(b, BE_BOOK_TABLE_TYPE_BANKACCOUNT, ba, 1));
    BE_BankAccount_free(ba);
  };
  auto addBalance = [&](int table, uint32_t bankAccountId, const char *amount) {
    BE_BANKBALANCE *bb = BE_BankBalance_new();
    BE_BankBalance_SetAccountId(bb, bankAccountId);
    Value v(STV_Value_fromString(amount));
    BE_BankBalance_SetValue(bb, v.get());
    EXPECT_EQ(0, BE_Book_AddBankBalance(b, table, bb, 1));
    BE_BankBalance_free(bb);
  };
  // 6, 21 and 22 have to be the numbers of the bank account, booked balance and noted balance
  // tables that the lambdas store into, or the later read would find nothing.
  BE_BANKACCOUNT_LIST *none = BE_Book_ReadBankAccountsWithBalances(b, 6, 21, 22);
  // Nothing to return means null and not an empty list, so callers must check before walking it.
  EXPECT_EQ(nullptr, none);
  addBankAccount(BE_BOOK_TABLE_TYPE_PARTNER, 3);  // id 1: a partner's
  // The partner's account is in the table now but is filtered out, so the result is still null.
  EXPECT_EQ(nullptr, BE_Book_ReadBankAccountsWithBalances(b, 6, 21, 22));
  addBankAccount(0, 0);  // id 2
  addBankAccount(0, 0);  // id 3
  addBalance(BE_BOOK_TABLE_TYPE_BOOKEDBALANCE, 2, "100");
  addBalance(BE_BOOK_TABLE_TYPE_BOOKEDBALANCE, 2, "200");  // a second one is not attached
  addBalance(BE_BOOK_TABLE_TYPE_NOTEDBALANCE, 3, "50");
  BE_BANKACCOUNT_LIST *list = BE_Book_ReadBankAccountsWithBalances(b, 6, 21, 22);
  ASSERT_NE(nullptr, list);
  ASSERT_EQ(2u, BE_BankAccount_List_GetCount(list));
  // The list follows the ids: 2 first, then 3. The variable names refer to those ids, not to
  // places in the list.
  BE_BANKACCOUNT *second = BE_BankAccount_List_First(list);
  BE_BANKACCOUNT *third = BE_BankAccount_List_Next(second);
  ASSERT_NE(nullptr, BE_BankAccount_GetBookedBalance(second));
  EXPECT_EQ(valueText("100"), text(BE_BankBalance_GetValue(BE_BankAccount_GetBookedBalance(second))));
  // Each kind of balance is matched by account id on its own, so an account may have one kind and
  // lack the other.
  EXPECT_EQ(nullptr, BE_BankAccount_GetNotedBalance(second));
  EXPECT_EQ(nullptr, BE_BankAccount_GetBookedBalance(third));
  ASSERT_NE(nullptr, BE_BankAccount_GetNotedBalance(third));
  BE_BankAccount_List_free(list);
}

namespace {

// Builds an account without a book, so the id is set by hand. The list takes the account over and
// the returned pointer must not be freed.
BE_ACCOUNT *listedAccount(BE_ACCOUNT_LIST *list, uint32_t id, uint32_t parentId, const char *name) {
  BE_ACCOUNT *a = BE_Account_new();
  BE_Account_SetId(a, id);
  BE_Account_SetParentId(a, parentId);
  BE_Account_SetName(a, name);
  BE_Account_List_Add(a, list);
  return a;
}

using AccountList = be::AccountListPtr;

}  // namespace

// Children listed before their parents still land below them, siblings in list order; what
// has no place below the starting point stays in the list.
TEST(SortAccountsIntoTree, PlacesByParentInListOrderAndLeavesTheRest) {
  AccountTree tree(BE_Account_Tree_new());
  AccountList list(BE_Account_List_new());
  listedAccount(list.get(), 3, 1, "C");
  listedAccount(list.get(), 2, 0, "B");
  listedAccount(list.get(), 1, 0, "A");
  listedAccount(list.get(), 4, 1, "D");
  listedAccount(list.get(), 5, 3, "E");
  listedAccount(list.get(), 6, 99, "Stray");
  listedAccount(list.get(), 7, 7, "Self");
  // With null as the starting point, accounts with parent id 0 become roots in list order: B, then
  // A. C and D follow below A, and E below C, although C was listed before A.
  EXPECT_EQ(0, BE_Book_SortAccountsIntoTree(tree.get(), nullptr, list.get()));
  EXPECT_EQ((std::vector<std::string>{"B", "A", ".C", "..E", ".D"}), outline(tree.get()));
  // Stray names a missing parent and Self names itself, so neither can be reached from the root.
  // They stay in the list and the call still returns 0; unlike ReadAccountTree, it does not move
  // them to the root.
  ASSERT_EQ(2u, BE_Account_List_GetCount(list.get()));
  EXPECT_STREQ("Stray", BE_Account_GetName(BE_Account_List_First(list.get())));

  // Below a given parent: only its children (and theirs) move.
  AccountList more(BE_Account_List_new());
  listedAccount(more.get(), 8, 2, "F");
  listedAccount(more.get(), 9, 0, "Top");
  listedAccount(more.get(), 10, 8, "G");
  // Starting at B (id 2) takes F, whose parent is 2, then G, whose parent is F (8). Top has parent
  // 0, which is not below B, so it stays behind. What the tree already held keeps its place.
  EXPECT_EQ(0, BE_Book_SortAccountsIntoTree(tree.get(), BE_Account_Tree_GetById(tree.get(), 2),
                                            more.get()));
  EXPECT_EQ((std::vector<std::string>{"B", ".F", "..G", "A", ".C", "..E", ".D"}), outline(tree.get()));
  ASSERT_EQ(1u, BE_Account_List_GetCount(more.get()));
  EXPECT_STREQ("Top", BE_Account_GetName(BE_Account_List_First(more.get())));
}

// A chain of accounts as deep as it is long, listed leaf first, is placed whole.
TEST(SortAccountsIntoTree, LongChainIsPlacedWhole) {
  // Deep enough that a call per level could exhaust the stack, and that rescanning the list for
  // each level would take billions of comparisons.
  constexpr uint32_t kDepth = 100000;
  AccountTree tree(BE_Account_Tree_new());
  AccountList list(BE_Account_List_new());
  // Each account names the id before it, down to 1 with parent 0. Listing the deepest first means
  // no account's parent has been seen when it comes up. The unsigned id ends the loop at 0 and
  // never wraps.
  for (uint32_t id = kDepth; id >= 1; id--)
    listedAccount(list.get(), id, id - 1, "a");
  EXPECT_EQ(0, BE_Book_SortAccountsIntoTree(tree.get(), nullptr, list.get()));
  EXPECT_EQ(0u, BE_Account_List_GetCount(list.get()));
  EXPECT_EQ(kDepth, BE_Account_Tree_GetCount(tree.get()));
  uint32_t depth = 0;
  // Follows first children only, so the nth account met must have id n.
  for (BE_ACCOUNT *a = BE_Account_Tree_GetFirst(tree.get()); a; a = BE_Account_Tree_GetFirstChild(a)) {
    depth++;
    EXPECT_EQ(depth, BE_Account_GetId(a));
    // EXPECT_EQ does not stop the loop; leaving at the first mismatch avoids up to 100000 failure
    // messages.
    if (depth != BE_Account_GetId(a))
      break;
  }
  EXPECT_EQ(kDepth, depth);
}
