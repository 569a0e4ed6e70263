// The generated container families and lookups.
#include <gtest/gtest.h>

#include <engine/lib/book/be_account.h>
#include <engine/lib/book/be_bankbalance.h>
#include <engine/lib/book/be_commodity.h>
#include <engine/lib/book/be_price.h>
#include <engine/lib/book/be_transaction.h>
#include <velkano/error.h>

#include "record_test_support.h"
#include "tst_node.h"

using namespace rectest;

using CommodityList = be::CommodityListPtr;

namespace {

// The list takes over the new record's reference, so callers use the returned pointer only while
// some list or reference of their own keeps the record. The code may be null, which the code
// lookup test needs for its row without a code.
BE_COMMODITY *addCommodity(BE_COMMODITY_LIST *list, uint32_t id, const char *code) {
  BE_COMMODITY *c = BE_Commodity_new();
  BE_Commodity_SetId(c, id);
  BE_Commodity_SetCode(c, code);
  BE_Commodity_List_Add(c, list);
  return c;
}

// Collects the ids in walking order, so one comparison covers both the members and their sequence.
// Next takes just the record: the links are found through the record and not through the list.
std::vector<uint32_t> ids(const BE_COMMODITY_LIST *list) {
  std::vector<uint32_t> out;
  for (BE_COMMODITY *c = BE_Commodity_List_First(list); c; c = BE_Commodity_List_Next(c))
    out.push_back(BE_Commodity_GetId(c));
  return out;
}

// The list passes on the parameter given to its sort call: 0 sorts descending, any other value
// ascending. For ids 2 and 3, c is -1; with parameter 0 the result is 1, which puts 3 first. The
// ids are cast before subtracting because an unsigned difference would wrap instead of going
// negative.
int byIdDescending(const BE_COMMODITY *a, const BE_COMMODITY *b, int param) {
  int c = static_cast<int>(BE_Commodity_GetId(a)) - static_cast<int>(BE_Commodity_GetId(b));
  return param ? c : -c;
}

// Callback for the ForEach functions: null means go on, a record ends the walk and becomes its
// result. The user pointer must refer to a std::string. Null codes are tested first because a
// std::string cannot be built from null. Unlike GetByCode, this comparison respects case.
BE_COMMODITY *findCode(BE_COMMODITY *c, void *user) {
  return BE_Commodity_GetCode(c) && std::string(BE_Commodity_GetCode(c)) == *static_cast<std::string *>(user)
             ? c
             : nullptr;
}

}  // namespace

TEST(RecordList, AddInsertDelAndWalkBothWays) {
  CommodityList list(BE_Commodity_List_new());
  BE_COMMODITY *b = addCommodity(list.get(), 2, "B");
  BE_COMMODITY *c = addCommodity(list.get(), 3, "C");
  // Built by hand because addCommodity appends, while this record has to enter at the front.
  BE_COMMODITY *a = BE_Commodity_new();
  BE_Commodity_SetId(a, 1);
  BE_Commodity_List_Insert(a, list.get());
  EXPECT_EQ(ids(list.get()), (std::vector<uint32_t>{1, 2, 3}));
  EXPECT_EQ(BE_Commodity_List_Last(list.get()), c);
  EXPECT_EQ(BE_Commodity_List_Previous(c), b);
  EXPECT_EQ(BE_Commodity_List_Previous(a), nullptr);

  // Del unlinks without freeing. The test holds the reference to b until the next Add hands it to
  // another list.
  BE_Commodity_List_Del(b);
  EXPECT_EQ(ids(list.get()), (std::vector<uint32_t>{1, 3}));
  EXPECT_EQ(BE_Commodity_List_GetCount(list.get()), 2u);
  CommodityList other(BE_Commodity_List_new());
  BE_Commodity_List_Add(b, other.get());  // a record taken out can join another list
  // Moves the records instead of copying them: 2 lands behind 1 and 3, and the source list is left
  // empty but still valid.
  BE_Commodity_List_AddList(list.get(), other.get());
  EXPECT_EQ(ids(list.get()), (std::vector<uint32_t>{1, 3, 2}));
  EXPECT_EQ(BE_Commodity_List_GetCount(other.get()), 0u);
}

