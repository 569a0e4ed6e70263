// The simple transaction entry on a book: each accepted pass is booked with both balances
// and broadcast; follow-ups move the dates; input the book cannot take keeps the dialog
// open with an "Input Error" box; a booking the book refuses is shown and keeps the input.
#include <algorithm>
#include <string>
#include <vector>

#include <engine/lib/book/be_account_fns.h>
#include <engine/lib/book/be_accountbalance.h>
#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_split.h>
#include <modules/ff_modulemanager.h>
#include <strovia/value.h>
#include <velkano/date.h>

#include <app/ff_dialogentries.h>
#include <dialogs/accounts/ff_editaccount.h>
#include <dialogs/accounts/ff_selectaccount.h>
#include <dialogs/bookkeeping/ff_editsimpletransaction.h>
#include <editors/ff_accountedit.h>
#include <editors/ff_commodityedit.h>
#include <editors/ff_dateedit.h>
#include <views/ff_accounttree.h>

#include "recording_window.h"
#include "../user_steps.h"

namespace {

// Books entries between accounts in EUR and USD and reads the outcome back from the book's tables,
// not from the dialog. The entry dialog blocks the test until it is closed, so a queued step fills
// and ends it; when a booking is followed by another pass, that step queues the next one. Further
// steps are nested in the same way for the account picker and the account editor. The tables
// reported as changed are looked up in events_ after the call.
class SimpleEntryTest : public foxtest::RecordingWindowTest {
protected:
  SimpleEntryTest() : RecordingWindowTest("entry", 600, 300) {}
  void SetUp() override {
    RecordingWindowTest::SetUp();
    // Currencies come first, since the accounts are created with their ids.
    eur_ = addCurrency("EUR");
    usd_ = addCurrency("USD");
    bank_ = addAccount("Giro", 0x00000002, eur_);
    // The literal is too large for int and therefore unsigned; the cast makes the conversion to
    // the int parameter explicit.
    food_ = addAccount("Food", static_cast<int>(0x80000000), eur_);
    // The one account in another currency than Giro, needed for the refused entry between
    // currencies.
    travel_ = addAccount("Travel", static_cast<int>(0x80000000), usd_);
  }
  uint32_t addAccount(const char *name, int type, uint32_t currency) {
    return addAccountWith({.name = name, .type = type, .commodity = currency});
  }
  // Reads the table anew on each call, so it counts what was stored and not what a dialog holds.
  unsigned transactionCount() {
    be::TransactionListPtr list(BE_Transaction_List_new());
    BE_Book_ReadTransactionList(book_.get(), BE_BOOK_TABLE_TYPE_TRANSACTION, list.get());
    return BE_Transaction_List_GetCount(list.get());
  }
  // The tree has to be read before its balances can be filled in. The result is 0.0 for an unknown
  // account as well as for one without a balance, so tests on newly created accounts check the id
  // first.
  double balance(uint32_t accountId) {
    be::AccountTreePtr tree(BE_Account_Tree_new());
    BE_Book_ReadAccountTree(book_.get(), BE_BOOK_TABLE_TYPE_ACCOUNT, tree.get());
    BE_Book_ReadAccountTreeBalances(book_.get(), tree.get());
    const BE_ACCOUNT *a = BE_Account_Tree_GetById(tree.get(), accountId);
    const BE_ACCOUNTBALANCE *b = a ? BE_Account_GetBalance(a) : nullptr;
    return b ? STV_Value_GetValueAsDouble(BE_AccountBalance_GetValue(b)) : 0.0;
  }
  // The id of the stored account of that name, 0 when none.
  uint32_t accountNamed(const char *name) {
    be::AccountTreePtr tree(BE_Account_Tree_new());
    BE_Book_ReadAccountTree(book_.get(), BE_BOOK_TABLE_TYPE_ACCOUNT, tree.get());
    // The first match in tree order wins if two accounts share the name.
    for (BE_ACCOUNT *a = BE_Account_Tree_GetFirst(tree.get()); a; a = BE_Account_Tree_GetBelow(a))
      if (BE_Account_GetName(a) && std::string(BE_Account_GetName(a)) == name) return BE_Account_GetId(a);
    return 0;
  }
  // Whole entries are compared, so table 3 would not be found in an entry for table 30.
  bool broadcast(int table) const {
    return std::find(events_.begin(), events_.end(), "m:tableChanged" + std::to_string(table)) != events_.end();
  }
  // Null when no dialog is modal or the modal one is of another type, which lets tests use it to
  // ask whether the entry is still open.
  static FF_EditSimpleTransaction *modal() { return dynamic_cast<FF_EditSimpleTransaction *>(guitest::findModal()); }
  // Fills the entry from Giro to the account with the amount text.
  static void fill(FF_EditSimpleTransaction *d, const char *to, const char *amount) {
    // The last day of a month, so that moving on by one day has to carry into February.
    d->getBookingDateField()->setFxDate(FXDate(2023, 1, 31));
    d->getValutaDateField()->setFxDate(FXDate(2023, 1, 31));
    d->getFromField()->setText("Giro");
    d->getToField()->setText(to);
    d->getAmountField()->setText(amount);
  }

