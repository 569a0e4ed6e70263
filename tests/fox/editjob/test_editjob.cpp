// The job editor on a book: the item columns by job type and side; the table ending with
// exactly one empty line (also for a job without item list) that grows when it is edited and
// cannot be deleted; the checks of Ok (code, dates, at least one item, one currency where
// sums count); generated codes by type; address and bank data taken from the partner; Ok
// writing the form into the job and Cancel leaving it.
#include <memory>
#include <string>
#include <vector>

#include <engine/lib/book/be_address.h>
#include <engine/lib/book/be_bankaccount.h>
#include <engine/lib/book/be_book_apply.h>
#include <engine/lib/book/be_job.h>
#include <velkano/date.h>
#include <velkano/error.h>
#include <velkano/holders.h>
#include <velkgui/fox16_html.h>

#include <dialogs/business/ff_editjob.h>
#include <app/ff_dialogconfig.h>
#include <app/ff_dialogentries.h>
#include <editors/ff_dateedit.h>
#include <editors/ff_partneredit.h>
#include <tables/ff_itemtable.h>

#include "../lib/tables/table_fixture.h"
#include "../lib/modules/journal_user_steps.h"
#include "cell_typing.h"
#include "user_actions.h"

namespace {

using brindortest::text;
using brindortest::value;
using brindortest::valueText;

// A null C string becomes "<null>", because building a std::string from null is undefined. It also
// keeps a field that is not set apart from one that holds an empty text, which the check of the
// cleared memo relies on.
std::string str(const char *s) { return s ? s : "<null>"; }
std::string str(const FXString &s) { return s.text(); }

// One item of a test job. The sums are texts that value() turns into amounts, and commodity 0
// stands for an item without a currency.
struct Line {
  const char *memo;
  uint32_t commodity;
  const char *net;  // on both sides
  const char *taxSum;
};

// The tests drive the dialog in two ways. filled() gives a dialog that is shown but not run, so a
// test calls toGui, checkInput and fromGui step by step. For the whole path through
// ffDialogs().editJob the test queues a callback with guitest::later, which finds the running
// dialog through modal() and must close it, as editJob returns only then.
class EditJobTest : public tablestest::TableTest {
protected:
  // A job of the type with the lines (withList false: no item list at all).
  static be::JobPtr job(int type, const std::vector<Line> &lines, bool withList = true) {
    be::JobPtr j(BE_Job_new());
    BE_Job_SetType(j.get(), type);
    // Code and both dates are valid from the start, so checkInput refuses such a job only for what
    // a test changes or leaves out.
    BE_Job_SetCode(j.get(), "J-1");
    velk::DatePtr date(VELK_Date_fromString("20261201"));
    BE_Job_SetEnterDate(j.get(), date.get());
    BE_Job_SetDueDate(j.get(), date.get());
    // With withList false the job gets a null list. The lines must then be empty, because the loop
    // below adds each item to the list that BE_Job_GetItems returns.
    BE_Job_SetItems(j.get(), withList ? BE_Item_List_new() : nullptr);
    for (const Line &l : lines) {
      BE_ITEM *item = BE_Item_new();
      BE_Item_SetMemo(item, l.memo);
      BE_Item_SetCommodityId(item, l.commodity);
      // Buy and sell side get the same net and tax sums, so a test may open the job as incoming or
      // not and expect the same total, for instance 100 + 19 = 119.
      BE_Item_SetBuyPriceValue(item, value(l.net).get());
      BE_Item_SetSellPriceValue(item, value(l.net).get());
      BE_Item_SetBuyTaxSumValue(item, value(l.taxSum).get());
      BE_Item_SetSellTaxSumValue(item, value(l.taxSum).get());
      BE_Item_List_Add(item, BE_Job_GetItems(j.get()));
    }
    return j;
  }
  // A dialog filled from j without its modal run.
  std::unique_ptr<FF_EditJob> filled(const BE_JOB *j, bool incoming = false) {
    // The dialog takes its type from the job, so its columns fit the items that toGui puts in. The
    // side comes from the caller, as the job itself is not asked for it.
    auto d = std::make_unique<FF_EditJob>(BE_Job_GetType(j), incoming, foxtest::app(), window_, "Edit Job");
    // create() comes before show(), since a FOX window needs its server-side resources before it
    // can be mapped. The form is filled in between, so the dialog first appears with the job's
    // data.
    d->create();
    EXPECT_EQ(0, d->toGui(j));
    d->show(PLACEMENT_OWNER);
    guitest::flush();
    return d;
  }
  // The cast gives null when no window is modal and also when the modal one is something else,
  // such as a message box. Callers therefore assert the result before they use it.
  static FF_EditJob *modal() { return dynamic_cast<FF_EditJob *>(guitest::findModal()); }
  // Names the partner as a user does: its name as the field lists it typed into the partner
  // field, Return.
  static void namePartner(FF_EditJob *d, const std::string &typed, uint32_t id) {
    // Retyping replaces what the field held, and Return takes the typed name over. Checking the id
    // afterwards catches a name that matched no partner or a different one of the same name.
    usersteps::retype(d->getPartnerField(), typed);
    guitest::user::key(KEY_Return);
    EXPECT_EQ(id, d->getPartnerField()->getPartnerId()) << typed;
  }
  // The titles come in column order, so a position in the result is also the column index the
  // tests pass to cell() and enter(): 1 is the memo, 4 the net sum, 6 the total.
  static std::vector<std::string> headers(FF_ItemTable *table) {
    std::vector<std::string> out;
    for (int i = 0; i < table->getNumHeaders(); i++) out.emplace_back(table->getHeader()->getItemText(i).text());
    return out;
  }
  // The messages checkInput shows.
  static std::vector<std::string> refusals(FF_EditJob *d) {
    // The collector has to exist before checkInput runs, so that it sees the boxes the check
    // opens.
    foxtest::MessageBoxes boxes;
    const int rv = d->checkInput(false);
    std::vector<std::string> out;
    for (const auto &b : boxes.boxes()) out.push_back(b.title + ": " + b.text);
    // The return value and the messages must agree: no box goes with 0, and one or more boxes with
    // VELK_ERROR_INVALID. A refusal without words fails here, as does a message on accepted input.
    EXPECT_EQ(out.empty() ? 0 : VELK_ERROR_INVALID, rv);
    return out;
  }

