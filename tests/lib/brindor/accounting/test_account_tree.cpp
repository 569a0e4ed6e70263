// Own and branch balances over an account tree, and the selection of accounts.
#include <engine/lib/book/be_account.h>

#include <gtest/gtest.h>

#include <map>
#include <string>

#include <velkano/error.h>

#include "accounting_test_support.h"

using namespace acctest;

namespace {

// Both ids differ from 0, since 0 marks an account without a currency in the tests below.
constexpr uint32_t EUR = 1;
constexpr uint32_t USD = 2;

// Assets (EUR) > Giro (EUR) > Savings (EUR); Assets > Depot (USD) > Fund (USD) > Cash (EUR);
// Expenses (EUR).
class AccountTreeTest : public ::testing::Test {
protected:
  // Cash is in EUR but sits below two USD accounts. It shows that money does not skip over
  // accounts in another currency to reach Assets.
  void SetUp() override {
    assets = add(nullptr, "Assets", 1, EUR);
    giro = add(assets, "Giro", 2, EUR);
    savings = add(giro, "Savings", 3, EUR);
    depot = add(assets, "Depot", 4, USD);
    fund = add(depot, "Fund", 5, USD);
    cash = add(fund, "Cash", 6, EUR);
    expenses = add(nullptr, "Expenses", 7, EUR);
  }
  // A null parent makes a top-level account. Parents have to be added before their children, as
  // the child needs the parent's pointer.
  BE_ACCOUNT *add(BE_ACCOUNT *parent, const char *name, uint32_t id, uint32_t commodity) {
    BE_ACCOUNT *a = BE_Account_new();
    BE_Account_SetName(a, name);
    BE_Account_SetId(a, id);
    BE_Account_SetPrimaryCommodityId(a, commodity);
    if (parent)
      BE_Account_Tree_AddChild(parent, a);
    else
      BE_Account_Tree_Add(tree.get(), a);
    return a;
  }
  // Sets the own balance directly and books nothing, so branch balances stay as they are until
  // they are computed. No commodity or account id is set on the balance.
  static void setOwn(BE_ACCOUNT *a, const char *amount) {
    BE_ACCOUNTBALANCE *b = BE_AccountBalance_new();
    BE_AccountBalance_SetValue(b, value(amount).get());
    BE_Account_SetBalance(a, b);
  }
  // The value of a balance as text; a missing balance or value counts as "0".
  static std::string val(const BE_ACCOUNTBALANCE *b) {
    return b && BE_AccountBalance_GetValue(b) ? text(BE_AccountBalance_GetValue(b)) : "0";
  }
  static std::string own(const BE_ACCOUNT *a) { return val(BE_Account_GetBalance(a)); }
  static std::string branch(const BE_ACCOUNT *a) { return val(BE_Account_GetBranchBalance(a)); }
  // Returns the library's result, so that a test can check refusals as well as successful
  // bookings.
  int addTo(uint32_t accountId, const char *amount, uint32_t commodity) {
    return BE_Account_Tree_AddToBalance(tree.get(), accountId, value(amount).get(), commodity);
  }
  // Takes the branch balances as text, so the copy survives clearing and recomputing. The names
  // serve as keys and must differ. Accounts a test adds itself are not included and have to be
  // compared separately.
  std::map<std::string, std::string> branches() {
    std::map<std::string, std::string> m;
    for (BE_ACCOUNT *a : {assets, giro, savings, depot, fund, cash, expenses})
      m[BE_Account_GetName(a)] = branch(a);
    return m;
  }
  // Lists the names in the order of the fixture's tree, not in the order in which they were
  // selected.
  std::string selected() {
    std::string s;
    for (BE_ACCOUNT *a : {assets, giro, savings, depot, fund, cash, expenses})
      if (BE_Account_GetRuntimeFlags(a) & BE_ACCOUNT_RTFLAGS_SELECTED)
        s += std::string(s.empty() ? "" : ",") + BE_Account_GetName(a);
    return s;
  }
  AccountTree tree{BE_Account_Tree_new()};
  BE_ACCOUNT *assets, *giro, *savings, *depot, *fund, *cash, *expenses;
};

// Assets gets its own 0 plus Giro's 100. The 50 USD of Depot stay in Depot's branch.
TEST_F(AccountTreeTest, BranchBalancesSumOnlyChildrenOfTheSameCommodity) {
  setOwn(giro, "100");
  setOwn(depot, "50");
  setOwn(assets, "0");
  BE_Account_Tree_ClearBranchBalances(tree.get());
  BE_Account_Tree_CalcBranchBalances(tree.get());
  EXPECT_EQ("100", branch(giro));
  EXPECT_EQ("50", branch(depot));
  EXPECT_EQ("100", branch(assets));
  // Without clearing, a second computation adds onto the first.
  BE_Account_Tree_CalcBranchBalances(tree.get());
  // The old branch of 100 plus the own 100 gives 200. Assets then holds its old 100 plus Giro's
  // new branch of 200, which makes 300.
  EXPECT_EQ("200", branch(giro));
  EXPECT_EQ("100", branch(depot));
  EXPECT_EQ("300", branch(assets));
  BE_Account_Tree_ClearBranchBalances(tree.get());
  EXPECT_EQ("0", branch(assets));
  // Clearing the branches leaves the own balances alone, and a new computation starts from those.
  EXPECT_EQ("100", own(giro));
}

// Folders that older releases stored without a currency (the receivable folder under the
// assets, a top-level liability account) count in the currency above them, at the top level
// in the book's main one, so that the branches above hold the money below them.
TEST_F(AccountTreeTest, AccountsWithoutCurrencyCountInTheCurrencyAboveThem) {
  // Commodity 0 means no currency. Receivable takes EUR from Assets above it. Payable finds none
  // in Liability either and falls back to the main commodity, which is EUR through Assets.
  BE_ACCOUNT *receivable = add(assets, "Receivable", 8, 0);
  BE_ACCOUNT *customer = add(receivable, "Customer", 9, EUR);
  BE_ACCOUNT *liability = add(nullptr, "Liability", 10, 0);
  BE_ACCOUNT *payable = add(liability, "Payable", 11, 0);
  BE_ACCOUNT *vendor = add(payable, "Vendor", 12, EUR);
  BE_ACCOUNT *dollars = add(payable, "Dollar Vendor", 13, USD);
  setOwn(giro, "100");
  setOwn(customer, "68.5");
  setOwn(vendor, "-48.5");
  setOwn(dollars, "-99");
  EXPECT_EQ(EUR, BE_Account_Tree_GetMainCommodityId(tree.get()));
  BE_Account_Tree_ClearBranchBalances(tree.get());
  BE_Account_Tree_CalcBranchBalances(tree.get());
  EXPECT_EQ("68.5", branch(receivable));
  // Giro's 100 and the customer's 68.5, which reach Assets through the folder without a currency.
  EXPECT_EQ("168.5", branch(assets));
  // The -99 of the dollar vendor are left out, because Payable counts in EUR.
  EXPECT_EQ("-48.5", branch(payable));
  EXPECT_EQ("-48.5", branch(liability));
  // The branch balance names the currency it was summed in, even though the account itself has
  // none.
  EXPECT_EQ(EUR, BE_AccountBalance_GetCommodityId(BE_Account_GetBranchBalance(liability)));
  // Booked one by one, the branches agree.
  const auto computed = branches();
  // These two accounts are not part of branches(), so their results are saved here before the
  // clearing below.
  const std::string receivableBranch = branch(receivable), liabilityBranch = branch(liability);
  // Without this the bookings would add onto the computed branches. The own balances are not
  // cleared and grow beyond the amounts set above, which does no harm as only branches are
  // compared afterwards.
  BE_Account_Tree_ClearBranchBalances(tree.get());
  EXPECT_EQ(0, addTo(2, "100", EUR));
  EXPECT_EQ(0, addTo(9, "68.5", EUR));
  EXPECT_EQ(0, addTo(12, "-48.5", EUR));
  EXPECT_EQ(0, addTo(13, "-99", USD));
  EXPECT_EQ(computed, branches());
  EXPECT_EQ(receivableBranch, branch(receivable));
  EXPECT_EQ(liabilityBranch, branch(liability));
}

// An empty tree gives 0. A currency at the top level goes before one found deeper, even if the
// deeper account hangs below an earlier top-level account.
TEST_F(AccountTreeTest, MainCommodityIsTheFirstTopLevelOne) {
  AccountTree other{BE_Account_Tree_new()};
  EXPECT_EQ(0u, BE_Account_Tree_GetMainCommodityId(other.get()));
  BE_ACCOUNT *top = BE_Account_new();
  BE_Account_Tree_Add(other.get(), top);
  BE_ACCOUNT *child = BE_Account_new();
  BE_Account_SetPrimaryCommodityId(child, USD);
  BE_Account_Tree_AddChild(top, child);
  EXPECT_EQ(USD, BE_Account_Tree_GetMainCommodityId(other.get()));  // no top-level one: the first below
  BE_ACCOUNT *second = BE_Account_new();
  BE_Account_SetPrimaryCommodityId(second, EUR);
  BE_Account_Tree_Add(other.get(), second);
  // The USD child still comes first in the tree, but EUR now stands at the top level and takes
  // precedence.
  EXPECT_EQ(EUR, BE_Account_Tree_GetMainCommodityId(other.get()));
}

// A booking changes the own balance and the branch of its account, then climbs as long as the
// ancestors have the same commodity.
TEST_F(AccountTreeTest, AddToBalanceStopsAtAnAncestorInAnotherCommodity) {
  EXPECT_EQ(0, addTo(2, "10", EUR));
  EXPECT_EQ("10", own(giro));
  EXPECT_EQ("10", branch(giro));
  EXPECT_EQ("10", branch(assets));
  EXPECT_EQ(0, addTo(4, "10", USD));
  EXPECT_EQ("10", own(depot));
  EXPECT_EQ("10", branch(depot));
  EXPECT_EQ("10", branch(assets));  // no USD in the EUR branch
  // Cash is in EUR, but its parent Fund is in USD, so the climb ends at once.
  EXPECT_EQ(0, addTo(6, "3", EUR));
  EXPECT_EQ("3", branch(cash));
  EXPECT_EQ("0", branch(fund));
  EXPECT_EQ("10", branch(assets));  // not through the USD accounts either
  for (BE_ACCOUNT *a : {giro, assets, depot, cash})
    EXPECT_TRUE(BE_AccountBalance_GetRuntimeFlags(BE_Account_GetBranchBalance(a)) &
                BE_ACCOUNTBALANCE_RTFLAGS_MODIFIED);
  // The "0" seen for Fund above comes from val() treating a missing balance as zero. The booking
  // did not even create one there.
  EXPECT_EQ(nullptr, BE_Account_GetBranchBalance(fund));
}

// Assets ends at 1 of its own, 100 - 40 in Giro and 25.5 - 0.5 in Savings, together 86. The 12 EUR
// in Cash stay below the USD accounts. The bookings also fill the own balances, which are what the
// recomputation reads.
TEST_F(AccountTreeTest, IncrementalBranchBalancesAgreeWithRecomputedOnes) {
  struct Booking {
    uint32_t account;
    const char *amount;
    uint32_t commodity;
  };
  const Booking bookings[] = {{2, "100", EUR}, {3, "25.5", EUR}, {4, "50", USD}, {5, "-7", USD},
                              {6, "12", EUR},  {1, "1", EUR},    {7, "-3.25", EUR}, {3, "-0.5", EUR}};
  for (const Booking &b : bookings) ASSERT_EQ(0, addTo(b.account, b.amount, b.commodity));
  BE_Account_Tree_SubFromBalance(tree.get(), 2, value("40").get(), EUR);
  // Has to be taken before the clearing, which wipes the branches built up by the bookings.
  const auto incremental = branches();
  BE_Account_Tree_ClearBranchBalances(tree.get());
  BE_Account_Tree_CalcBranchBalances(tree.get());
  EXPECT_EQ(incremental, branches());
  EXPECT_EQ("86", branches()["Assets"]);
}

// The message shows the id as eight hex digits: 99 is 00000063.
TEST_F(AccountTreeTest, AddToBalanceRefusesUnknownAccountsAndOtherCommodities) {
  LogCapture log;
  EXPECT_EQ(VELK_ERROR_NOT_FOUND, addTo(99, "10", EUR));
  EXPECT_TRUE(log.contains(VELK_LoggerLevel_Error, "Account 00000063 not found"));
  EXPECT_EQ(VELK_ERROR_INVALID, addTo(2, "10", USD));
  EXPECT_TRUE(log.contains(VELK_LoggerLevel_Error, "Not the same commodity as in account"));
  // A refused booking leaves nothing behind, not even an empty balance on the account or its
  // parent. A caller can therefore treat an error as no change.
  EXPECT_EQ(nullptr, BE_Account_GetBalance(giro));
  EXPECT_EQ(nullptr, BE_Account_GetBranchBalance(assets));
  // Commodity 0 is compared like any other.
  BE_ACCOUNT *none = add(nullptr, "None", 8, 0);
  // For branch sums an account without a currency counts in EUR here, but a booking is checked
  // against the stored 0, so EUR is refused and 0 accepted.
  EXPECT_EQ(VELK_ERROR_INVALID, addTo(8, "1", EUR));
  EXPECT_EQ(0, addTo(8, "1", 0));
  EXPECT_EQ("1", own(none));
}

// Here the balance objects exist but hold no value, which is a different case from having no
// balance at all. The first booking has to start such a balance from zero, both for the own and
// for the branch amount.
TEST_F(AccountTreeTest, MissingValuesCountAsZero) {
  setOwn(giro, "5");
  BE_AccountBalance_SetValue(BE_Account_GetBalance(giro), nullptr);
  BE_ACCOUNTBALANCE *branchWithoutValue = BE_AccountBalance_new();
  BE_AccountBalance_SetValue(branchWithoutValue, nullptr);
  BE_Account_SetBranchBalance(assets, branchWithoutValue);
  EXPECT_EQ(0, addTo(2, "10", EUR));
  EXPECT_EQ("10", own(giro));
  EXPECT_EQ("10", branch(assets));
  // A null amount is accepted as a booking of nothing and returns success.
  EXPECT_EQ(0, BE_Account_Tree_AddToBalance(tree.get(), 3, nullptr, EUR));
  EXPECT_EQ(0, BE_Account_Tree_SubFromBalance(tree.get(), 3, nullptr, EUR));
  EXPECT_EQ("0", own(savings));
  // Takes the value away again after the booking, so that the computation of branches meets a
  // balance without one as well.
  BE_AccountBalance_SetValue(BE_Account_GetBalance(giro), nullptr);
  BE_Account_Tree_ClearBranchBalances(tree.get());
  BE_Account_Tree_CalcBranchBalances(tree.get());
  EXPECT_EQ("0", branch(assets));
}

// The amount is kept in a variable so that it can be looked at after the call. Subtracting must
// not leave it negated, or a caller using it again would book the wrong sign.
TEST_F(AccountTreeTest, SubFromBalanceLeavesTheCallersAmount) {
  Value amount = value("12.5");
  EXPECT_EQ(0, BE_Account_Tree_SubFromBalance(tree.get(), 2, amount.get(), EUR));
  EXPECT_EQ("12.5", text(amount.get()));
  EXPECT_EQ("-12.5", own(giro));
}

// Giro's existing 7 is reset. Depot has no balance yet and gets one that carries its commodity and
// its account id.
TEST_F(AccountTreeTest, ClearBalancesGivesEveryAccountAZeroBalanceInItsCommodity) {
  setOwn(giro, "7");
  BE_Account_Tree_ClearBalances(tree.get());
  EXPECT_EQ("0", own(giro));
  BE_ACCOUNTBALANCE *created = BE_Account_GetBalance(depot);
  ASSERT_NE(nullptr, created);
  EXPECT_EQ(USD, BE_AccountBalance_GetCommodityId(created));
  EXPECT_EQ(4u, BE_AccountBalance_GetAccountId(created));
}

TEST_F(AccountTreeTest, SelectMatchingMarksMatchesWithTheirAncestors) {
  BE_Account_SetDescription(cash, "petty MONEY box");
  BE_Account_SetCode(expenses, "4711");
  // Selects everything first, so the next check also shows that a new search drops the earlier
  // selection.
  BE_Account_Tree_AddRuntimeFlags(tree.get(), BE_ACCOUNT_RTFLAGS_SELECTED);
  BE_Account_Tree_SelectMatching(tree.get(), "money");
  // The text is found in the description of Cash, ignoring case. Fund, Depot and Assets are marked
  // with it as its ancestors, while Giro and Savings are not.
  EXPECT_EQ("Assets,Depot,Fund,Cash", selected());
  // Part of a code is enough: "471" is found in "4711".
  BE_Account_Tree_SelectMatching(tree.get(), "471");
  EXPECT_EQ("Expenses", selected());
  BE_Account_Tree_SelectMatching(tree.get(), "nothing at all");
  EXPECT_EQ("", selected());
  BE_Account_Tree_SelectMatching(tree.get(), "");
  EXPECT_EQ("Assets,Giro,Savings,Depot,Fund,Cash,Expenses", selected());
  // Clears the flags left by the empty text, otherwise the check for null would pass even if the
  // call did nothing.
  BE_Account_Tree_SubRuntimeFlags(tree.get(), BE_ACCOUNT_RTFLAGS_SELECTED);
  BE_Account_Tree_SelectMatching(tree.get(), nullptr);
  EXPECT_EQ("Assets,Giro,Savings,Depot,Fund,Cash,Expenses", selected());
}

// Selecting by path adds to what is already selected, unlike the search by text. The ancestors of
// the account are not marked.
TEST_F(AccountTreeTest, SelectByPathTakesTheAccountAndEverythingBelow) {
  BE_Account_Tree_SelectAccountAndChildrenByName(tree.get(), "Assets/Depot", 1);
  EXPECT_EQ("Depot,Fund,Cash", selected());
  BE_Account_Tree_SelectAccountAndChildrenByName(tree.get(), "expenses", 1);
  EXPECT_EQ("Depot,Fund,Cash,Expenses", selected());
  LogCapture log;
  // An unknown path is logged and a null one is accepted, and in both cases the selection stays as
  // it was.
  BE_Account_Tree_SelectAccountAndChildrenByName(tree.get(), "Assets/Nothing", 1);
  BE_Account_Tree_SelectAccountAndChildrenByName(tree.get(), nullptr, 1);
  EXPECT_EQ("Depot,Fund,Cash,Expenses", selected());
  EXPECT_TRUE(log.contains(VELK_LoggerLevel_Error, "Account [Assets/Nothing] not found"));
}

// The first number asks for the ancestors, the second for everything below, and the account itself
// is marked either way. From Giro upwards that is Giro and Assets, and from Fund downwards Fund
// and Cash.
TEST_F(AccountTreeTest, FlagsUpAndDownAndAncestry) {
  const uint32_t flag = 0x100;
  BE_Account_Tree_AddRuntimeFlagsUpAndDown(giro, 1, 0, flag);
  BE_Account_Tree_AddRuntimeFlagsUpAndDown(fund, 0, 1, flag);
  for (BE_ACCOUNT *a : {assets, giro, fund, cash})
    EXPECT_TRUE(BE_Account_GetRuntimeFlags(a) & flag) << BE_Account_GetName(a);
  for (BE_ACCOUNT *a : {savings, depot, expenses})
    EXPECT_FALSE(BE_Account_GetRuntimeFlags(a) & flag) << BE_Account_GetName(a);
  // Clears the path from Cash up to Assets. Giro keeps its flag because it is not an ancestor of
  // Cash.
  BE_Account_Tree_SubRuntimeFlagsUpAndDown(cash, 1, 1, flag);
  EXPECT_FALSE(BE_Account_GetRuntimeFlags(assets) & flag);
  EXPECT_FALSE(BE_Account_GetRuntimeFlags(fund) & flag);
  EXPECT_TRUE(BE_Account_GetRuntimeFlags(giro) & flag);
  // Marks the account together with its ancestors.
  BE_Account_Tree_SetSelected(savings);
  EXPECT_EQ("Assets,Giro,Savings", selected());

  // An account is not its own ancestor. The first argument is the supposed ancestor, so swapping
  // the two changes the answer.
  EXPECT_EQ(0, BE_Account_Tree_IsAncestorOf(giro, giro));
  EXPECT_EQ(1, BE_Account_Tree_IsAncestorOf(assets, cash));
  EXPECT_EQ(1, BE_Account_Tree_IsAncestorOf(giro, savings));
  EXPECT_EQ(0, BE_Account_Tree_IsAncestorOf(savings, giro));
  EXPECT_EQ(0, BE_Account_Tree_IsAncestorOf(giro, cash));
}

}  // namespace