TEST(RecordList, FreeingTheListUnlinksRecordsThatStillHaveReferences) {
  CommodityList list(BE_Commodity_List_new());
  BE_COMMODITY *kept = addCommodity(list.get(), 1, "EUR");
  addCommodity(list.get(), 2, "USD");
  // The record now has two references, the list's and the test's. Without this one, freeing the
  // list would also free the record and the checks below would read freed memory.
  BE_Commodity_Attach(kept);
  list.reset();
  EXPECT_EQ(BE_Commodity_List_Next(kept), nullptr);
  // This list takes over the reference obtained by Attach, so no separate free is needed.
  CommodityList again(BE_Commodity_List_new());
  BE_Commodity_List_Add(kept, again.get());  // not linked to the freed list any more
  EXPECT_EQ(BE_Commodity_List_GetCount(again.get()), 1u);
}

TEST(RecordList, ClearFreesEveryRecord) {
  CommodityList list(BE_Commodity_List_new());
  addCommodity(list.get(), 1, "EUR");
  addCommodity(list.get(), 2, "USD");
  // Only the records go; the list itself stays usable and behaves like a new one.
  BE_Commodity_List_Clear(list.get());
  EXPECT_EQ(BE_Commodity_List_GetCount(list.get()), 0u);
  EXPECT_EQ(BE_Commodity_List_First(list.get()), nullptr);
}

TEST(RecordList, SortUsesTheInstalledFunctionAndItsParameter) {
  CommodityList list(BE_Commodity_List_new());
  // The order 2, 3, 1 is neither ascending nor descending, so a sort in either direction, or none,
  // gives a distinct result.
  for (uint32_t id : {2u, 3u, 1u})
    addCommodity(list.get(), id, nullptr);
  BE_Commodity_List_Sort(list.get(), 1);  // nothing installed: unchanged
  EXPECT_EQ(ids(list.get()), (std::vector<uint32_t>{2, 3, 1}));
  // Setting returns the function that was installed before, here none. The last call of this test
  // gets byIdDescending back and removes it.
  EXPECT_EQ(BE_Commodity_List_SetSortFn(list.get(), byIdDescending), nullptr);
  BE_Commodity_List_Sort(list.get(), 1);
  EXPECT_EQ(ids(list.get()), (std::vector<uint32_t>{1, 2, 3}));
  BE_Commodity_List_Sort(list.get(), 0);
  EXPECT_EQ(ids(list.get()), (std::vector<uint32_t>{3, 2, 1}));
  EXPECT_EQ(BE_Commodity_List_SetSortFn(list.get(), nullptr), byIdDescending);
}

TEST(RecordList, ForEachStopsAtTheFirstResult) {
  CommodityList list(BE_Commodity_List_new());
  addCommodity(list.get(), 1, "EUR");
  BE_COMMODITY *usd = addCommodity(list.get(), 2, "USD");
  // The callback receives the address of this string, so assigning a new text changes what the
  // next walk looks for.
  std::string wanted = "USD";
  EXPECT_EQ(BE_Commodity_List_ForEach(list.get(), findCode, &wanted), usd);
  wanted = "CHF";
  EXPECT_EQ(BE_Commodity_List_ForEach(list.get(), findCode, &wanted), nullptr);
}

TEST(RecordList, DupCopiesEveryRecordInOrder) {
  CommodityList list(BE_Commodity_List_new());
  BE_COMMODITY *eur = addCommodity(list.get(), 1, "EUR");
  addCommodity(list.get(), 2, "USD");
  CommodityList copy(BE_Commodity_List_dup(list.get()));
  EXPECT_EQ(ids(copy.get()), (std::vector<uint32_t>{1, 2}));
  // The copy holds records of its own; sharing them would tie one record into two lists.
  EXPECT_NE(BE_Commodity_List_First(copy.get()), eur);
  EXPECT_EQ(ids(list.get()), (std::vector<uint32_t>{1, 2}));
}

TEST(RecordLookup, GetByIdReturnsTheFirstMatchOrNull) {
  CommodityList list(BE_Commodity_List_new());
  EXPECT_EQ(BE_Commodity_List_GetById(list.get(), 1), nullptr);
  // Two records share id 7, so the result shows that the search goes from the front and stops at
  // the first match.
  BE_COMMODITY *first = addCommodity(list.get(), 7, "EUR");
  addCommodity(list.get(), 7, "USD");
  // The largest 32-bit id would turn into -1 in a signed int; it must be found like any other.
  addCommodity(list.get(), 4294967295u, "MAX");
  EXPECT_EQ(BE_Commodity_List_GetById(list.get(), 7), first);
  EXPECT_STREQ(BE_Commodity_GetCode(BE_Commodity_List_GetById(list.get(), 4294967295u)), "MAX");
  EXPECT_EQ(BE_Commodity_List_GetById(list.get(), 8), nullptr);
}

