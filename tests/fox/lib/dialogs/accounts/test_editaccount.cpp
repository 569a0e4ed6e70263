// The account editor on a book: the fifteen types and the group rule, the input it refuses
// with its messages, currencies and parents as written back, the parent tree without the
// account's own branch, a parent kept when the tree could not be read; and from the account
// picker, an account created with two rules and one of them removed again, as stored.
#include <string>
#include <vector>

#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_rule.h>
#include <velkano/error.h>

#include <dialogs/accounts/ff_accountrules.h>
#include <dialogs/accounts/ff_editaccount.h>
#include <dialogs/accounts/ff_selectaccount.h>
#include <app/ff_dialogentries.h>
#include <editors/ff_commodityedit.h>
#include <views/ff_accounttree.h>
#include <views/ff_ruleview.h>

#include "../user_steps.h"
#include "window_fixture.h"

namespace {

using brindortest::text;

// Unsigned, since 0x80000000 does not fit a signed int; addAccount casts the type where the
// account takes an int.
constexpr uint32_t kAsset = 0x00000000, kExpense = 0x80000000;

// Gives each test a book with the branch Assets > Giro > Sub, the placeholder Misc and the expense
// account Food, the last two at the top level. The editor is driven in two ways: filled() makes
// one without running it, for direct calls to its methods, while the tests with queued user steps
// run it as a modal dialog.
class EditAccountTest : public foxtest::OwnerWindowTest<> {
protected:
  EditAccountTest() : OwnerWindowTest("accounts", 600, 300, foxtest::OWNER_WITH_BOOK) {}
  void SetUp() override {
    OwnerWindowTest::SetUp();
    // The currencies come before the accounts because addAccount puts eur_ into each of them; the
    // accounts then go parent first, as each child needs the id of its parent.
    eur_ = addCurrency("EUR");
    usd_ = addCurrency("USD");
    assets_ = addAccount("Assets", kAsset, 0);
    giro_ = addAccount("Giro", 0x00000002, assets_);
    sub_ = addAccount("Sub", 0x00000002, giro_);
    misc_ = addAccount("Misc", kAsset, 0, BE_ACCOUNT_FLAGS_PLACEHOLDER);
    food_ = addAccount("Food", kExpense, 0);
  }
  uint32_t addAccount(const char *name, uint32_t type, uint32_t parent, uint32_t flags = 0) {
    return addAccountWith(
        {.name = name, .type = static_cast<int>(type), .parent = parent, .commodity = eur_, .flags = flags});
  }
  // Reads the account afresh from the book, so a test sees what was stored and not a copy it
  // changed itself. The returned holder owns the account.
  be::AccountPtr stored(uint32_t id) {
    BE_ACCOUNT *a = nullptr;
    EXPECT_EQ(0, BE_Book_ReadAccount(book_.get(), BE_BOOK_TABLE_TYPE_ACCOUNT, id, &a));
    return be::AccountPtr(a);
  }
  // Builds the editor and loads the account without a modal loop, so tests can set fields and call
  // checkInput() or fromGui() directly. The dialog has to be created before it is filled.
  std::unique_ptr<FF_EditAccount> filled(const BE_ACCOUNT *a) {
    auto d = std::make_unique<FF_EditAccount>(foxtest::app(), window_, "Edit Account");
    d->create();
    d->toGui(a);
    return d;
  }
  std::vector<std::string> storedRules(uint32_t accountId) {
    be::RuleListPtr list(BE_Rule_List_new());
    // Owner type 3 is the account table. It is part of the condition because an id alone does not
    // tell which kind of owner a rule belongs to.
    const std::string query = "($ownertype==3)&&($ownerid==" + std::to_string(accountId) + ")";
    BE_Book_QueryRuleList(book_.get(), BE_BOOK_TABLE_TYPE_RULE, 0, query.c_str(), list.get());
    std::vector<std::string> out;
    for (BE_RULE *r = BE_Rule_List_First(list.get()); r; r = BE_Rule_List_Next(r))
      out.emplace_back(text(BE_Rule_GetExpression(r)));
    return out;
  }

