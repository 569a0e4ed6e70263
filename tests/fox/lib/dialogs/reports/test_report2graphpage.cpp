// The graph-line pages of the graph-report profile dialogs on a book with accounts and
// meters: how each control shows and stores its part of a line, the refused lists, the
// Enabled box, and the names of meters, which are written back as read unless the user
// changed them and otherwise only in a form that names one meter.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <dialogs/reports/ff_report2graphpage.h>
#include <editors/ff_accountedit.h>
#include <engine/lib/book/be_account.h>
#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_book_families.h>
#include <engine/lib/book/be_counter_type.h>
#include <report2/br_report2_settings_graph_fns.h>
#include <widgora/comboedit.h>

#include "window_fixture.h"
#include "../user_steps.h"

namespace {

using Graph = br::Report2SettingsGraphPtr;

// Fixture with the three kinds of graph-line page in one window, on a book whose meters are picked
// to make names ambiguous. A test builds a line, shows it with toGui(), perhaps changes controls
// and reads the outcome from a second line filled by fromGui().
class GraphPageTest : public foxtest::OwnerWindowTest<> {
protected:
  GraphPageTest() : OwnerWindowTest("graph", 900, 600, foxtest::OWNER_WITH_BOOK | foxtest::OWNER_HIDDEN) {}
  void SetUp() override {
    OwnerWindowTest::SetUp();
    for (const char *name : {"Expenses", "Income"}) {
      be::AccountPtr a(BE_Account_new());
      BE_Account_SetName(a.get(), name);
      ASSERT_EQ(0, BE_Book_AddAccount(book_.get(), BE_BOOK_TABLE_TYPE_ACCOUNT, a.get(), 1));
    }
    // Water and Power have names that stand for one meter; the two "Gas" meters, "A:B" and
    // "#5" do not.
    for (const char *name : {"Water", "Power", "Gas", "gas", "A:B", "#5"}) {
      // The last four names fail for different reasons: "Gas" and "gas" are the same to a search
      // that ignores case, the colon in "A:B" is also what parts a meter from its field, and "#5"
      // looks like a reference by id.
      be::CounterTypePtr t(BE_CounterType_new());
      BE_CounterType_SetName(t.get(), name);
      ASSERT_EQ(0, BE_Book_AddCounterType(book_.get(), BE_BOOK_TABLE_TYPE_COUNTERTYPE, t.get(), 1));
      // Kept in the order of the names, so index 0 is Water, 1 Power, 2 and 3 the two gas meters,
      // 4 "A:B" and 5 "#5". The tests go by these positions and assume nothing about the ids
      // themselves.
      meterIds_.push_back(BE_CounterType_GetId(t.get()));
    }
    auto *frame = new FXVerticalFrame(window_, LAYOUT_FILL_X | LAYOUT_FILL_Y);
    account_ = new FF_View_Report2Graph(frame, LAYOUT_FILL_X);
    counter_ = new FF_View_Report2CounterGraph(frame, LAYOUT_FILL_X);
    category_ = new FF_View_Report2CategoryGraph(frame, LAYOUT_FILL_X);
    guitest::showWindow(window_);
    // Called once the book has its accounts and meters. The test without a book calls it again
    // after taking the book away, so that the choices are made anew.
    for (FF_Report2GraphPage *p : {account_, counter_, category_}) p->init(nullptr);
  }
  // An enabled line as the pages show it without change.
  static Graph line(std::vector<const char *> names = {}) {
    Graph g(BR_Report2_SettingsGraph_new());
    // 0x10 is the enabled bit and 0x01 the total. Graph type and width are set as well because a
    // new line's values might not pass unchanged: type 0 is refused by fromGui() and width 0 turns
    // into 1.
    BR_Report2_SettingsGraph_SetFlags(g.get(), 0x10 | 0x01);
    BR_Report2_SettingsGraph_SetGraphType(g.get(), 1);
    BR_Report2_SettingsGraph_SetLineWidth(g.get(), 2);
    for (const char *n : names) BR_Report2_SettingsGraph_AddCategoryName(g.get(), n);
    return g;
  }
  // The item of the field lists that stands for the stored figure name.
  static FXint fieldItem(const char *stored) {
    // An entry of the field box has the same index as its figure in this list, which is what lets
    // a test choose a field by its stored name. A name not in the list gives -1.
    const std::vector<FF_Report2MeterField> fields = ffReport2MeterFields();
    for (size_t i = 0; i < fields.size(); i++)
      if (fields[i].name == stored) return (FXint)i;
    return -1;
  }
  // Reads names until the getter returns null, so the result shows their order and whether one is
  // missing or there twice.
  static std::vector<std::string> names(const BR_REPORT2_SETTINGS_GRAPH *g) {
    std::vector<std::string> out;
    for (int i = 0; BR_Report2_SettingsGraph_GetCategoryNameAt(g, i); i++)
      out.push_back(BR_Report2_SettingsGraph_GetCategoryNameAt(g, i));
    return out;
  }
  // The form in which a meter is referred to by id. The argument is a position in meterIds_, not
  // the id: id(2) is "#" followed by the id of "Gas".
  std::string id(int meter) const { return "#" + std::to_string(meterIds_[meter]); }

