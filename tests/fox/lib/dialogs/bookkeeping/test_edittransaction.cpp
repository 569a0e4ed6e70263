// The transaction editor on a book: the table holds copies of the splits and ends with the
// new-split row, prefilled to balance; editing that row makes it a split and appends an
// empty one; Ok needs accounts, currencies and a zero sum per currency; only Ok rewrites
// the caller's transaction; the new-split row cannot be deleted.
#include <fxkeys.h>

#include <string>
#include <vector>

#include <engine/lib/book/be_transaction_fns.h>
#include <velkano/date.h>
#include <velkano/error.h>

#include <app/ff_dialogentries.h>
#include <dialogs/bookkeeping/ff_edittransaction.h>
#include <editors/ff_accountedit.h>
#include <editors/ff_dateedit.h>
#include <tables/ff_splittable.h>

#include "../../tables/table_fixture.h"
#include "../user_steps.h"
#include "cell_typing.h"

namespace {

using brindortest::text;
using brindortest::value;
using brindortest::valueText;

// Tests the transaction editor in two ways. Some tests fill a dialog without a modal run and call
// its checks and its reading back directly; others open it as the program does, with a callback
// queued beforehand that plays the user and ends the run. Both start from a transaction built out
// of short split specs, and the outcome is read from the transaction, the table or the recorded
// message boxes. The numbers here are the table's column indexes. Rows count from 0, and a filled
// table has one row more than the transaction has splits.
constexpr int kMemo = 0, kAccount = 1, kDebit = 2, kCredit = 3;

// An account of 0 stands for no account and a commodity of 0 for no currency; the refusal cases
// rely on both.
struct SplitSpec {
  uint32_t account;
  const char *amount;  // NULL: no amount
  uint32_t commodity;
};

class EditTransactionTest : public tablestest::TableTest {
protected:
  // Gives each transaction the same date and the memo "Groceries", which later expectations quote,
  // and adds the splits in the order given, so spec 0 is table row 0. With withList false the
  // split list stays null, which is a different case from an empty list.
  be::TransactionPtr transaction(const std::vector<SplitSpec> &splits, bool withList = true) {
    be::TransactionPtr t(BE_Transaction_new());
    velk::DatePtr date(VELK_Date_fromString("20230131"));
    BE_Transaction_SetDate(t.get(), date.get());
    BE_Transaction_SetMemo(t.get(), "Groceries");
    BE_Transaction_SetSplitList(t.get(), withList ? BE_Split_List_new() : nullptr);
    for (const SplitSpec &s : splits) {
      BE_SPLIT *split = BE_Split_new();
      BE_Split_SetAccountId(split, s.account);
      BE_Split_SetAmount(split, value(s.amount).get());
      BE_Split_SetCommodityId(split, s.commodity);
      BE_Transaction_AddSplit(t.get(), split);
    }
    return t;
  }
  // The cast yields null when nothing is modal or when another window, such as a message box, is
  // on top. Comparing the result with a dialog therefore tells that this very dialog is again the
  // one in front.
  static FF_EditTransaction *modal() { return dynamic_cast<FF_EditTransaction *>(guitest::findModal()); }
  // A dialog filled from t without its modal run.
  std::unique_ptr<FF_EditTransaction> filled(const BE_TRANSACTION *t) {
    auto d = std::make_unique<FF_EditTransaction>(foxtest::app(), window_, "Edit Splits");
    d->create();
    d->toGui(t);
    d->show(PLACEMENT_OWNER);
    // Lets pending events and layout finish, so that tests can read cells and aim clicks at rows
    // straight away.
    guitest::flush();
    return d;
  }
};

TEST_F(EditTransactionTest, TheNewSplitRowIsPrefilledToBalance) {
  be::TransactionPtr t = transaction({{ids.bank, "100", ids.eur}});
  std::unique_ptr<FF_EditTransaction> d = filled(t.get());
  FF_SplitTable *table = d->getSplitTable();
  ASSERT_EQ(2, table->getNumberOfRows());
  EXPECT_EQ("Assets/Bank", cell(table, 0, kAccount));
  EXPECT_EQ("", cell(table, 1, kAccount));
  // The bank split holds +100, so -100 balances it. A negative amount appears without its sign in
  // the credit column, and the debit cell stays blank.
  EXPECT_EQ("<right>100.00 €</right>", cell(table, 1, kCredit));
  EXPECT_EQ("", cell(table, 1, kDebit));
  EXPECT_EQ("Groceries", std::string(d->getMemoField()->getText().text()));
  EXPECT_EQ("2023/01/31", std::string(d->getDateField()->getText().text()));

  // Without a split list the table stays empty, without the new-split row; Ok passes and
  // the transaction gets an empty list.
  be::TransactionPtr bare = transaction({}, false);
  std::unique_ptr<FF_EditTransaction> empty = filled(bare.get());
  EXPECT_EQ(0, empty->getSplitTable()->getNumberOfRows());
  EXPECT_EQ(0, empty->checkInput(true));
  // The same transaction that had no list is the target here, so the list found afterwards was
  // made by reading the dialog back.
  ASSERT_EQ(0, empty->fromGui(bare.get()));
  ASSERT_NE(nullptr, BE_Transaction_GetSplitList(bare.get()));
  EXPECT_EQ(0u, BE_Split_List_GetCount(BE_Transaction_GetSplitList(bare.get())));
}

TEST_F(EditTransactionTest, EditSplitsAndOk) {
  be::TransactionPtr t = transaction({{ids.bank, "100", ids.eur}});
  foxtest::MessageBoxes boxes;
  int rowsAfterAccount = 0;
  bool openAfterRefusal = false;
  // Queued first because editTransaction blocks. What the callback learns goes into the variables
  // above and is checked once the dialog has closed.
  guitest::later([&] {
    FF_EditTransaction *d = modal();
    ASSERT_NE(nullptr, d);
    // The prefilled row takes no part while it is the last row.
    usersteps::ok(d);
    // Taken before any further edit: the dialog must have survived the refused Ok, with the bank's
    // 100 standing alone.
    openAfterRefusal = modal() == d;
    FF_SplitTable *table = d->getSplitTable();
    // Naming an account turns the prefilled row into a split of -100, so the sum becomes 100 - 100
    // = 0, and a new empty row brings the table from 2 rows to 3.
    ASSERT_TRUE(enter(table, 1, kAccount, "Income/Salary"));
    rowsAfterAccount = table->getNumberOfRows();
    ASSERT_TRUE(enter(table, 0, kMemo, "weekly"));
    // The blanks around the receipt and the emptied memo are deliberate: they must come back as
    // "R-17" and as no memo at all, not as an empty text.
    d->getReceiptField()->setText("  R-17 ");
    d->getMemoField()->setText("");
    d->getDateField()->setText("2023/02/01");
    usersteps::ok(d);
  });
  ASSERT_TRUE(ffDialogs().editTransaction(foxtest::app(), window_, "Edit Splits", t.get()));
  EXPECT_TRUE(openAfterRefusal);
  // One box for two presses of Ok: the first was refused, the second went through in silence.
  ASSERT_EQ(1u, boxes.boxes().size());
  EXPECT_EQ("The sum of all splits does not equal zero", boxes.boxes()[0].text);
  EXPECT_EQ(3, rowsAfterAccount);

  EXPECT_EQ("20230201", text(BE_Transaction_GetDate(t.get())));
  EXPECT_EQ("R-17", text(BE_Transaction_GetReceipt(t.get())));
  EXPECT_EQ("<null>", text(BE_Transaction_GetMemo(t.get())));
  EXPECT_TRUE(BE_Transaction_GetRuntimeFlags(t.get()) & BE_TRANSACTION_RTFLAGS_MODIFIED);
  const BE_SPLIT_LIST *splits = BE_Transaction_GetSplitList(t.get());
  // The table had three rows at Ok; the untouched last one is not handed back as a split.
  ASSERT_EQ(2u, BE_Split_List_GetCount(splits));
  const BE_SPLIT *first = BE_Split_List_First(splits);
  const BE_SPLIT *second = BE_Split_List_Next(first);
  EXPECT_EQ("weekly", text(BE_Split_GetMemo(first)));
  EXPECT_TRUE(BE_Split_GetRuntimeFlags(first) & BE_SPLIT_RTFLAGS_MODIFIED);
  EXPECT_EQ(ids.salary, BE_Split_GetAccountId(second));
  // Nobody typed this amount or its currency. They come from the prefill, which shows that editing
  // the account alone keeps the rest of the row.
  EXPECT_EQ(valueText("-100"), text(BE_Split_GetAmount(second)));
  EXPECT_EQ(ids.eur, BE_Split_GetCommodityId(second));
  EXPECT_EQ(0u, BE_Split_GetId(second));
}

TEST_F(EditTransactionTest, OkNeedsAccountsCurrenciesAndABalancePerCurrency) {
  // Amounts are summed per currency. With one currency the message names none; with several it
  // names the one that is off, by symbol or, as for CHF, by code. In the CHF case the euro splits
  // cancel out, -1 + 1 = 0, while CHF stays at 1. The cases without account or currency hold 10
  // and -10, so the missing entry is their only fault. An unset amount counts as zero.
  const struct Case {
    const char *name;
    std::vector<SplitSpec> splits;
    const char *message;  // NULL: accepted
  } cases[] = {
      {"balanced", {{ids.bank, "10", ids.eur}, {ids.salary, "-10", ids.eur}}, nullptr},
      {"one cent off",
       {{ids.bank, "10", ids.eur}, {ids.salary, "-9.99", ids.eur}},
       "The sum of all splits does not equal zero"},
      {"10 EUR against 10 USD",
       {{ids.bank, "10", ids.eur}, {ids.food, "-10", ids.usd}},
       "The € sum of all splits does not equal zero"},
      {"second currency off",
       {{ids.bank, "10", ids.eur}, {ids.salary, "-10", ids.eur}, {ids.food, "5", ids.usd}},
       "The $ sum of all splits does not equal zero"},
      {"a currency without symbol",
       {{ids.cash, "1", ids.chf}, {ids.bank, "-1", ids.eur}, {ids.salary, "1", ids.eur}},
       "The CHF sum of all splits does not equal zero"},
      {"zero and unset amounts", {{ids.bank, "0", ids.eur}, {ids.salary, nullptr, ids.eur}}, nullptr},
      {"no account",
       {{ids.bank, "10", ids.eur}, {0, "-10", ids.eur}},
       "No account assigned to split. Please select an account."},
      {"no currency", {{ids.bank, "10", ids.eur}, {ids.salary, "-10", 0}}, "At least one row has no currency."},
      {"no splits", {}, nullptr},
  };
  for (const Case &c : cases) {
    be::TransactionPtr t = transaction(c.splits);
    std::unique_ptr<FF_EditTransaction> d = filled(t.get());
    foxtest::MessageBoxes boxes;
    const int rv = d->checkInput(false);
    EXPECT_EQ(c.message ? VELK_ERROR_BAD_DATA : 0, rv) << c.name;
    // Compared before the second checkInput call below, so the boxes seen belong to the first call
    // alone.
    EXPECT_EQ(foxtest::inputErrorBoxes(c.message), boxes.shown()) << c.name;
    EXPECT_EQ(rv, d->checkInput(true)) << c.name;
    // A refusal may have opened a cell editor, as the missing account does; it is ended here
    // before the dialog goes away.
    d->getSplitTable()->cancelInput(false);
  }
  // A split without account puts the editing into its account cell.
  be::TransactionPtr t = transaction({{ids.bank, "10", ids.eur}, {0, "-10", ids.eur}});
  std::unique_ptr<FF_EditTransaction> d = filled(t.get());
  foxtest::MessageBoxes boxes;
  d->checkInput(false);
  // Row 1 is the second split, the one without an account, so the cursor has moved to the row that
  // needs mending.
  EXPECT_EQ(1, d->getSplitTable()->getCurrentRow());
  EXPECT_EQ(kAccount, d->getSplitTable()->getCurrentColumn());
  EXPECT_TRUE(d->getSplitTable()->isEditing());
}

TEST_F(EditTransactionTest, TheDateMustRead) {
  for (bool withDate : {false, true}) {
    be::TransactionPtr t = transaction({});
    // The helper sets a date by default, so the undated round has to remove it. That round checks
    // an empty field, the other one a text with month 13 and day 45.
    if (!withDate) BE_Transaction_SetDate(t.get(), nullptr);
    std::unique_ptr<FF_EditTransaction> d = filled(t.get());
    EXPECT_EQ(withDate ? "2023/01/31" : "", std::string(d->getDateField()->getText().text()));
    d->getDateField()->setText(withDate ? "2023/13/45" : "");
    foxtest::MessageBoxes boxes;
    EXPECT_EQ(VELK_ERROR_INVALID, d->checkInput(false));
    ASSERT_EQ(1u, boxes.boxes().size());
    EXPECT_EQ("Invalid Date", boxes.boxes()[0].text);
    // This target already carries the date 2023/01/31. Finding it unchanged after the failed
    // fromGui shows that an unreadable date does not overwrite the old one.
    be::TransactionPtr out = transaction({});
    EXPECT_EQ(VELK_ERROR_INVALID, d->fromGui(out.get()));
    EXPECT_EQ("20230131", text(BE_Transaction_GetDate(out.get())));
  }
}

TEST_F(EditTransactionTest, AnEditTheTableRefusesAddsNoRow) {
  be::TransactionPtr t = transaction({{ids.bank, "100", ids.eur}});
  std::unique_ptr<FF_EditTransaction> d = filled(t.get());
  foxtest::MessageBoxes boxes;
  ASSERT_TRUE(openCell(d->getSplitTable(), 1, kAccount));
  usersteps::retype(d->getSplitTable()->getCurrentEditor(), "Nowhere");
  // Return tries to commit the unknown account name.
  guitest::user::key(KEY_Return);
  // The refused text stays in the cell; Escape drops it.
  ASSERT_TRUE(guitest::user::waitUntil([&] { return d->getSplitTable()->isEditing(); }, 5000));
  guitest::user::key(KEY_Escape);
  // Still the bank split and the new-split row: a refused edit does not count as editing the row.
  EXPECT_EQ(2, d->getSplitTable()->getNumberOfRows());
  // A memo alone makes the row a split, which then needs an account.
  ASSERT_TRUE(enter(d->getSplitTable(), 1, kMemo, "tip"));
  EXPECT_EQ(3, d->getSplitTable()->getNumberOfRows());
  // The row kept its prefilled -100, so the sum is zero and only the missing account is left to
  // refuse.
  EXPECT_EQ(VELK_ERROR_BAD_DATA, d->checkInput(true));
  // Rows appended later start empty, without currency.
  EXPECT_EQ(0u, BE_Split_GetCommodityId(d->getSplitTable()->getSplit(2)));
}

// A typed account in a split cell: the name only one account has is taken as that account; a
// text no account has is refused in words and stays in the cell, open for mending, and the
// split keeps its account.
TEST_F(EditTransactionTest, ANameTypedInAnAccountCellIsTakenAndRefusedTextStays) {
  be::TransactionPtr t = transaction({{ids.bank, "100", ids.eur}, {ids.salary, "-100", ids.eur}});
  std::unique_ptr<FF_EditTransaction> d = filled(t.get());
  FF_SplitTable *table = d->getSplitTable();
  foxtest::MessageBoxes boxes;
  // Neither the path nor the capital letter is needed: "cash" finds Assets/Cash.
  ASSERT_TRUE(enter(table, 0, kAccount, "cash"));
  EXPECT_EQ(ids.cash, BE_Split_GetAccountId(table->getSplit(0)));
  EXPECT_TRUE(boxes.boxes().empty());

  ASSERT_TRUE(openCell(table, 0, kAccount));
  usersteps::retype(table->getCurrentEditor(), "Office Supplies");
  guitest::user::key(KEY_Delete);
  guitest::user::key(KEY_Return);
  // The editor may come back only after further events have been handled, hence the wait instead
  // of a plain check.
  ASSERT_TRUE(guitest::user::waitUntil([&] { return table->isEditing(); }, 5000));
  // The editor is fetched anew, since the one typed into above need not be the one now open.
  auto *again = dynamic_cast<FF_AccountEdit *>(table->getCurrentEditor());
  ASSERT_NE(nullptr, again);
  EXPECT_EQ("Office Supplies", std::string(again->getText().text()));
  ASSERT_EQ(1u, boxes.boxes().size());
  EXPECT_EQ("Input Error", boxes.boxes()[0].title);
  EXPECT_NE(std::string::npos, boxes.boxes()[0].text.find("No account is named \"Office Supplies\""))
      << boxes.boxes()[0].text;
  // The split still has the account from the accepted edit, not the bank it started with.
  EXPECT_EQ(ids.cash, BE_Split_GetAccountId(table->getSplit(0)));
  // Moving on to another cell without mending it drops the text without a second box.
  ASSERT_TRUE(enter(table, 0, kMemo, "lunch"));
  EXPECT_EQ(1u, boxes.boxes().size());
  EXPECT_EQ(ids.cash, BE_Split_GetAccountId(table->getSplit(0)));
  EXPECT_STREQ("lunch", BE_Split_GetMemo(table->getSplit(0)));
}

TEST_F(EditTransactionTest, DeletingAsksAndKeepsTheNewSplitRow) {
  be::TransactionPtr t = transaction({{ids.bank, "10", ids.eur}, {ids.salary, "-10", ids.eur}});
  std::unique_ptr<FF_EditTransaction> d = filled(t.get());
  FF_SplitTable *table = d->getSplitTable();
  // Has to be called before the deletion, because the question is modal and something must be
  // waiting to answer it.
  auto answer = [](FXuint button) { foxtest::answerNextBox("Delete Split", button); };
  // Delete Split of the pop-up menu of the row, as the user reaches it.
  auto deleteRow = [table](int row) {
    // The click lands at the middle of the row's height, taken from the table itself, so the
    // helper works for any row height.
    EXPECT_TRUE(usersteps::chooseAt(table, 40, table->rowY(row) + table->rowHeight(row) / 2, "Delete Split"));
  };
  answer(FXMessageBox::ID_CLICKED_NO);
  deleteRow(0);
  EXPECT_EQ(3, table->getNumberOfRows());
  answer(FXMessageBox::ID_CLICKED_YES);
  deleteRow(0);
  ASSERT_EQ(2, table->getNumberOfRows());
  // Row 0 went away and the salary split moved up into its place, so row 1 is now the new-split
  // row.
  EXPECT_EQ(ids.salary, BE_Split_GetAccountId(table->getSplit(0)));
  // The last row is the new-split row: no question, nothing removed.
  deleteRow(1);
  EXPECT_EQ(2, table->getNumberOfRows());
  // No answer was queued for the last deletion, so a question would still be standing here.
  EXPECT_EQ(nullptr, guitest::findModal());
  be::TransactionPtr out = transaction({});
  // Reading back does not ask for a balance: the remaining split of -10 alone still returns 0. The
  // sum is checkInput's concern.
  ASSERT_EQ(0, d->fromGui(out.get()));
  EXPECT_EQ(1u, BE_Split_List_GetCount(BE_Transaction_GetSplitList(out.get())));
}

TEST_F(EditTransactionTest, ARightClickOffersDeleteSplitForTheRowClicked) {
  be::TransactionPtr t = transaction({{ids.bank, "10", ids.eur}, {ids.salary, "-10", ids.eur}});
  std::unique_ptr<FF_EditTransaction> d = filled(t.get());
  FF_SplitTable *table = d->getSplitTable();
  std::vector<std::string> entries;
  bool deleteReachesTheDialog = false;
  // The menu runs a modal loop of its own, so its visitor is queued before the right click that
  // opens it.
  guitest::laterWithModal<FXMenuPane>([&](FXMenuPane *pane) {
    // Walks the children of the pane and keeps only commands; separators and other widgets fail
    // the cast and are skipped.
    for (FXWindow *e = pane->getFirst(); e; e = e->getNext())
      if (auto *cmd = dynamic_cast<FXMenuCommand *>(e)) {
        entries.emplace_back(cmd->getText().text());
        if (entries.back() == "Delete Split")
          deleteReachesTheDialog =
              cmd->getTarget() == d.get() && cmd->getSelector() == FF_EditTransaction::ID_DELETE_SPLIT;
      }
    // Closes the menu without choosing, so that the right click returns and nothing is deleted.
    guitest::user::key(KEY_Escape);
  });
  usersteps::bringOnScreen(table);
  guitest::user::rightClick(table, 40, table->rowY(1) + table->rowHeight(1) / 2);
  // The order counts as well as the entries, and an additional command would fail the test.
  EXPECT_EQ((std::vector<std::string>{"Delete Split", "Back"}), entries);
  EXPECT_TRUE(deleteReachesTheDialog);
  // The right click also made the clicked row the current one.
  EXPECT_EQ(1, table->getCurrentRow());
}

TEST_F(EditTransactionTest, CancelLeavesTheTransactionAndKeepsTheColumns) {
  be::TransactionPtr t = transaction({{ids.bank, "10", ids.eur}, {ids.salary, "-10", ids.eur}});
  guitest::later([&] {
    FF_EditTransaction *d = modal();
    ASSERT_NE(nullptr, d);
    ASSERT_TRUE(enter(d->getSplitTable(), 0, kMemo, "changed"));
    // Column 2 is the debit column and column 1 the account column. Both settings are made before
    // Cancel, which has to discard the memo but keep these.
    d->getSplitTable()->setHeaderSize(2, 77);
    d->getSplitTable()->setHeaderArrowDir(1, TRUE);
    usersteps::cancel(d);
  });
  EXPECT_FALSE(ffDialogs().editTransaction(foxtest::app(), window_, "Edit Splits", t.get()));
  // The memo went into the table's copy of the split, so the caller's split still has none and the
  // transaction is not marked as modified.
  EXPECT_EQ("<null>", text(BE_Split_GetMemo(BE_Transaction_GetFirstSplit(t.get()))));
  EXPECT_EQ(0u, BE_Transaction_GetRuntimeFlags(t.get()));

  // Starting values that no passing run leaves behind, so a callback that stops early cannot look
  // like success.
  int width = 0, arrow = -1;
  guitest::later([&] {
    FF_EditTransaction *d = modal();
    ASSERT_NE(nullptr, d);
    width = d->getSplitTable()->getHeaderSize(2);
    // A second dialog object reads the settings back, so they must have outlived the first one.
    arrow = d->getSplitTable()->getHeaderArrowDir(1);
    usersteps::cancel(d);
  });
  EXPECT_FALSE(ffDialogs().editTransaction(foxtest::app(), window_, "Edit Splits", t.get()));
  EXPECT_EQ(77, width);
  EXPECT_EQ(TRUE, arrow);
  velk::DbNodePtr group = ffReadDialogConfig(foxtest::app(), "FF_EditTransaction");
  // The fallback values 0 and -1 differ from what is expected, so an entry that was not saved
  // fails here. The last index of the first read is the column, the others are single values.
  EXPECT_EQ(77, VELK_DB_GetIntValue(group.get(), "splitsColumns", 2, 0));
  EXPECT_EQ(1, VELK_DB_GetIntValue(group.get(), "splitsSortByColumn", 0, -1));
  EXPECT_EQ(1, VELK_DB_GetIntValue(group.get(), "sortUp", 0, -1));
}

// A booking on a partner's account opens wide enough for the account's whole path, as the
// business page books an invoice, while the amounts keep their columns.
TEST_F(EditTransactionTest, ALongAccountPathIsShownWhole) {
  const uint32_t receivable = addAccount("Receivable", BE_AccountType_Asset, ids.assets, ids.eur);
  // Nested below Receivable, so the path to be shown is longer still than this name.
  const uint32_t partner = addAccount("Gärtnerei Müller und Söhne Garten- und Landschaftsbau GmbH",
                                      BE_AccountType_Asset, receivable, ids.eur);
  be::TransactionPtr t = transaction({{partner, "952", ids.eur}, {ids.salary, "-952", ids.eur}});
  FXint accountWidth = 0, textWidth = 0, amountWidth = 0, captionWidth = 0;
  std::string shown;
  guitest::later([&] {
    FF_EditTransaction *d = modal();
    ASSERT_NE(nullptr, d);
    // Column widths are read only after the pending layout has been done.
    guitest::flush();
    FF_SplitTable *table = d->getSplitTable();
    shown = cell(table, 0, kAccount);
    accountWidth = table->getHeaderSize(kAccount);
    // Measured in the table's own font, so the comparison holds for whatever font the machine
    // provides.
    textWidth = table->getFont()->getTextWidth(FXString(shown.c_str()));
    amountWidth = table->getHeaderSize(kDebit);
    captionWidth = table->getFont()->getTextWidth(FXString("Debit Amount"));
    usersteps::cancel(d);
  });
  EXPECT_FALSE(ffDialogs().editTransaction(foxtest::app(), window_, "Create Transaction for Sent Invoice", t.get()));
  EXPECT_EQ("Assets/Receivable/Gärtnerei Müller und Söhne Garten- und Landschaftsbau GmbH", shown);
  // Strictly greater, so the column has some room beyond the bare text. The amount column below is
  // held to its caption in the same way, which keeps the account from squeezing it out.
  EXPECT_GT(accountWidth, textWidth);
  EXPECT_GT(amountWidth, captionWidth);
}

// ---- typed as a user types, through the X server ----

// The Ok button of a dialog.
FXButton *okButton(FXDialogBox *d) {
  // Found by its message id, so the caption may change without breaking the tests.
  return guitest::findChild<FXButton>(d, [](FXButton *b) { return b->getSelector() == FXDialogBox::ID_ACCEPT; });
}

// Runs each of its tests once per way of opening a cell; the tests obtain that way from
// GetParam().
class EditTransactionTypingTest : public EditTransactionTest,
                                  public ::testing::WithParamInterface<foxtest::CellOpening> {};

// A memo, an amount, and the account and amount of the new-split row typed into the split
// table make a transaction of three splits.
TEST_P(EditTransactionTypingTest, ThreeSplitsAreEnteredByTyping) {
  be::TransactionPtr t = transaction({{ids.bank, "100", ids.eur}, {ids.salary, "-100", ids.eur}});
  const foxtest::CellOpening how = GetParam();
  foxtest::MessageBoxes boxes;
  guitest::later([&] {
    FF_EditTransaction *d = modal();
    ASSERT_NE(nullptr, d);
    FF_SplitTable *table = d->getSplitTable();
    ASSERT_TRUE(foxtest::userEditCell(table, 0, kMemo, how, "weekly"));
    // Lowers the salary split from -100 to -60. The bank's 100 is then short by 40, which the
    // third split supplies below: 100 - 60 - 40 = 0.
    ASSERT_TRUE(foxtest::userEditCell(table, 1, kCredit, how, "60"));
    ASSERT_TRUE(foxtest::userEditCell(table, 2, kAccount, how, "Assets/Cash"));
    // Two splits, the row just made into a split, and the new empty row behind it.
    EXPECT_EQ(4, table->getNumberOfRows());
    ASSERT_TRUE(foxtest::userEditCell(table, 2, kCredit, how, "40"));
    guitest::user::click(okButton(d));
    // The callback still runs inside the dialog's modal call, so the dialog can be asked here
    // whether Ok hid it; a refusal is reported with its text.
    EXPECT_FALSE(d->shown()) << "Ok was refused: " << (boxes.boxes().empty() ? "" : boxes.boxes().back().text);
  });
  ASSERT_TRUE(ffDialogs().editTransaction(foxtest::app(), window_, "Edit Splits", t.get()));
  // No step of this entry may raise a box; any that did is reported by title and text.
  for (const auto &box : boxes.boxes()) ADD_FAILURE() << box.title << ": " << box.text;
  const BE_SPLIT_LIST *splits = BE_Transaction_GetSplitList(t.get());
  ASSERT_EQ(3u, BE_Split_List_GetCount(splits));
  const BE_SPLIT *bank = BE_Split_List_First(splits);
  const BE_SPLIT *salary = BE_Split_List_Next(bank);
  const BE_SPLIT *cash = BE_Split_List_Next(salary);
  EXPECT_EQ("weekly", text(BE_Split_GetMemo(bank)));
  // Credits are typed without a sign and stored as negative amounts.
  EXPECT_EQ(valueText("-60"), text(BE_Split_GetAmount(salary)));
  EXPECT_EQ(ids.cash, BE_Split_GetAccountId(cash));
  EXPECT_EQ(valueText("-40"), text(BE_Split_GetAmount(cash)));
}

// Escape in a cell editor, and in the open list of the account picker, closes only that; the
// dialog stays open with what was entered before.
TEST_P(EditTransactionTypingTest, EscapeInTheTableLeavesTheDialogOpen) {
  be::TransactionPtr t = transaction({{ids.bank, "100", ids.eur}, {ids.salary, "-100", ids.eur}});
  const foxtest::CellOpening how = GetParam();
  bool openAfterEditorEscape = false, openAfterListEscape = false;
  foxtest::MessageBoxes boxes;
  guitest::later([&] {
    FF_EditTransaction *d = modal();
    ASSERT_NE(nullptr, d);
    FF_SplitTable *table = d->getSplitTable();
    ASSERT_TRUE(foxtest::userEditCell(table, 0, kMemo, how, "kept"));
    ASSERT_TRUE(foxtest::userOpenCell(table, 1, kMemo, how));
    guitest::user::type("dropped");
    guitest::user::key(KEY_Escape);
    // Two things must hold: the editor is gone and the dialog is still the modal window.
    openAfterEditorEscape = modal() == d && !table->isEditing();
    ASSERT_TRUE(foxtest::userOpenCell(table, 1, kAccount, how));
    FXPopup *list = foxtest::userOpenDropDown(table);
    ASSERT_NE(nullptr, list);
    guitest::user::key(KEY_Escape);
    // The first Escape takes away the list only; the cell stays in editing, so the next Escape is
    // needed to leave the editor.
    openAfterListEscape = modal() == d && !list->shown() && table->isEditing();
    guitest::user::key(KEY_Escape);
    EXPECT_FALSE(table->isEditing());
    // The amounts were never touched and still cancel out, so Ok is accepted and the memo can be
    // checked in the transaction.
    guitest::user::click(okButton(d));
    EXPECT_FALSE(d->shown()) << "Ok was refused: " << (boxes.boxes().empty() ? "" : boxes.boxes().back().text);
  });
  ASSERT_TRUE(ffDialogs().editTransaction(foxtest::app(), window_, "Edit Splits", t.get()));
  for (const auto &box : boxes.boxes()) ADD_FAILURE() << box.title << ": " << box.text;
  EXPECT_TRUE(openAfterEditorEscape);
  EXPECT_TRUE(openAfterListEscape);
  const BE_SPLIT *bank = BE_Split_List_First(BE_Transaction_GetSplitList(t.get()));
  EXPECT_EQ("kept", text(BE_Split_GetMemo(bank)));
  // The text typed before Escape did not reach the second split.
  EXPECT_EQ("<null>", text(BE_Split_GetMemo(BE_Split_List_Next(bank))));
}

// The last argument names each run after its way of opening, so a failing run shows it. GoogleTest
// needs these names to be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Opening, EditTransactionTypingTest, ::testing::ValuesIn(foxtest::kCellOpenings),
                         [](const auto &info) { return std::string(foxtest::openingName(info.param)); });