  uint32_t eur_ = 0, usd_ = 0, assets_ = 0, giro_ = 0, sub_ = 0, misc_ = 0, food_ = 0;
};

// Checks the way from type to list entry and back: 0x20000001 shows "credit card", and that entry
// gives 0x20000001 again. The last two rows, an unset type and a number without a label, must both
// land on the prompt.
TEST_F(EditAccountTest, TheFifteenTypesOpenWithTheirLabel) {
  const struct {
    uint32_t type;
    const char *label;
  } cases[] = {{0x00000000, "asset"},
               {0x00000001, "cash"},
               {0x00000002, "bank account"},
               {0x00000003, "open debit notes"},
               {0x00000004, "receivable"},
               {0x20000000, "liability"},
               {0x20000001, "credit card"},
               {0x20000002, "open transfers"},
               {0x20000003, "payable"},
               {0x40000000, "equity"},
               {0x40000001, "auto equity"},
               {0x60000000, "income"},
               {0x60000001, "tax income"},
               {0x80000000, "expense"},
               {0x80000001, "tax expense"},
               {0xffffffff, "(choose a type)"},
               {0x00000005, "(choose a type)"}};
  for (const auto &c : cases) {
    be::AccountPtr a(BE_Account_new());
    // The cast turns 0x80000000 into a negative int with the same bits; the way back is compared
    // as uint32_t, so the sign plays no part.
    BE_Account_SetType(a.get(), static_cast<int>(c.type));
    std::unique_ptr<FF_EditAccount> d = filled(a.get());
    FXComboBox *combo = d->getTypeCombo();
    // The fifteen types and the prompt "(choose a type)", which is entry 0.
    EXPECT_EQ(16, combo->getNumItems());
    EXPECT_EQ(c.label, std::string(combo->getItemText(combo->getCurrentItem()).text())) << std::hex << c.type;
    uint32_t back = 0;
    // Entry 0 stands for no type, so the conversion must report false for it and true for the
    // others; back is compared only when it was filled.
    EXPECT_EQ(combo->getCurrentItem() != 0, ffAccountTypeOfEntry(combo->getCurrentItem(), &back));
    if (combo->getCurrentItem() != 0) {
      EXPECT_EQ(c.type, back);
    }
  }
}

// Each refused row has one fault and the rest of its input valid, so the message shows which check
// fired. Spaces alone count as a missing name, and a secondary currency without a primary one is
// accepted.
TEST_F(EditAccountTest, InputIsCheckedInOrderWithItsMessages) {
  const char *typeMsg = "Please select the account type";
  const char *groupMsg = "Account type must be the same as in parent account or placeholder";
  const struct Case {
    const char *name;
    // This is the position in the list, not the type number: entry 0 is the prompt, so asset, the
    // first type, is 1 and expense, the fourteenth, is 14.
    int typeEntry;  // 1 asset, 14 expense
    bool placeholder;
    int parent;  // 0 none, 1 assets, 2 misc (a placeholder)
    const char *accountName;
    bool primary, secondary;
    int rv;
    const char *message;
  } cases[] = {
      {"no type", 0, false, 0, "X", true, false, VELK_ERROR_BAD_DATA, typeMsg},
      {"expense under assets", 14, false, 1, "X", true, false, VELK_ERROR_BAD_DATA, groupMsg},
      {"expense placeholder under assets", 14, true, 1, "X", true, false, 0, nullptr},
      {"expense under a placeholder", 14, false, 2, "X", true, false, 0, nullptr},
      {"expense at the top", 14, false, 0, "X", true, false, 0, nullptr},
      {"asset under assets", 1, false, 1, "X", true, false, 0, nullptr},
      {"blank name", 1, false, 0, "   ", true, false, VELK_ERROR_NO_DATA, "Missing account name"},
      {"name with a slash", 1, false, 0, "Food/Drinks", true, false, VELK_ERROR_BAD_DATA,
       "An account name cannot contain \"/\""},
      {"no currency", 1, false, 0, "X", false, false, VELK_ERROR_NO_DATA, "Please select the primary currency"},
      {"secondary only", 1, false, 0, "X", false, true, 0, nullptr},
  };
  for (const Case &c : cases) {
    // A new account and editor for each row, so no field carries over from the row before.
    be::AccountPtr a(BE_Account_new());
    std::unique_ptr<FF_EditAccount> d = filled(a.get());
    d->getTypeCombo()->setCurrentItem(c.typeEntry);
    d->getPlaceholderCheck()->setCheck(c.placeholder);
    if (c.parent) d->getParentTree()->selectAccount(static_cast<int>(c.parent == 1 ? assets_ : misc_), TRUE);
    d->getNameField()->setText(c.accountName);
    if (c.primary) d->getPrimaryCurrency()->setCommodityId(eur_);
    if (c.secondary) d->getSecondaryCurrency()->setCommodityId(usd_);
    // Starts after the fields are set, so the boxes it holds come from checkInput() and not from
    // the preparation.
    foxtest::MessageBoxes boxes;
    EXPECT_EQ(c.rv, d->checkInput(false)) << c.name;
    // Rows that are accepted have a null message, which stands for an empty list of boxes here.
    EXPECT_EQ(foxtest::inputErrorBoxes(c.message), boxes.shown()) << c.name;
  }
}

TEST_F(EditAccountTest, FieldsCurrenciesAndParentAreWrittenBack) {
  be::AccountPtr a = stored(giro_);
  // Set on the copy in memory only; the book is not changed, and the editor is filled from this
  // copy.
  BE_Account_SetSecondaryCommodityId(a.get(), usd_);
  std::unique_ptr<FF_EditAccount> d = filled(a.get());
  // The account and its branch cannot become its own parent.
  EXPECT_EQ(nullptr, d->getParentTree()->findAccountItemById(static_cast<int>(giro_)));
  EXPECT_EQ(nullptr, d->getParentTree()->findAccountItemById(static_cast<int>(sub_)));
  EXPECT_NE(nullptr, d->getParentTree()->findAccountItemById(static_cast<int>(misc_)));
  // The selected account must exist before its id is read in the next line, hence an assertion.
  ASSERT_NE(nullptr, d->getParentTree()->getFirstSelectedAccount());
  EXPECT_EQ(assets_, BE_Account_GetId(d->getParentTree()->getFirstSelectedAccount()));
  EXPECT_EQ("Giro", std::string(d->getNameField()->getText().text()));

  // Outer spaces are dropped and inner runs shrink to one, so "  Main   giro " comes back as "Main
  // giro".
  d->getNameField()->setText("  Main   giro ");
  // A code of spaces alone is stored as no code at all; text() shows that null as "<null>".
  d->getCodeField()->setText("   ");
  // The primary currency is emptied while USD stays as the secondary one, which sets up the move
  // checked below.
  d->getPrimaryCurrency()->setText("");
  d->getPlaceholderCheck()->setCheck(true);
  // A readable tree with nothing selected means the top level, so the parent becomes 0. A tree
  // that could not be read is treated differently, as a later test shows.
  d->getParentTree()->killSelection(false);
  ASSERT_EQ(0, d->fromGui(a.get()));
  EXPECT_EQ("Main giro", text(BE_Account_GetName(a.get())));
  EXPECT_EQ("<null>", text(BE_Account_GetCode(a.get())));
  // The secondary currency alone becomes the primary one.
  EXPECT_EQ(usd_, BE_Account_GetPrimaryCommodityId(a.get()));
  // USD has moved up, so the secondary field must be empty and not name the same currency twice.
  EXPECT_EQ(0u, BE_Account_GetSecondaryCommodityId(a.get()));
  EXPECT_EQ(0u, BE_Account_GetParentId(a.get()));
  EXPECT_TRUE(BE_Account_GetFlags(a.get()) & BE_ACCOUNT_FLAGS_PLACEHOLDER);
  EXPECT_EQ(0x00000002, BE_Account_GetType(a.get()));
}

// The arrow keys in the parent tree choose the parent they move to, as a click does; Ok
// never reads the moved cursor as "no parent" (top level).
TEST_F(EditAccountTest, ArrowKeysInTheParentTreeChooseTheParent) {
  // Sub starts under Giro in both rounds, as the first round stores Giro again. Click Assets, then
  // Down, must give Giro: the click alone would give Assets. Click Giro, then Up, must give
  // Assets.
  const struct {
    uint32_t clicked;
    FXuint key;
    uint32_t parent;
  } cases[] = {{assets_, KEY_Down, giro_}, {giro_, KEY_Up, assets_}};
  for (const auto &c : cases) {
    be::AccountPtr a = stored(sub_);
    // Queued before the dialog is opened, because editAccount() does not return until these steps
    // have closed it.
    guitest::laterWithModal<FF_EditAccount>([&](FF_EditAccount *d) {
      FF_AccountTree *tree = d->getParentTree();
      ASSERT_TRUE(usersteps::clickRow(tree, tree->findAccountItemById(static_cast<int>(c.clicked))));
      guitest::user::key(c.key);
      guitest::user::click(usersteps::buttonWithId(d, FXDialogBox::ID_ACCEPT));
    });
    ASSERT_TRUE(ffDialogs().editAccount(foxtest::app(), window_, "Edit Account", a.get()));
    // The dialog changes just the account passed to it, so the test writes it to the book itself
    // before reading the parent back.
    ASSERT_EQ(0, BE_Book_WriteAccount(book_.get(), BE_BOOK_TABLE_TYPE_ACCOUNT, a.get(), 1));
    EXPECT_EQ(c.parent, BE_Account_GetParentId(stored(sub_).get())) << c.clicked << " " << c.key;
  }
}

TEST_F(EditAccountTest, AParentTreeThatCouldNotBeReadKeepsTheParent) {
  be::AccountPtr a = stored(sub_);
  // Closed after the account was read and before the editor is filled, so only the loading of the
  // tree fails. The empty tree must not be taken for a choice of the top level, which would move
  // Sub out of Giro.
  ASSERT_EQ(0, BE_Book_CloseTable(book_.get(), BE_BOOK_TABLE_TYPE_ACCOUNT, 0));
  std::unique_ptr<FF_EditAccount> d = filled(a.get());
  EXPECT_EQ(nullptr, d->getParentTree()->getFirstItem());
  ASSERT_EQ(0, d->fromGui(a.get()));
  EXPECT_EQ(giro_, BE_Account_GetParentId(a.get()));
}

// Runs the picker, the real account editor and the storing of rules together; only the rule dialog
// is replaced. The modal dialogs are nested, so the steps for an inner one are queued before the
// button that opens it is pressed.
TEST_F(EditAccountTest, FromThePickerAnAccountGetsTwoRulesAndLosesOneAgain) {
  FF_DialogEntriesScope scope;
  int ruleNumber = 0;
  ffDialogs().editStatementRule = [&](FF_App *, FXWindow *, const FXString &, BE_RULE *rule, const VELK_DB_NODE *) {
    // The running number makes the expressions differ, "pizza1" and "pizza2", so the checks can
    // tell which rule was kept and in what order.
    BE_Rule_SetExpression(rule, ("purpose ?contains pizza" + std::to_string(++ruleNumber)).c_str());
    return true;
  };
  auto inEditor = [](const std::function<void(FF_EditAccount *)> &action) {
    guitest::laterWithModal<FF_EditAccount>(action);
  };
  // Create: a top-level expense account with two rules.
  guitest::later([&] {
    auto *picker = dynamic_cast<FF_SelectAccount *>(guitest::findModal());
    ASSERT_NE(nullptr, picker);
    // Queued first: pressing ID_CREATE opens the editor and returns after it has closed.
    inEditor([this](FF_EditAccount *d) {
      d->getNameField()->setText("Restaurants");
      d->getTypeCombo()->setCurrentItem(14);
      d->getPrimaryCurrency()->setCommodityId(eur_);
      for (int i = 0; i < 2; i++) usersteps::press(d->getRuleView(), FF_RuleView::ID_ADD_RULE);
      usersteps::ok(d);
    });
    usersteps::press(picker, FF_SelectAccount::ID_CREATE);
    usersteps::ok(picker);
  });
  // Starts at 0, so nothing is preselected, and receives the id of the new account, by which the
  // stored account and its rules are then read.
  uint32_t id = 0;
  ASSERT_TRUE(ffDialogs().selectAccountOnApp(foxtest::app(), "Select an Account", &id));
  EXPECT_EQ("Restaurants", text(BE_Account_GetName(stored(id).get())));
  EXPECT_EQ((std::vector<std::string>{"purpose ?contains pizza1", "purpose ?contains pizza2"}), storedRules(id));

  // Edit: the first rule removed (the question answered Yes).
  guitest::later([&] {
    auto *picker = dynamic_cast<FF_SelectAccount *>(guitest::findModal());
    ASSERT_NE(nullptr, picker);
    inEditor([](FF_EditAccount *d) {
      FXFoldingList *rules = d->getRuleView()->getRuleTree();
      ASSERT_TRUE(usersteps::clickRow(rules, rules->getFirstItem()));
      // The answer is queued before the rule is deleted, because the question blocks until it is
      // answered.
      guitest::laterWithModal<FXMessageBox>(
          [](FXMessageBox *box) { usersteps::press(box, FXMessageBox::ID_CLICKED_YES); });
      usersteps::press(d->getRuleView(), FF_RuleView::ID_DELETE_RULE);
      usersteps::ok(d);
    });
    usersteps::press(picker, FF_SelectAccount::ID_EDIT);
    usersteps::ok(picker);
  });
  ASSERT_TRUE(ffDialogs().selectAccountOnApp(foxtest::app(), "Select an Account", &id));
  // The second rule alone is left, so storing the edited account neither kept the removed rule nor
  // added the kept one a second time.
  EXPECT_EQ((std::vector<std::string>{"purpose ?contains pizza2"}), storedRules(id));
}

}  // namespace