  // A partner with a delivery address first, a billing address without name second, and a
  // bank account.
  uint32_t addPartnerWithAddresses(const char *title, const char *first, const char *last) {
    // The order of the addresses matters. With the billing address second, a dialog that simply
    // took the first one would give an invoice "Dock 4" instead of "Main St 1". The missing
    // billing name makes the dialog build the name from the partner's own names.
    return addPartnerWith(
        {.title = title,
         .firstName = first,
         .lastName = last,
         .addresses = {{.flags = BE_ADDRESS_FLAGS_DELIVERY, .name = "Warehouse", .street = "Dock 4", .city = "Hamburg"},
                       {.flags = BE_ADDRESS_FLAGS_BILLING,
                        .street = "Main St 1",
                        .city = "Bremen",
                        .email = "bills@example.org"}},
         .bankAccounts = {
             {.accountName = "Miller GmbH", .bankName = "Harbour Bank", .iban = "DE02120300000000202051"}}});
  }
};

TEST_F(EditJobTest, ColumnsFollowTheJobTypeAndTheSide) {
  const std::vector<std::string> withSums = {"Code", "Memo", "Tax", "Amount", "Net Sum", "Tax Sum", "Total"};
  // These types show goods without prices, so the tax and sum columns are absent and the dialog
  // has no total label.
  const std::vector<std::string> goodsOnly = {"Code", "Memo", "Amount"};
  const struct {
    int type;
    bool incoming;
    // True where the type has the price columns and the total label.
    bool sums;
  } cases[] = {{BE_Job_Type_Invoice, true, true},   {BE_Job_Type_Invoice, false, true},
               {BE_Job_Type_Offer, false, true},    {BE_Job_Type_Reminder, true, true},
               {BE_Job_Type_Delivery, true, false}, {BE_Job_Type_Release, false, false}};
  for (const auto &c : cases) {
    be::JobPtr j = job(c.type, {{"Chair", ids.eur, "100", "19"}});
    std::unique_ptr<FF_EditJob> d = filled(j.get(), c.incoming);
    FF_ItemTable *table = d->getItemTable();
    EXPECT_EQ(c.sums ? withSums : goodsOnly, headers(table)) << c.type;
    EXPECT_EQ(c.sums, d->getTotalLabel() != nullptr) << c.type;
    // The table without sums has only columns 0 to 2, so the checks of columns 4 to 6 below must
    // not run for it.
    if (!c.sums) continue;
    // The four price columns have consecutive type numbers on each side, starting with the tax
    // column. The expected types can therefore be counted up from that one.
    const int side = c.incoming ? FF_ItemTable::COLUMN_BUY_TAX : FF_ItemTable::COLUMN_SELL_TAX;
    // Column 3, the amount, is left out because it does not belong to the run of tax, net sum, tax
    // sum and total.
    const std::vector<int> types = {table->getColumnType(2), table->getColumnType(4), table->getColumnType(5),
                                    table->getColumnType(6)};
    EXPECT_EQ((std::vector<int>{side, side + 1, side + 2, side + 3}), types) << c.type;
    // The net sum 100 and the tax sum 19 give 119.00, whichever side the dialog shows.
    EXPECT_EQ("<b>Total:</b> 119.00 EUR", str(d->getTotalLabel()->getText()));
  }
}

TEST_F(EditJobTest, TheTableEndsWithExactlyOneEmptyLine) {
  const struct {
    std::vector<Line> lines;
    bool withList;
    // The number of items plus the empty line: two items give 3 rows, and no items give 1 with or
    // without a list.
    int rows;
  } cases[] = {
      {{{"Chair", ids.eur, "100", "19"}, {"Desk", ids.eur, "300", "57"}}, true, 3}, {{}, true, 1}, {{}, false, 1}};
  for (const auto &c : cases) {
    be::JobPtr j = job(BE_Job_Type_Invoice, c.lines, c.withList);
    std::unique_ptr<FF_EditJob> d = filled(j.get());
    FF_ItemTable *table = d->getItemTable();
    ASSERT_EQ(c.rows, table->getNumberOfRows()) << c.withList;
    // Column 1 is the memo, and the last row must have none.
    EXPECT_EQ("", cell(table, c.rows - 1, 1));
    // The empty line is no item: without another one Ok is refused.
    const std::vector<std::string> expected =
        c.lines.empty() ? std::vector<std::string>{"Input Error: Please enter at least a single item."}
                        : std::vector<std::string>{};
    EXPECT_EQ(expected, refusals(d.get())) << c.withList;
  }
}

TEST_F(EditJobTest, EditingTheEmptyLineAppendsAnotherAndTheTotalFollows) {
  be::JobPtr j = job(BE_Job_Type_Invoice, {{"Chair", ids.eur, "100", "19"}});
  std::unique_ptr<FF_EditJob> d = filled(j.get());
  FF_ItemTable *table = d->getItemTable();
  const int memo = 1, net = 4;
  // Row 0 is an item already, so editing it must not add a line: the count stays at one item plus
  // the empty line.
  ASSERT_TRUE(enter(table, 0, memo, "Chair, red"));
  EXPECT_EQ(2, table->getNumberOfRows());
  // Row 1 is the empty line. Its first edit turns it into an item and a new empty line follows as
  // row 2, hence 3 rows.
  ASSERT_TRUE(enter(table, 1, memo, "Desk"));
  ASSERT_EQ(3, table->getNumberOfRows());
  // Row 1 is an item by now, so a second edit in it adds no further line.
  ASSERT_TRUE(enter(table, 1, net, "50 EUR"));
  EXPECT_EQ(3, table->getNumberOfRows());
  // Chair counts 100 + 19 = 119 and Desk 50 without tax, together 169.
  EXPECT_EQ("<b>Total:</b> 169.00 EUR", str(d->getTotalLabel()->getText()));
  EXPECT_EQ("", cell(table, 2, memo));
  // fromGui writes the table back into the job. Three rows become two items because the empty line
  // is left out, and the items keep the order of the rows.
  ASSERT_EQ(0, d->fromGui(j.get()));
  const BE_ITEM_LIST *items = BE_Job_GetItems(j.get());
  ASSERT_EQ(2u, BE_Item_List_GetCount(items));
  EXPECT_EQ("Chair, red", str(BE_Item_GetMemo(BE_Item_List_First(items))));
  EXPECT_EQ("Desk", str(BE_Item_GetMemo(BE_Item_List_Next(BE_Item_List_First(items)))));
}

TEST_F(EditJobTest, DeleteItemRemovesAnItemButNeverTheEmptyLine) {
  be::JobPtr j = job(BE_Job_Type_Invoice, {{"Chair", ids.eur, "100", "19"}, {"Desk", ids.eur, "300", "57"}});
  std::unique_ptr<FF_EditJob> d = filled(j.get());
  FF_ItemTable *table = d->getItemTable();
  // The answer has to be arranged before the menu entry is chosen, as the question is asked while
  // that command is still running.
  auto answer = [](FXuint button) { foxtest::answerNextBox("Delete Item", button); };
  // No must leave the table as it was: two items and the empty line.
  answer(FXMessageBox::ID_CLICKED_NO);
  ASSERT_TRUE(journalsteps::chooseOnRow(table, 0, "Delete Item"));
  EXPECT_EQ(3, table->getNumberOfRows());
  answer(FXMessageBox::ID_CLICKED_YES);
  ASSERT_TRUE(journalsteps::chooseOnRow(table, 0, "Delete Item"));
  // Chair is gone, so Desk moves up to row 0 and the empty line is now row 1.
  ASSERT_EQ(2, table->getNumberOfRows());
  EXPECT_EQ("Desk", cell(table, 0, 1));
  // Only Desk is left: 300 + 57 = 357. The total follows a deletion as it follows an edit.
  EXPECT_EQ("<b>Total:</b> 357.00 EUR", str(d->getTotalLabel()->getText()));
  // The empty line: the entry is not offered, no question, nothing removed, the last item
  // still counts.
  EXPECT_FALSE(journalsteps::chooseOnRow(table, 1, "Delete Item"));
  // not a user's step: the command itself leaves the empty line, however it is sent
  guitest::command(d.get(), FF_EditJob::ID_DELETE_ITEM);
  // A question about the empty line would still be open here as a modal window.
  EXPECT_EQ(nullptr, guitest::findModal());
  ASSERT_EQ(2, table->getNumberOfRows());
  ASSERT_EQ(0, d->fromGui(j.get()));
  ASSERT_EQ(1u, BE_Item_List_GetCount(BE_Job_GetItems(j.get())));
  EXPECT_EQ("Desk", str(BE_Item_GetMemo(BE_Item_List_First(BE_Job_GetItems(j.get())))));
}

TEST_F(EditJobTest, ARightClickOffersDeleteItemExceptOnTheEmptyLine) {
  be::JobPtr j = job(BE_Job_Type_Invoice, {{"Chair", ids.eur, "100", "19"}});
  std::unique_ptr<FF_EditJob> d = filled(j.get());
  FF_ItemTable *table = d->getItemTable();
  // Row 0 is the item and row 1 the empty line.
  for (int row : {0, 1}) {
    std::vector<std::string> entries;
    bool deleteEnabled = false;
    // The callback is queued before the click, because the popup menu runs its own modal loop and
    // the click returns only once the menu is closed. The Escape at the end of the callback closes
    // it without choosing an entry.
    guitest::laterWithModal<FXMenuPane>([&](FXMenuPane *pane) {
      // The children of the pane need not all be commands; the cast passes over the others, such
      // as separators.
      for (FXWindow *e = pane->getFirst(); e; e = e->getNext())
        if (auto *cmd = dynamic_cast<FXMenuCommand *>(e)) {
          entries.emplace_back(cmd->getText().text());
          // Being enabled is not enough: the entry must also send ID_DELETE_ITEM to this dialog,
          // or choosing it would do nothing here.
          if (entries.back() == "Delete Item")
            deleteEnabled =
                cmd->isEnabled() && cmd->getTarget() == d.get() && cmd->getSelector() == FF_EditJob::ID_DELETE_ITEM;
        }
      guitest::user::key(KEY_Escape);
    });
    // The click goes to the middle of the row's height, so it cannot fall on the border to a
    // neighbouring row.
    guitest::user::rightClick(table, 40, table->rowY(row) + table->rowHeight(row) / 2);
    // Both rows show the same entries. On the empty line "Delete Item" is there but disabled, so
    // the menu does not change its shape from row to row.
    EXPECT_EQ((std::vector<std::string>{"Delete Item", "Back"}), entries);
    EXPECT_EQ(row == 0, deleteEnabled) << row;
    // The right click also moves the current row to the one under the pointer.
    EXPECT_EQ(row, table->getCurrentRow());
  }
}

TEST_F(EditJobTest, OkChecksCodeDatesItemsAndCurrencies) {
  // Shown when a later item differs from the first one's currency. An item without any currency
  // counts as different: EUR followed by none gives this message.
  const std::string sameCurrency = "Input Error: You must use the same currency for all items";
  // Shown when the first item has no currency. With none followed by EUR this message comes, not
  // the one about the same currency, so the order of the items decides the wording.
  const std::string withCurrency = "Input Error: Please enter amounts with currencies for all items";
  // Each row breaks at most one rule, so the expected result is one message or none. A code of
  // blanks counts as missing. Delivery accepts EUR beside USD and Release accepts an item without
  // currency, as neither type adds up sums.
  const struct {
    int type;
    std::vector<Line> lines;
    const char *code, *enterDate, *dueDate;
    std::string refusal;  // empty: accepted
  } cases[] = {
      {BE_Job_Type_Invoice, {{"a", ids.eur, "1", "0"}}, "J-1", "2026/12/01", "2026/12/08", ""},
      {BE_Job_Type_Invoice, {{"a", ids.eur, "1", "0"}}, "  ", "2026/12/01", "2026/12/08", "Input Error: Missing Code"},
      {BE_Job_Type_Invoice,
       {{"a", ids.eur, "1", "0"}},
       "J-1",
       "first of May",
       "2026/12/08",
       "Input Error: Invalid Entry Date"},
      {BE_Job_Type_Invoice, {{"a", ids.eur, "1", "0"}}, "J-1", "2026/12/01", "soon", "Input Error: Invalid Due Date"},
      {BE_Job_Type_Invoice,
       {{"a", ids.eur, "1", "0"}, {"b", ids.usd, "1", "0"}},
       "J-1",
       "2026/12/01",
       "2026/12/08",
       sameCurrency},
      {BE_Job_Type_Delivery,
       {{"a", ids.eur, "1", "0"}, {"b", ids.usd, "1", "0"}},
       "J-1",
       "2026/12/01",
       "2026/12/08",
       ""},
      {BE_Job_Type_Invoice,
       {{"a", 0, "1", "0"}, {"b", ids.eur, "1", "0"}},
       "J-1",
       "2026/12/01",
       "2026/12/08",
       withCurrency},
      {BE_Job_Type_Invoice,
       {{"a", ids.eur, "1", "0"}, {"b", 0, "1", "0"}},
       "J-1",
       "2026/12/01",
       "2026/12/08",
       sameCurrency},
      {BE_Job_Type_Release, {{"a", 0, nullptr, nullptr}}, "J-1", "2026/12/01", "2026/12/08", ""},
  };
  for (const auto &c : cases) {
    be::JobPtr j = job(c.type, c.lines);
    std::unique_ptr<FF_EditJob> d = filled(j.get());
    // The texts replace what toGui filled in from the job, so the check has to read the fields and
    // not the job, whose code and dates are still valid.
    d->getCodeField()->setText(c.code);
    d->getEnterDateField()->setText(c.enterDate);
    d->getDueDateField()->setText(c.dueDate);
    const std::vector<std::string> shown = refusals(d.get());
    // The whole list is compared, so a second message after the expected one fails the case too.
    EXPECT_EQ(c.refusal.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.refusal}, shown) << c.refusal;
  }
}