  uint32_t eur_ = 0, usd_ = 0, bank_ = 0, food_ = 0, travel_ = 0;
};

TEST_F(SimpleEntryTest, TwoEntriesWithNextDayThenCancelInTheThirdPass) {
  std::vector<FXDate> dates;
  std::vector<std::string> fromShown;
  guitest::later([&] {
    FF_EditSimpleTransaction *d = modal();
    ASSERT_NE(nullptr, d);
    fill(d, "Food", "12,50");
    usersteps::press(d, FF_EditSimpleTransaction::ID_NEXTDAY);
    // The dialog object stays the same from pass to pass. d is copied because it is a local of the
    // outer lambda, which may have returned when this step runs; dates and fromShown belong to the
    // test and live longer.
    guitest::later([&, d] {
      ASSERT_EQ(d, modal());
      FXDate date;
      d->getBookingDateField()->getFxDate(date);
      dates.push_back(date);
      fromShown.emplace_back(d->getFromField()->getText().text());
      // Nothing is filled in again here, so the second booking depends on the accounts and amount
      // kept from the first pass.
      usersteps::press(d, FF_EditSimpleTransaction::ID_NEXTMONTH);
      guitest::later([&, d] {
        ASSERT_EQ(d, modal());
        FXDate date;
        d->getBookingDateField()->getFxDate(date);
        dates.push_back(date);
        usersteps::cancel(d);
      });
    });
  });
  be::TransactionPtr tmpl(BE_Transaction_new());
  // False comes from the cancel in the last pass and does not mean that nothing was booked: both
  // earlier passes stay stored.
  EXPECT_FALSE(ffDialogs().editSimpleTransactions(foxtest::app(), window_, "Enter Transaction(s)", tmpl.get()));
  EXPECT_EQ(2u, transactionCount());
  // The amount is typed with a decimal comma: 12,50 is booked twice, so Giro falls by 25 and Food
  // rises by 25.
  EXPECT_DOUBLE_EQ(-25.0, balance(bank_));
  EXPECT_DOUBLE_EQ(25.0, balance(food_));
  // 2023/01/31 next day, then that date (in February) plus 28 days.
  EXPECT_EQ((std::vector<FXDate>{FXDate(2023, 2, 1), FXDate(2023, 3, 1)}), dates);
  // Recorded in the second pass only, hence a single element.
  EXPECT_EQ(std::vector<std::string>{"Giro"}, fromShown);
  EXPECT_TRUE(broadcast(BE_BOOK_TABLE_TYPE_TRANSACTION));
  EXPECT_TRUE(broadcast(BE_BOOK_TABLE_TYPE_SPLIT));
  EXPECT_TRUE(broadcast(BE_BOOK_TABLE_TYPE_ACCOUNTBALANCE));
}

// An account made in the To field's picker ("Create Account", named and given its type and
// currency in the account editor) is booked in its currency, not refused as an account of
// unknown currency: every step typed and clicked as a user does.
TEST_F(SimpleEntryTest, AnAccountMadeInItsPickerIsBookedInItsCurrency) {
  foxtest::MessageBoxes boxes;
  bool created = false;
  guitest::later([&] {
    FF_EditSimpleTransaction *d = modal();
    ASSERT_NE(nullptr, d);
    usersteps::retype(d->getFromField(), "Giro");
    guitest::user::key(KEY_Tab);
    // Steps are queued before the click that opens their dialog, because that click returns only
    // when the dialog has closed. The picker's step is therefore set before the select button, and
    // the editor's step before the create button.
    guitest::laterWithModal<FF_SelectAccount>([&](FF_SelectAccount *picker) {
      guitest::laterWithModal<FF_EditAccount>([&](FF_EditAccount *editor) {
        usersteps::retype(editor->getNameField(), "Bonus");
        EXPECT_TRUE(usersteps::pick(editor->getTypeCombo(), "income"));
        usersteps::retype(editor->getPrimaryCurrency(), "EUR");
        guitest::user::key(KEY_Tab);
        usersteps::ok(editor);
        // An editor still shown after Ok has refused the input. It is cancelled so that the test
        // can go on, and created stays false to report it.
        created = !editor->shown();
        if (!created) usersteps::cancel(editor);
      });
      usersteps::press(picker, FF_SelectAccount::ID_CREATE);
      // No row is clicked first, so Ok takes the account that the picker marked after its
      // creation.
      usersteps::ok(picker);
    });
    guitest::user::click(d->getToField()->getSelectButton());
    usersteps::retype(d->getAmountField(), "12,50");
    // Books this pass and opens another, which the next step cancels; one transaction is stored
    // although the call returns false.
    usersteps::press(d, FF_EditSimpleTransaction::ID_NEXTMONTH);
    guitest::later([&, d] {
      ASSERT_EQ(d, modal());
      usersteps::cancel(d);
    });
  });
  be::TransactionPtr tmpl(BE_Transaction_new());
  EXPECT_FALSE(ffDialogs().editSimpleTransactions(foxtest::app(), window_, "Enter Transaction(s)", tmpl.get()));
  EXPECT_TRUE(created);
  // No box is expected. Each one that appeared becomes a failure with its title and text, which
  // tells more than a wrong count.
  for (const auto &box : boxes.boxes()) ADD_FAILURE() << box.title << ": " << box.text;
  EXPECT_EQ(1u, transactionCount());
  const uint32_t bonus = accountNamed("Bonus");
  ASSERT_NE(0u, bonus);
  EXPECT_DOUBLE_EQ(12.5, balance(bonus));
  EXPECT_DOUBLE_EQ(-12.5, balance(bank_));
}

// An account created in the From picker while a filter is typed that hides it is shown and
// marked there (the filter cleared), so Ok books from the new account, not from the parent
// the filter found.
TEST_F(SimpleEntryTest, AnAccountCreatedUnderAFilterIsMarkedAndBooked) {
  foxtest::MessageBoxes boxes;
  std::string marked, filterAfter;
  guitest::later([&] {
    FF_EditSimpleTransaction *d = modal();
    ASSERT_NE(nullptr, d);
    guitest::laterWithModal<FF_SelectAccount>([&](FF_SelectAccount *picker) {
      // The filter has to be in place before the account is created, as "Bonus" does not match
      // "Food" and would be hidden by it.
      guitest::user::click(picker->getFilterField());
      guitest::user::type("Food");
      guitest::laterWithModal<FF_EditAccount>([&](FF_EditAccount *editor) {
        // Only the name is entered; type and currency stay as the editor offers them.
        usersteps::retype(editor->getNameField(), "Bonus");
        usersteps::ok(editor);
        if (editor->shown()) usersteps::cancel(editor);
      });
      usersteps::press(picker, FF_SelectAccount::ID_CREATE);
      // Read between the closing of the editor and the picker's Ok, while the picker's tree still
      // shows its selection. The name is copied into a string of the test.
      if (BE_ACCOUNT *a = picker->getTree()->getFirstSelectedAccount()) marked = BE_Account_GetName(a);
      filterAfter = picker->getFilterField()->getText().text();
      usersteps::ok(picker);
    });
    guitest::user::click(d->getFromField()->getSelectButton());
    usersteps::retype(d->getToField(), "Giro");
    usersteps::retype(d->getAmountField(), "7");
    usersteps::ok(d);
  });
  be::TransactionPtr tmpl(BE_Transaction_new());
  // A plain Ok books once and ends the call with true, unlike the follow-up buttons, which lead to
  // another pass.
  EXPECT_TRUE(ffDialogs().editSimpleTransactions(foxtest::app(), window_, "Enter Transaction(s)", tmpl.get()));
  for (const auto &box : boxes.boxes()) ADD_FAILURE() << box.title << ": " << box.text;
  EXPECT_EQ("Bonus", marked);
  EXPECT_EQ("", filterAfter);
  const uint32_t bonus = accountNamed("Bonus");
  ASSERT_NE(0u, bonus);
  // Giro is on the To side here, so 7 leaves Bonus and arrives at Giro. Food has to stay at 0: a
  // booking from the account found by the filter would show there.
  EXPECT_DOUBLE_EQ(-7.0, balance(bonus));
  EXPECT_DOUBLE_EQ(0.0, balance(food_));
  EXPECT_DOUBLE_EQ(7.0, balance(bank_));
}

TEST_F(SimpleEntryTest, InputTheBookCannotTakeIsRefusedWithTheDialogOpen) {
  // In order: no amount, a currency the book does not have, a plain amount from an EUR to a USD
  // account, a USD amount between two EUR accounts, and no To account.
  struct Case {
    const char *to, *amount;
  } cases[] = {{"Food", ""}, {"Food", "100 XYZ"}, {"Travel", "100"}, {"Food", "100 USD"}, {"", "5"}};
  for (const Case &c : cases) {
    // Created anew for each case, so that exactly one box can be expected every time.
    foxtest::MessageBoxes boxes;
    bool stillOpen = false;
    guitest::later([&] {
      FF_EditSimpleTransaction *d = modal();
      ASSERT_NE(nullptr, d);
      fill(d, c.to, c.amount);
      usersteps::ok(d);
      // Has to be asked before the cancel, which closes the dialog and lets the call return false.
      stillOpen = modal() == d;
      usersteps::cancel(d);
    });
    be::TransactionPtr tmpl(BE_Transaction_new());
    EXPECT_FALSE(
        ffDialogs().editSimpleTransactions(foxtest::app(), window_, "Enter Transaction(s)", tmpl.get()));
    EXPECT_TRUE(stillOpen) << c.amount;
    ASSERT_EQ(1u, boxes.boxes().size()) << c.amount;
    EXPECT_EQ("Input Error", boxes.boxes()[0].title);
  }
  EXPECT_EQ(0u, transactionCount());
}

TEST_F(SimpleEntryTest, AFailedBookingIsShownAndTheInputKept) {
  foxtest::MessageBoxes boxes;
  std::string amountAfter;
  bool open = false;
  guitest::later([&] {
    FF_EditSimpleTransaction *d = modal();
    ASSERT_NE(nullptr, d);
    fill(d, "Food", "7");
    // The input itself is valid, so it passes the dialog's checks; with the split table closed,
    // the booking then fails in the book.
    ASSERT_EQ(0, BE_Book_CloseTable(book_.get(), BE_BOOK_TABLE_TYPE_SPLIT, 0));
    usersteps::ok(d);
    // The box is answered; the entry shows the same input again.
    guitest::laterWithModal<FF_EditSimpleTransaction>([&, d](FF_EditSimpleTransaction *again) {
      open = again == d;
      amountAfter = again->getAmountField()->getText().text();
      usersteps::cancel(again);
    });
  });
  be::TransactionPtr tmpl(BE_Transaction_new());
  EXPECT_FALSE(ffDialogs().editSimpleTransactions(foxtest::app(), window_, "Enter Transaction(s)", tmpl.get()));
  EXPECT_TRUE(open);
  EXPECT_EQ("7", amountAfter);
  ASSERT_TRUE(boxes.any("Database Error"));
  // A booking that failed must not tell other views that transactions have changed.
  EXPECT_FALSE(broadcast(BE_BOOK_TABLE_TYPE_TRANSACTION));
}

TEST_F(SimpleEntryTest, AJournalTemplateShowsItsAccountInTheToPicker) {
  std::string to, from, amount;
  guitest::later([&] {
    FF_EditSimpleTransaction *d = modal();
    ASSERT_NE(nullptr, d);
    // The fields are read as the dialog opened them, without fill(), which would overwrite what
    // came from the template.
    to = d->getToField()->getText().text();
    from = d->getFromField()->getText().text();
    amount = d->getAmountField()->getText().text();
    usersteps::cancel(d);
  });
  be::TransactionPtr tmpl(BE_Transaction_new());
  BE_Transaction_SetSplitList(tmpl.get(), BE_Split_List_new());
  // The split names an account and a currency but no value and no other account. That gives "Food"
  // in the To field, an empty From field and a zero amount in EUR.
  BE_SPLIT *s = BE_Split_new();
  BE_Split_SetAccountId(s, food_);
  BE_Split_SetCommodityId(s, eur_);
  BE_Split_List_Add(s, BE_Transaction_GetSplitList(tmpl.get()));
  EXPECT_FALSE(ffDialogs().editSimpleTransactions(foxtest::app(), window_, "Enter Transaction(s)", tmpl.get()));
  EXPECT_EQ("Food", to);
  EXPECT_EQ("", from);
  EXPECT_EQ("0.00 EUR", amount);
}

}  // namespace