  FF_Report2GraphPage *account_ = nullptr, *counter_ = nullptr, *category_ = nullptr;
  std::vector<uint32_t> meterIds_;
};

// A member set on the line, shown, stored back unchanged by the user.
TEST_F(GraphPageTest, MembersComeBackAsTheyAreMeant) {
  // Valid values must come back as they are, while values out of range are replaced and not
  // refused. Flags 0x10 lack a sum bit and come back with the total added, 0x10 + 0x01 = 0x11. In
  // a colour the last byte is the alpha: 0x11223344 keeps 112233 and gets FF for 44.
  const struct {
    const char *what;
    std::function<void(BR_REPORT2_SETTINGS_GRAPH *)> set;
    std::function<uint32_t(const BR_REPORT2_SETTINGS_GRAPH *)> get;
    uint32_t expected;
  } cases[] = {
      {"sum bits 0 as total", [](auto *g) { BR_Report2_SettingsGraph_SetFlags(g, 0x10); },
       [](auto *g) { return BR_Report2_SettingsGraph_GetFlags(g); }, 0x11},
      {"negative sums, reverse sign, accumulate", [](auto *g) { BR_Report2_SettingsGraph_SetFlags(g, 0x1F); },
       [](auto *g) { return BR_Report2_SettingsGraph_GetFlags(g); }, 0x1F},
      {"colour gets alpha FF", [](auto *g) { BR_Report2_SettingsGraph_SetColour(g, 0x11223344); },
       [](auto *g) { return BR_Report2_SettingsGraph_GetColour(g); }, 0x112233FF},
      {"line width 0 as 1", [](auto *g) { BR_Report2_SettingsGraph_SetLineWidth(g, 0); },
       [](auto *g) { return (uint32_t)BR_Report2_SettingsGraph_GetLineWidth(g); }, 1},
      {"dash 7 as 0", [](auto *g) { BR_Report2_SettingsGraph_SetDashType(g, 7); },
       [](auto *g) { return (uint32_t)BR_Report2_SettingsGraph_GetDashType(g); }, 0},
      {"dash 3", [](auto *g) { BR_Report2_SettingsGraph_SetDashType(g, 3); },
       [](auto *g) { return (uint32_t)BR_Report2_SettingsGraph_GetDashType(g); }, 3},
      {"graph type 9 as line", [](auto *g) { BR_Report2_SettingsGraph_SetGraphType(g, 9); },
       [](auto *g) { return (uint32_t)BR_Report2_SettingsGraph_GetGraphType(g); }, 1},
      {"bars", [](auto *g) { BR_Report2_SettingsGraph_SetGraphType(g, 3); },
       [](auto *g) { return (uint32_t)BR_Report2_SettingsGraph_GetGraphType(g); }, 3},
      {"data mode 5 as direct", [](auto *g) { BR_Report2_SettingsGraph_SetDataMode(g, 5); },
       [](auto *g) { return (uint32_t)BR_Report2_SettingsGraph_GetDataMode(g); }, 0},
      {"floating average", [](auto *g) { BR_Report2_SettingsGraph_SetDataMode(g, 2); },
       [](auto *g) { return (uint32_t)BR_Report2_SettingsGraph_GetDataMode(g); }, 2},
  };
  for (FF_Report2GraphPage *page : {account_, counter_, category_}) {
    for (const auto &c : cases) {
      SCOPED_TRACE(std::string(page->getClassName()) + ": " + c.what);
      // Starts from an acceptable line and changes one member, so a difference in the result can
      // be traced to that member.
      Graph g = line();
      c.set(g.get());
      page->toGui(g.get());
      Graph out(BR_Report2_SettingsGraph_new());
      ASSERT_TRUE(page->fromGui(out.get()));
      EXPECT_EQ(c.expected, c.get(out.get()));
    }
  }
}

TEST_F(GraphPageTest, AnOpenListIsRefusedWithTheLabelAlreadyWritten) {
  Graph g = line();
  // Type 0 is no type yet. Unlike the out-of-range 9, which becomes a line, it is shown as the
  // open entry 0 and makes fromGui() fail.
  BR_Report2_SettingsGraph_SetGraphType(g.get(), 0);
  account_->toGui(g.get());
  EXPECT_EQ(0, account_->getGraphTypeBox()->getCurrentItem());
  account_->getLabelField()->setText("  Food   costs ");
  foxtest::MessageBoxes boxes;
  Graph out(BR_Report2_SettingsGraph_new());
  EXPECT_FALSE(account_->fromGui(out.get()));
  ASSERT_EQ(1u, boxes.boxes().size());
  EXPECT_EQ("Input Error", boxes.boxes()[0].title);
  // A refusal does not leave out untouched: the label is written, already simplified, before the
  // lists are looked at, while graph type and flags still have their initial values. A caller must
  // not take the line for unchanged after false.
  EXPECT_STREQ("Food costs", BR_Report2_SettingsGraph_GetLabel(out.get()));
  EXPECT_EQ(0, BR_Report2_SettingsGraph_GetGraphType(out.get()));
  EXPECT_EQ(0u, BR_Report2_SettingsGraph_GetFlags(out.get()));
}

TEST_F(GraphPageTest, AccountNamesAreStoredOnceAndInOrder) {
  // A name given twice is stored once, an empty first field lets the second name move up to the
  // first place, and blanks around a name are dropped.
  const struct {
    const char *first, *second;
    std::vector<std::string> stored;
  } cases[] = {{"Expenses", "Expenses", {"Expenses"}},
               {"", "Income", {"Income"}},
               {" Expenses ", "Income", {"Expenses", "Income"}}};
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string(c.first) + "/" + c.second);
    // The line is a temporary that is gone after this statement, so fromGui() below has to work
    // from the controls and not from the line shown.
    account_->toGui(line().get());
    account_->getAccountEdit(0)->setText(c.first);
    account_->getAccountEdit(1)->setText(c.second);
    Graph out(BR_Report2_SettingsGraph_new());
    ASSERT_TRUE(account_->fromGui(out.get()));
    EXPECT_EQ(c.stored, names(out.get()));
  }
}