TEST_F(EditJobTest, GenerateMakesACodeWithTheTypesLetter) {
  const struct {
    int type;
    const char *prefix;
  } cases[] = {{BE_Job_Type_Request, "A"},     {BE_Job_Type_Offer, "B"},   {BE_Job_Type_Order, "C"},
               {BE_Job_Type_Delivery, "F"},    {BE_Job_Type_Invoice, "R"}, {BE_Job_Type_Reminder, "J"},
               {BE_Job_Type_Cancellation, "K"}};
  for (const auto &c : cases) {
    // The job has no items: Generate works on a form that Ok would still refuse.
    be::JobPtr j = job(c.type, {});
    std::unique_ptr<FF_EditJob> d = filled(j.get());
    usersteps::press(d.get(), FF_EditJob::ID_BUTTON_GENERATE);
    const std::string code = str(d->getCodeField()->getText());
    EXPECT_EQ(c.prefix, code.substr(0, 1)) << code;
    // The letter alone is not a code; at least two more characters must follow it, as in "R-7".
    EXPECT_GT(code.size(), 2u) << code;
  }
}

// A code another job of the same kind holds is refused in words, also typed in other case;
// the job's own code and a code of another kind pass, and Generate gives none that is held.
TEST_F(EditJobTest, ACodeIsHeldByOneJobOfItsKind) {
  be::JobPtr stored = job(BE_Job_Type_Invoice, {{"a", ids.eur, "1", "0"}});
  BE_Job_SetCode(stored.get(), "R-7");
  // The job must be in the book, as the dialogs below look there for a code that is held by
  // another job.
  ASSERT_EQ(0, BE_Book_AddJob(book(), BE_BOOK_TABLE_TYPE_JOB, stored.get(), 1));
  // The message repeats the code as it was typed, "r-7", and not as it is stored, "R-7".
  const std::string held =
      "Input Error: The code r-7 is held by another job of this kind. Please type another one or press Generate.";
  const struct {
    int type;
    // True for a copy of the stored job, as when the user opens that job again. Its code is found
    // in the book but belongs to the job itself, so it passes.
    bool itself;
    const char *code;
    std::string refusal;
  } cases[] = {{BE_Job_Type_Invoice, false, "r-7", held},
               {BE_Job_Type_Invoice, true, "r-7", ""},
               {BE_Job_Type_Offer, false, "r-7", ""},
               {BE_Job_Type_Invoice, false, "R-8", ""}};
  for (const auto &c : cases) {
    be::JobPtr j = c.itself ? be::JobPtr(BE_Job_dup(stored.get())) : job(c.type, {{"a", ids.eur, "1", "0"}});
    std::unique_ptr<FF_EditJob> d = filled(j.get());
    d->getCodeField()->setText(c.code);
    EXPECT_EQ(c.refusal.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.refusal}, refusals(d.get()))
        << c.code << " " << c.type;
  }
  be::JobPtr fresh = job(BE_Job_Type_Invoice, {{"a", ids.eur, "1", "0"}});
  std::unique_ptr<FF_EditJob> d = filled(fresh.get());
  usersteps::press(d.get(), FF_EditJob::ID_BUTTON_GENERATE);
  // Generated codes for invoices begin with R as well, so a generated code could meet the stored
  // one.
  EXPECT_NE("R-7", str(d->getCodeField()->getText()));
  EXPECT_EQ(std::vector<std::string>{}, refusals(d.get()));
}

