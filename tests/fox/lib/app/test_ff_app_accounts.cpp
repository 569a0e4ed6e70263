// The application object's account helpers and transaction checks: the standard accounts
// are found before they are created, and stored with their opening balance; a transaction
// passes only when every split has an account and each commodity's splits sum to zero.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <engine/lib/book/be_account.h>
#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_book_families.h>
#include <engine/lib/book/be_commodity.h>
#include <engine/lib/book/be_partner.h>
#include <engine/lib/book/be_split.h>
#include <engine/lib/book/be_transaction.h>
#include <engine/lib/book/be_transaction_fns.h>
#include <strovia/holders.h>
#include <strovia/value.h>
#include <velkano/error.h>

#include "foxbook.h"

using brindortest::LogCapture;

namespace {

// One split in short form. The amount is a decimal text, so -9.99 reaches the value parser as
// written and not through a binary fraction. An accountId of 0 means that the split has no
// account.
struct SplitSpec {
  uint32_t accountId;
  const char *amount;
  uint32_t commodityId;
};

// Builds an unsaved transaction from the short form. The caller owns the result. The splits stay
// raw pointers here because AddSplit hands them over to the transaction.
be::TransactionPtr transaction(const std::vector<SplitSpec> &splits) {
  be::TransactionPtr t(BE_Transaction_new());
  for (const SplitSpec &spec : splits) {
    BE_SPLIT *s = BE_Split_new();
    BE_Split_SetAccountId(s, spec.accountId);
    stv::ValuePtr v(STV_Value_fromString(spec.amount));
    BE_Split_SetAmount(s, v.get());
    BE_Split_SetCommodityId(s, spec.commodityId);
    BE_Transaction_AddSplit(t.get(), s);
  }
  return t;
}

class AppAccountsTest : public foxtest::BookTest {
protected:
  // The tree starts empty although the book is open. The get-or-create helpers work on this tree,
  // so the first request for an account has to create it and a repeated one has to find it.
  void SetUp() override {
    BookTest::SetUp();
    openBook();
    tree_.reset(BE_Account_Tree_new());
  }
  // Stores the commodity in the book and puts a copy into commodities_, the list handed to
  // checkSplits(). The copy is needed because c frees its own object on return. The id is read
  // after the store, as none is set here.
  uint32_t addCommodity(const char *code, const char *symbol) {
    be::CommodityPtr c(BE_Commodity_new());
    BE_Commodity_SetCode(c.get(), code);
    BE_Commodity_SetSymbol(c.get(), symbol);
    EXPECT_EQ(0, BE_Book_AddCommodity(book_.get(), BE_BOOK_TABLE_TYPE_COMMODITY, c.get(), 1));
    BE_Commodity_List_Add(BE_Commodity_dup(c.get()), commodities_.get());
    return BE_Commodity_GetId(c.get());
  }
  // Every stored account as "name/type/parent name".
  std::vector<std::string> storedAccounts() {
    // Reads into a tree of its own, not tree_, so the result shows what reached the book and not
    // what the helpers keep in memory.
    be::AccountTreePtr stored(BE_Account_Tree_new());
    EXPECT_EQ(0, BE_Book_ReadAccountTree(book_.get(), BE_BOOK_TABLE_TYPE_ACCOUNT, stored.get()));
    std::vector<std::string> out;
    // GetBelow walks the whole tree, children included. An account at the top has no parent and
    // gets an empty last part, as in "Asset/0/".
    for (BE_ACCOUNT *a = BE_Account_Tree_GetFirst(stored.get()); a; a = BE_Account_Tree_GetBelow(a)) {
      BE_ACCOUNT *parent = BE_Account_Tree_GetParent(a);
      out.push_back(std::string(BE_Account_GetName(a)) + "/" + std::to_string(uint32_t(BE_Account_GetType(a))) + "/" +
                    (parent ? BE_Account_GetName(parent) : ""));
    }
    return out;
  }
  size_t storedTransactions() {
    be::TransactionListPtr list(BE_Transaction_List_new());
    BE_Book_ReadTransactionList(book_.get(), BE_BOOK_TABLE_TYPE_TRANSACTION, list.get());
    return BE_Transaction_List_GetCount(list.get());
  }

  be::AccountTreePtr tree_;
  be::CommodityListPtr commodities_{BE_Commodity_List_new()};
};

}  // namespace