// The key is what is looked up. The commodity is recognised by its name, as the stored code may
// differ from the key in case.
struct TextLookupCase {
  const char *key;
  const char *expectedName;  // name of the commodity found, NULL for none
};

class CodeLookup : public ::testing::TestWithParam<TextLookupCase> {};

TEST_P(CodeLookup, ComparesIgnoringCaseAndNullMatchesOnlyNull) {
  CommodityList list(BE_Commodity_List_new());
  // The empty code stands before the null one on purpose: if a null key were treated as empty
  // text, the search would find "empty" instead of "none".
  struct {
    const char *code, *name;
  } rows[] = {{"", "empty"}, {"eur", "euro"}, {nullptr, "none"}, {"USD", "dollar"}};
  for (auto &row : rows) {
    // Every row has the same id, so only the code can decide which record is found.
    BE_COMMODITY *c = addCommodity(list.get(), 1, row.code);
    BE_Commodity_SetName(c, row.name);
  }
  BE_COMMODITY *found = BE_Commodity_List_GetByCode(list.get(), GetParam().key);
  if (GetParam().expectedName == nullptr)
    EXPECT_EQ(found, nullptr);
  else
    EXPECT_STREQ(found ? BE_Commodity_GetName(found) : "<none>", GetParam().expectedName);
}

// "EUR" against "eur" and "usd" against "USD" test the case rule in both directions.
INSTANTIATE_TEST_SUITE_P(Keys, CodeLookup,
                         ::testing::Values(TextLookupCase{"EUR", "euro"},
                                           TextLookupCase{nullptr, "none"},
                                           TextLookupCase{"", "empty"},
                                           TextLookupCase{"usd", "dollar"},
                                           TextLookupCase{"CHF", nullptr}));

TEST(RecordLookup, DateLookupMatchesByDayAndNullMatchesNull) {
  be::PriceListPtr list(BE_Price_List_new());
  // The ids become 1 for 5 January, 2 for the price without a date and 3 for 2 January. The days
  // are out of order, so the lookup cannot count on sorted dates.
  const char *days[] = {"20240105", nullptr, "20240102"};
  for (uint32_t i = 0; i < 3; i++) {
    BE_PRICE *p = BE_Price_new();
    BE_Price_SetId(p, i + 1);
    // This date ends with the loop pass while the price is searched by it later, so the setter
    // must not merely borrow the pointer.
    Date d(days[i] ? VELK_Date_fromString(days[i]) : nullptr);
    BE_Price_SetDate(p, d.get());
    BE_Price_List_Add(p, list.get());
  }
  // A separate date object for the same day, so the match has to come from the day and not from
  // the address.
  Date jan2 = date("20240102");
  EXPECT_EQ(BE_Price_GetId(BE_Price_List_GetByDate(list.get(), jan2.get())), 3u);
  EXPECT_EQ(BE_Price_GetId(BE_Price_List_GetByDate(list.get(), nullptr)), 2u);
  // Lies between the stored days; a nearby date must not count as a match.
  Date jan3 = date("20240103");
  EXPECT_EQ(BE_Price_List_GetByDate(list.get(), jan3.get()), nullptr);
}

TEST(RecordLookup, IntegerLookupComparesTheMember) {
  be::BankBalanceListPtr list(BE_BankBalance_List_new());
  EXPECT_EQ(BE_BankBalance_List_GetByAccountId(list.get(), 0), nullptr);
  // Account id 0 is an ordinary value to the lookup, not a sign for "not set". The doubled 3 shows
  // that the earlier record wins.
  for (uint32_t account : {0u, 3u, 3u}) {
    BE_BANKBALANCE *b = BE_BankBalance_new();
    BE_BankBalance_SetAccountId(b, account);
    BE_BankBalance_List_Add(b, list.get());
  }
  BE_BANKBALANCE *first = BE_BankBalance_List_First(list.get());
  EXPECT_EQ(BE_BankBalance_List_GetByAccountId(list.get(), 0), first);
  EXPECT_EQ(BE_BankBalance_List_GetByAccountId(list.get(), 3), BE_BankBalance_List_Next(first));
}