TEST_F(EditJobTest, ChoosingAPartnerFillsOnlyEmptyAddressAndBankData) {
  const uint32_t miller = addPartnerWithAddresses("Dr.", nullptr, "Miller");
  using E = FF_EditJob;
  // Each row says which fields are filled before the partner is named and what the form shows
  // afterwards. The *_COUNT values lie outside the fields and mean that none is filled.
  const struct {
    int type;
    E::AddressField preAddress;  // ADDR_COUNT: none
    E::AccountField preAccount;  // ACC_COUNT: none
    const char *name, *street, *city, *email, *bank;
  } cases[] = {
      // An invoice takes the billing address, the name made from the partner's names.
      {BE_Job_Type_Invoice, E::ADDR_COUNT, E::ACC_COUNT, "Dr. Miller", "Main St 1", "Bremen", "bills@example.org",
       "Harbour Bank"},
      {BE_Job_Type_Delivery, E::ADDR_COUNT, E::ACC_COUNT, "Warehouse", "Dock 4", "Hamburg", "typed", "Harbour Bank"},
      {BE_Job_Type_Reminder, E::ADDR_COUNT, E::ACC_COUNT, "Warehouse", "Dock 4", "Hamburg", "typed", "Harbour Bank"},
      // E-mail and purpose do not count as filled in.
      {BE_Job_Type_Invoice, E::ADDR_EMAIL, E::ACC_COUNT, "Dr. Miller", "Main St 1", "Bremen", "bills@example.org",
       "Harbour Bank"},
      {BE_Job_Type_Invoice, E::ADDR_NAME, E::ACC_IBAN, "typed", "", "", "typed", ""},
      {BE_Job_Type_Invoice, E::ADDR_DEPT, E::ACC_BANK_NAME, "", "", "", "typed", "typed"},
  };
  for (const auto &c : cases) {
    be::JobPtr j = job(c.type, {});
    std::unique_ptr<FF_EditJob> d = filled(j.get());
    // E-mail and purpose are filled in every case, to show that they do not stop the copying. The
    // billing address has an e-mail and replaces "typed"; the delivery address has none, so
    // "typed" stays.
    d->getAddressField(E::ADDR_EMAIL)->setText("typed");
    d->getPurposeField()->setText("typed");
    // One filled field keeps the whole address from being copied. With only the department filled,
    // name, street and city stay empty instead of being mixed with the partner's. The account
    // fields behave the same way.
    if (c.preAddress != E::ADDR_COUNT) d->getAddressField(c.preAddress)->setText("typed");
    if (c.preAccount != E::ACC_COUNT) d->getAccountField(c.preAccount)->setText("typed");
    // Naming the partner is what starts the copying, so all fields had to be filled before this.
    namePartner(d.get(), "Dr. Miller", miller);
    const std::string at = std::to_string(c.type) + "/" + std::to_string(c.preAddress);
    EXPECT_EQ(c.name, str(d->getAddressField(E::ADDR_NAME)->getText())) << at;
    EXPECT_EQ(c.street, str(d->getAddressField(E::ADDR_STREET)->getText())) << at;
    EXPECT_EQ(c.city, str(d->getAddressField(E::ADDR_CITY)->getText())) << at;
    EXPECT_EQ(c.email, str(d->getAddressField(E::ADDR_EMAIL)->getText())) << at;
    EXPECT_EQ(c.bank, str(d->getAccountField(E::ACC_BANK_NAME)->getText())) << at;
  }
}