TEST_F(AppAccountsTest, CheckSplitsQuietAndWithItsBoxes) {
  const uint32_t eur = addCommodity("EUR", "€");
  const uint32_t usd = addCommodity("USD", "$");
  std::vector<SplitSpec> seventeen;
  // Commodities 101 to 116 sum to zero and 117 is off by 5, so a check that stopped after sixteen
  // currencies would let the transaction pass. None of these ids is in commodities_, so there is
  // no symbol to name.
  for (uint32_t i = 1; i <= 17; i++) seventeen.push_back({1, i == 17 ? "5" : "0", 100 + i});  // only the 17th is off
  const struct {
    const char *name;
    std::vector<SplitSpec> splits;
    const char *box;  // NULL: the transaction passes
  } cases[] = {
      {"no splits", {}, nullptr},
      {"balanced", {{1, "10", eur}, {2, "-10", eur}}, nullptr},
      {"split without account", {{1, "10", eur}, {0, "-10", eur}}, "At least one split has no account."},
      {"one currency off", {{1, "10", eur}, {2, "-9.99", eur}}, "The sum of all splits does not equal zero"},
      {"euro off beside dollars",
       {{1, "5", usd}, {2, "-5", usd}, {1, "10", eur}, {2, "-9", eur}},
       "The € sum of all splits does not equal zero"},
      // Every currency is checked, as the engine checks them before it stores: an unknown one
      // is named by the general words.
      {"seventeenth currency off", seventeen, "The sum of all splits does not equal zero"},
  };
  for (const auto &c : cases) {
    be::TransactionPtr t = transaction(c.splits);
    // The same transaction is checked twice. Quiet must change the box and not the verdict.
    for (bool quiet : {true, false}) {
      // Created anew for each run, before the call, so that boxes from an earlier case do not
      // count.
      foxtest::MessageBoxes boxes;
      EXPECT_EQ(c.box == nullptr, foxtest::app()->checkSplits(nullptr, tree_.get(), commodities_.get(), t.get(), quiet))
          << c.name;
      guitest::flush();
      EXPECT_EQ(foxtest::inputErrorBoxes(quiet ? nullptr : c.box), boxes.shown()) << c.name;
    }
  }
}

// A split in another currency than its account keeps is refused before the store, naming
// the account and both currencies.
TEST_F(AppAccountsTest, CheckSplitsNamesTheAccountOfAnotherCurrency) {
  const uint32_t eur = addCommodity("EUR", "€");
  const uint32_t jpy = addCommodity("JPY", "¥");
  // Handed to tree_ below, which is why it has no holder. The account is not stored in the book,
  // so its id is set by hand to match the third split.
  BE_ACCOUNT *tax = BE_Account_new();
  BE_Account_SetId(tax, 5);
  BE_Account_SetName(tax, "USt 19 %");
  BE_Account_SetPrimaryCommodityId(tax, eur);
  BE_Account_Tree_Add(tree_.get(), tax);
  // The yen sum is zero, 1190 - 1000 - 190, so the balance check cannot be what refuses this
  // transaction. Accounts 1 and 2 are not in the tree and have no known currency to compare;
  // account 5 is the one that conflicts.
  be::TransactionPtr t = transaction({{1, "1190", jpy}, {2, "-1000", jpy}, {5, "-190", jpy}});
  foxtest::MessageBoxes boxes;
  EXPECT_FALSE(foxtest::app()->checkSplits(nullptr, tree_.get(), commodities_.get(), t.get(), false));
  guitest::flush();
  EXPECT_EQ(foxtest::inputErrorBoxes("The split on the account \"USt 19 %\" is in JPY, but that account is kept in "
                                     "EUR.\nPlease choose an account kept in JPY for it."),
            boxes.shown());
  // The same three accounts with euro amounts, 119 - 100 - 19 = 0, pass: the refusal above came
  // from the currency alone.
  be::TransactionPtr inEuro = transaction({{1, "119", eur}, {2, "-100", eur}, {5, "-19", eur}});
  EXPECT_TRUE(foxtest::app()->checkSplits(nullptr, tree_.get(), commodities_.get(), inEuro.get(), true));
}

TEST_F(AppAccountsTest, CheckTransactionReadsTheBookAndNeedsOne) {
  const uint32_t eur = addCommodity("EUR", "€");
  // No tree or commodity list is passed to checkTransaction(), unlike checkSplits(), so it depends
  // on the application's book. Here the sum is -1.
  be::TransactionPtr t = transaction({{1, "1", eur}, {2, "-2", eur}});
  EXPECT_FALSE(foxtest::app()->checkTransaction(nullptr, t.get(), true));
  foxtest::app()->setBook(nullptr);
  // Balanced on purpose: with the splits in order, the missing book is the reason left for the
  // refusal.
  be::TransactionPtr balanced = transaction({{1, "1", eur}, {2, "-1", eur}});
  EXPECT_FALSE(foxtest::app()->checkTransaction(nullptr, balanced.get(), true));
}