// The Enabled box switches every other control; category lines have none and are enabled.
TEST_F(GraphPageTest, EnabledBoxSwitchesTheControlsAndCategoryLinesAreAlwaysEnabled) {
  Graph off = line();
  // Leaves out 0x10, so the line is disabled but otherwise acceptable.
  BR_Report2_SettingsGraph_SetFlags(off.get(), 0x01);
  for (FF_Report2GraphPage *page : {account_, counter_}) {
    SCOPED_TRACE(page->getClassName());
    page->toGui(off.get());
    EXPECT_FALSE(page->getLabelField()->isEnabled());
    EXPECT_FALSE(page->getColourWell()->isEnabled());
    // A click and not setCheck(), because the page switches its controls in answer to the box's
    // message.
    usersteps::clickOn(page->getEnabledBox());
    EXPECT_TRUE(page->getEnabledBox()->getCheck());
    EXPECT_TRUE(page->getLabelField()->isEnabled());
    EXPECT_TRUE(page->getDashTypeBox()->isEnabled());
  }
  EXPECT_EQ(nullptr, category_->getEnabledBox());
  category_->toGui(off.get());
  EXPECT_TRUE(category_->getLabelField()->isEnabled());
  Graph out(BR_Report2_SettingsGraph_new());
  ASSERT_TRUE(category_->fromGui(out.get()));
  // The line came in with 0x01. Having no Enabled box, the category page adds 0x10 by itself when
  // it stores, which gives 0x11.
  EXPECT_EQ(0x11u, BR_Report2_SettingsGraph_GetFlags(out.get()));
}