TEST_F(EditJobTest, SelectFromPartnerCopiesWhateverTheFieldsHold) {
  // Without title and first name, the address name can come only from the last name.
  const uint32_t miller = addPartnerWithAddresses(nullptr, nullptr, "Miller");
  be::JobPtr j = job(BE_Job_Type_Order, {});
  std::unique_ptr<FF_EditJob> d = filled(j.get());
  // Address and account both hold something, so naming the partner further down copies nothing by
  // itself. What changes later comes from the buttons.
  d->getAddressField(FF_EditJob::ADDR_NAME)->setText("Old name");
  d->getAddressField(FF_EditJob::ADDR_DEPT)->setText("Sales");
  d->getAccountField(FF_EditJob::ACC_IBAN)->setText("old");
  d->getPurposeField()->setText("Order 7");
  // Without a partner named nothing happens.
  usersteps::press(d.get(), FF_EditJob::ID_BUTTON_ADDRESS_FROM_PARTNER);
  EXPECT_EQ("Old name", str(d->getAddressField(FF_EditJob::ADDR_NAME)->getText()));
  // The fixture has a "Miller" too: the field lists this one as the second.
  namePartner(d.get(), "Miller (2)", miller);
  usersteps::press(d.get(), FF_EditJob::ID_BUTTON_ADDRESS_FROM_PARTNER);
  // Only the last name: the name is just that; the department is never taken.
  EXPECT_EQ("Miller", str(d->getAddressField(FF_EditJob::ADDR_NAME)->getText()));
  // The department typed earlier outlives the copying of the other address fields.
  EXPECT_EQ("Sales", str(d->getAddressField(FF_EditJob::ADDR_DEPT)->getText()));
  // An order takes the billing address, as an invoice does: Bremen and not Hamburg, although the
  // delivery address comes first.
  EXPECT_EQ("Bremen", str(d->getAddressField(FF_EditJob::ADDR_CITY)->getText()));
  // The address button leaves the bank data alone, which has a button of its own.
  EXPECT_EQ("old", str(d->getAccountField(FF_EditJob::ACC_IBAN)->getText()));
  usersteps::press(d.get(), FF_EditJob::ID_BUTTON_ACCOUNT_FROM_PARTNER);
  EXPECT_EQ("DE02120300000000202051", str(d->getAccountField(FF_EditJob::ACC_IBAN)->getText()));
  EXPECT_EQ("Miller GmbH", str(d->getAccountField(FF_EditJob::ACC_NAME)->getText()));
  // The purpose is not part of the partner's bank data and stays as typed.
  EXPECT_EQ("Order 7", str(d->getPurposeField()->getText()));
}

