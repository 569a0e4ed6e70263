// The tax dialog on a book: the value read by one rule for the check and the write-back
// (a decimal comma passes, both marks and values of zero or below do not), a refused value
// leaving the tax untouched, the value shown with every decimal, the caption of the value
// row per type, and the account check.
#include <dialogs/business/ff_edittax.h>

#include <string>

#include <gtest/gtest.h>

#include <engine/lib/book/be_account.h>
#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_group.h>
#include <engine/lib/book/be_tax.h>
#include <strovia/value.h>
#include <velkano/error.h>

#include <app/ff_dialogentries.h>
#include <editors/ff_accountedit.h>
#include <editors/ff_amountedit.h>
#include <views/ff_grouptree.h>
#include <views/ff_groupview.h>

#include "foxbook.h"
#include "../user_steps.h"

namespace {

using brindortest::text;

// Each test starts from a fresh fixture: an open book with one currency and one account. Their ids
// in eur_ and account_ are what the expectations compare with, since a tax refers to both by id.
class EditTaxTest : public foxtest::BookTest {
protected:
  void SetUp() override {
    BookTest::SetUp();
    openBook();
    eur_ = addCurrency("EUR", "€");
    be::AccountPtr a(BE_Account_new());
    BE_Account_SetName(a.get(), "VAT payable");
    // A failed add leaves SetUp here, before the id is read, so account_ stays 0.
    ASSERT_EQ(0, BE_Book_AddAccount(book_.get(), BE_BOOK_TABLE_TYPE_ACCOUNT, a.get(), 1));
    account_ = BE_Account_GetId(a.get());
  }
  // Builds a tax in memory only and never adds it to the book, so the dialog works on the object
  // passed in. Name, code, account and currency are all filled, which lets a test tell a field
  // left alone from one that was cleared.
  be::TaxPtr storedTax(const char *amount, int type) {
    be::TaxPtr t(BE_Tax_new());
    BE_Tax_SetName(t.get(), "Sales tax NY");
    BE_Tax_SetCode(t.get(), "NY");
    BE_Tax_SetType(t.get(), type);
    BE_Tax_SetAccountId(t.get(), account_);
    stv::ValuePtr v(STV_Value_fromString(amount));
    BE_Tax_SetAmount(t.get(), v.get());
    BE_Tax_SetCommodityId(t.get(), eur_);
    return t;
  }
  // Gives null both when no modal dialog is up and when it is of another class, so callers assert
  // on the result before using it.
  static FF_EditTax *modal() { return dynamic_cast<FF_EditTax *>(guitest::findModal()); }
  // 0 stands for no currency and no account.
  uint32_t eur_ = 0, account_ = 0;
};

// One dialog serves all the cases; toGui refills it from a new tax each time, so no case builds on
// the input before it.
TEST_F(EditTaxTest, TheValueIsCheckedAndWrittenByOneRule) {
  FF_EditTax dialog(foxtest::app(), foxtest::app()->getRootWindow(), "Edit Tax");
  dialog.create();
  const struct Case {
    const char *name, *value, *account;
    int rv;
    const char *message;  // nullptr: accepted
    const char *stored;   // the stored value
  } cases[] = {
      {"VAT", "19", "", 0, nullptr, "19"},
      {"VAT", "7,5", "VAT payable", 0, nullptr, "7.5"},
      {"VAT", " 8.875 ", "", 0, nullptr, "8.875"},
      {"VAT", "0", "", VELK_ERROR_BAD_DATA, "The tax amount must be greater than zero.", nullptr},
      {"VAT", "-5", "", VELK_ERROR_BAD_DATA, "The tax amount must be greater than zero.", nullptr},
      {"VAT", "1.000,50", "", VELK_ERROR_BAD_DATA,
       "Both a comma and a point were typed, please type the decimal point only", nullptr},
      {"VAT", "nineteen", "", VELK_ERROR_BAD_DATA,
       "Type the amount as a number alone, such as 1234.56: without a currency, unit, letters or blanks", nullptr},
      {"VAT", "  ", "", VELK_ERROR_NO_DATA, "Missing amount", nullptr},
      {" ", "19", "", VELK_ERROR_NO_DATA, "Missing tax name", nullptr},
      {"VAT", "19", "Nowhere", VELK_ERROR_INVALID,
       "No account has this path or name. Type the path as the list shows it, a name only one account has, or "
       "choose the account with the button.",
       nullptr},
  };
  for (const Case &c : cases) {
    // No case types 16, so finding 16 afterwards proves that the amount was not written.
    be::TaxPtr tax = storedTax("16", 0);
    dialog.toGui(tax.get());
    dialog.getNameField()->setText(c.name);
    dialog.getValue()->getTextField()->setText(c.value);
    dialog.getAccount()->setText(c.account);
    // Created anew for each case, so the count below covers just the two calls that follow.
    foxtest::MessageBoxes boxes;
    EXPECT_EQ(c.rv, dialog.checkInput(false)) << c.value;
    EXPECT_EQ(c.rv, dialog.fromGui(tax.get())) << c.value;
    if (c.message) {
      // One box for both calls together: checkInput(false) and fromGui must not each report the
      // same mistake. The assertion also guards the reads of element 0 below.
      ASSERT_EQ(1u, boxes.boxes().size()) << c.value;
      EXPECT_EQ("Input Error", boxes.boxes()[0].title);
      EXPECT_EQ(c.message, boxes.boxes()[0].text);
      // Nothing of a refused input reaches the tax.
      EXPECT_EQ("16", text(BE_Tax_GetAmount(tax.get()))) << c.value;
      EXPECT_EQ("Sales tax NY", text(BE_Tax_GetName(tax.get())));
      EXPECT_EQ(account_, BE_Tax_GetAccountId(tax.get()));
    } else {
      EXPECT_TRUE(boxes.boxes().empty()) << c.value;
      EXPECT_EQ(c.stored, text(BE_Tax_GetAmount(tax.get())));
      // The tax came in with account_, so an empty field must clear it to 0. The row with "7,5"
      // types "VAT payable" and gets account_ back.
      EXPECT_EQ(*c.account ? account_ : 0u, BE_Tax_GetAccountId(tax.get()));
      EXPECT_EQ(eur_, BE_Tax_GetCommodityId(tax.get()));
    }
  }
}

// The tax account typed as a user types it: the name only one account has ("vat payable", below
// Liabilities) is taken as that account and stored with the tax.
TEST_F(EditTaxTest, TheNameOfOneAccountTypedIsTheTaxAccount) {
  be::AccountPtr liabilities(BE_Account_new());
  BE_Account_SetName(liabilities.get(), "Liabilities");
  ASSERT_EQ(0, BE_Book_AddAccount(book_.get(), BE_BOOK_TABLE_TYPE_ACCOUNT, liabilities.get(), 1));
  be::AccountPtr payable(BE_Account_new());
  BE_Account_SetName(payable.get(), "Sales Tax");
  // The parent is referred to by id, so Liabilities has to be in the book before this account can
  // point to it.
  BE_Account_SetParentId(payable.get(), BE_Account_GetId(liabilities.get()));
  ASSERT_EQ(0, BE_Book_AddAccount(book_.get(), BE_BOOK_TABLE_TYPE_ACCOUNT, payable.get(), 1));
  foxtest::MessageBoxes boxes;
  // Queued before editTax is called, because that call returns only once the dialog has closed.
  guitest::laterWithModal<FF_EditTax>([](FF_EditTax *d) {
    // Typed in lower case against the stored "Sales Tax", so the match must ignore case.
    usersteps::retype(d->getAccount(), "sales tax");
    guitest::user::key(KEY_Tab);
    usersteps::ok(d);
    // If Ok was refused, the dialog is still open and editTax would never return. Cancelling turns
    // a hang into a failed expectation.
    if (d->shown()) usersteps::cancel(d);
  });
  // The tax starts with the fixture's account, so the id expected at the end can only come from
  // the typed name.
  be::TaxPtr tax = storedTax("19", 0);
  EXPECT_TRUE(ffDialogs().editTax(foxtest::app(), foxtest::app()->getRootWindow(), "Edit Tax", tax.get()));
  // An unexpected message box fails the test with its own text, which shows why the input was
  // refused.
  for (const auto &box : boxes.boxes()) ADD_FAILURE() << box.title << ": " << box.text;
  EXPECT_EQ(BE_Account_GetId(payable.get()), BE_Tax_GetAccountId(tax.get()));
}

// A fixed amount stored without a currency chosen takes the book's; a percentage needs none.
TEST_F(EditTaxTest, AFixedAmountWithoutCurrencyIsInTheBooksCurrency) {
  be::AccountPtr bank(BE_Account_new());
  BE_Account_SetName(bank.get(), "Bank");
  // Gives the book an account with a currency; the one from the fixture has none set.
  BE_Account_SetPrimaryCommodityId(bank.get(), eur_);
  ASSERT_EQ(0, BE_Book_AddAccount(book_.get(), BE_BOOK_TABLE_TYPE_ACCOUNT, bank.get(), 1));
  FF_EditTax dialog(foxtest::app(), foxtest::app()->getRootWindow(), "Edit Tax");
  dialog.create();
  for (int type : {1, 0}) {
    be::TaxPtr tax = storedTax("5", type);
    BE_Tax_SetCommodityId(tax.get(), 0);
    dialog.toGui(tax.get());
    // The currency is cleared in the editor as well as in the tax, so fromGui finds none chosen in
    // either place. Type 1 must then end with eur_ and type 0 with 0.
    dialog.getValue()->setCommodityId(0);
    ASSERT_EQ(0, dialog.fromGui(tax.get()));
    EXPECT_EQ(type == 1 ? eur_ : 0u, BE_Tax_GetCommodityId(tax.get())) << type;
  }
}

TEST_F(EditTaxTest, TheValueCaptionFollowsTheType) {
  const struct Case {
    int type;
    const char *caption;  // when the dialog opens
    int entry;
  } cases[] = {{0, "Value", 0}, {1, "Amount", 1}};
  for (const Case &c : cases) {
    // A new dialog per case, so the caption checked is the one set on opening and not one left by
    // an earlier type.
    FF_EditTax dialog(foxtest::app(), foxtest::app()->getRootWindow(), "Edit Tax");
    dialog.create();
    be::TaxPtr tax = storedTax("19", c.type);
    dialog.toGui(tax.get());
    EXPECT_EQ(FXString(c.caption), dialog.getValueLabel()->getText()) << c.type;
    EXPECT_EQ(c.entry, dialog.getTypeBox()->getCurrentItem());
  }
  FF_EditTax dialog(foxtest::app(), foxtest::app()->getRootWindow(), "Edit Tax");
  dialog.create();
  be::TaxPtr tax = storedTax("19", 0);
  dialog.toGui(tax.get());
  const struct Choice {
    int entry;
    const char *caption;
    int storedType;
  } choices[] = {{1, "Amount", 1}, {0, "Percentage", 0}};
  // Starts with entry 1 because the dialog opened on entry 0, so both steps are real changes. Type
  // 0 reads "Value" on opening but "Percentage" once chosen.
  for (const Choice &c : choices) {
    // TRUE notifies the box's target as a user's choice would, which gives the dialog its chance
    // to change the caption.
    dialog.getTypeBox()->setCurrentItem(c.entry, TRUE);
    EXPECT_EQ(FXString(c.caption), dialog.getValueLabel()->getText());
    ASSERT_EQ(0, dialog.fromGui(tax.get()));
    EXPECT_EQ(c.storedType, BE_Tax_GetType(tax.get()));
  }
}

TEST_F(EditTaxTest, OkKeepsEveryDecimalAndCancelKeepsTheTax) {
  be::TaxPtr tax = storedTax("8.875", 0);
  FXString shown;
  guitest::later([&shown] {
    FF_EditTax *d = modal();
    ASSERT_NE(nullptr, d);
    shown = d->getValue()->getText();
    // A code of blanks only must be stored as no code at all, seen below as "<null>".
    d->getCodeField()->setText("  ");
    usersteps::ok(d);
  });
  ASSERT_TRUE(ffDialogs().editTax(foxtest::app(), nullptr, "Edit Tax", tax.get()));
  EXPECT_EQ(FXString("8.875"), shown);
  EXPECT_EQ("8.875", text(BE_Tax_GetAmount(tax.get())));
  EXPECT_EQ("<null>", text(BE_Tax_GetCode(tax.get())));

  // The second run reuses the tax saved by the first, so 8.875 must also survive a typed 20 that
  // is cancelled.
  guitest::later([] {
    FF_EditTax *d = modal();
    ASSERT_NE(nullptr, d);
    d->getValue()->getTextField()->setText("20");
    usersteps::cancel(d);
  });
  EXPECT_FALSE(ffDialogs().editTax(foxtest::app(), nullptr, "Edit Tax", tax.get()));
  EXPECT_EQ("8.875", text(BE_Tax_GetAmount(tax.get())));
}

TEST_F(EditTaxTest, TheTaxGroupIsTheFirstSelectedGroupOrNone) {
  uint32_t groups[2] = {};
  const char *names[2] = {"Domestic", "Foreign"};
  for (int i = 0; i < 2; i++) {
    be::GroupPtr g(BE_Group_new());
    BE_Group_SetName(g.get(), names[i]);
    ASSERT_EQ(0, BE_Book_AddGroup(book_.get(), BE_BOOK_TABLE_TYPE_TAXGROUP, g.get(), 1));
    groups[i] = BE_Group_GetId(g.get());
  }
  FF_EditTax dialog(foxtest::app(), foxtest::app()->getRootWindow(), "Edit Tax");
  dialog.create();
  be::TaxPtr tax = storedTax("19", 0);
  // Starts with the second group, so a dialog that simply showed the first one would fail.
  BE_Tax_SetGroupId(tax.get(), groups[1]);
  dialog.toGui(tax.get());
  const BE_GROUP *shown = dialog.getGroupView()->getFirstSelectedGroup();
  ASSERT_NE(nullptr, shown);
  EXPECT_EQ(groups[1], BE_Group_GetId(shown));
  const struct Case {
    int select;  // index into groups, -1: none selected
    uint32_t stored;
  } cases[] = {{0, groups[0]}, {-1, 0}, {1, groups[1]}};
  // The order makes each case change the stored group, from groups[1] to groups[0], to 0 and back
  // to groups[1], so a skipped write cannot pass.
  for (const Case &c : cases) {
    // Clears the earlier selection first; otherwise it could still be the first selected group,
    // and the -1 case would not be empty.
    dialog.getGroupView()->getGroupTree()->deselectAll();
    if (c.select >= 0) dialog.getGroupView()->selectGroup(static_cast<int>(groups[c.select]), TRUE);
    ASSERT_EQ(0, dialog.fromGui(tax.get()));
    EXPECT_EQ(c.stored, BE_Tax_GetGroupId(tax.get())) << c.select;
  }
}

}  // namespace