// A memo of several lines, as banks send them: the memo field shows both lines, and Ok
// keeps the memos of the transaction and its splits as they were when nobody touched them.
TEST_F(EditTransactionTest, AMemoOfSeveralLinesIsShownWholeAndKeptByOk) {
  const char *memo = "MUELLER\nMiete November";
  be::TransactionPtr t = transaction({{ids.bank, "-750", ids.eur}, {ids.salary, "750", ids.eur}});
  BE_Transaction_SetMemo(t.get(), memo);
  // The first split gets the same text, because its memo passes through a table cell and not
  // through the memo field, and must survive that too.
  BE_Split_SetMemo(BE_Split_List_First(BE_Transaction_GetSplitList(t.get())), memo);
  int shownLines = 0;
  std::string shown;
  guitest::later([&] {
    auto *d = guitest::user::waitForModal<FF_EditTransaction>();
    ASSERT_NE(nullptr, d);
    auto *field = guitest::findChild<FXText>(d);
    ASSERT_NE(nullptr, field);
    shown = field->getText().text();
    // Counts the line breaks in the whole text; one break makes 1 + 1 = 2 lines.
    shownLines = field->countLines(0, field->getLength()) + 1;
    guitest::user::click(usersteps::buttonWithId(d, FXDialogBox::ID_ACCEPT));
  });
  ASSERT_TRUE(ffDialogs().editTransaction(foxtest::app(), window_, "Edit Splits", t.get()));
  EXPECT_EQ(memo, shown);
  EXPECT_EQ(2, shownLines);
  EXPECT_EQ(memo, text(BE_Transaction_GetMemo(t.get())));
  EXPECT_EQ(memo, text(BE_Split_GetMemo(BE_Split_List_First(BE_Transaction_GetSplitList(t.get())))));
}