TEST_F(AppAccountsTest, PartnerAccountsAreMadeOnceWithTheirFoldersAndOpeningBalance) {
  const uint32_t eur = addCommodity("EUR", "€");
  // The partners are not stored in the book. The helpers work from the object they are given: its
  // id, its commodity and, for the account's name, its title and last name.
  be::PartnerPtr named(BE_Partner_new());
  BE_Partner_SetId(named.get(), 7);
  BE_Partner_SetTitle(named.get(), "Dr.");
  BE_Partner_SetLastName(named.get(), "Hale");
  BE_Partner_SetCommodityId(named.get(), eur);
  be::PartnerPtr unnamed(BE_Partner_new());
  BE_Partner_SetId(unnamed.get(), 8);
  BE_Partner_SetCommodityId(unnamed.get(), eur);

  FF_App *app = foxtest::app();
  BE_ACCOUNT *receivable = app->getOrCreateReceivableAccount(nullptr, tree_.get(), named.get(), true);
  ASSERT_NE(nullptr, receivable);
  // The same pointer comes back, so the second call found the account in tree_ and made no new
  // one. The tree keeps ownership, and the caller must not free it.
  EXPECT_EQ(receivable, app->getOrCreateReceivableAccount(nullptr, tree_.get(), named.get(), true));
  ASSERT_NE(nullptr, app->getOrCreatePayableAccount(nullptr, tree_.get(), unnamed.get(), true));
  EXPECT_EQ(7u, BE_Account_GetPartnerId(receivable));

  const std::vector<std::string> accounts = storedAccounts();
  // A partner account has the type of its folder: 4 for receivable, 536870915 for payable, which
  // is the liability type 536870912 plus 3. A partner without any name still gets an account,
  // under a placeholder name.
  const std::vector<std::string> expected = {"Asset/0/",
                                             "Receivable/4/Asset",
                                             "Dr. Hale/4/Receivable",
                                             "Liability/536870912/",
                                             "Payable/536870915/Liability",
                                             "-unnamed account-/536870915/Payable"};
  // Looks each name up instead of comparing the lists, so the order in the stored tree does not
  // matter. The size check below catches extra accounts, such as a folder made twice: 6 + 2 = 8.
  for (const std::string &e : expected) EXPECT_NE(accounts.end(), std::find(accounts.begin(), accounts.end(), e)) << e;
  EXPECT_EQ(expected.size() + 2, accounts.size());  // and the automatic equity account with its parent
  EXPECT_EQ(2u, storedTransactions());              // one opening balance per partner account
}

TEST_F(AppAccountsTest, CashAccountOfACommodityWithoutNamesIsCalledUnknown) {
  const uint32_t eur = addCommodity("EUR", "€");
  // Stored directly and not through addCommodity(), because it must have neither code nor symbol.
  // Storing it still gives it the id that the log message is checked for.
  be::CommodityPtr nameless(BE_Commodity_new());
  ASSERT_EQ(0, BE_Book_AddCommodity(book_.get(), BE_BOOK_TABLE_TYPE_COMMODITY, nameless.get(), 1));
  // A second object for the stored euro, with just its id and code. That is enough to name and
  // find the cash account.
  be::CommodityPtr euro(BE_Commodity_new());
  BE_Commodity_SetId(euro.get(), eur);
  BE_Commodity_SetCode(euro.get(), "EUR");

  // Has to exist before the call whose message it is to catch.
  LogCapture log;
  BE_ACCOUNT *cash = foxtest::app()->getOrCreateCashAccount(nullptr, tree_.get(), nameless.get(), true);
  ASSERT_NE(nullptr, cash);
  EXPECT_STREQ("Cash-unknown", BE_Account_GetName(cash));
  // Eight hex digits and the closing zero fit well within 16 bytes.
  char id[16];
  snprintf(id, sizeof(id), "%08x", BE_Commodity_GetId(nameless.get()));
  EXPECT_TRUE(log.contains(VELK_LoggerLevel_Error, std::string("Commodity ") + id + " has no code/name/symbol"));
  BE_ACCOUNT *euroCash = foxtest::app()->getOrCreateCashAccount(nullptr, tree_.get(), euro.get(), true);
  ASSERT_NE(nullptr, euroCash);
  EXPECT_STREQ("Cash-EUR", BE_Account_GetName(euroCash));
  // The repeated request returns the same account, and both cash accounts share one parent, so
  // that folder is not made twice either.
  EXPECT_EQ(euroCash, foxtest::app()->getOrCreateCashAccount(nullptr, tree_.get(), euro.get(), true));
  EXPECT_EQ(BE_Account_GetParentId(cash), BE_Account_GetParentId(euroCash));
}

TEST_F(AppAccountsTest, NoBookNoAccount) {
  foxtest::app()->setBook(nullptr);
  be::AccountPtr account(BE_Account_new());
  // The call fails before it takes the account over, so the holder above still frees it.
  EXPECT_EQ(VELK_ERROR_NOT_OPEN, foxtest::app()->addAccountWithOpeningBalance(
                                     nullptr, tree_.get(), BE_BOOK_TABLE_TYPE_ACCOUNT, account.get(), true));
}
