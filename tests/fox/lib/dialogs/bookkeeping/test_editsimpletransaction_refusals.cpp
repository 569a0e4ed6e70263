// The simple transaction entry refuses, in words, a date it cannot read and an account that is
// not in the book (none typed, or an unknown name): the dialog stays open with what the user
// typed, and nothing is booked.
#include <string>
#include <vector>

#include <engine/lib/book/be_book.h>

#include <app/ff_dialogentries.h>
#include <dialogs/bookkeeping/ff_editsimpletransaction.h>
#include <editors/ff_accountedit.h>
#include <editors/ff_dateedit.h>
#include <widgora/comboedit.h>

#include "../user_steps.h"
#include "window_fixture.h"

namespace {

// Opens the simple entry dialog once per bad input and drives it from a callback that runs while
// the dialog is modal. The callback fills in a sound booking, spoils a single field, presses Ok,
// notes what it sees in local variables and then cancels so that the blocking call can return. The
// expectations on those notes follow after the return. The cases share the fixture's book with its
// two EUR accounts, so one count at the end covers them together.
class SimpleEntryRefusalTest : public foxtest::OwnerWindowTest<> {
protected:
  SimpleEntryRefusalTest() : OwnerWindowTest("refusals", 600, 300, foxtest::OWNER_WITH_BOOK) {}
  void SetUp() override {
    OwnerWindowTest::SetUp();
    const uint32_t eur = addCurrency("EUR");
    addAccountWith({.name = "Giro", .type = 0x00000002, .commodity = eur});
    // The literal 0x80000000 is unsigned and too large for a 32-bit int, so the braces would
    // reject it as narrowing without the cast.
    addAccountWith({.name = "Food", .type = static_cast<int>(0x80000000), .commodity = eur});
  }
  // Reads the book's transaction table into a fresh list, so it counts what was stored, not what a
  // dialog still holds.
  unsigned bookedCount() {
    be::TransactionListPtr list(BE_Transaction_List_new());
    BE_Book_ReadTransactionList(book_.get(), BE_BOOK_TABLE_TYPE_TRANSACTION, list.get());
    return BE_Transaction_List_GetCount(list.get());
  }
  static FXTextField *accountText(FF_AccountEdit *edit) { return guitest::findChild<FXTextField>(edit->getCombo()); }
};

TEST_F(SimpleEntryRefusalTest, ADateOrAccountItCannotReadIsRefusedInWordsAndTheInputKept) {
  enum Field { BOOKING, VALUTA, FROM, TO };
  struct Case {
    Field field;
    const char *typed;
    const char *words;
  } cases[] = {
      {BOOKING, "", "Bad booking date input"},      {BOOKING, "31.01.2023", "Bad booking date input"},
      {VALUTA, "2023/01", "Bad valuta date input"}, {FROM, "", "Missing source account"},
      {FROM, "Nowhere", "Missing source account"},  {TO, "Rent", "Missing destination account"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.typed);
    foxtest::MessageBoxes boxes;
    bool stillOpen = false;
    std::string shownAfter, amountAfter;
    // Must be queued before the dialog is opened below, because that call returns only once the
    // dialog is closed.
    guitest::laterWithModal<FF_EditSimpleTransaction>([&](FF_EditSimpleTransaction *d) {
      d->getBookingDateField()->setFxDate(FXDate(2023, 1, 31));
      d->getValutaDateField()->setFxDate(FXDate(2023, 1, 31));
      d->getFromField()->setText("Giro");
      d->getToField()->setText("Food");
      // Up to here the input is complete and valid, so a refusal can only come from the text typed
      // next.
      usersteps::retype(d->getAmountField(), "12.50");
      FXTextField *field = c.field == BOOKING  ? d->getBookingDateField()
                           : c.field == VALUTA ? d->getValutaDateField()
                           : c.field == FROM   ? accountText(d->getFromField())
                                               : accountText(d->getToField());
      ASSERT_NE(nullptr, field);
      usersteps::retype(field, c.typed);
      guitest::user::click(usersteps::buttonWithId(d, FXDialogBox::ID_ACCEPT));
      stillOpen = guitest::findModal() == d;
      shownAfter = field->getText().text();
      amountAfter = d->getAmountField()->getText().text();
      guitest::user::click(usersteps::buttonWithId(d, FXDialogBox::ID_CANCEL));
    });
    be::TransactionPtr tmpl(BE_Transaction_new());
    EXPECT_FALSE(
        ffDialogs().editSimpleTransactions(foxtest::app(), window_, "Enter Transaction(s)", tmpl.get()));
    EXPECT_TRUE(stillOpen);
    // Comparing the whole list also fails on a second box, for example one complaining about the
    // other date.
    EXPECT_EQ(std::vector<std::string>{std::string("Input Error: ") + c.words}, boxes.shown());
    EXPECT_EQ(c.typed, shownAfter);
    EXPECT_EQ("12.50", amountAfter);
  }
  EXPECT_EQ(0u, bookedCount());
}

}  // namespace
