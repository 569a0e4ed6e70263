// The account picker on a book: the filter keeps matching accounts with their ancestors,
// the pre-selection comes back, Ok waits for a choice, and accounts created or edited from
// the picker are stored with their rules in one edit (or not at all, with a "Database
// Error" box).
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <fxkeys.h>

#include <engine/lib/book/be_account_fns.h>
#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_rule.h>
#include <velkano/holders.h>
#include <velkgui/fox16_html.h>
#include <modules/ff_modulemanager.h>

#include <dialogs/accounts/ff_accountrules.h>
#include <dialogs/accounts/ff_selectaccount.h>
#include <app/ff_dialogentries.h>
#include <views/ff_accounttree.h>

#include "../user_steps.h"
#include "recording_window.h"

namespace {

constexpr int kSelectaccountAsset = 0x00000000;
constexpr int kBank = 0x00000002;
// The value wraps to a negative int, the type BE_Account_GetType() is compared with; the bits stay
// 0x80000000.
constexpr int kSelectaccountExpense = 0x80000000;

// Gives each test a book with Assets, its children Giro and Cash, and the top-level expense
// account Food. The picker runs modally, so tests queue their steps with guitest::later() before
// they open it and check the collected results after it has returned. Changes announced by the
// program are found in events_.
class SelectAccountTest : public foxtest::RecordingWindowTest {
protected:
  SelectAccountTest() : RecordingWindowTest("accounts", 600, 300) {}
  void SetUp() override {
    RecordingWindowTest::SetUp();
    eur_ = addCurrency("EUR");
    usd_ = addCurrency("USD");
    assets_ = addAccount("Assets", kSelectaccountAsset, 0, eur_);
    // The one account with a code and a description, so a filter can be shown to search more than
    // the name.
    bank_ = addAccount("Giro", kBank, assets_, eur_, "1200", "Main bank account");
    cash_ = addAccount("Cash", kSelectaccountAsset, assets_, eur_);
    // Food is kept in USD and the others in EUR, so a proposal that takes the currency of its
    // parent can be told from one that takes the first currency of the book.
    food_ = addAccount("Food", kSelectaccountExpense, 0, usd_);
  }

  uint32_t addAccount(const char *name, int type, uint32_t parent, uint32_t currency, const char *code = nullptr,
                      const char *description = nullptr) {
    return addAccountWith({.name = name,
                           .type = type,
                           .parent = parent,
                           .commodity = currency,
                           .code = code,
                           .description = description});
  }
  // The expressions of the rules stored for the account, in stored order.
  std::vector<std::string> storedRules(uint32_t accountId) {
    be::RuleListPtr list(BE_Rule_List_new());
    std::string query = "($ownertype==3)&&($ownerid==" + std::to_string(accountId) + ")";
    BE_Book_QueryRuleList(book_.get(), BE_BOOK_TABLE_TYPE_RULE, 0, query.c_str(), list.get());
    std::vector<std::string> out;
    // A rule without an expression becomes "", since a std::string must not be built from a null
    // pointer.
    for (BE_RULE *r = BE_Rule_List_First(list.get()); r; r = BE_Rule_List_Next(r))
      out.emplace_back(BE_Rule_GetExpression(r) ? BE_Rule_GetExpression(r) : "");
    return out;
  }
  // Counts in a tree read anew from the book, so an account that merely shows in the picker does
  // not count.
  unsigned accountCount() {
    be::AccountTreePtr tree(BE_Account_Tree_new());
    BE_Book_ReadAccountTree(book_.get(), BE_BOOK_TABLE_TYPE_ACCOUNT, tree.get());
    return BE_Account_Tree_GetCount(tree.get());
  }
  // Null when no dialog is modal or when the modal one is of another class, for example a message
  // box; hence the assertions where it is used.
  static FF_SelectAccount *modal() { return dynamic_cast<FF_SelectAccount *>(guitest::findModal()); }
  // The names of the accounts the tree shows, depth first.
  static std::vector<std::string> shownNames(FF_AccountTree *tree) {
    std::vector<std::string> out;
    // Goes to the first child where there is one. Otherwise it climbs until an item has a next
    // sibling and goes on there: after the last child of Assets it returns to Assets and takes
    // what follows that. When no ancestor has a next sibling, i becomes null and the walk ends.
    for (FXFoldingItem *i = tree->getFirstItem(); i;) {
      // Items that carry no account are left out of the list, but their children are still
      // visited.
      if (auto *item = dynamic_cast<FF_AccountTreeItem *>(i)) out.emplace_back(BE_Account_GetName(item->getAccount()));
      if (i->getFirst())
        i = i->getFirst();
      else {
        while (i && !i->getNext()) i = i->getParent();
        if (i) i = i->getNext();
      }
    }
    return out;
  }
  // Returns a rule the caller has to pass on, to the rule list of an account or to a RulePtr.
  static BE_RULE *newRule(const char *expression) {
    BE_RULE *r = BE_Rule_new();
    BE_Rule_SetExpression(r, expression);
    return r;
  }