// Unchanged rows are written as read; a meter chosen or typed is written by a name only
// when that name stands for it alone, else by "#" and its id.
TEST_F(GraphPageTest, MeterNamesNeverPointAtAnotherMeter) {
  // A row left alone keeps its exact text, even "water:valueX" in the wrong case. A change to
  // either part has the whole name written anew: choosing valueX for a row stored by Water's id
  // gives "Water:valueX". Typed "GAS" fits two meters and is taken as the first, id(2).
  const struct {
    const char *what;
    std::string stored;  // the line's first name
    std::string meter;   // typed into the first row; empty: unchanged
    // The figure to choose in the first row's field box; null leaves the box as toGui() set it.
    const char *field;
    // An empty written means that no name is stored at all, as for an id that no meter has.
    std::string shown, written;
  } cases[] = {
      {"id form unchanged", id(0) + ":diffY", "", nullptr, "Water", id(0) + ":diffY"},
      {"name unchanged", "Water:diffY", "", nullptr, "Water", "Water:diffY"},
      {"name in other case unchanged", "water:valueX", "", nullptr, "Water", "water:valueX"},
      {"another field", id(0) + ":diffY", "", "valueX", "Water", "Water:valueX"},
      {"another meter", "Water:diffY", "Power", nullptr, "Water", "Power:diffY"},
      {"typed in other case", "", "power", "xPerDay", "", "Power:xPerDay"},
      {"name of two meters", id(2) + ":valueX", "", "diffX", "#" + std::to_string(meterIds_[2]), id(2) + ":diffX"},
      {"typed name of two meters", "", "GAS", "valueY", "", id(2) + ":valueY"},
      {"name with a colon", id(4) + ":valueX", "", "diffZ", id(4), id(4) + ":diffZ"},
      {"name starting with #", id(5) + ":valueX", "", "diffZ", id(5), id(5) + ":diffZ"},
      {"unknown id", "#999:valueX", "", nullptr, "", ""},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    Graph g = line();
    if (!c.stored.empty()) BR_Report2_SettingsGraph_AddCategoryName(g.get(), c.stored.c_str());
    // Emptied first, so that text left by the case before cannot be taken for something toGui()
    // has shown.
    counter_->getMeterEdit(0)->setText("");
    counter_->toGui(g.get());
    // Compared before the case types its own meter, since the text is replaced in the next step.
    EXPECT_EQ(c.shown, counter_->getMeterEdit(0)->getText().text());
    if (!c.meter.empty()) counter_->getMeterEdit(0)->setText(c.meter.c_str());
    if (c.field) counter_->getFieldBox(0)->setCurrentItem(fieldItem(c.field));
    Graph out(BR_Report2_SettingsGraph_new());
    ASSERT_TRUE(counter_->fromGui(out.get()));
    EXPECT_EQ(c.written.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.written}, names(out.get()));
  }
  // The offered choices: names that stand for one meter, ids for the others.
  std::vector<std::string> offered;
  for (FXint i = 0; i < counter_->getMeterEdit(0)->getNumItems(); i++)
    offered.push_back(counter_->getMeterEdit(0)->getItemText(i).text());
  // The choices follow the order in which the meters were added. Both gas meters are offered by
  // id, as the name of either would leave open which one is meant.
  EXPECT_EQ((std::vector<std::string>{"Water", "Power", id(2), id(3), id(4), id(5)}), offered);
}

