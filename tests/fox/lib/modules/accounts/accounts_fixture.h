#pragma once
// The accounts module on a small household book, shared by the tests of the chart and of the
// journals: the module registered on a real module manager, accounts and bookings made
// straight in the book, and answers to the modal windows the commands open.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <dialogs/ff_selectbankaccount.h>
#include <engine/lib/book/be_accountbalance.h>
#include <engine/lib/book/be_bankaccount.h>
#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_book_apply.h>
#include <engine/lib/book/be_book_families.h>
#include <engine/lib/book/be_split.h>
#include <engine/lib/book/be_transaction.h>
#include <modules/accounts/fm_accountaccpage.h>
#include <modules/accounts/fm_accountpage.h>
#include <modules/accounts/fm_accounts.h>
#include <modules/ff_modulemanager.h>
#include <velkano/holders.h>
#include <velkano/xml.h>
#include <views/ff_accounttree.h>
#include <views/ff_bankaccounttree2.h>
#include <views/ff_grouptree.h>

#include <fxkeys.h>

#include "../journal_user_steps.h"
#include "module_fixture.h"
#include "user_actions.h"

namespace accountstest {

using brindortest::value;

// Answers the next modal window that passes test with act, polling until one shows.
struct Waiter {
  std::function<bool(FXWindow *)> test;
  std::function<void(FXWindow *)> act;
};

inline void pollFor(const std::shared_ptr<Waiter> &w) {
  FXWindow *modal = guitest::findModal();
  if (modal && w->test(modal)) {
    w->act(modal);
    return;
  }
  guitest::later([w] { pollFor(w); }, 20);
}

inline void answer(std::function<bool(FXWindow *)> test, std::function<void(FXWindow *)> act) {
  auto w = std::make_shared<Waiter>(Waiter{std::move(test), std::move(act)});
  guitest::later([w] { pollFor(w); }, 20);
}

inline void answerQuestion(FXuint button) {
  answer([](FXWindow *w) { return dynamic_cast<FXMessageBox *>(w) != nullptr; },
         [button](FXWindow *w) { useractions::press(w, button); });
}

class AccountsModuleTest : public foxtest::ModuleTest<FM_Accounts> {
protected:
  AccountsModuleTest() : ModuleTest("accounts", 800, 500) {}
  void SetUp() override {
    ModuleTest::SetUp();
    eurId_ = addCurrency("EUR");
    const uint32_t assets = addAccount("Assets", BE_AccountType_Asset, 0);
    addAccount("Giro", BE_AccountType_Bank, assets, "1200");
    addAccount("Cash", BE_AccountType_Cash, assets, "1000");
    const uint32_t expenses = addAccount("Expenses", BE_AccountType_Expense, 0);
    addAccount("Food", BE_AccountType_Expense, expenses, "4100", "Groceries and meals");
    addAccount("Rent", BE_AccountType_Expense, expenses, "4200");
    const uint32_t income = addAccount("Income", BE_AccountType_Income, 0);
    addAccount("Salary", BE_AccountType_Income, income, "3000");
    book("Salary", "Giro", "2000");
    book("Giro", "Food", "150.25");
    book("Giro", "Rent", "800");
    book("Cash", "Food", "20");

    startModule();
    guitest::showWindow(window_);
  }

  uint32_t addAccount(const char *name, int type, uint32_t parent, const char *code = nullptr,
                      const char *description = nullptr) {
    const uint32_t id = addAccountWith(
        {.name = name, .type = type, .parent = parent, .commodity = eurId_, .code = code, .description = description});
    ids_[name] = id;
    return id;
  }