  uint32_t eur_ = 0, usd_ = 0, assets_ = 0, bank_ = 0, cash_ = 0, food_ = 0;
};

TEST_F(SelectAccountTest, TheFilterKeepsMatchesWithAncestorsAndOkReturnsThePreselection) {
  // Filled while the dialog runs and compared after it has closed, when its tree can no longer be
  // asked.
  std::vector<std::string> all, filtered, cleared;
  bool selectedAfterFilter = false;
  guitest::later([&] {
    FF_SelectAccount *dialog = modal();
    ASSERT_NE(nullptr, dialog);
    all = shownNames(dialog->getTree());
    // The click gives the field the focus, so the typed keys reach it and not the tree.
    guitest::user::click(dialog->getFilterField());
    guitest::user::type("BANK");  // matches the description only
    filtered = shownNames(dialog->getTree());
    selectedAfterFilter = dialog->getTree()->getFirstSelectedAccount() != nullptr;
    // Four steps back remove the four letters of "BANK", which must bring the full list back.
    for (int i = 0; i < 4; i++) guitest::user::key(FX::KEY_BackSpace);
    cleared = shownNames(dialog->getTree());
    usersteps::ok(dialog);
  });
  uint32_t id = bank_;
  EXPECT_TRUE(ffDialogs().selectAccount(foxtest::app(), window_, "Select Target Account", &id));
  EXPECT_EQ(bank_, id);
  EXPECT_EQ(4u, all.size());
  // "BANK" finds Giro through "Main bank account" whatever the case. Assets does not match but
  // stays as the parent of Giro, while Cash and Food go.
  EXPECT_EQ((std::vector<std::string>{"Assets", "Giro"}), filtered);
  EXPECT_TRUE(selectedAfterFilter);  // the pre-selection comes back with every keystroke
  EXPECT_EQ(all, cleared);
}

TEST_F(SelectAccountTest, OkWithoutSelectionStaysOpenAndCancelLeavesTheId) {
  bool stillOpen = false;
  guitest::later([&] {
    FF_SelectAccount *dialog = modal();
    ASSERT_NE(nullptr, dialog);
    EXPECT_EQ(nullptr, dialog->getTree()->getFirstSelectedAccount());
    // Collects boxes during Ok alone: the dialog must stay open without any message, not refuse
    // with one.
    foxtest::MessageBoxes boxes;
    usersteps::ok(dialog);
    stillOpen = modal() == dialog && boxes.boxes().empty();
    usersteps::cancel(dialog);
  });
  uint32_t id = 0;
  EXPECT_FALSE(ffDialogs().selectAccountOnApp(foxtest::app(), "Select an Account", &id));
  EXPECT_TRUE(stillOpen);
  EXPECT_EQ(0u, id);
}

// Opened the first time, the picker shows its one-line explanation on one line and more
// than six rows of accounts.
TEST_F(SelectAccountTest, OpensWithItsExplanationOnOneLineAndRoomForTheList) {
  // An empty configuration removes a size remembered from earlier runs, so the picker opens at its
  // default size.
  velk::DbNodePtr none(VELK_DB_Group_new("config"));
  ASSERT_EQ(0, foxtest::app()->setDialogConfig("FF_SelectAccount", none.get()));
  FXint labelHeight = 0, lineHeight = 0, rows = 0;
  guitest::later([&] {
    FF_SelectAccount *dialog = modal();
    ASSERT_NE(nullptr, dialog);
    // The heights below are read after this, once the pending events of the new window have been
    // handled.
    guitest::flush();
    auto *label = guitest::findChild<FOX16_HtmlLabel>(dialog);
    // The label "Filter" is one line high and so serves as the measure for the explanation.
    auto *filter = guitest::findChild<FXLabel>(dialog, [](FXLabel *l) { return l->getText() == "Filter"; });
    ASSERT_NE(nullptr, label);
    ASSERT_NE(nullptr, filter);
    labelHeight = label->getHeight();
    lineHeight = filter->getHeight();
    FF_AccountTree *tree = dialog->getTree();
    // The division drops a row that is partly visible, so more than 6 means at least seven full
    // rows.
    rows = tree->getViewportHeight() / tree->getFirstItem()->getHeight(tree);
    guitest::user::key(KEY_Escape);
  });
  uint32_t id = 0;
  ffDialogs().selectAccountOnApp(foxtest::app(), "Select an Account", &id);
  // Less than two lines leaves room for some padding but not for a wrapped text: with lines of 20
  // pixels, 39 passes and 40 fails.
  EXPECT_LT(labelHeight, 2 * lineHeight);
  EXPECT_GT(rows, 6);
}

TEST_F(SelectAccountTest, OnlyThePickerOnTheApplicationOffersEditAccount) {
  // Runs both ways to open the picker, on a window and on the application; the button must be
  // there exactly in the second case.
  for (bool onApp : {false, true}) {
    bool hasEdit = true;
    guitest::later([&] {
      FF_SelectAccount *dialog = modal();
      ASSERT_NE(nullptr, dialog);
      hasEdit = guitest::findChild<FXButton>(dialog, [](FXButton *b) { return b->getText() == "Edit Account"; });
      usersteps::cancel(dialog);
    });
    uint32_t id = 0;
    if (onApp)
      ffDialogs().selectAccountOnApp(foxtest::app(), "Select an Account", &id);
    else
      ffDialogs().selectAccount(foxtest::app(), window_, "Select Target Account", &id);
    EXPECT_EQ(onApp, hasEdit);
  }
}

TEST_F(SelectAccountTest, CreateStoresTheProposedAccountWithTwoRulesAndSelectsIt) {
  FF_DialogEntriesScope scope;
  bool proposedUnderFood = false;
  // Stands in for the account editor: it first checks what the picker proposes, then returns an
  // account as if the user had filled it in.
  ffDialogs().editAccount = [&](FF_App *, FXWindow *, const FXString &title, BE_ACCOUNT *a) {
    // Parent, type and currency all have to come from Food, the account chosen in the tree; USD
    // rules out a fixed EUR.
    proposedUnderFood = title == "Create Account" && BE_Account_GetParentId(a) == food_ &&
                        BE_Account_GetType(a) == kSelectaccountExpense && BE_Account_GetPrimaryCommodityId(a) == usd_;
    BE_Account_SetName(a, "Restaurants");
    // The list is set first, because the rules are added to the list that BE_Account_GetRules()
    // returns.
    BE_Account_SetRules(a, BE_Rule_List_new());
    BE_Rule_List_Add(newRule("purpose ?contains pizza"), BE_Account_GetRules(a));
    BE_Rule_List_Add(newRule("purpose ?contains bistro"), BE_Account_GetRules(a));
    return true;
  };
  std::string selected;
  guitest::later([&] {
    FF_SelectAccount *dialog = modal();
    ASSERT_NE(nullptr, dialog);
    // The current account is what the proposal is built on, so it is set before ID_CREATE is
    // pressed.
    dialog->getTree()->setCurrentAccount(static_cast<int>(food_), false);
    usersteps::press(dialog, FF_SelectAccount::ID_CREATE);
    // The press returns after the account was stored, so the selection read here is the one the
    // picker made for the new account.
    if (BE_ACCOUNT *a = dialog->getTree()->getFirstSelectedAccount()) selected = BE_Account_GetName(a);
    usersteps::ok(dialog);
  });
  uint32_t id = 0;
  EXPECT_TRUE(ffDialogs().selectAccountOnApp(foxtest::app(), "Select an Account", &id));
  EXPECT_TRUE(proposedUnderFood);
  EXPECT_EQ("Restaurants", selected);
  // The four accounts of SetUp and the new one.
  EXPECT_EQ(5u, accountCount());
  EXPECT_EQ((std::vector<std::string>{"purpose ?contains pizza", "purpose ?contains bistro"}), storedRules(id));
  // The change of the account table, number 3, must be announced, so that other windows can learn
  // of the new account.
  EXPECT_NE(events_.end(), std::find(events_.begin(), events_.end(), "m:tableChanged3"));
  EXPECT_NE(events_.end(), std::find(events_.begin(), events_.end(), "m:tableChanged23"));
}

TEST_F(SelectAccountTest, AFailedRuleStoreKeepsNothingAndShowsTheStepAndCode) {
  FF_DialogEntriesScope scope;
  // Counts the calls of the editor: the first returns input whose rule cannot be stored, the
  // second cancels and so ends the repetition.
  int passes = 0;
  ffDialogs().editAccount = [&](FF_App *, FXWindow *, const FXString &, BE_ACCOUNT *a) {
    // The refused store brings the dialog back with the input: the user then cancels.
    if (++passes > 1) return false;
    BE_Account_SetName(a, "Restaurants");
    BE_Account_SetRules(a, BE_Rule_List_new());
    BE_Rule_List_Add(newRule("purpose ?contains pizza"), BE_Account_GetRules(a));
    // The rule cannot be stored: its table is no longer open.
    EXPECT_EQ(0, BE_Book_CloseTable(book_.get(), BE_BOOK_TABLE_TYPE_RULE, 0));
    return true;
  };
  // Declared outside the queued steps, so it still holds the box after the picker has closed.
  foxtest::MessageBoxes boxes;
  bool nothingSelected = false;
  guitest::later([&] {
    FF_SelectAccount *dialog = modal();
    ASSERT_NE(nullptr, dialog);
    usersteps::press(dialog, FF_SelectAccount::ID_CREATE);
    nothingSelected = dialog->getTree()->getFirstSelectedAccount() == nullptr;
    usersteps::cancel(dialog);
  });
  uint32_t id = 0;
  EXPECT_FALSE(ffDialogs().selectAccountOnApp(foxtest::app(), "Select an Account", &id));
  ASSERT_EQ(1u, boxes.boxes().size());
  EXPECT_EQ("Database Error", boxes.boxes()[0].title);
  // The text is compared up to the step alone; the words and the code after it are left open here.
  EXPECT_NE(std::string::npos, boxes.boxes()[0].text.find("Unable to store matching rule: "));
  EXPECT_EQ(4u, accountCount());  // the account went with the failed edit
  EXPECT_TRUE(nothingSelected);
  // Nothing was kept, so no change of the account table may be announced either.
  EXPECT_EQ(events_.end(), std::find(events_.begin(), events_.end(), "m:tableChanged3"));
}

TEST_F(SelectAccountTest, EditAccountDeletesTheRuleRemovedInTheEditor) {
  // Two stored rules of the account, as the create path leaves them.
  for (const char *e : {"purpose ?contains rent", "purpose ?contains power"}) {
    be::RulePtr r(newRule(e));
    BE_Rule_SetOwnerType(r.get(), BE_BOOK_TABLE_TYPE_ACCOUNT);
    BE_Rule_SetOwnerId(r.get(), food_);
    ASSERT_EQ(0, BE_Book_AddRule(book_.get(), BE_BOOK_TABLE_TYPE_RULE, r.get(), 1));
  }
  FF_DialogEntriesScope scope;
  ffDialogs().editAccount = [&](FF_App *, FXWindow *, const FXString &title, BE_ACCOUNT *a) {
    // False acts as a cancelled editor, so a wrong title or account leaves both rules stored and
    // the last check fails.
    if (title != "Edit Account" || BE_Account_GetId(a) != food_) return false;
    // What the editor returns when the user removed "rent": the kept rule, and the removed
    // one marked deleted.
    be::RuleListPtr stored(BE_Rule_List_new());
    // The owner type is enough as a condition, since Food is the one account with rules in this
    // test.
    BE_Book_QueryRuleList(book_.get(), BE_BOOK_TABLE_TYPE_RULE, 0, "($ownertype==3)", stored.get());
    BE_Account_SetRules(a, BE_Rule_List_new());
    for (BE_RULE *r = BE_Rule_List_First(stored.get()); r; r = BE_Rule_List_Next(r)) {
      // Copied because the queried list frees its own rules at the end of this function, while the
      // account keeps the ones it is given.
      BE_RULE *copy = BE_Rule_dup(r);
      if (std::string(BE_Rule_GetExpression(r)) == "purpose ?contains rent")
        BE_Rule_SetRuntimeFlags(copy, BE_RULE_RTFLAGS_DELETED);
      BE_Rule_List_Add(copy, BE_Account_GetRules(a));
    }
    BE_Account_SetName(a, "Groceries");
    return true;
  };
  guitest::later([&] {
    FF_SelectAccount *dialog = modal();
    ASSERT_NE(nullptr, dialog);
    dialog->getTree()->setCurrentAccount(static_cast<int>(food_), false);
    usersteps::press(dialog, FF_SelectAccount::ID_EDIT);
    usersteps::ok(dialog);
  });
  uint32_t id = 0;
  EXPECT_TRUE(ffDialogs().selectAccountOnApp(foxtest::app(), "Select an Account", &id));
  EXPECT_EQ(food_, id);
  // Read from the book: "rent" is gone, and "power" is there once and not stored twice.
  EXPECT_EQ((std::vector<std::string>{"purpose ?contains power"}), storedRules(food_));
}

// The proposal for a new account and the group rule of the account editor.
TEST(AccountRules, GroupRuleAndProposal) {
  be::AccountPtr assetParent(BE_Account_new());
  BE_Account_SetType(assetParent.get(), kSelectaccountAsset);
  // A copy of the asset parent that differs in the placeholder flag alone, so the rows that pass
  // with it pass because of that flag.
  be::AccountPtr placeholder(BE_Account_dup(assetParent.get()));
  BE_Account_SetFlags(placeholder.get(), BE_ACCOUNT_FLAGS_PLACEHOLDER);
  // The group lies in the top bits of the type: 0x00000002 is in the group of asset and fits,
  // while 0x20000001 and 0x80000000 are not. The other group is allowed when the account or its
  // parent is a placeholder, or when there is no parent.
  struct Case {
    int type;
    bool placeholder;
    const BE_ACCOUNT *parent;
    bool fits;
  } cases[] = {
      {kSelectaccountExpense, false, assetParent.get(), false},
      {kBank, false, assetParent.get(), true},
      {kSelectaccountExpense, true, assetParent.get(), true},
      {kSelectaccountExpense, false, placeholder.get(), true},
      {kSelectaccountExpense, false, nullptr, true},
      {0x20000001, false, assetParent.get(), false},
  };
  for (const Case &c : cases)
    EXPECT_EQ(c.fits, ffAccountTypeFitsParent(c.type, c.placeholder, c.parent)) << std::hex << c.type;
  EXPECT_TRUE(ffAccountTypeHasGroup(kSelectaccountExpense));  // the top bit set is still a group
  EXPECT_TRUE(ffAccountTypeHasGroup(0x80000001));

  be::AccountPtr top(ffNewAccountUnder(nullptr));
  EXPECT_EQ(0u, BE_Account_GetParentId(top.get()));
  // -1 means that no type is chosen yet; the account editor shows it, as 0xffffffff, with its
  // prompt to choose one.
  EXPECT_EQ(-1, BE_Account_GetType(top.get()));
  EXPECT_EQ(0u, BE_Account_GetPrimaryCommodityId(top.get()));
}

// A top-level account proposed in a book of one currency is in that currency; in a book of two
// the user chooses.
TEST_F(SelectAccountTest, ATopLevelAccountIsProposedInTheOnlyCurrencyOfTheBook) {
  // With EUR and USD in the book there is no clear choice, so the currency stays 0.
  be::AccountPtr twoCurrencies(ffNewAccountUnder(nullptr, book_.get()));
  EXPECT_EQ(0u, BE_Account_GetPrimaryCommodityId(twoCurrencies.get()));
  be::CommodityPtr usd;
  {
    BE_COMMODITY *read = nullptr;
    // The deletion takes the commodity itself and not its id, so it is read first; the holder then
    // owns it.
    ASSERT_EQ(0, BE_Book_ReadCommodity(book_.get(), BE_BOOK_TABLE_TYPE_COMMODITY, usd_, &read));
    usd.reset(read);
  }
  ASSERT_EQ(0, BE_Book_DeleteCommodity(book_.get(), BE_BOOK_TABLE_TYPE_COMMODITY, usd.get(), 1));
  // USD is gone from the book although Food was created with it, so the proposal goes by the
  // currencies the book holds and not by those its accounts name.
  be::AccountPtr oneCurrency(ffNewAccountUnder(nullptr, book_.get()));
  EXPECT_EQ(eur_, BE_Account_GetPrimaryCommodityId(oneCurrency.get()));
  EXPECT_EQ(-1, BE_Account_GetType(oneCurrency.get()));
}

// The picker chosen from as users choose: a double click on an account, Enter on the row
// clicked before, and Enter after a filter typed over the pre-selection each end the dialog
// with that account.
TEST_F(SelectAccountTest, ADoubleClickOrEnterChoosesTheAccount) {
  // The first two rows start without a selection and must end with Food. The third starts with
  // Giro, and "Gir" leaves it in the list, so Enter in the filter field must return the account
  // that was already selected.
  const struct Case {
    const char *what;
    uint32_t preselected;
    // Food is passed in because the ids are known but its row exists only in the open dialog; the
    // filter row does not use it.
    std::function<void(FF_SelectAccount *, FF_AccountTreeItem *food)> act;
    uint32_t chosen;
  } cases[] = {
      {"double click", 0,
       [](FF_SelectAccount *d, FF_AccountTreeItem *food) { usersteps::clickRow(d->getTree(), food, 2); }, food_},
      {"click, then Enter", 0,
       [](FF_SelectAccount *d, FF_AccountTreeItem *food) {
         usersteps::clickRow(d->getTree(), food);
         guitest::user::key(KEY_Return);
       },
       food_},
      {"filter, then Enter", bank_,
       [](FF_SelectAccount *d, FF_AccountTreeItem *) {
         guitest::user::click(d->getFilterField());
         guitest::user::type("Gir");
         guitest::user::key(KEY_Return);
       },
       bank_},
  };
  for (const Case &c : cases) {
    bool endedByAction = false;
    guitest::later([&] {
      auto *d = guitest::user::waitForModal<FF_SelectAccount>();
      ASSERT_NE(nullptr, d);
      auto *food = dynamic_cast<FF_AccountTreeItem *>(d->getTree()->findAccountItemById(static_cast<int>(food_)));
      ASSERT_NE(nullptr, food);
      c.act(d, food);
      // The run ends once this action returns; a dialog that ended is hidden by then.
      endedByAction = !d->shown();
      // Closes a dialog that the action left open. Otherwise selectAccount() would not return;
      // with the cancel it gives false and the row fails.
      if (!endedByAction) guitest::user::click(usersteps::buttonWithId(d, FXDialogBox::ID_CANCEL));
    });
    // Set anew for each row, because the call writes the chosen id into it.
    uint32_t id = c.preselected;
    EXPECT_TRUE(ffDialogs().selectAccount(foxtest::app(), window_, "Select an Account", &id)) << c.what;
    EXPECT_TRUE(endedByAction) << c.what;
    EXPECT_EQ(c.chosen, id) << c.what;
  }
}

}  // namespace