TEST(RecordList2, HoldsPointersWithoutOwningThem) {
  // Declared before the pointer list, and so destroyed after it, which keeps the records alive as
  // long as the pointer list exists.
  CommodityList owner(BE_Commodity_List_new());
  BE_COMMODITY *a = addCommodity(owner.get(), 1, "A");
  BE_COMMODITY *b = addCommodity(owner.get(), 2, "B");
  BE_COMMODITY *c = addCommodity(owner.get(), 3, "C");
  be::CommodityList2Ptr list(BE_Commodity_List2_new());
  EXPECT_TRUE(BE_Commodity_List2_IsEmpty(list.get()));
  EXPECT_EQ(BE_Commodity_List2_First(list.get()), nullptr);
  BE_Commodity_List2_PushBack(list.get(), b);
  BE_Commodity_List2_PushBack(list.get(), c);
  // Goes in last but at the front, giving the order a, b, c.
  BE_Commodity_List2_PushFront(list.get(), a);
  EXPECT_EQ(BE_Commodity_List2_GetSize(list.get()), 3u);
  EXPECT_EQ(BE_Commodity_List2_GetFront(list.get()), a);
  EXPECT_EQ(BE_Commodity_List2_GetBack(list.get()), c);
  EXPECT_TRUE(BE_Commodity_List2_Contains(list.get(), b));

  // For this kind of list, First returns an iterator that the caller must free, and null when the
  // list is empty.
  BE_COMMODITY_LIST2_ITERATOR *it = BE_Commodity_List2_First(list.get());
  ASSERT_NE(it, nullptr);
  EXPECT_EQ(BE_Commodity_List2Iterator_Data(it), a);
  // Next moves the iterator and returns the record it then stands on, so the erase below hits b.
  EXPECT_EQ(BE_Commodity_List2Iterator_Next(it), b);
  BE_Commodity_List2_Erase(list.get(), it);  // removes b, moves on to c
  EXPECT_EQ(BE_Commodity_List2Iterator_Data(it), c);
  EXPECT_EQ(BE_Commodity_List2Iterator_Previous(it), a);
  // Stepping back beyond the first element gives null.
  EXPECT_EQ(BE_Commodity_List2Iterator_Previous(it), nullptr);
  BE_Commodity_List2Iterator_free(it);

  EXPECT_FALSE(BE_Commodity_List2_Contains(list.get(), b));
  // Removes by pointer. The second call finds nothing left to remove and reports that as an error
  // code.
  EXPECT_EQ(BE_Commodity_List2_Remove(list.get(), a), 0);
  EXPECT_EQ(BE_Commodity_List2_Remove(list.get(), a), VELK_ERROR_NOT_FOUND);
  list.reset();  // owns nothing: the records are still the owner list's
  EXPECT_EQ(ids(owner.get()), (std::vector<uint32_t>{1, 2, 3}));
}

TEST(RecordList2, LastForEachAndClearLeaveTheRecordsAlone) {
  CommodityList owner(BE_Commodity_List_new());
  BE_COMMODITY *a = addCommodity(owner.get(), 1, "A");
  BE_COMMODITY *b = addCommodity(owner.get(), 2, "B");
  be::CommodityList2Ptr list(BE_Commodity_List2_new());
  EXPECT_EQ(BE_Commodity_List2_Last(list.get()), nullptr);
  BE_Commodity_List2_PushBack(list.get(), a);
  BE_Commodity_List2_PushBack(list.get(), b);

  BE_COMMODITY_LIST2_ITERATOR *it = BE_Commodity_List2_Last(list.get());
  ASSERT_NE(it, nullptr);
  EXPECT_EQ(BE_Commodity_List2Iterator_Data(it), b);
  EXPECT_EQ(BE_Commodity_List2Iterator_Previous(it), a);
  BE_Commodity_List2Iterator_free(it);

  std::string wanted = "B";
  // The same callback serves both list kinds, with the same rule for stopping.
  EXPECT_EQ(BE_Commodity_List2_ForEach(list.get(), findCode, &wanted), b);
  wanted = "Z";
  EXPECT_EQ(BE_Commodity_List2_ForEach(list.get(), findCode, &wanted), nullptr);

  BE_Commodity_List2_Clear(list.get());
  EXPECT_TRUE(BE_Commodity_List2_IsEmpty(list.get()));
  EXPECT_EQ(BE_Commodity_List2_GetSize(list.get()), 0u);
  EXPECT_EQ(ids(owner.get()), (std::vector<uint32_t>{1, 2}));
}