// A chain of accounts deeper than the call stack allows for recursion still sums up.
TEST(AccountTreeDepth, BranchBalancesOfAVeryDeepChain) {
  constexpr uint32_t kDepth = 200000;
  AccountTree tree(BE_Account_Tree_new());
  BE_ACCOUNT *parent = nullptr;
  BE_ACCOUNT *leaf = nullptr;
  // Each new account becomes the child of the one before, so the loop ends with a single branch
  // and leaf at its bottom.
  for (uint32_t id = 1; id <= kDepth; id++) {
    leaf = BE_Account_new();
    BE_Account_SetId(leaf, id);
    BE_Account_SetPrimaryCommodityId(leaf, EUR);
    if (parent)
      BE_Account_Tree_AddChild(parent, leaf);
    else
      BE_Account_Tree_Add(tree.get(), leaf);
    parent = leaf;
  }
  // Money is booked at the bottom only, so the top can show 2.5 only if the sum has climbed
  // through the entire chain.
  BE_ACCOUNTBALANCE *own = BE_AccountBalance_new();
  BE_AccountBalance_SetValue(own, value("2.5").get());
  BE_Account_SetBalance(leaf, own);
  BE_Account_Tree_CalcBranchBalances(tree.get());
  // The chain has a single top-level account, so the first one is its top.
  BE_ACCOUNT *top = BE_Account_Tree_GetFirst(tree.get());
  ASSERT_NE(nullptr, BE_Account_GetBranchBalance(top));
  EXPECT_EQ(text(value("2.5").get()), text(BE_AccountBalance_GetValue(BE_Account_GetBranchBalance(top))));

  // The walks over every account reach the deepest one too.
  BE_Account_Tree_ClearBranchBalances(tree.get());
  // Checking both the top and the leaf shows that the clearing did not stop partway, and the flag
  // on the leaf shows the same for the marking.
  BE_Account_Tree_AddRuntimeFlags(tree.get(), BE_ACCOUNT_RTFLAGS_SELECTED);
  EXPECT_EQ(text(value("0").get()), text(BE_AccountBalance_GetValue(BE_Account_GetBranchBalance(top))));
  EXPECT_EQ(text(value("0").get()), text(BE_AccountBalance_GetValue(BE_Account_GetBranchBalance(leaf))));
  EXPECT_NE(0u, BE_Account_GetRuntimeFlags(leaf) & BE_ACCOUNT_RTFLAGS_SELECTED);
}