// The field list shows each reading figure in words; the stored name stays what is written.
TEST_F(GraphPageTest, MeterFieldsAreShownInWords) {
  const struct {
    const char *stored, *shown;
  } cases[] = {
      {"valueX", "Reading of quantity 1"},
      {"diffX", "Quantity 1 since the previous reading"},
      {"xPerMonth", "Quantity 1 per month"},
      {"yPerDay", "Quantity 2 per day"},
      {"totalZPerYear", "Quantity 3 per year since the first reading"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.stored);
    // Kept in a variable because line() takes plain pointers, which must stay valid until the name
    // has been added.
    const std::string stored = std::string("Water:") + c.stored;
    counter_->toGui(line({stored.c_str()}).get());
    EXPECT_STREQ(c.shown, counter_->getFieldBox(0)->getText().text());
    Graph out(BR_Report2_SettingsGraph_new());
    ASSERT_TRUE(counter_->fromGui(out.get()));
    // The words belong to the display alone; what is stored must still be the figure's own name,
    // on which existing profiles rely.
    EXPECT_EQ(std::vector<std::string>{std::string("Water:") + c.stored}, names(out.get()));
  }
  for (FXint i = 0; i < counter_->getFieldBox(0)->getNumItems(); i++) {
    const std::string shown = counter_->getFieldBox(0)->getItemText(i).text();
    // find_first_of() looks for any one of the three letters, not for the sequence, so a single
    // capital X, Y or Z in an entry fails the test.
    EXPECT_EQ(std::string::npos, shown.find_first_of("XYZ")) << shown << ": no axis letter";
  }
  // Pins the number of figures offered, so adding or removing one has to be reflected here.
  EXPECT_EQ(24, counter_->getFieldBox(0)->getNumItems());
}

TEST_F(GraphPageTest, MeterPageWithoutABookOffersNoMeters) {
  // The book is taken away before init(), so the page has to build its choices without one. The
  // stored "Water" then matches no meter and the row stays empty.
  foxtest::app()->setBook(nullptr);
  counter_->init(nullptr);
  counter_->toGui(line({"Water:valueX"}).get());
  EXPECT_EQ(0, counter_->getMeterEdit(0)->getNumItems());
  EXPECT_STREQ("", counter_->getMeterEdit(0)->getText().text());
}

// The meter rows are named in words, not "Counter".
TEST_F(GraphPageTest, MeterRowsAreNamedInWords) {
  for (const char *label : {"Meter 1", "Meter 2", "Meter Selection"}) {
    // A text may sit on a label or be the title of a group box. These classes do not derive from
    // one another, so both casts are tried.
    const bool found = guitest::findChild<FXWindow>(counter_, [&](FXWindow *w) {
      auto *l = dynamic_cast<FXLabel *>(w);
      auto *g = dynamic_cast<FXGroupBox *>(w);
      return (l && l->getText() == label) || (g && g->getText() == label);
    });
    EXPECT_TRUE(found) << label;
  }
  // FXString's find() returns -1 when the text is not there, so 0 or more means the word occurs,
  // also at the very start of a label.
  EXPECT_EQ(nullptr,
            guitest::findChild<FXLabel>(counter_, [](FXLabel *l) { return l->getText().find("Counter") >= 0; }));
}

}  // namespace