TEST(RecordIdMap, FindsRecordsByIdAndOwnsNothing) {
  // The records are declared before the map, so the map is gone before they are freed.
  be::TransactionPtr t4(BE_Transaction_new());
  be::TransactionPtr t5(BE_Transaction_new());
  be::TransactionIdMapPtr map(BE_Transaction_IdMap_new(1));
  EXPECT_EQ(BE_Transaction_IdMap_Insert(map.get(), 4, t4.get()), 0);
  // The key is an argument of its own and is not taken from the record: one transaction stands
  // under 4 and 5, though no id was ever set on it.
  EXPECT_EQ(BE_Transaction_IdMap_Insert(map.get(), 5, t4.get()), 0);
  EXPECT_EQ(BE_Transaction_IdMap_Insert(map.get(), 5, t5.get()), 0);  // replaces
  EXPECT_EQ(BE_Transaction_IdMap_Find(map.get(), 4), t4.get());
  EXPECT_EQ(BE_Transaction_IdMap_Find(map.get(), 5), t5.get());
  EXPECT_EQ(BE_Transaction_IdMap_Find(map.get(), 6), nullptr);
  // Counts keys; replacing the entry for 5 did not add one.
  EXPECT_EQ(BE_Transaction_IdMap_GetSize(map.get()), 2u);
  EXPECT_EQ(BE_Transaction_IdMap_Remove(map.get(), 4), 0);
  EXPECT_EQ(BE_Transaction_IdMap_Remove(map.get(), 4), VELK_ERROR_NOT_FOUND);
}

namespace {

// The caller owns the account until a tree or list takes over its reference.
BE_ACCOUNT *account(uint32_t id, const char *name, uint32_t bankAccountId = 0) {
  BE_ACCOUNT *a = BE_Account_new();
  BE_Account_SetId(a, id);
  BE_Account_SetName(a, name);
  BE_Account_SetBankAccountId(a, bankAccountId);
  return a;
}

}  // namespace

TEST(RecordTree, BuildsWalksAndSearchesTheWholeTree) {
  be::AccountTreePtr tree(BE_Account_Tree_new());
  BE_ACCOUNT *assets = account(1, "Assets");
  BE_ACCOUNT *bank = account(2, "Bank");
  BE_ACCOUNT *giro = account(3, "Giro", 77);
  BE_ACCOUNT *expenses = account(4, "Expenses");
  BE_Account_Tree_Add(tree.get(), assets);
  BE_Account_Tree_Add(tree.get(), expenses);
  BE_Account_Tree_AddChild(assets, bank);
  // The tree is now Assets with Bank below it and Giro below Bank, then Expenses as a second
  // top-level account.
  BE_Account_Tree_AddChild(bank, giro);

  EXPECT_EQ(BE_Account_Tree_GetCount(tree.get()), 4u);
  EXPECT_EQ(BE_Account_Tree_GetFirst(tree.get()), assets);
  EXPECT_EQ(BE_Account_Tree_GetNext(assets), expenses);
  EXPECT_EQ(BE_Account_Tree_GetFirstChild(assets), bank);
  EXPECT_EQ(BE_Account_Tree_GetParent(giro), bank);
  EXPECT_EQ(BE_Account_Tree_GetParent(assets), nullptr);
  std::vector<uint32_t> order;
  // GetBelow walks depth first: to the first child, else to the next sibling, else to the next
  // sibling of an ancestor. From Giro it therefore climbs past Bank and Assets to Expenses.
  for (BE_ACCOUNT *a = BE_Account_Tree_GetFirst(tree.get()); a; a = BE_Account_Tree_GetBelow(a))
    order.push_back(BE_Account_GetId(a));
  EXPECT_EQ(order, (std::vector<uint32_t>{1, 2, 3, 4}));

  // Giro sits on the third level, so these three lookups succeed only if they descend through the
  // whole tree.
  EXPECT_EQ(BE_Account_Tree_GetById(tree.get(), 3), giro);
  EXPECT_EQ(BE_Account_Tree_GetByName(tree.get(), "GIRO"), giro);
  EXPECT_EQ(BE_Account_Tree_GetByBankAccountId(tree.get(), 77), giro);
  EXPECT_EQ(BE_Account_Tree_GetById(tree.get(), 9), nullptr);

  // Two of the four accounts leave, yet neither is freed: Bank keeps Giro below it and both return
  // together with one AddChild.
  BE_Account_Tree_Del(bank);  // with its subtree
  EXPECT_EQ(BE_Account_Tree_GetCount(tree.get()), 2u);
  EXPECT_EQ(BE_Account_Tree_GetById(tree.get(), 3), nullptr);
  BE_Account_Tree_AddChild(expenses, bank);  // moves back in with Giro below it
  EXPECT_EQ(BE_Account_Tree_GetCount(tree.get()), 4u);
  EXPECT_EQ(BE_Account_Tree_GetParent(bank), expenses);
}

