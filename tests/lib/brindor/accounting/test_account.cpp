// Account paths, the lookup by path, rules and the account group of a type.
#include <engine/lib/book/be_account.h>

#include <gtest/gtest.h>

#include <string>

#include "accounting_test_support.h"

using namespace acctest;

namespace {

// Assets > Bank > Giro, Assets > bank (a sibling differing only in case), Expenses.
class AccountPaths : public ::testing::Test {
protected:
  // Ids run from 1 to 5 and are never 0, because idOf() uses 0 for "not found". "Bank" is added
  // before "bank", and the lookups that take the first match depend on that order.
  void SetUp() override {
    assets = top("Assets", 1);
    bank = child(assets, "Bank", 2);
    giro = child(bank, "Giro", 3);
    bankLower = child(assets, "bank", 4);
    expenses = top("Expenses", 5);
  }
  // The account goes straight into the fixture's tree, and the returned pointer is kept for
  // comparison without being freed here.
  BE_ACCOUNT *top(const char *name, uint32_t id) {
    BE_ACCOUNT *a = make(name, id);
    BE_Account_Tree_Add(tree.get(), a);
    return a;
  }
  BE_ACCOUNT *child(BE_ACCOUNT *parent, const char *name, uint32_t id) {
    BE_ACCOUNT *a = make(name, id);
    BE_Account_Tree_AddChild(parent, a);
    return a;
  }
  static BE_ACCOUNT *make(const char *name, uint32_t id) {
    BE_ACCOUNT *a = BE_Account_new();
    BE_Account_SetName(a, name);
    BE_Account_SetId(a, id);
    return a;
  }
  // The initial text is already in the buffer when the path is written, so a test can see on which
  // side of it the path lands.
  static std::string path(const BE_ACCOUNT *a, const char *initial = "") {
    Buffer b = newBuffer(initial);
    BE_Account_PathToBuffer(a, b.get());
    return text(b.get());
  }
  // Turns a failed lookup into 0, which lets found and missing paths share one table of expected
  // ids. A null start makes the lookup begin at the top of the tree.
  uint32_t idOf(BE_ACCOUNT *start, const char *p) {
    BE_ACCOUNT *a = BE_Account_Tree_GetByPath(tree.get(), start, p);
    return a ? BE_Account_GetId(a) : 0;
  }
  AccountTree tree{BE_Account_Tree_new()};
  BE_ACCOUNT *assets, *bank, *giro, *bankLower, *expenses;
};

// Existing text counts as one more element: with "x" in the buffer the path of Giro becomes
// "Assets/Bank/Giro/x", while an empty buffer gets no trailing slash.
TEST_F(AccountPaths, PathRunsFromTheTopAndGoesInFrontOfTheBuffer) {
  EXPECT_EQ("Assets/Bank/Giro", path(giro));
  EXPECT_EQ("Assets/Bank/Giro/x", path(giro, "x"));
  EXPECT_EQ("Expenses", path(expenses));
  // This account belongs to no tree, so it needs an owner of its own. Without a parent its path is
  // just its name.
  Account loose(make("Loose", 9));
  EXPECT_EQ("Loose", path(loose.get()));
}

// Putting the path in front must leave the write position behind the old text. Otherwise the "!"
// would land inside the path instead of after "x".
TEST_F(AccountPaths, AppendAfterPathWritesAtTheEnd) {
  Buffer b = newBuffer("x");
  BE_Account_PathToBuffer(giro, b.get());
  VELK_Buffer_AppendString(b.get(), "!");
  EXPECT_EQ("Assets/Bank/Giro/x!", text(b.get()));
}

TEST_F(AccountPaths, LookupByPathFromTopAndFromAnAccount) {
  struct Case {
    BE_ACCOUNT *start;
    const char *path;
    uint32_t id;
  };
  // A leading slash ignores the start account, and empty elements, "." and a trailing slash are
  // skipped. From Giro, "../../bank" climbs to Bank (2), then to Assets (1), and goes down to the
  // first child equal to "bank" ignoring case, which is Bank (2) and not bank (4). Climbing above
  // a top-level account finds nothing, and neither does an empty or null path.
  const Case cases[] = {
      {nullptr, "assets/BANK", 2},     {nullptr, "Assets/Bank/Giro", 3},
      {nullptr, "/Assets/Bank", 2},    {nullptr, "Assets//Bank/./Giro/", 3},
      {giro, "..", 2},                 {giro, "../..", 1},
      {giro, "../../bank", 2},         {giro, "/Expenses", 5},
      {assets, "..", 0},               {assets, "../..", 0},
      {nullptr, "Assets/Nothing", 0},  {nullptr, "", 0},
      {nullptr, nullptr, 0},           {bank, "Giro", 3},
  };
  for (const Case &c : cases)
    EXPECT_EQ(c.id, idOf(c.start, c.path)) << (c.path ? c.path : "<null>");
}

TEST_F(AccountPaths, NamesWithSlashOrWithoutNameDoNotBreakPathsOrLookups) {
  BE_ACCOUNT *slashed = child(bank, "Giro/Old", 6);
  BE_ACCOUNT *unnamed = child(bank, nullptr, 7);
  child(unnamed, "Below", 8);
  // The slash inside the name is written as it is, so this path looks like one with an extra
  // level.
  EXPECT_EQ("Assets/Bank/Giro/Old", path(slashed));
  // A missing name adds an empty element, which leaves the path ending in a slash.
  EXPECT_EQ("Assets/Bank/", path(unnamed));
  // "/" separates path elements, so the slashed name cannot be reached by its path.
  EXPECT_EQ(0u, idOf(nullptr, "Assets/Bank/Giro/Old"));
  // The empty element between the slashes is skipped and does not stand for the unnamed account,
  // so "Below" is looked for directly under Bank, where it is not.
  EXPECT_EQ(0u, idOf(nullptr, "Assets/Bank//Below"));
  // A null name is a valid search key here and finds the account without a name.
  EXPECT_EQ(7u, BE_Account_GetId(BE_Account_Tree_GetByName(tree.get(), nullptr)));
  BE_Account_Tree_SelectAccountAndChildrenByName(tree.get(), "Assets/Bank", 1);
  EXPECT_TRUE(BE_Account_GetRuntimeFlags(unnamed) & BE_ACCOUNT_RTFLAGS_SELECTED);
}

// A typed account as the pickers read it: the whole path, else the one account of the name,
// else the one path the text begins; several fitting name none.
TEST_F(AccountPaths, ATypedTextNamesTheAccountOfItsPathItsNameOrItsPrefix) {
  // "giro" is no path from the top but the name of one account. "Exp" begins one path, that of
  // Expenses. "bank" gives 0 because Bank and bank both carry the name, and "Assets/B" gives 0
  // because it begins the paths of Bank, Giro and bank.
  const struct Case {
    const char *text;
    uint32_t id;
  } cases[] = {
      {"assets/bank/GIRO", 3}, {"Expenses", 5}, {"giro", 3}, {"Exp", 5},   {"Assets/Bank/Gi", 3}, {"bank", 0},
      {"Assets/B", 0},         {"Nothing", 0},  {"", 0},     {nullptr, 0},
  };
  for (const Case &c : cases) {
    const BE_ACCOUNT *a = BE_Account_Tree_FindByText(tree.get(), c.text);
    EXPECT_EQ(c.id, a ? BE_Account_GetId(a) : 0u) << (c.text ? c.text : "<null>");
  }
}

// Unlike the lookup by typed text, these do not reject an ambiguous name: Bank (2) was added
// before bank (4) and wins.
TEST_F(AccountPaths, LookupsByNameTakeTheFirstOfNamesEqualIgnoringCase) {
  EXPECT_EQ(2u, idOf(nullptr, "Assets/BANK"));
  EXPECT_EQ(bank, BE_Account_Tree_GetByName(tree.get(), "bank"));
  EXPECT_EQ(giro, BE_Account_Tree_GetById(tree.get(), 3));
}

// Setting the rules to null takes the list away, so the first added rule has to bring a new one.
// The second must join that list, hence the count of 2 and not 1.
TEST(AccountRules, AddRuleCreatesAMissingList) {
  Account account(BE_Account_new());
  BE_Account_SetRules(account.get(), nullptr);
  BE_Account_AddRule(account.get(), BE_Rule_new());
  ASSERT_NE(nullptr, BE_Account_GetRules(account.get()));
  EXPECT_EQ(1u, BE_Rule_List_GetCount(BE_Account_GetRules(account.get())));
  BE_Account_AddRule(account.get(), BE_Rule_new());
  EXPECT_EQ(2u, BE_Rule_List_GetCount(BE_Account_GetRules(account.get())));
}

// The group is the type shifted right by 29 bits: 0x60000001 begins with the bits 011, which is
// group 3. The sign is reversed for groups 1 and 3.
TEST(AccountType, GroupFromTheTopThreeBitsAndReverseSign) {
  struct Case {
    const char *type;
    int group;
    int reverse;
  };
  const Case cases[] = {
      {"asset", 0, 0},      {"cash", 0, 0},       {"bank", 0, 0},          {"receivable", 0, 0},
      {"liability", 1, 1},  {"creditCard", 1, 1}, {"payable", 1, 1},       {"equity", 2, 0},
      {"autoEquity", 2, 0}, {"income", 3, 1},     {"taxIncome", 3, 1},     {"expense", 4, 0},
      {"taxExpense", 4, 0},
  };
  for (const Case &c : cases) {
    const int type = BE_AccountType_fromString(c.type);
    EXPECT_EQ(c.group, BE_AccountType_GetGroup(type)) << c.type;
    EXPECT_EQ(c.reverse, BE_AccountType_NeedReverseSign(type)) << c.type;
  }
  // Type names are compared ignoring case.
  EXPECT_EQ(0x60000001, BE_AccountType_fromString("TAXINCOME"));
  // A trailing blank is not trimmed, so the name is unknown and gives -1.
  EXPECT_EQ(-1, BE_AccountType_fromString("asset "));
}

// The capture has to exist before the calls whose messages it checks. Type -1 is ffffffff, whose
// top three bits are 111, or 7. a0000000 begins with 101, or 5. Both lie above the highest group,
// 4, and give -1.
TEST(AccountType, InvalidGroupsAreLoggedAndHaveNoSign) {
  LogCapture log;
  EXPECT_EQ(-1, BE_AccountType_GetGroup(-1));
  EXPECT_TRUE(log.contains(VELK_LoggerLevel_Error, "Invalid group: 7 (from ffffffff)"));
  EXPECT_EQ(-1, BE_AccountType_GetGroup(static_cast<int>(0xA0000000u)));
  EXPECT_TRUE(log.contains(VELK_LoggerLevel_Error, "Invalid group: 5 (from a0000000)"));
  EXPECT_EQ(0, BE_AccountType_NeedReverseSign(-1));
  // This variant takes a group instead of a type. Numbers outside 0 to 4 count as not reversed.
  for (int group : {-1, 0, 2, 4, 5}) EXPECT_EQ(0, BE_AccountGroup_NeedReverseSign(group)) << group;
  EXPECT_EQ(1, BE_AccountGroup_NeedReverseSign(1));
  EXPECT_EQ(1, BE_AccountGroup_NeedReverseSign(3));
}

}  // namespace
