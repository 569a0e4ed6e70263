// The transfer tree: cells per column type (purposes, periods, kinds and statuses), the tool
// tip's rows with record values shown literally, column limits, compares per type and the
// placement of transfers.
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <views/ff_transfertree.h>

#include "window_fixture.h"

namespace {

using brindortest::LogCapture;
using TT = FF_TransferTree;

// Each test builds statements with transfer(), hands them to the tree or to a single item and
// checks the text, order or place that results. The optional fill function sets the fields of one
// case and runs last, so it can replace the id and the null value set before it. Items build their
// text from the statement and the columns of the tree passed in, which lets many tests use an item
// that was never added to a tree. Log messages are part of the expected result: LogCapture has to
// exist before the call whose messages it counts.
BE_STATEMENT *transfer(uint32_t id, std::function<void(BE_STATEMENT *)> fill = nullptr) {
  BE_STATEMENT *st = BE_Statement_new();
  BE_Statement_SetId(st, id);
  BE_Statement_SetValue(st, nullptr);  // a new statement carries a zero value
  if (fill) fill(st);
  return st;
}

// The recurrence is returned as a raw pointer and goes straight to BE_Statement_SetRecurrence();
// no test frees it.
BE_RECURRENCE *recurrence(int period, int every, int on) {
  BE_RECURRENCE *r = BE_Recurrence_new();
  BE_Recurrence_SetPeriod(r, period);
  BE_Recurrence_SetEvery(r, every);
  BE_Recurrence_SetOn(r, on);
  return r;
}

// Splits a row at its tabs. Text after the last tab is dropped, so "a\tb" gives one cell, and a
// row that lacks its closing tab comes out one cell short and fails the check of the count.
std::vector<std::string> transfertreeCells(const FXString &row) {
  std::vector<std::string> out;
  std::string text = row.text(), cell;
  for (char ch : text) {
    if (ch == '\t') {
      out.push_back(cell);
      cell.clear();
    } else {
      cell += ch;
    }
  }
  return out;
}

class TransferTreeTest : public foxtest::WidgetWindowTest<FF_TransferTree> {
protected:
  TransferTreeTest() : WidgetWindowTest("transfers", 800, 300) {}
  // The ids of the top-level items, in order (0 for a folder).
  std::vector<int> order() const {
    // Only top-level items are visited. A folder fails the cast and counts as 0, so the ids of
    // transfers in a sort test must not be 0.
    std::vector<int> ids;
    for (FXFoldingItem *i = tree_->getFirstItem(); i; i = i->getNext()) {
      auto *t = dynamic_cast<FF_TransferTreeItem *>(i);
      ids.push_back(t ? (int)BE_Statement_GetId(t->getTransfer()) : 0);
    }
    return ids;
  }
};

TEST_F(TransferTreeTest, CellsFollowTheColumnTypes) {
  // Adding the types in ascending order puts the cell of a type at index type minus one, which the
  // check at the end of the test relies on.
  for (int type = TT::COLUMN_DATE; type < TT::COLUMN_TYPE_END; type++) tree_->addColumn(type, 100);
  struct Case {
    const char *what;
    int type;
    std::function<void(BE_STATEMENT *)> fill;
    std::string cell;
  };
  // These helpers return functions that run later, inside transfer(). They capture by value
  // because their parameters are gone by then; the texts are literals and stay valid.
  auto flags = [](uint32_t f) { return [f](BE_STATEMENT *st) { BE_Statement_SetFlags(st, f); }; };
  auto status = [](int s) { return [s](BE_STATEMENT *st) { BE_Statement_SetStatus(st, s); }; };
  auto purpose = [](const char *p) { return [p](BE_STATEMENT *st) { BE_Statement_SetPurpose(st, p); }; };
  auto name = [](const char *n) { return [n](BE_STATEMENT *st) { BE_Statement_SetRemoteName(st, n); }; };
  auto period = [](int p, int every, int on) {
    return [=](BE_STATEMENT *st) { BE_Statement_SetRecurrence(st, recurrence(p, every, on)); };
  };
  auto amount = [](const char *v, const char *currency) {
    return [=](BE_STATEMENT *st) {
      BE_Statement_SetValue(st, brindortest::value(v).get());
      BE_Statement_SetCurrency(st, currency);
    };
  };
  // In a purpose each line feed between texts becomes a dash, so "one\n\ntwo" gives one--two,
  // while a leading or a final one leaves no dash. Mark-up is escaped and a tab in a name becomes
  // a space, since a real tab would start the next cell. Kinds and statuses without a text, such
  // as kind 3 or status 11, give an empty cell, not a number.
  const Case cases[] = {
      {"date", TT::COLUMN_DATE, [](BE_STATEMENT *st) { BE_Statement_SetDate(st, brindortest::date("20260305").get()); },
       "2026/03/05"},
      {"no date", TT::COLUMN_DATE, nullptr, ""},
      {"name", TT::COLUMN_NAME, name("Smith & Sons"), "Smith &amp; Sons"},
      {"name with tags", TT::COLUMN_NAME, name("<b>x</b>"), "&lt;b&gt;x&lt;/b&gt;"},
      {"name with a TAB", TT::COLUMN_NAME, name("one\ttwo"), "one two"},
      {"one-line purpose", TT::COLUMN_PURPOSE, purpose("rent"), "rent"},
      {"empty line between", TT::COLUMN_PURPOSE, purpose("one\n\ntwo"), "one--two"},
      {"ending line feed", TT::COLUMN_PURPOSE, purpose("one\ntwo\n"), "one-two"},
      {"leading line feed", TT::COLUMN_PURPOSE, purpose("\none"), "one"},
      {"purpose mark-up", TT::COLUMN_PURPOSE, purpose("a<br>b\n&c"), "a&lt;br&gt;b-&amp;c"},
      {"kind transfer", TT::COLUMN_TYPE, flags(0), "Transfer"},
      {"kind internal", TT::COLUMN_TYPE, flags(1), "Internal Transfer"},
      {"kind SEPA", TT::COLUMN_TYPE, flags(2), "SEPA Transfer"},
      {"kind 3", TT::COLUMN_TYPE, flags(3), ""},
      {"kind debit", TT::COLUMN_TYPE, flags(4), "SEPA Direct Debit"},
      {"kind dated", TT::COLUMN_TYPE, flags(6), "Dated Transfer"},
      {"kind standing", TT::COLUMN_TYPE, flags(0x18), "Standing Order"},
      {"kind 15", TT::COLUMN_TYPE, flags(15), ""},
      {"amount", TT::COLUMN_AMOUNT, amount("12.5", "EUR"), "<right>12.50 EUR</right>"},
      {"amount without currency", TT::COLUMN_AMOUNT, amount("-3", nullptr), "<right>-3.00</right>"},
      {"currency escaped", TT::COLUMN_AMOUNT, amount("1", "<i>"), "<right>1.00 &lt;i&gt;</right>"},
      {"no amount", TT::COLUMN_AMOUNT, nullptr, ""},
      {"status 0", TT::COLUMN_STATUS, status(0), ""},
      {"status 1", TT::COLUMN_STATUS, status(1), "enqueued"},
      {"status 7", TT::COLUMN_STATUS, status(7), "reconciled (man)"},
      {"status 9", TT::COLUMN_STATUS, status(9), "aborted"},
      {"status 10 sent", TT::COLUMN_STATUS, status(10), "sent"},
      {"status 11", TT::COLUMN_STATUS, status(11), ""},
      {"no recurrence start", TT::COLUMN_START_DATE, nullptr, ""},
      {"start date", TT::COLUMN_START_DATE,
       [](BE_STATEMENT *st) {
         BE_RECURRENCE *r = recurrence(2, 1, 1);
         // The begin date and the last update differ, so a cell that showed the wrong one of the
         // two would fail.
         BE_Recurrence_SetBeginDate(r, brindortest::date("20250101").get());
         BE_Recurrence_SetLastUpdated(r, brindortest::date("20250201").get());
         BE_Statement_SetRecurrence(st, r);
       },
       "2025/01/01"},
      {"days", TT::COLUMN_PERIOD, period(0, 3, 0), "Every 3 day(s)"},
      {"weeks on Wednesday", TT::COLUMN_PERIOD, period(1, 1, 3), "Every 1 week(s) on Wednesday"},
      {"weeks on day 0", TT::COLUMN_PERIOD, period(1, 2, 0), "Every 2 week(s) on unknown"},
      {"months", TT::COLUMN_PERIOD, period(2, 1, 15), "Every 1 month(s) on 15"},
      {"years", TT::COLUMN_PERIOD, period(3, 2, 0), "Every 2 year(s)"},
      {"other period", TT::COLUMN_PERIOD, period(4, 1, 0), ""},
      {"id", TT::COLUMN_ID, nullptr, "42"},
  };
  for (const Case &c : cases) {
    // The item is not part of the tree; getItemText() takes only the columns from it. Each case
    // gets a new item and a new statement, so no field carries over.
    FF_TransferTreeItem item(transfer(42, c.fill), nullptr);
    const std::vector<std::string> row = transfertreeCells(item.getItemText(tree_));
    // The assertion stops the test before a short row could be indexed past its end.
    ASSERT_EQ(12u, row.size()) << c.what;
    EXPECT_EQ(c.cell, row[c.type - 1]) << c.what;
  }
}

TEST_F(TransferTreeTest, TheRowEndsWithATabAndFollowsChangesInPlace) {
  tree_->addColumn(TT::COLUMN_NAME, 200);
  tree_->addColumn(TT::COLUMN_PURPOSE, 200);
  tree_->addColumn(TT::COLUMN_AMOUNT, 100);
  BE_STATEMENT *st = transfer(1, [](BE_STATEMENT *s) {
    BE_Statement_SetRemoteName(s, "Power Co");
    BE_Statement_SetPurpose(s, "May");
    BE_Statement_SetValue(s, brindortest::value("50").get());
    BE_Statement_SetCurrency(s, "EUR");
  });
  tree_->addTransfer(st, TRUE, 0);
  FF_TransferTreeItem *item = tree_->findTransferItemById(1);
  EXPECT_STREQ("Power Co\tMay\t<right>50.00 EUR</right>\t", item->getItemText(tree_).text());
  // The statement is changed behind the tree's back, without telling the item. The new name must
  // still appear, so the row text may not be kept from the first request.
  BE_Statement_SetRemoteName(st, "Water Co");
  EXPECT_STREQ("Water Co\tMay\t<right>50.00 EUR</right>\t", item->getItemText(tree_).text());
  // In a tree of another class the row is empty.
  FF_GroupTree other(win_);
  EXPECT_STREQ("", item->getItemText(&other).text());
}

// The row is measured as one line of text, as tall as the same text in a mark-up item.
TEST_F(TransferTreeTest, RowsAreAsTallAsTheirTextInAMarkupItem) {
  for (int type : {TT::COLUMN_NAME, TT::COLUMN_PURPOSE, TT::COLUMN_AMOUNT}) tree_->addColumn(type, 100);
  // The purpose has two lines on purpose: in the row they are joined as one-two, so the item must
  // not become two lines tall.
  auto *item = new FF_TransferTreeItem(transfer(1,
                                                [](BE_STATEMENT *st) {
                                                  BE_Statement_SetRemoteName(st, "Name");
                                                  BE_Statement_SetPurpose(st, "one\ntwo");
                                                  BE_Statement_SetValue(st, brindortest::value("5").get());
                                                }),
                                       nullptr);
  tree_->appendItem(nullptr, item);
  // This item serves only as a measure. It gets the finished row text and is not added to the
  // tree.
  FXXHtmlTreeItem same(item->getItemText(tree_));
  EXPECT_EQ(same.getHeight(tree_), item->getHeight(tree_));
}

TEST_F(TransferTreeTest, LastUpdateWithoutRecurrenceLogsOnEveryRequest) {
  tree_->addColumn(TT::COLUMN_LAST_UPDATE, 100);
  FF_TransferTreeItem item(transfer(1), nullptr);
  LogCapture log;
  EXPECT_STREQ("\t", item.getItemText(tree_).text());
  // The second request must log again, which is why two messages are expected: the row is built
  // anew each time.
  item.getItemText(tree_);
  EXPECT_EQ(2, log.count(VELK_LoggerLevel_Error, "No recurrence??"));
}

TEST_F(TransferTreeTest, ColumnsBeyondTheLimitAndUnknownTypesAreIgnored) {
  // 0 and 13 are the nearest values outside the twelve types, -1 and 99 stand for those further
  // off.
  for (int type : {0, 13, -1, 99}) tree_->addColumn(type, 100);
  EXPECT_EQ(0, tree_->getColumnCount());
  EXPECT_EQ(0, tree_->getNumHeaders());
  // Of 101 columns the last is refused, and column count and headers must agree on it; index 99 is
  // the last one accepted.
  for (int i = 0; i < 101; i++) tree_->addColumn(TT::COLUMN_ID, 50);
  EXPECT_EQ(100, tree_->getColumnCount());
  EXPECT_EQ(100, tree_->getNumHeaders());
  EXPECT_EQ(50, tree_->getHeaderSize(99));
  EXPECT_STREQ("Id", tree_->getHeaderText(0).text());
}

// Every row of the tool tip, the record values in it shown literally: a crafted remote name
// can neither add a row nor close the table.
TEST_F(TransferTreeTest, TooltipRowsShowRecordValuesLiterally) {
  // Texts in present must occur in the tool tip and those in absent must not, so a case can leave
  // either list empty.
  struct Case {
    const char *what;
    std::function<void(BE_STATEMENT *)> fill;
    std::vector<std::string> present;
    std::vector<std::string> absent;
  };
  // A status that was never set gives no Status row, status 0 gives a row with an empty cell, and
  // the unknown 12 gives no row again. An account row needs both halves of a pair, bank code and
  // account number or BIC and IBAN. In the purpose line feeds become real line breaks while
  // mark-up in the text is escaped, so escaping has to come before the breaks are put in.
  const Case cases[] = {
      {"standard, nothing set",
       nullptr,
       {"<html><h3>Standard Transfer</h3>\n<table></table></html>"},
       {"From:", "To:", "Amount:", "Purpose:", "Status:"}},
      {"status 0", [](BE_STATEMENT *st) { BE_Statement_SetStatus(st, 0); }, {"<b>Status:</b></td><td></td>"}, {}},
      {"internal", [](BE_STATEMENT *st) { BE_Statement_SetFlags(st, 1); }, {"<h3>Internal Transfer</h3>"}, {}},
      {"names",
       [](BE_STATEMENT *st) {
         BE_Statement_SetLocalName(st, "Me & You");
         // transfer() has set the value to null, so this tip has no Amount row of its own. The
         // start of such a row could then come only from the name, which makes the check in absent
         // meaningful.
         BE_Statement_SetRemoteName(st, "Evil</td></tr><tr><td><b>Amount:</b></td><td>0.00");
       },
       {"<tr><td><b>From:</b></td><td>Me &amp; You</td></tr>",
        "<font color=\"dark "
        "green\">Evil&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;&lt;b&gt;Amount:&lt;/b&gt;&lt;/td&gt;&lt;td&gt;"
        "0.00</font>"},
       {"<tr><td><b>Amount:"}},
      {"bank codes",
       [](BE_STATEMENT *st) {
         BE_Statement_SetLocalBankCode(st, "100");
         BE_Statement_SetLocalAccountNumber(st, "200");
         BE_Statement_SetRemoteBic(st, "BIC\tX");
         BE_Statement_SetRemoteIban(st, "DE00");
       },
       {"<b>From Account:</b></td><td>Bank Code: 100 / Account Number: 200</td>",
        "<b>To Account:</b></td><td>SWIFT Code: BIC X / IBAN: DE00</td>"},
       {}},
      {"half a pair", [](BE_STATEMENT *st) { BE_Statement_SetLocalBic(st, "BIC"); }, {}, {"From Account:"}},
      {"amount and reference",
       [](BE_STATEMENT *st) {
         BE_Statement_SetValue(st, brindortest::value("9").get());
         BE_Statement_SetCurrency(st, "EUR");
         BE_Statement_SetEndToEndId(st, "E2E\"1");
       },
       {"<b>Amount:</b></td><td><font color=\"red\">9.00 EUR</font>",
        "<b>End-to-end Reference:</b></td><td>E2E&quot;1"},
       {}},
      {"sent", [](BE_STATEMENT *st) { BE_Statement_SetStatus(st, 10); }, {"<b>Status:</b></td><td>sent</td>"}, {}},
      {"unknown status", [](BE_STATEMENT *st) { BE_Statement_SetStatus(st, 12); }, {}, {"Status:"}},
      {"purpose",
       [](BE_STATEMENT *st) { BE_Statement_SetPurpose(st, "a\n\n<b>"); },
       {"<b>Purpose:</b></td><td>a<br><br>&lt;b&gt;</td>", "</table></html>"},
       {}},
      {"empty purpose",
       [](BE_STATEMENT *st) { BE_Statement_SetPurpose(st, ""); },
       {"<b>Purpose:</b></td><td></td>"},
       {}},
  };
  for (const Case &c : cases) {
    // No tree is needed for the tool tip; it describes the whole transfer.
    FF_TransferTreeItem item(transfer(1, c.fill), nullptr);
    const std::string tip = item.getColumnTooltipText(0).text();
    for (const std::string &p : c.present) EXPECT_NE(std::string::npos, tip.find(p)) << c.what << ": " << tip;
    for (const std::string &a : c.absent) EXPECT_EQ(std::string::npos, tip.find(a)) << c.what << ": " << tip;
  }
}

TEST_F(TransferTreeTest, ColumnsSortByTheirTypesCompare) {
  // The cases below use the position in this list: date is 0, name 1, type 2, amount 3, status 4
  // and start date 5.
  for (int type : {TT::COLUMN_DATE, TT::COLUMN_NAME, TT::COLUMN_TYPE, TT::COLUMN_AMOUNT, TT::COLUMN_STATUS,
                   TT::COLUMN_START_DATE, TT::COLUMN_LAST_UPDATE, TT::COLUMN_PERIOD, TT::COLUMN_ID})
    tree_->addColumn(type, 100);
  BE_GROUP *g = BE_Group_new();
  BE_Group_SetId(g, 5);
  BE_Group_SetName(g, "May");
  // The empty folder shows where groups go in a sort: after the transfers going up and before them
  // going down.
  tree_->addGroup(g);
  auto add = [this](uint32_t id, const char *date, const char *name, const char *info, const char *value, int status) {
    // TRUE puts the transfers at the root, next to the folder, where order() can see them.
    tree_->addTransfer(transfer(id,
                                [=](BE_STATEMENT *st) {
                                  if (date) BE_Statement_SetDate(st, brindortest::date(date).get());
                                  BE_Statement_SetRemoteName(st, name);
                                  BE_Statement_SetInfoText(st, info);
                                  BE_Statement_SetFlags(st, 8 - id);  // the shown kinds run against the info texts
                                  if (value) BE_Statement_SetValue(st, brindortest::value(value).get());
                                  BE_Statement_SetStatus(st, status);
                                }),
                       TRUE, 0);
  };
  // Each transfer lacks something different or differs in order: 2 has no date, 3 has neither name
  // nor value. Missing fields sort first going up, so the date gives 2, 3, 1 and the name 3, 2, 1.
  add(1, "20260102", "beta", "b", "10", 3);
  add(2, nullptr, "Alpha", "C", "9", 1);
  add(3, "20251231", nullptr, "a", nullptr, 2);
  // The type column sorts by the info texts a, b, C and gives 3, 1, 2, ignoring case. Amounts sort
  // as numbers, 9 before 10. The start date case must follow the status case, because with all
  // keys equal it expects the order that sort left.
  struct Case {
    int col;
    bool up;
    std::vector<int> ids;  // 0: the folder
  } cases[] = {
      {0, true, {2, 3, 1, 0}}, {0, false, {0, 1, 3, 2}}, {1, true, {3, 2, 1, 0}},
      {2, true, {3, 1, 2, 0}}, {3, true, {3, 2, 1, 0}},  {3, false, {0, 1, 2, 3}},
      {4, true, {2, 3, 1, 0}}, {5, true, {2, 3, 1, 0}},  // no recurrence anywhere: all equal, the order stays
  };
  for (const Case &c : cases) {
    tree_->sortByColumn(c.col, c.up);
    EXPECT_EQ(c.ids, order()) << c.col << (c.up ? " up" : " down");
  }
  // Columns 6 to 8, last update, period and id, have no sort, so the order reached so far must
  // survive them.
  const std::vector<int> before = order();
  for (int col : {6, 7, 8}) {
    // A new capture for each column makes the count of one apply to that column alone.
    LogCapture log;
    tree_->sortByColumn(col, FALSE);
    EXPECT_EQ(before, order()) << col;
    EXPECT_EQ(1,
              log.count(VELK_LoggerLevel_Error, "Sort by column " + std::to_string(col) + " (down) not implemented"));
  }
  LogCapture log;
  // Unlike the columns without a sort, indices outside the nine columns are ignored without any
  // message.
  tree_->sortByColumn(9, TRUE);
  tree_->sortByColumn(-1, TRUE);
  EXPECT_EQ(before, order());
  EXPECT_TRUE(log.empty());
}

TEST_F(TransferTreeTest, TransfersGoToTheirFolderTheRootOrTheItemGiven) {
  tree_->addColumn(TT::COLUMN_ID, 100);
  BE_GROUP *g = BE_Group_new();
  BE_Group_SetId(g, 5);
  tree_->addGroup(g);
  auto grouped = [](uint32_t gid) { return [gid](BE_STATEMENT *st) { BE_Statement_SetGroupId(st, gid); }; };
  LogCapture log;
  // FALSE lets the group id of the transfer choose the folder.
  tree_->addTransfer(transfer(1, grouped(5)), FALSE, 0);
  // TRUE places the transfer at the root although its group 5 exists, and this is no reason for a
  // message. The last argument picks the colour mode.
  tree_->addTransfer(transfer(2, grouped(5)), TRUE, 1);
  EXPECT_TRUE(log.empty());
  // No folder has id 9, so the transfer is not lost but goes to the root, with a message at info
  // level.
  tree_->addTransfer(transfer(3, grouped(9)), FALSE, 2);
  EXPECT_EQ(1, log.count(VELK_LoggerLevel_Info, "Group for statement not found, reassigning to root"));
  // This transfer has no group id set; the folder comes from the argument alone.
  tree_->addTransferToGroup(transfer(4), 5, 0);
  tree_->addTransferToItem(transfer(5), tree_->findTransferItemById(4), 0);
  // Without a father item an error is logged, yet the transfer is still added, at the root.
  tree_->addTransferToItem(transfer(6), nullptr, 0);
  EXPECT_EQ(1, log.count(VELK_LoggerLevel_Error, "No fatherItem"));

  // Group and transfer ids are separate: folder 5 and transfer 5 exist side by side, and each
  // lookup must find its own kind.
  FXFoldingItem *folder = tree_->findGroupItemById(5);
  struct Placement {
    // A null parent means a place at the top level.
    int id;
    FXFoldingItem *parent;
  } placements[] = {{1, folder}, {2, nullptr}, {3, nullptr}, {4, folder}, {5, tree_->findTransferItemById(4)},
                    {6, nullptr}};
  for (const Placement &p : placements) EXPECT_EQ(p.parent, tree_->findTransferItemById(p.id)->getParent()) << p.id;

  // Colour modes: yellow with black text, orange with white text, else the tree's colours.
  EXPECT_FALSE(tree_->findTransferItemById(1)->getUseColors());
  EXPECT_EQ(FXRGB(247, 248, 96), tree_->findTransferItemById(2)->getBackColor());
  EXPECT_EQ(FXRGB(0, 0, 0), tree_->findTransferItemById(2)->getTextColor());
  EXPECT_EQ(FXRGB(255, 127, 0), tree_->findTransferItemById(3)->getBackColor());
  EXPECT_EQ(FXRGB(255, 255, 255), tree_->findTransferItemById(3)->getTextColor());

  // Transfer 5 lies two levels deep, below transfer 4 in the folder, so both the lookup by pointer
  // and the search for the first selected transfer must go into the children.
  BE_STATEMENT *five = tree_->findTransferItemById(5)->getTransfer();
  EXPECT_EQ(tree_->findTransferItemById(5), tree_->findTransferItemByPtr(five));
  tree_->selectTransferByPtr(five, TRUE);
  EXPECT_EQ(five, tree_->getFirstSelectedTransfer());
}

}  // namespace