TEST(RecordTree, AnAccountStandsInAListAndATreeAtOnce) {
  be::AccountTreePtr tree(BE_Account_Tree_new());
  be::AccountListPtr list(BE_Account_List_new());
  BE_ACCOUNT *a = account(1, "Assets");
  BE_Account_Tree_Add(tree.get(), a);
  // Tree and list each give up one reference when they let go of the account, so a second one is
  // needed before the list takes it.
  BE_Account_Attach(a);
  BE_Account_List_Add(a, list.get());
  EXPECT_EQ(BE_Account_List_GetByName(list.get(), "assets"), a);
  EXPECT_EQ(BE_Account_List_GetByName(list.get(), nullptr), nullptr);
  tree.reset();  // drops the tree's reference; the list keeps the account
  EXPECT_EQ(BE_Account_List_First(list.get()), a);
}

TEST(RecordTree, InsertPutsInFrontAndWalksBackwards) {
  be::AccountTreePtr tree(BE_Account_Tree_new());
  EXPECT_EQ(BE_Account_Tree_GetLast(tree.get()), nullptr);
  BE_ACCOUNT *assets = account(1, "Assets");
  BE_ACCOUNT *expenses = account(2, "Expenses");
  BE_ACCOUNT *bank = account(3, "Bank");
  BE_ACCOUNT *cash = account(4, "Cash");
  BE_Account_Tree_Add(tree.get(), assets);
  // Top-level order becomes Expenses, Assets; InsertChild likewise puts Cash in front of Bank.
  BE_Account_Tree_Insert(tree.get(), expenses);
  BE_Account_Tree_AddChild(assets, bank);
  BE_Account_Tree_InsertChild(assets, cash);

  EXPECT_EQ(BE_Account_Tree_GetFirst(tree.get()), expenses);
  EXPECT_EQ(BE_Account_Tree_GetLast(tree.get()), assets);
  EXPECT_EQ(BE_Account_Tree_GetPrevious(assets), expenses);
  EXPECT_EQ(BE_Account_Tree_GetPrevious(expenses), nullptr);
  EXPECT_EQ(BE_Account_Tree_GetFirstChild(assets), cash);
  EXPECT_EQ(BE_Account_Tree_GetLastChild(assets), bank);
  EXPECT_EQ(BE_Account_Tree_GetPrevious(bank), cash);
  EXPECT_EQ(BE_Account_Tree_GetLastChild(bank), nullptr);
  EXPECT_EQ(BE_Account_Tree_GetCount(tree.get()), 4u);
}

// Clearing unlinks every record before dropping the tree's reference: a record the caller
// still holds survives detached, without parent or siblings.
TEST(RecordTree, ClearUnlinksRecordsThatStillHaveReferences) {
  be::AccountTreePtr tree(BE_Account_Tree_new());
  BE_ACCOUNT *assets = account(1, "Assets");
  BE_ACCOUNT *bank = account(2, "Bank");
  BE_Account_Tree_Add(tree.get(), assets);
  BE_Account_Tree_AddChild(assets, bank);
  // Gives Bank a following sibling, so the null checks after clearing test links that were really
  // set. Cash has only the tree's reference and goes with it.
  BE_Account_Tree_AddChild(assets, account(3, "Cash"));
  BE_Account_Attach(bank);
  // Takes charge of the attached reference and drops it when the test ends.
  Account kept(bank);

  BE_Account_Tree_Clear(tree.get());
  EXPECT_EQ(BE_Account_Tree_GetCount(tree.get()), 0u);
  EXPECT_EQ(BE_Account_Tree_GetFirst(tree.get()), nullptr);
  EXPECT_EQ(BE_Account_Tree_GetParent(kept.get()), nullptr);
  EXPECT_EQ(BE_Account_Tree_GetNext(kept.get()), nullptr);
  EXPECT_EQ(BE_Account_Tree_GetPrevious(kept.get()), nullptr);
  EXPECT_STREQ(BE_Account_GetName(kept.get()), "Bank");

  BE_Account_Attach(bank);                // a reference for the tree to take over
  BE_Account_Tree_Add(tree.get(), bank);  // detached, so it may join a tree again
  EXPECT_EQ(BE_Account_Tree_GetById(tree.get(), 2), bank);
}