// What the user types into the memo is kept with its line breaks, without blanks at its
// ends.
TEST_F(EditTransactionTest, ATypedMemoKeepsItsLineBreaks) {
  be::TransactionPtr t = transaction({{ids.bank, "-750", ids.eur}, {ids.salary, "750", ids.eur}});
  // Removes the helper's "Groceries", so that the field holds nothing but what is typed.
  BE_Transaction_SetMemo(t.get(), nullptr);
  guitest::later([&] {
    auto *d = guitest::user::waitForModal<FF_EditTransaction>();
    ASSERT_NE(nullptr, d);
    auto *field = guitest::findChild<FXText>(d);
    ASSERT_NE(nullptr, field);
    guitest::user::click(field);
    guitest::user::type("MUELLER");
    // Return has to start a new line in the memo and must not press Ok.
    guitest::user::key(KEY_Return);
    // The blank at the end is typed on purpose and must be missing from the stored memo.
    guitest::user::type("Miete November ");
    guitest::user::click(usersteps::buttonWithId(d, FXDialogBox::ID_ACCEPT));
  });
  ASSERT_TRUE(ffDialogs().editTransaction(foxtest::app(), window_, "Edit Splits", t.get()));
  EXPECT_EQ("MUELLER\nMiete November", text(BE_Transaction_GetMemo(t.get())));
}

}  // namespace