TEST_F(EditJobTest, OkWritesTheFormIntoTheJobAndCancelLeavesIt) {
  const uint32_t miller = addPartnerWithAddresses(nullptr, "Anna", "Miller");
  be::JobPtr j = job(BE_Job_Type_Invoice, {{"Chair", ids.eur, "100", "19"}});
  // The priority box has no entry for 9, so it must fall back to its first entry, which the first
  // run checks.
  BE_Job_SetPriority(j.get(), 9);
  BE_Job_SetFlags(j.get(), BE_JOB_FLAGS_PRINTED);
  BE_Job_SetId(j.get(), 77);
  BE_Job_SetMemo(j.get(), "old memo");
  bool priorityNone = false;
  // The callback is queued before editJob, which blocks until the dialog is closed. What it finds
  // goes into variables outside, since the dialog no longer exists after the call.
  guitest::later([&] {
    FF_EditJob *d = modal();
    ASSERT_NE(nullptr, d);
    priorityNone = d->getPriorityBox()->getCurrentItem() == 0;
    d->getMemoField()->setText("changed");
    useractions::clickCancel(d);
  });
  // False means that the user cancelled. The memo typed in the callback must then not be in the
  // job.
  EXPECT_FALSE(ffDialogs().editJob(foxtest::app(), nullptr, "Edit Invoice", j.get(), 0));
  EXPECT_TRUE(priorityNone);
  EXPECT_EQ("old memo", str(BE_Job_GetMemo(j.get())));

  guitest::later([&] {
    FF_EditJob *d = modal();
    ASSERT_NE(nullptr, d);
    // Blanks at the ends are dropped and a run of blanks inside becomes one, so the job gets
    // "R-2026 7".
    d->getCodeField()->setText("  R-2026   7 ");
    // A memo of nothing but blanks removes the old one. The job then has a null memo, not an empty
    // text.
    d->getMemoField()->setText("   ");
    d->getDueDateField()->setText("2026/12/24");
    d->getPriorityBox()->setCurrentItem(4);
    // The field lists persons as "last, first", while the address name is written "first last".
    // The same partner is therefore "Miller, Anna" here and "Anna Miller" in the job.
    namePartner(d, "Miller, Anna", miller);
    d->getPurposeField()->setText(" Invoice  R-2026-7\n");
    // Row 1 is the empty line after Chair, so this adds a second item.
    ASSERT_TRUE(enter(d->getItemTable(), 1, 1, "Desk"));
    ASSERT_TRUE(enter(d->getItemTable(), 1, 4, "300 EUR"));
    useractions::clickOk(d);
  });
  ASSERT_TRUE(ffDialogs().editJob(foxtest::app(), nullptr, "Edit Invoice", j.get(), 0));
  EXPECT_EQ("R-2026 7", str(BE_Job_GetCode(j.get())));
  EXPECT_EQ("<null>", str(BE_Job_GetMemo(j.get())));
  EXPECT_EQ("20261224", str(VELK_Date_GetString(BE_Job_GetDueDate(j.get()))));
  EXPECT_EQ(4, BE_Job_GetPriority(j.get()));
  EXPECT_EQ(miller, BE_Job_GetPartnerId(j.get()));
  EXPECT_EQ("Anna Miller", str(BE_Job_GetAddressName(j.get())));
  EXPECT_EQ("Bremen", str(BE_Job_GetAddressLocation(j.get())));
  EXPECT_EQ("Harbour Bank", str(BE_Job_GetAccountBankName(j.get())));
  // The purpose loses the blanks and line breaks at its ends only, as the memo.
  EXPECT_EQ("Invoice  R-2026-7", str(BE_Job_GetPurpose(j.get())));
  // Type, id and flags stay.
  EXPECT_EQ(BE_Job_Type_Invoice, BE_Job_GetType(j.get()));
  EXPECT_EQ(77u, BE_Job_GetId(j.get()));
  EXPECT_EQ(BE_JOB_FLAGS_PRINTED, BE_Job_GetFlags(j.get()));
  const BE_ITEM_LIST *items = BE_Job_GetItems(j.get());
  ASSERT_EQ(2u, BE_Item_List_GetCount(items));
  const BE_ITEM *desk = BE_Item_List_Next(BE_Item_List_First(items));
  EXPECT_EQ("Desk", str(BE_Item_GetMemo(desk)));
  // The typed net sum is stored as the sell price of the item.
  EXPECT_EQ(valueText("300"), text(BE_Item_GetSellPriceValue(desk)));
}

}  // namespace