TEST(RecordTree2, RecordsFormTheTreeAndFreeTheirChildren) {
  // In this family there is no separate tree object; any node can act as the root. This one keeps
  // its default id, which the lookup of 0 below relies on.
  TST_NODE *root = TST_Node_new();
  TST_NODE *a = TST_Node_new();
  TST_NODE *b = TST_Node_new();
  TST_NODE *a1 = TST_Node_new();
  TST_Node_SetId(a, 1);
  TST_Node_SetId(b, 2);
  // Same id as b but deeper in the tree, so the lookup by id reveals the search order.
  TST_Node_SetId(a1, 2);
  TST_Node_Tree2_AddChild(root, b);
  TST_Node_Tree2_InsertChild(root, a);
  TST_Node_Tree2_AddChild(a, a1);
  EXPECT_EQ(TST_Node_Tree2_GetFirstChild(root), a);
  EXPECT_EQ(TST_Node_Tree2_GetNext(a), b);
  EXPECT_EQ(TST_Node_Tree2_GetParent(a1), a);
  EXPECT_EQ(TST_Node_Tree2_GetBelow(a1), b);
  EXPECT_EQ(TST_Node_Tree2_GetById(root, 2), a1);  // first in depth-first order
  EXPECT_EQ(TST_Node_Tree2_GetById(root, 0), nullptr);  // root itself is not compared

  // After unlinking, b belongs to the test again, hence the separate free.
  TST_Node_Tree2_Unlink(b);
  EXPECT_EQ(TST_Node_Tree2_GetLastChild(root), a);
  TST_Node_free(b);
  // Frees a1 too, so that pointer must not be used from here on.
  TST_Node_Tree2_ClearChildren(a);
  EXPECT_EQ(TST_Node_Tree2_GetFirstChild(a), nullptr);
  TST_Node_Tree2_AddChild(a, TST_Node_new());
  TST_Node_free(root);  // frees a and its new child
}

// Trees as deep as they are long (a chain read from a file, say) are linked, moved and freed
// without recursion, so their depth never exhausts the call stack.
TEST(RecordTree2, ChainsDeeperThanTheCallStackAreMovedAndFreed) {
  // Recursion taking only 50 bytes a level would need 50 MB at this depth, well above the usual 8
  // MB default stack on Linux.
  constexpr uint32_t kDepth = 1000000;
  TST_NODE *root = TST_Node_new();
  TST_NODE *top = TST_Node_new();
  TST_Node_SetId(top, 1);
  // Remembers the lowest node, so each new one is attached there directly without walking down the
  // chain.
  TST_NODE *last = top;
  for (uint32_t id = 2; id <= kDepth; id++) {
    TST_NODE *node = TST_Node_new();
    TST_Node_SetId(node, id);
    TST_Node_Tree2_AddChild(last, node);
    last = node;
  }
  TST_Node_Tree2_AddChild(root, top);  // links the whole chain in at once
  EXPECT_EQ(TST_Node_Tree2_GetParent(top), root);
  // The wanted id is at the very bottom, so the search has to pass through every level.
  EXPECT_EQ(TST_Node_Tree2_GetById(root, kDepth), last);

  TST_Node_Tree2_Unlink(top);  // and out again
  EXPECT_EQ(TST_Node_Tree2_GetFirstChild(root), nullptr);
  TST_Node_Tree2_InsertChild(root, top);
  EXPECT_EQ(TST_Node_Tree2_GetFirstChild(root), top);
  TST_Node_free(root);  // frees the chain, deepest first
}