namespace {

// A memo of two lines in the template: shown with its lines, booked exactly as it was when
// the user only typed the amount and pressed Ok.
TEST_F(SimpleEntryTest, AnUntouchedMemoOfTwoLinesIsBookedAsItWas) {
  be::TransactionPtr tmpl(BE_Transaction_new());
  BE_Transaction_SetMemo(tmpl.get(), "MUELLER\nMiete November");
  std::string shown;
  guitest::later([&] {
    FF_EditSimpleTransaction *d = modal();
    ASSERT_NE(nullptr, d);
    shown = d->getMemoField()->getText().text();
    // The amount is left empty here and typed with the keyboard below, while the memo field is
    // only read. Any change to the memo would thus come from the dialog.
    fill(d, "Food", "");
    guitest::user::click(d->getAmountField());
    guitest::user::type("750");
    guitest::user::click(guitest::findChild<FXButton>(d, [](FXButton *b) { return b->getSelector() == FXDialogBox::ID_ACCEPT; }));
    // Closes the entry if it is still open after Ok, so that the call returns in any case;
    // otherwise modal() is null and nothing happens.
    guitest::later([&] {
      if (FF_EditSimpleTransaction *again = modal()) usersteps::cancel(again);
    });
  });
  // The return value is not looked at, as the stored transaction decides the test.
  ffDialogs().editSimpleTransactions(foxtest::app(), window_, "Enter", tmpl.get());
  EXPECT_EQ("MUELLER\nMiete November", shown);
  be::TransactionListPtr list(BE_Transaction_List_new());
  BE_Book_ReadTransactionList(book_.get(), BE_BOOK_TABLE_TYPE_TRANSACTION, list.get());
  // t points into list, which has to live until the memo has been compared.
  const BE_TRANSACTION *t = BE_Transaction_List_First(list.get());
  ASSERT_NE(nullptr, t);
  EXPECT_STREQ("MUELLER\nMiete November", BE_Transaction_GetMemo(t));
}

}  // namespace