namespace {

// The memo and the partner take the width the dialog has: they end where the item table
// ends, not at the code field's 32 columns.
TEST_F(EditJobTest, MemoAndPartnerTakeTheDialogsWidth) {
  be::JobPtr invoice = job(BE_Job_Type_Invoice, {{"Chair", ids.eur, "100", "19"}});
  std::unique_ptr<FF_EditJob> d = filled(invoice.get());
  d->resize(900, d->getHeight());
  // The new width reaches the fields only when the layout has run, so the positions must not be
  // read before this.
  guitest::flush();
  // The fields and the table may sit in different parents. Their right edges can be compared only
  // after conversion into the dialog's coordinates.
  auto rightEdge = [&d](FXWindow *w) {
    FXint x = 0, y = 0;
    w->translateCoordinatesTo(x, y, d.get(), w->getWidth(), 0);
    return x;
  };
  const FXint tableEdge = rightEdge(d->getItemTable());
  // The edges need not meet exactly; 20 pixels are left for borders and padding.
  EXPECT_GT(rightEdge(d->getMemoField()), tableEdge - 20);
  EXPECT_GT(rightEdge(d->getPartnerField()), tableEdge - 20);
  EXPECT_GT(d->getMemoField()->getWidth(), d->getCodeField()->getWidth() + 100);
}

TEST_F(EditJobTest, EachJobTypeKeepsItsOwnSizeAndColumns) {
  be::JobPtr invoice = job(BE_Job_Type_Invoice, {{"Chair", ids.eur, "100", "19"}});
  FXint defaultHeight = 0, openedHeight = 0;
  guitest::later([&] {
    FF_EditJob *d = modal();
    ASSERT_NE(nullptr, d);
    defaultHeight = d->getDefaultHeight();
    openedHeight = d->getHeight();
    // 234 is a width a column would hardly have by default, so finding it again shows that it was
    // kept.
    d->getItemTable()->setHeaderSize(1, 234);
    d->getItemTable()->setHeaderArrowDir(3, TRUE);
    // Size and columns are kept on Cancel too, as they belong to the dialog and not to the job.
    useractions::clickCancel(d);
  });
  EXPECT_FALSE(ffDialogs().editJob(foxtest::app(), nullptr, "Edit Invoice", invoice.get(), 0));
  // Without a kept size the dialog opens 150 pixels higher than its content needs.
  EXPECT_EQ(defaultHeight + 150, openedHeight);
  velk::DbNodePtr kept = ffReadDialogConfig(foxtest::app(), "FF_EditJob-invoice");
  EXPECT_EQ(234, VELK_DB_GetIntValue(kept.get(), "itemsColumns", 1, 0));
  EXPECT_EQ(3, VELK_DB_GetIntValue(kept.get(), "itemsSortByColumn", 0, -1));
  EXPECT_EQ(1, VELK_DB_GetIntValue(kept.get(), "sortUp", 0, -1));
  // The delivery dialog has its own entry. The default -1 comes back, so the width set for
  // invoices did not get there.
  EXPECT_EQ(
      -1, VELK_DB_GetIntValue(ffReadDialogConfig(foxtest::app(), "FF_EditJob-delivery").get(), "itemsColumns", 1, -1));

  // MAYBE is neither TRUE nor FALSE, so the check at the end cannot pass if the callback never
  // read the arrow.
  int shownWidth = 0, shownArrow = MAYBE;
  // The second run of the same type must start with the column width and the sort arrow that the
  // first one left.
  guitest::later([&] {
    FF_EditJob *d = modal();
    ASSERT_NE(nullptr, d);
    shownWidth = d->getItemTable()->getHeaderSize(1);
    shownArrow = d->getItemTable()->getHeaderArrowDir(3);
    useractions::clickCancel(d);
  });
  EXPECT_FALSE(ffDialogs().editJob(foxtest::app(), nullptr, "Edit Invoice", invoice.get(), 0));
  EXPECT_EQ(234, shownWidth);
  EXPECT_EQ(TRUE, shownArrow);
}

}  // namespace

