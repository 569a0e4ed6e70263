// The transfer editor's six entries on a book with online accounts of the test bank: the
// name each kind of use keeps its size under, the job kind each entry writes, the form's
// date and schedule groups per entry, Return in a field typed on pressing Ok, a refused Ok
// that leaves the caller's statement alone, and templates saved from the form and loaded back
// through the template picker.
#include <fxkeys.h>

#include <string>
#include <vector>

#include <engine/lib/book/be_book.h>
#include <velkano/error.h>

#include <app/ff_dialogentries.h>
#include <dialogs/transfers/ff_edittransfer.h>
#include <dialogs/transfers/ff_picktransfer.h>
#include <dialogs/transfers/ff_transferentries.h>
#include <editors/ff_recurrenceedit.h>
#include <views/ff_transfertree.h>

#include "../../editors/transferform_fixture.h"
#include "../user_steps.h"

namespace {

using namespace transfertest;
using brindortest::text;

// Checks the transfer dialog first through the plain functions that give configuration names,
// entry settings and flag bits, then in whole modal runs. One table of entries drives the tests
// that go through all of them, each entry being called through a member pointer. In a modal run
// the user's steps are queued first and the blocking call follows; values noted in locals during
// the steps are compared after it returns. Templates pass through the book, so the saving dialog,
// the picker and templateCount all work on the same table.
constexpr FXuint kBoth = FF_EDITTRANSFER_LOAD_TEMPLATE | FF_EDITTRANSFER_SAVE_TEMPLATE;

// The entry's place in the dialog table.
using Entry = FF_EditTransferEntry FF_DialogEntries::*;

// One row per entry: how to call it and what it must set. The member pointer lets a loop call a
// different function of the dialog table for each row. The text serves as an expected value and
// also names the row in failure messages.
struct EntryCase {
  FF_TransferEntry entry;
  Entry run;
  int jobType;
  const char *text;
  uint32_t kindAfterOk;  // the low four flag bits after Ok from 0xf
  // True where the entry adds the date option by itself, so that the form has a date field even if
  // the caller did not ask for one.
  bool withDateAlways;
  bool recurring;
};

// The four standing order rows share one flag, so the flags alone do not tell a new order from a
// changed one, nor SEPA from the older kind. Only the two rows for new orders add the date.
const EntryCase kEntries[] = {
    {FF_TRANSFER_ENTRY_TRANSFER, &FF_DialogEntries::editTransfer, FF_TransferEdit::JobTypeTransfer,
     "Transfer money from one of your bank accounts.", 0, false, false},
    {FF_TRANSFER_ENTRY_INTERNAL, &FF_DialogEntries::editInternalTransfer, FF_TransferEdit::JobTypeInternalTransfer,
     "Transfer money between accounts at the same bank.", 1, false, false},
    {FF_TRANSFER_ENTRY_NEW_STANDING_ORDER, &FF_DialogEntries::editNewStandingOrder,
     FF_TransferEdit::JobTypeCreateStandingOrder, "Create a recurring transfer order.",
     BE_STATEMENT_FLAGS_JOB_STANDINGORDER, true, true},
    {FF_TRANSFER_ENTRY_STANDING_ORDER, &FF_DialogEntries::editStandingOrder, FF_TransferEdit::JobTypeModifyStandingOrder,
     "Modify a recurring transfer order.", BE_STATEMENT_FLAGS_JOB_STANDINGORDER, false, true},
    {FF_TRANSFER_ENTRY_SEPA, &FF_DialogEntries::editSepaTransfer, FF_TransferEdit::JobTypeSepaTransfer,
     "Create a SEPA transfer order.", 2, false, false},
    {FF_TRANSFER_ENTRY_NEW_SEPA_STANDING_ORDER, &FF_DialogEntries::editNewSepaStandingOrder,
     FF_TransferEdit::JobTypeSepaCreateStandingOrder, "Create a recurring SEPA transfer order.",
     BE_STATEMENT_FLAGS_JOB_STANDINGORDER, true, true},
    {FF_TRANSFER_ENTRY_SEPA_STANDING_ORDER, &FF_DialogEntries::editSepaStandingOrder,
     FF_TransferEdit::JobTypeSepaModifyStandingOrder, "Modify a recurring SEPA transfer order.",
     BE_STATEMENT_FLAGS_JOB_STANDINGORDER, false, true},
};

TEST(TransferEntries, ConfigNamesAndFlagBitsPerEntryAndOptions) {
  // A name is built from "rec" or "norec", by the job kind, and the options in hex. DECOR_ALL
  // gives 1FE0000; saving adds 20000000, loading 40000000 and the date 80000000, so all three give
  // E1FE0000. Job kinds 3 and 8 with equal options share one name and so one stored size. A
  // changed option value changes the names, and sizes stored under the old ones are no longer
  // found.
  const struct {
    int jobType;
    FXuint opts;
    const char *name;
  } names[] = {
      {0, DECOR_ALL, "FF_EditTransfer-norec-1FE0000"},
      {1, DECOR_ALL | kBoth, "FF_EditTransfer-norec-61FE0000"},
      {2, DECOR_ALL | FF_EDITTRANSFER_WITH_DATE, "FF_EditTransfer-rec-81FE0000"},
      {3, DECOR_ALL, "FF_EditTransfer-rec-1FE0000"},
      {3, DECOR_ALL | FF_EDITTRANSFER_SAVE_TEMPLATE, "FF_EditTransfer-rec-21FE0000"},
      {6, DECOR_ALL | FF_EDITTRANSFER_WITH_DATE | kBoth, "FF_EditTransfer-norec-E1FE0000"},
      {7, DECOR_ALL | FF_EDITTRANSFER_WITH_DATE, "FF_EditTransfer-rec-81FE0000"},
      {8, DECOR_ALL, "FF_EditTransfer-rec-1FE0000"},
  };
  for (const auto &n : names)
    EXPECT_EQ(n.name, std::string(ffEditTransferConfigName(n.jobType, n.opts).text())) << n.jobType;

  for (const EntryCase &c : kEntries) {
    const FF_TransferEntrySpec &spec = ffTransferEntrySpec(c.entry);
    EXPECT_EQ(c.jobType, spec.jobType);
    EXPECT_EQ(c.text, std::string(spec.text));
    EXPECT_EQ(c.withDateAlways ? FF_EDITTRANSFER_WITH_DATE : 0u, spec.addedOpts) << c.text;
  }
  // The low four bits are replaced by the kind and the higher ones kept: 0x100f with kind 2 gives
  // 0x1002. kFF_KindAsForm leaves even the low bits alone, so 0x1008 comes back unchanged.
  const struct {
    uint32_t flags;
    int kind;
    uint32_t result;
  } kinds[] = {{0xf, 0, 0}, {0x3f1, 1, 0x3f1}, {0x100f, 2, 0x1002}, {0x1008, kFF_KindAsForm, 0x1008}};
  for (const auto &k : kinds) EXPECT_EQ(k.result, ffTransferFlagsWithKind(k.flags, k.kind)) << k.flags;
}

// Adds to the form fixture what whole dialog runs need: a valid order for any job kind, a count of
// the stored templates and access to the open dialog.
class EditTransferTest : public TransferFormTest {
protected:
  // A complete order of the job type from the giro account.
  be::StatementPtr order(int jobType) {
    // The SEPA transfer is the starting point for all kinds, so they share its recipient "Home
    // Rentals" and its amount of 750, which the tests compare with.
    be::StatementPtr st = sepaTransfer();
    const bool sepa = jobType == FF_TransferEdit::JobTypeSepaTransfer ||
                      jobType == FF_TransferEdit::JobTypeSepaCreateStandingOrder ||
                      jobType == FF_TransferEdit::JobTypeSepaModifyStandingOrder;
    // The other kinds name the recipient's account by bank code and account number, so the SEPA
    // fields are cleared and these set in their place.
    if (!sepa) {
      BE_Statement_SetRemoteIban(st.get(), nullptr);
      BE_Statement_SetRemoteBic(st.get(), nullptr);
      BE_Statement_SetEndToEndId(st.get(), nullptr);
      BE_Statement_SetRemoteBankCode(st.get(), kBankCode);
      BE_Statement_SetRemoteAccountNumber(st.get(), kGiroNumber);
      BE_Statement_SetPurpose(st.get(), "Rent");
    }
    // Only standing orders get a schedule, as only their forms show a group for it.
    if (FF_TransferEdit::isStandingOrderJob(jobType)) {
      setMonthlyOn15th(st.get());
    }
    return st;
  }
  // Counts what is stored in the book and not what a dialog shows. The list starts empty, so a
  // read that brings nothing gives 0.
  unsigned templateCount() {
    be::StatementListPtr list(BE_Statement_List_new());
    BE_Book_ReadStatementList(book_.get(), BE_BOOK_TABLE_TYPE_BANKTRANSFERTEMPLATE, list.get());
    return BE_Statement_List_GetCount(list.get());
  }
  // Null when no modal window is open or when it is of another type. Comparing the result with a
  // dialog noted earlier therefore tells whether that dialog is still the modal one.
  static FF_EditTransfer *modal() { return dynamic_cast<FF_EditTransfer *>(guitest::findModal()); }
};

TEST_F(EditTransferTest, EachEntryWritesItsJobKindAndShowsItsGroups) {
  for (const EntryCase &c : kEntries) {
    // Every entry runs twice, without and with the date option from the caller. For the two new
    // standing orders both runs must look alike, since the entry adds the option anyway.
    for (FXuint extra : {0u, FF_EDITTRANSFER_WITH_DATE}) {
      SCOPED_TRACE(std::string(c.text) + (extra ? " with date" : ""));
      foxtest::MessageBoxes boxes;  // a refused Ok shows its box here instead of waiting
      be::StatementPtr st = order(c.jobType);
      // All four kind bits are set, plus one bit above them. After Ok the kind bits must be
      // replaced and the upper bit kept: for the SEPA transfer 0x100f becomes 0x1002.
      BE_Statement_SetFlags(st.get(), 0x1000 | 0xf);
      bool hasDate = false, hasRecurrence = false;
      std::string settings;
      // The form is looked at while the dialog is open and before Ok closes it; the results are
      // kept in locals for the checks after the call.
      guitest::later([&] {
        FF_EditTransfer *d = modal();
        ASSERT_NE(nullptr, d);
        hasDate = d->getForm()->getDateEdit() != nullptr;
        hasRecurrence = d->getForm()->getRecurrenceEdit() != nullptr;
        settings = d->getSettingsName().text();
        usersteps::ok(d);
      });
      // The brackets around the member access are needed, because a call binds more tightly than
      // ".*".
      ASSERT_TRUE((ffDialogs().*c.run)(foxtest::app(), 0, window_, "Transfer", st.get(), DECOR_ALL | extra));
      EXPECT_EQ(c.withDateAlways || extra, hasDate);
      EXPECT_EQ(c.recurring, hasRecurrence);
      // The expected name includes the options the entry adds itself. For a new standing order
      // both runs thus give "FF_EditTransfer-rec-81FE0000".
      EXPECT_EQ(ffEditTransferConfigName(c.jobType, DECOR_ALL | extra | ffTransferEntrySpec(c.entry).addedOpts).text(),
                settings);
      EXPECT_EQ(0x1000 | c.kindAfterOk, BE_Statement_GetFlags(st.get()));
      EXPECT_EQ("Home Rentals", text(BE_Statement_GetRemoteName(st.get())));
      // The text after << is evaluated only when the check fails, so front() is not called on an
      // empty list.
      EXPECT_TRUE(boxes.boxes().empty()) << boxes.boxes().front().text;
    }
  }
}

// Each entry's form, typed on in its recipient's name through the X server: Return there
// presses Ok, and the entry returns with the typed name.
TEST_F(EditTransferTest, ReturnInTheRecipientsNameTakesTheTypedOrder) {
  for (const EntryCase &c : kEntries) {
    SCOPED_TRACE(c.text);
    be::StatementPtr st = order(c.jobType);
    foxtest::MessageBoxes boxes;
    guitest::later([&] {
      FF_EditTransfer *d = modal();
      ASSERT_NE(nullptr, d);
      FXTextField *name = d->getForm()->getRemoteNameField();
      guitest::user::click(name, 5, name->getHeight() / 2);
      // The click lands near the left edge of the field; End moves the cursor behind the name, so
      // that " Ltd" is added to it and not typed into its middle.
      guitest::user::key(KEY_End);
      guitest::user::type(" Ltd");
      guitest::user::key(KEY_Return);
      // If Return did not close the dialog, Cancel does, so the call returns false and the test
      // fails instead of hanging.
      if (static_cast<FXWindow *>(d)->shown()) usersteps::cancel(d);
    });
    EXPECT_TRUE((ffDialogs().*c.run)(foxtest::app(), 0, window_, "Transfer", st.get(), DECOR_ALL));
    EXPECT_EQ("Home Rentals Ltd", text(BE_Statement_GetRemoteName(st.get())));
    // Each unexpected box becomes a failure of its own with its title and text, which tells why an
    // Ok was refused.
    for (const auto &b : boxes.boxes()) ADD_FAILURE() << b.title << ": " << b.text;
  }
}

TEST_F(EditTransferTest, ARefusedOkKeepsTheDialogAndTheCallersStatement) {
  be::StatementPtr st = order(FF_TransferEdit::JobTypeSepaTransfer);
  foxtest::MessageBoxes boxes;
  bool stillOpen = false;
  std::string typed;
  guitest::later([&] {
    FF_EditTransfer *d = modal();
    ASSERT_NE(nullptr, d);
    usersteps::retype(d->getForm()->getRemoteNameField(), "Someone Else");
    // The empty amount makes Ok refuse the order, while the changed name is valid. The name can
    // then show that nothing at all reached the caller's statement, not even the valid part.
    usersteps::retype(d->getForm()->getAmountField(), "");
    usersteps::ok(d);
    stillOpen = modal() == d;
    typed = d->getForm()->getRemoteNameField()->getText().text();
    usersteps::cancel(d);
  });
  EXPECT_FALSE(ffDialogs().editSepaTransfer(foxtest::app(), 0, window_, "Transfer", st.get(), DECOR_ALL));
  EXPECT_TRUE(stillOpen);
  EXPECT_EQ("Someone Else", typed);
  ASSERT_EQ(1u, boxes.boxes().size());
  // The field held "Someone Else" when Ok was refused, yet the statement has its old name and
  // amount: the input reaches the caller's statement only with an accepted Ok.
  EXPECT_EQ("Home Rentals", text(BE_Statement_GetRemoteName(st.get())));
  EXPECT_EQ(brindortest::valueText("750"), text(BE_Statement_GetValue(st.get())));
}

TEST_F(EditTransferTest, ATemplateIsSavedAndLoadedByADoubleClickInThePicker) {
  be::StatementPtr st = order(FF_TransferEdit::JobTypeSepaTransfer);
  std::string afterLoad;
  int rowsInPicker = -1;
  guitest::later([&] {
    FF_EditTransfer *d = modal();
    ASSERT_NE(nullptr, d);
    ASSERT_NE(nullptr, d->getSaveButton());
    // A template needs less than an order: the amount may be empty.
    usersteps::retype(d->getForm()->getAmountField(), "");
    usersteps::press(d, FF_EditTransfer::ID_SAVETMPL);
    // Typed after saving, so that the field differs from the template. Without it, "Home Rentals"
    // at the end would not show that anything was loaded.
    usersteps::retype(d->getForm()->getRemoteNameField(), "Typed Over");
    guitest::laterWithModal<FF_PickTransfer>([&](FF_PickTransfer *picker) {
      FF_TransferTree *tree = picker->getTree();
      rowsInPicker = tree->getNumItems();
      FXFoldingItem *item = tree->getFirstItem();
      ASSERT_NE(nullptr, item);
      // Two clicks on the row choose the template and close the picker, so no Ok is pressed here.
      usersteps::clickRow(tree, item, 2);
    });
    usersteps::press(d, FF_EditTransfer::ID_LOADTMPL);
    afterLoad = d->getForm()->getRemoteNameField()->getText().text();
    usersteps::cancel(d);
  });
  // False because the dialog is cancelled. The template is stored all the same, since saving
  // writes to the book at once and does not depend on how the dialog ends.
  EXPECT_FALSE(ffDialogs().editSepaTransfer(foxtest::app(), 0, window_, "Transfer", st.get(), DECOR_ALL | kBoth));
  EXPECT_EQ(1u, templateCount());
  EXPECT_EQ(1, rowsInPicker);
  EXPECT_EQ("Home Rentals", afterLoad);
}

TEST_F(EditTransferTest, ATemplateThatCannotBeStoredIsShownAndNothingIsKept) {
  // The two ways saving can fail: an amount that cannot be read stops it at the input check, and a
  // valid amount gets as far as the book, whose table is closed. The row that closes the table
  // comes last, because both rows use the same book and the first needs the table open.
  struct Case {
    const char *amount;
    bool closeTable;
    const char *title;
  } cases[] = {{"1.000,50", false, "Input Error"}, {"12", true, "Database Error"}};
  for (const Case &c : cases) {
    be::StatementPtr st = order(FF_TransferEdit::JobTypeSepaTransfer);
    foxtest::MessageBoxes boxes;
    guitest::later([&] {
      FF_EditTransfer *d = modal();
      ASSERT_NE(nullptr, d);
      usersteps::retype(d->getForm()->getAmountField(), c.amount);
      if (c.closeTable) {
        ASSERT_EQ(0, BE_Book_CloseTable(book_.get(), BE_BOOK_TABLE_TYPE_BANKTRANSFERTEMPLATE, 0));
      }
      usersteps::press(d, FF_EditTransfer::ID_SAVETMPL);
      usersteps::cancel(d);
    });
    EXPECT_FALSE(ffDialogs().editSepaTransfer(foxtest::app(), 0, window_, "Transfer", st.get(),
                                                   DECOR_ALL | FF_EDITTRANSFER_SAVE_TEMPLATE));
    ASSERT_EQ(1u, boxes.boxes().size()) << c.amount;
    EXPECT_EQ(c.title, boxes.boxes()[0].title) << c.amount;
    EXPECT_EQ(0u, templateCount()) << c.amount;
  }
}

TEST_F(EditTransferTest, ThePickerAcceptsOnlyAStatement) {
  // Not created or shown; it serves only to store two templates through the same function the
  // dialog offers.
  FF_EditTransfer saver(foxtest::app(), 2, FF_TransferEdit::JobTypeSepaTransfer, window_, "t");
  for (const char *name : {"Zoo", "Alpha"}) {
    be::StatementPtr t = order(FF_TransferEdit::JobTypeSepaTransfer);
    BE_Statement_SetRemoteName(t.get(), name);
    ASSERT_EQ(0, saver.saveStatement(t.get(), BE_BOOK_TABLE_TYPE_BANKTRANSFERTEMPLATE));
  }
  bool openAfterAccept = false;
  int rows = 0;
  std::string current;
  guitest::laterWithModal<FF_PickTransfer>([&](FF_PickTransfer *picker) {
    FF_TransferTree *tree = picker->getTree();
    rows = tree->getNumItems();
    // No statement is current yet, so Ok must leave the picker open.
    usersteps::ok(picker);
    openAfterAccept = guitest::findModal() == picker;
    // The second row is chosen by its place and its name read from the tree, so the test does not
    // depend on how the picker sorts "Zoo" and "Alpha".
    ASSERT_TRUE(usersteps::clickRow(tree, tree->getFirstItem()->getNext()));
    current = text(BE_Statement_GetRemoteName(tree->getCurrentTransfer()));
    usersteps::ok(picker);
  });
  BE_STATEMENT *raw = nullptr;
  ASSERT_TRUE(ffDialogs().pickTransfer(foxtest::app(), window_, "Select Transfer",
                                       BE_BOOK_TABLE_TYPE_BANKTRANSFERTEMPLATE, &raw));
  // The picker hands over a statement that the caller owns; the smart pointer frees it.
  be::StatementPtr picked(raw);
  EXPECT_TRUE(openAfterAccept);
  EXPECT_EQ(2, rows);
  EXPECT_EQ(current, text(BE_Statement_GetRemoteName(picked.get())));

  // Cancel leaves the result alone.
  guitest::laterWithModal<FF_PickTransfer>([](FF_PickTransfer *picker) { usersteps::cancel(picker); });
  BE_STATEMENT *untouched = nullptr;
  EXPECT_FALSE(ffDialogs().pickTransfer(foxtest::app(), window_, "Select Transfer",
                                             BE_BOOK_TABLE_TYPE_BANKTRANSFERTEMPLATE, &untouched));
  EXPECT_EQ(nullptr, untouched);
}

// A new standing order as a user makes one: clicks on the schedule's drop-down lists (the
// first click on "Period" used to recurse through the focus without end), a choice in each
// and Ok; the order comes back with its schedule, and the dialog that changes it shows it.
TEST_F(EditTransferTest, AStandingOrderIsCreatedByClicksAndReadBack) {
  be::StatementPtr st = order(FF_TransferEdit::JobTypeCreateStandingOrder);
  // Removes the monthly schedule that order() sets. What comes back after Ok can then only stem
  // from the choices made in the dialog.
  BE_Statement_SetRecurrence(st.get(), nullptr);
  guitest::later([&] {
    auto *d = guitest::user::waitForModal<FF_EditTransfer>();
    ASSERT_NE(nullptr, d);
    FF_RecurrenceEdit *schedule = d->getForm()->getRecurrenceEdit();
    ASSERT_NE(nullptr, schedule);
    // The period is chosen first, and the unit label beside the interval must follow it.
    ASSERT_TRUE(usersteps::pick(schedule->getPeriodCombo(), "month(s)"));
    EXPECT_STREQ("month(s)", schedule->getUnitLabel()->getText().text());
    ASSERT_TRUE(usersteps::pick(schedule->getEveryCombo(), "03"));
    ASSERT_TRUE(usersteps::pick(schedule->getOnCombo(), "15"));
    usersteps::clickToClose(d, usersteps::buttonWithId(d, FXDialogBox::ID_ACCEPT));
  });
  ASSERT_TRUE(
      ffDialogs().editNewStandingOrder(foxtest::app(), 0, window_, "Create Standing Order", st.get(), DECOR_ALL));
  const BE_RECURRENCE *r = BE_Statement_GetRecurrence(st.get());
  ASSERT_NE(nullptr, r);
  EXPECT_EQ(BE_Recurrence_Period_Months, BE_Recurrence_GetPeriod(r));
  // The list entries are texts with a leading zero: "03" is stored as the number 3 and shown as
  // "03" again when the order is opened below.
  EXPECT_EQ(3, BE_Recurrence_GetEvery(r));
  EXPECT_EQ(15, BE_Recurrence_GetOn(r));

  std::string period, every, on;
  guitest::later([&] {
    auto *d = guitest::user::waitForModal<FF_EditTransfer>();
    ASSERT_NE(nullptr, d);
    FF_RecurrenceEdit *schedule = d->getForm()->getRecurrenceEdit();
    period = schedule->getPeriodCombo()->getText().text();
    every = schedule->getEveryCombo()->getText().text();
    on = schedule->getOnCombo()->getText().text();
    usersteps::clickToClose(d, usersteps::buttonWithId(d, FXDialogBox::ID_CANCEL));
  });
  // The same statement goes into the dialog for changing orders, so what it shows comes from the
  // stored schedule. It is closed with Cancel, hence the false.
  EXPECT_FALSE(ffDialogs().editStandingOrder(foxtest::app(), 0, window_, "Modify Standing Order", st.get(), DECOR_ALL));
  EXPECT_EQ("month(s)", period);
  EXPECT_EQ("03", every);
  EXPECT_EQ("15", on);
}

}  // namespace