  // Books amount from one account to another, with the stored balances; no broadcast → the
  // transaction's id.
  uint32_t book(const char *from, const char *to, const char *amount, const char *memo = nullptr) {
    be::TransactionPtr t(BE_Transaction_new());
    for (auto [account, sign] : {std::pair{from, "-"}, std::pair{to, ""}}) {
      BE_SPLIT *s = BE_Split_new();
      BE_Split_SetAccountId(s, ids_[account]);
      BE_Split_SetCommodityId(s, eurId_);
      BE_Split_SetAmount(s, value((std::string(sign) + amount).c_str()).get());
      BE_Transaction_AddSplit(t.get(), s);
    }
    if (memo) BE_Transaction_SetMemo(t.get(), memo);
    EXPECT_EQ(0, BE_Book_ApplyTransaction(book_.get(), t.get(), nullptr, 1));
    return BE_Transaction_GetId(t.get());
  }

  FM_AccountAccPage *page() const { return module_->getPage()->getAccountsPage(); }
  FF_AccountTree *tree() const { return page()->getTree(); }

  // Every row of the tree top-down: its account's name and balance text.
  std::vector<std::pair<std::string, std::string>> rows() const {
    std::vector<std::pair<std::string, std::string>> out;
    for (FXFoldingItem *i = tree()->getFirstItem(); i; i = FF_GroupTree::nextItem(i))
      out.emplace_back(i->getText().section('\t', 0).text(), i->getText().section('\t', 3).text());
    return out;
  }
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const auto &row : rows()) out.push_back(row.first);
    return out;
  }
  std::string balanceShown(const char *name) const {
    for (const auto &row : rows())
      if (row.first == name) return row.second;
    return "<missing>";
  }
  void makeCurrent(const char *name) { tree()->setCurrentAccount((int)ids_[name], true); }
  // Shows the chart of accounts, laid out, so that rows have their places.
  void showChart() {
    manager_->show();
    manager_->selectModuleAt(0);
    window_->layout();
    guitest::flush();
  }
  // A y position within the tree's row of the account, -1 when it shows none.
  FXint rowY(const char *name) const {
    FXFoldingItem *wanted = tree()->findAccountItemById((int)ids_.at(name));
    for (FXint y = 0; wanted && y < tree()->getHeight(); y++)
      if (tree()->getItemAt(40, y) == wanted) return y + 2;
    return -1;
  }
  uint32_t currentId() const {
    const BE_ACCOUNT *a = tree()->getCurrentAccount();
    return a ? BE_Account_GetId(a) : 0;
  }
  be::AccountPtr storedAccount(const char *name) {
    BE_ACCOUNT *raw = nullptr;
    BE_Book_ReadAccount(book_.get(), BE_BOOK_TABLE_TYPE_ACCOUNT, ids_[name], &raw);
    return be::AccountPtr(raw);
  }
  void deleteFromBook(const char *name) {
    be::AccountPtr a = storedAccount(name);
    ASSERT_TRUE(a);
    ASSERT_EQ(0, BE_Book_DeleteAccount(book_.get(), BE_BOOK_TABLE_TYPE_ACCOUNT, a.get(), 1));
  }
  // The stored own balance of an account as text.
  std::string storedBalance(const char *name) {
    be::AccountTreePtr accounts(BE_Account_Tree_new());
    EXPECT_EQ(0, BE_Book_ReadAccountTree(book_.get(), BE_BOOK_TABLE_TYPE_ACCOUNT, accounts.get()));
    EXPECT_EQ(0, BE_Book_ReadAccountTreeBalances(book_.get(), accounts.get()));
    const BE_ACCOUNT *a = BE_Account_Tree_GetById(accounts.get(), ids_[name]);
    const BE_ACCOUNTBALANCE *b = a ? BE_Account_GetBalance(a) : nullptr;
    return brindortest::text(b ? BE_AccountBalance_GetValue(b) : nullptr);
  }
  // Chooses the entry with text of the chart's right-click menu, with a right click on the
  // current account's row (below the last row when none is current), as a user does.
  void choose(const char *entry) {
    EXPECT_TRUE(journalsteps::chooseOnRow(tree(), tree()->getCurrentItem(), entry)) << "no enabled entry " << entry;
  }
  // Types text into the filter field over what it held, as a user does.
  void filter(const char *text) { usersteps::retype(page()->getFilterField(), text); }

  uint32_t eurId_ = 0;
  std::map<std::string, uint32_t> ids_;
};

}  // namespace accountstest