namespace {

// The purpose is a field of several lines, as the memo: untouched it comes back exactly as it
// was; typed on as a user types (Return starts a line) it keeps its line breaks.
TEST_F(EditJobTest, ThePurposeKeepsItsLines) {
  // Each case starts from a purpose of two lines. The first passes through the dialog unchanged,
  // the second gets a third line.
  const struct {
    const char *typed;  // NULL: the purpose is not touched
    const char *stored;
  } cases[] = {
      {nullptr, "R-2026-7\nThank you"},
      {"Order 7", "R-2026-7\nThank you\nOrder 7"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.typed ? c.typed : "untouched");
    be::JobPtr j = job(BE_Job_Type_Invoice, {{"Chair", ids.eur, "100", "19"}});
    BE_Job_SetPurpose(j.get(), "R-2026-7\nThank you");
    std::string shown;
    guitest::later([&] {
      FF_EditJob *d = modal();
      ASSERT_NE(nullptr, d);
      // The purpose field is on the Account tab, which must be in front before a user could click
      // into the field or type.
      auto *tab = guitest::findChild<FXTabItem>(d->getTabBook(), [](FXTabItem *t) { return t->getText() == "Account"; });
      ASSERT_NE(nullptr, tab);
      guitest::user::click(tab);
      shown = d->getPurposeField()->getText().text();
      if (c.typed) {
        guitest::user::click(d->getPurposeField());
        // Ctrl+End moves to the end of the whole text and not just of a line, so Return starts a
        // new line after "Thank you".
        guitest::user::key(KEY_End, CONTROLMASK);
        guitest::user::key(KEY_Return);
        guitest::user::type(c.typed);
      }
      guitest::user::click(
          guitest::findChild<FXButton>(d, [](FXButton *b) { return b->getSelector() == FXDialogBox::ID_ACCEPT; }));
      // If Ok was refused the dialog is still open, and editJob would not return. Cancel ends it,
      // and the assertion on its result then fails the test instead of leaving it hanging.
      if (d->shown()) useractions::clickCancel(d);
    });
    ASSERT_TRUE(ffDialogs().editJob(foxtest::app(), nullptr, "Edit Invoice", j.get(), 0));
    EXPECT_EQ("R-2026-7\nThank you", shown);
    EXPECT_EQ(c.stored, str(BE_Job_GetPurpose(j.get())));
  }
}

// Runs the typing test once for each way a user can open a cell's editor, with the fixture and its
// helpers unchanged.
class EditJobTypingTest : public EditJobTest, public ::testing::WithParamInterface<foxtest::CellOpening> {};

// An item line typed as a user types it (text, then the net sum) reaches the job; Escape in a
// cell's editor closes only the editor, and the job editor stays open with all entered.
TEST_P(EditJobTypingTest, TypedItemLinesReachTheJobAndEscapeKeepsTheDialog) {
  be::JobPtr j = job(BE_Job_Type_Invoice, {{"Chair", ids.eur, "100", "19"}});
  const foxtest::CellOpening how = GetParam();
  // Collects the messages during the run, so that a refused Ok can be reported with its reason.
  foxtest::MessageBoxes boxes;
  bool openAfterEscape = false;
  guitest::later([&] {
    FF_EditJob *d = modal();
    ASSERT_NE(nullptr, d);
    FF_ItemTable *table = d->getItemTable();
    ASSERT_TRUE(foxtest::userEditCell(table, 1, 1, how, "Desk"));
    ASSERT_TRUE(foxtest::userEditCell(table, 1, 4, how, "300 EUR"));
    // Reopens the memo of the existing item, types over it and leaves with Escape. The job must
    // still say "Chair" at the end, so the typed text was dropped.
    ASSERT_TRUE(foxtest::userOpenCell(table, 0, 1, how));
    guitest::user::type("dropped");
    guitest::user::key(KEY_Escape);
    // Both conditions count: the cell's editor has to be closed and the dialog still open.
    openAfterEscape = d->shown() && !table->isEditing();
    ASSERT_TRUE(openAfterEscape) << "Escape in the cell closed the job editor";
    guitest::user::click(
        guitest::findChild<FXButton>(d, [](FXButton *b) { return b->getSelector() == FXDialogBox::ID_ACCEPT; }));
    EXPECT_FALSE(d->shown()) << "Ok was refused: " << (boxes.boxes().empty() ? "" : boxes.boxes().back().text);
  });
  ASSERT_TRUE(ffDialogs().editJob(foxtest::app(), nullptr, "Edit Invoice", j.get(), 0));
  const BE_ITEM_LIST *items = BE_Job_GetItems(j.get());
  ASSERT_EQ(2u, BE_Item_List_GetCount(items));
  const BE_ITEM *chair = BE_Item_List_First(items);
  const BE_ITEM *desk = BE_Item_List_Next(chair);
  EXPECT_EQ("Chair", str(BE_Item_GetMemo(chair)));
  EXPECT_EQ("Desk", str(BE_Item_GetMemo(desk)));
  EXPECT_EQ(valueText("300"), text(BE_Item_GetSellPriceValue(desk)));
}

// A sum typed without a currency ("120,00") takes the job's currency, else its partner's,
// and Ok accepts the line.
TEST_F(EditJobTest, ASumTypedWithoutCurrencyTakesTheJobsElseThePartnersCurrency) {
  // Commodity 0 means that the job or the partner names no currency. The last case sets both, and
  // there the job's EUR wins over the partner's USD.
  const struct {
    uint32_t job, partner, expected;
  } cases[] = {{ids.usd, 0, ids.usd}, {0, ids.usd, ids.usd}, {ids.eur, ids.usd, ids.eur}};
  for (const auto &c : cases) {
    be::JobPtr j = job(BE_Job_Type_Invoice, {});
    // job() sets no currency for the job, so it is set here, before the dialog reads the job.
    BE_Job_SetCommodityId(j.get(), c.job);
    if (c.partner) BE_Job_SetPartnerId(j.get(), addPartnerWith({.lastName = "Miller", .addresses = {}, .bankAccounts = {}, .commodity = c.partner}));
    foxtest::MessageBoxes boxes;
    guitest::later([&] {
      FF_EditJob *d = modal();
      ASSERT_NE(nullptr, d);
      FF_ItemTable *table = d->getItemTable();
      ASSERT_TRUE(foxtest::userEditCell(table, 0, 1, foxtest::CellOpening::F2, "Desk"));
      ASSERT_TRUE(foxtest::userEditCell(table, 0, 4, foxtest::CellOpening::F2, "120,00"));
      guitest::user::click(
          guitest::findChild<FXButton>(d, [](FXButton *b) { return b->getSelector() == FXDialogBox::ID_ACCEPT; }));
      // A refused Ok leaves the dialog open. The failure is noted with the message shown, and
      // Cancel lets editJob return.
      if (d->shown()) {
        ADD_FAILURE() << "Ok was refused: " << (boxes.boxes().empty() ? "" : boxes.boxes().back().text);
        useractions::clickCancel(d);
      }
    });
    ASSERT_TRUE(ffDialogs().editJob(foxtest::app(), nullptr, "Edit Invoice", j.get(), 0)) << c.job << "/" << c.partner;
    const BE_ITEM *desk = BE_Item_List_First(BE_Job_GetItems(j.get()));
    ASSERT_NE(nullptr, desk);
    // The currency must be stored with the item itself, not only shown in the cell.
    EXPECT_EQ(c.expected, BE_Item_GetCommodityId(desk)) << c.job << "/" << c.partner;
    EXPECT_EQ(valueText("120"), text(BE_Item_GetSellPriceValue(desk)));
  }
}

// A job without sums yet: the empty line's total and the Total label name the currency the
// sums will take (the job's, else its partner's); no bare "0.00" without one.
TEST_F(EditJobTest, AnEmptyTotalNamesTheJobsElseThePartnersCurrency) {
  // The last case has no currency at all: the label then shows a plain 0.00, while the cell of the
  // empty line stays blank.
  const struct {
    uint32_t job, partner;
    const char *label, *cell;
  } cases[] = {{ids.usd, 0, "<b>Total:</b> 0.00 USD", "<right>0.00 USD</right>"},
               {0, ids.usd, "<b>Total:</b> 0.00 USD", "<right>0.00 USD</right>"},
               {ids.eur, ids.usd, "<b>Total:</b> 0.00 EUR", "<right>0.00 EUR</right>"},
               {0, 0, "<b>Total:</b> 0.00", ""}};
  for (const auto &c : cases) {
    be::JobPtr j = job(BE_Job_Type_Invoice, {});
    BE_Job_SetCommodityId(j.get(), c.job);
    if (c.partner)
      BE_Job_SetPartnerId(j.get(), addPartnerWith({.lastName = "Miller", .addresses = {}, .bankAccounts = {},
                                                   .commodity = c.partner}));
    std::unique_ptr<FF_EditJob> d = filled(j.get());
    FF_ItemTable *table = d->getItemTable();
    ASSERT_EQ(1, table->getNumberOfRows());
    // The cell text includes the table's alignment tag, so the expected texts carry "<right>" too.
    EXPECT_EQ(c.cell, cell(table, 0, 6)) << c.label;  // the Total column
    EXPECT_EQ(c.label, str(d->getTotalLabel()->getText()));
  }
}

// The name function turns each way of opening into the suffix of its test's name, so a failure
// shows which way it was.
INSTANTIATE_TEST_SUITE_P(Opening, EditJobTypingTest,
                         ::testing::ValuesIn(foxtest::kCellOpenings),
                         [](const auto &info) { return std::string(foxtest::openingName(info.param)); });

}  // namespace
