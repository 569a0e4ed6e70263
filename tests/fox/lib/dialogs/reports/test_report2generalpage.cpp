// The General pages of the graph-report profile dialogs on a book with euro and dollar: how
// each field shows and stores its member, the refused inputs with the focus on their field,
// the date widgets that follow the date span, the "Pick" buttons, and what the three kinds
// leave out.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <app/ff_dialogentries.h>
#include <dialogs/reports/ff_report2generalpage.h>
#include <editors/ff_commodityedit.h>
#include <editors/ff_dateedit.h>
#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_book_families.h>
#include <engine/lib/book/be_commodity.h>
#include <velkano/date.h>
#include <velkano/holders.h>

#include "window_fixture.h"
#include "../user_steps.h"

namespace {

using Report2generalpageSettings = br::Report2SettingsPtr;

// Fixture that puts the three kinds of General page into one window, so that a table of cases can
// run over them through their common base. The pages live for the whole test and keep what was
// typed; a case therefore starts with toGui() to bring them to a known state.
class GeneralPageTest : public foxtest::OwnerWindowTest<> {
protected:
  GeneralPageTest() : OwnerWindowTest("general", 900, 500, foxtest::OWNER_WITH_BOOK | foxtest::OWNER_HIDDEN) {}
  void SetUp() override {
    OwnerWindowTest::SetUp();
    // Two currencies are needed to tell a stored value from the default: profile() uses the
    // dollar, while an unset currency shows the euro.
    for (auto [code, name] : {std::pair{"EUR", "Euro"}, std::pair{"USD", "US Dollar"}}) {
      be::CommodityPtr c(BE_Commodity_new());
      BE_Commodity_SetCode(c.get(), code);
      BE_Commodity_SetName(c.get(), name);
      ASSERT_EQ(0, BE_Book_AddCommodity(book_.get(), BE_BOOK_TABLE_TYPE_COMMODITY, c.get(), 1));
    }
    // A plain frame holds the pages one below the other, so they are visible together and none has
    // to be brought to the front before a click.
    auto *tabs = new FXVerticalFrame(window_, LAYOUT_FILL_X | LAYOUT_FILL_Y);
    account_ = new FF_View_Report2Settings(tabs, LAYOUT_FILL_X);
    counter_ = new FF_View_Report2CounterSettings(tabs, LAYOUT_FILL_X);
    category_ = new FF_View_Report2CategorySettings(tabs, LAYOUT_FILL_X);
    guitest::showWindow(window_);
    for (FF_Report2GeneralPage *p : pages()) p->init(nullptr);
  }
  std::vector<FF_Report2GeneralPage *> pages() const { return {account_, counter_, category_}; }

  // A profile as the toGui of a new one shows it: userdefined, months, 2024.
  static Report2generalpageSettings profile() {
    // The values form input that fromGui() accepts as it stands: a size within the limits, and a
    // span and units that are chosen. A test can then spoil one field and know that a refusal
    // comes from it.
    Report2generalpageSettings s(BR_Report2_Settings_new());
    BR_Report2_Settings_SetWidth(s.get(), 640);
    BR_Report2_Settings_SetHeight(s.get(), 480);
    BR_Report2_Settings_SetDateSpanType(s.get(), BR_Report2_DateSpanType_UserDefined);
    BR_Report2_Settings_SetDateUnits(s.get(), BR_Report2_DateUnits_Months);
    velk::DatePtr first(VELK_Date_fromString("20240101"));
    velk::DatePtr last(VELK_Date_fromString("20241231"));
    BR_Report2_Settings_SetFirstDate(s.get(), first.get());
    BR_Report2_Settings_SetLastDate(s.get(), last.get());
    BR_Report2_Settings_SetCommodity(s.get(), "USD");
    return s;
  }
  static std::string dateText(const VELK_DATE *d) {
    // Builds the date as one number, so 15 March 2024 gives 20240000 + 300 + 15 = 20240315. A
    // missing date gives an empty text.
    return d ? std::to_string(VELK_Date_GetYear(d) * 10000 + VELK_Date_GetMonth(d) * 100 + VELK_Date_GetDay(d)) : "";
  }
  // Makes an unset member visible as a text of its own. A std::string must not be built from null,
  // and an empty result would hide the difference between unset and empty.
  static std::string str(const char *s) { return s ? s : "<unset>"; }
  // Whether w is where the keyboard goes once its window is active.
  static bool focusedInItsWindow(FXWindow *w) {
    // Climbs from w to its top window and asks at each step whether the parent's focus child is
    // the window just left. One parent pointing elsewhere is enough for false. This looks at the
    // stored focus chain, so it also works while the window is not the active one.
    for (FXWindow *p = w; p->getParent() && !p->isMemberOf(FXMETACLASS(FXTopWindow)); p = p->getParent())
      if (p->getParent()->getFocus() != p) return false;
    return true;
  }

  FF_Report2GeneralPage *account_ = nullptr, *counter_ = nullptr, *category_ = nullptr;
};

// What toGui shows of a member and what fromGui stores back, field by field.
TEST_F(GeneralPageTest, FieldsShowAndStoreTheirMembers) {
  // A case runs in the order of these members: set on the profile, toGui(), type, compare what is
  // shown, fromGui(), compare what is stored. Figures out of range are replaced when shown: span
  // 12 selects entry 1, which is span 0, since a span sits at its value plus 1; span 9 is
  // accordingly entry 10.
  const struct {
    const char *what;
    // Null here or in typed skips that step, so a case can test a member alone, an input alone or,
    // as the dates do, the plain profile.
    std::function<void(BR_REPORT2_SETTINGS *)> member;   // set on the profile before toGui
    std::function<void(FF_Report2GeneralPage *)> typed;  // typed on the page after toGui
    std::function<std::string(FF_Report2GeneralPage *)> shown;
    std::function<std::string(const BR_REPORT2_SETTINGS *)> stored;
    // The two differ where the page tidies up on storing: a title typed with extra blanks stays as
    // typed in its field, but is stored as "Food costs". Likewise "abc" as Y precision stays
    // visible and is stored as 0 without being refused.
    std::string expectShown, expectStored;
  } cases[] = {
      {"width 0 shows 1024", [](BR_REPORT2_SETTINGS *s) { BR_Report2_Settings_SetWidth(s, 0); }, nullptr,
       [](FF_Report2GeneralPage *p) { return std::string(p->getWidthField()->getText().text()); },
       [](const BR_REPORT2_SETTINGS *s) { return std::to_string(BR_Report2_Settings_GetWidth(s)); }, "1024", "1024"},
      {"height 0 shows 800", [](BR_REPORT2_SETTINGS *s) { BR_Report2_Settings_SetHeight(s, 0); }, nullptr,
       [](FF_Report2GeneralPage *p) { return std::string(p->getHeightField()->getText().text()); },
       [](const BR_REPORT2_SETTINGS *s) { return std::to_string(BR_Report2_Settings_GetHeight(s)); }, "800", "800"},
      {"width with blanks", nullptr, [](FF_Report2GeneralPage *p) { p->getWidthField()->setText(" 640 "); },
       [](FF_Report2GeneralPage *p) { return std::string(p->getWidthField()->getText().text()); },
       [](const BR_REPORT2_SETTINGS *s) { return std::to_string(BR_Report2_Settings_GetWidth(s)); }, " 640 ", "640"},
      {"span 12 shows none and stores 0", [](BR_REPORT2_SETTINGS *s) { BR_Report2_Settings_SetDateSpanType(s, 12); },
       nullptr, [](FF_Report2GeneralPage *p) { return std::to_string(p->getDateSpanBox()->getCurrentItem()); },
       [](const BR_REPORT2_SETTINGS *s) { return std::to_string(BR_Report2_Settings_GetDateSpanType(s)); }, "1", "0"},
      {"span last year", [](BR_REPORT2_SETTINGS *s) { BR_Report2_Settings_SetDateSpanType(s, 9); }, nullptr,
       [](FF_Report2GeneralPage *p) { return std::to_string(p->getDateSpanBox()->getCurrentItem()); },
       [](const BR_REPORT2_SETTINGS *s) { return std::to_string(BR_Report2_Settings_GetDateSpanType(s)); }, "10", "9"},
      {"title simplified", nullptr, [](FF_Report2GeneralPage *p) { p->getTitleField()->setText("  Food   costs "); },
       [](FF_Report2GeneralPage *p) { return std::string(p->getTitleField()->getText().text()); },
       [](const BR_REPORT2_SETTINGS *s) { return str(BR_Report2_Settings_GetTitle(s)); }, "  Food   costs ",
       "Food costs"},
      {"subtitle of blanks stores unset", nullptr,
       [](FF_Report2GeneralPage *p) { p->getSubTitleField()->setText("   "); },
       [](FF_Report2GeneralPage *p) { return std::string(p->getSubTitleField()->getText().text()); },
       [](const BR_REPORT2_SETTINGS *s) { return str(BR_Report2_Settings_GetSubTitle(s)); }, "   ", "<unset>"},
      {"Y precision 3", nullptr, [](FF_Report2GeneralPage *p) { p->getPrecisionYField()->setText("3"); },
       [](FF_Report2GeneralPage *p) { return std::string(p->getPrecisionYField()->getText().text()); },
       [](const BR_REPORT2_SETTINGS *s) { return std::to_string(BR_Report2_Settings_GetPrecisionY(s)); }, "3", "3"},
      {"Y precision abc stores 0", nullptr, [](FF_Report2GeneralPage *p) { p->getPrecisionYField()->setText("abc"); },
       [](FF_Report2GeneralPage *p) { return std::string(p->getPrecisionYField()->getText().text()); },
       [](const BR_REPORT2_SETTINGS *s) { return std::to_string(BR_Report2_Settings_GetPrecisionY(s)); }, "abc", "0"},
      {"dates", nullptr, nullptr,
       [](FF_Report2GeneralPage *p) { return std::string(p->getFirstDateEdit()->getText().text()); },
       [](const BR_REPORT2_SETTINGS *s) {
         // Both dates go into one text, so a single case covers the two members, although the
         // field shown is the first date's.
         return dateText(BR_Report2_Settings_GetFirstDate(s)) + "-" + dateText(BR_Report2_Settings_GetLastDate(s));
       },
       "2024/01/01", "20240101-20241231"},
  };
  for (FF_Report2GeneralPage *page : pages()) {
    for (const auto &c : cases) {
      SCOPED_TRACE(std::string(page->getClassName()) + ": " + c.what);
      Report2generalpageSettings s = profile();
      if (c.member) c.member(s.get());
      // Overwrites what the case before has typed, which is why the cases can share a page.
      page->toGui(s.get());
      if (c.typed) c.typed(page);
      EXPECT_EQ(c.expectShown, c.shown(page));
      // A second, new settings object takes the result, so a value found in it was put there by
      // fromGui() and is not left over from the input.
      Report2generalpageSettings out(BR_Report2_Settings_new());
      ASSERT_TRUE(page->fromGui(out.get()));
      EXPECT_EQ(c.expectStored, c.stored(out.get()));
    }
  }
}

// The fields only some kinds have: date units (account and meter), currency (account and
// category), and the defaults of the X and Y labels (a meter's figures are no amounts: no
// currency on its Y axis).
TEST_F(GeneralPageTest, KindsDifferInUnitsCurrencyAndTheDefaultLabels) {
  // units and currency tell whether the page has the field; the getter of a missing one returns
  // null. The Y label is "EUR" although profile() sets the dollar, so this default does not follow
  // the profile's currency.
  const struct {
    FF_Report2GeneralPage *page;
    bool units, currency;
    const char *labelX, *labelY;
  } cases[] = {{account_, true, true, "Date", "EUR"},
               {counter_, true, false, "Date", ""},
               {category_, false, true, "Category", "EUR"}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.page->getClassName());
    EXPECT_EQ(c.units, c.page->getDateUnitsBox() != nullptr);
    EXPECT_EQ(c.currency, c.page->getCommodityEdit() != nullptr);
    Report2generalpageSettings s = profile();
    // 7 is no unit the page knows, so the pages with a units field must fall back to months.
    BR_Report2_Settings_SetDateUnits(s.get(), 7);
    c.page->toGui(s.get());
    EXPECT_STREQ(c.labelX, c.page->getLabelXField()->getText().text());
    EXPECT_STREQ(c.labelY, c.page->getLabelYField()->getText().text());
    Report2generalpageSettings out(BR_Report2_Settings_new());
    // 5 and "JPY" are marks that the page neither shows nor would choose by itself. If they are
    // still there after fromGui(), the page has left the member alone; had they been left unset,
    // that could not be told from a page that clears them.
    BR_Report2_Settings_SetDateUnits(out.get(), 5);
    BR_Report2_Settings_SetCommodity(out.get(), "JPY");
    ASSERT_TRUE(c.page->fromGui(out.get()));
    // Units 7 show months and are stored as 1; a page without the field leaves the member.
    EXPECT_EQ(c.units ? BR_Report2_DateUnits_Months : 5, BR_Report2_Settings_GetDateUnits(out.get()));
    EXPECT_EQ(c.currency ? "USD" : "JPY", str(BR_Report2_Settings_GetCommodity(out.get())));
    // An empty label is stored as unset, so the meter page's empty default is expected as
    // "<unset>" and not as an empty text.
    EXPECT_EQ(*c.labelY ? c.labelY : "<unset>", str(BR_Report2_Settings_GetLabelY(out.get())));
  }
}

// The date spans read as words, with the choice before any span made plain.
TEST_F(GeneralPageTest, DateSpansAreShownInWords) {
  // The entries are looked up at span + 1, which makes -1 the entry in front of the first span,
  // the one that stands for no choice.
  const struct {
    int span;
    const char *shown;
  } cases[] = {{-1, "(choose one)"},
               {BR_Report2_DateSpanType_None, "All Dates"},
               {BR_Report2_DateSpanType_UserDefined, "Between the Dates Below"},
               {BR_Report2_DateSpanType_LastYear, "Last Year"}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.shown);
    EXPECT_STREQ(c.shown, account_->getDateSpanBox()->getItemText(c.span + 1).text());
  }
}

TEST_F(GeneralPageTest, CurrencyUnsetShowsEuroAndAnUnknownOneIsStoredUnset) {
  Report2generalpageSettings s = profile();
  BR_Report2_Settings_SetCommodity(s.get(), nullptr);
  account_->toGui(s.get());
  Report2generalpageSettings out(BR_Report2_Settings_new());
  ASSERT_TRUE(account_->fromGui(out.get()));
  // The dollar of profile() was taken out above, so the euro stored here comes from the page:
  // showing the default and storing it unchanged writes it into the profile.
  EXPECT_EQ("EUR", str(BR_Report2_Settings_GetCommodity(out.get())));
  // Neither text names a currency of the book. fromGui() still succeeds, unlike with a bad size,
  // and clears the member: out holds "EUR" from the step before, so the first text shows that the
  // old value is removed and not just left unwritten.
  for (const char *text : {"Swiss Franc", ""}) {
    SCOPED_TRACE(text);
    account_->getCommodityEdit()->setText(text);
    ASSERT_TRUE(account_->fromGui(out.get()));
    EXPECT_EQ("<unset>", str(BR_Report2_Settings_GetCommodity(out.get())));
  }
}

// A picture size outside 10 to 10000 pixels, or no number, is refused with the focus on its
// field; so is a choice left on "(choose one)".
TEST_F(GeneralPageTest, RefusedInputsLeaveTheFocusOnTheirField) {
  // The sizes 9 and 10001 lie just outside the limits, and "12px" shows that a number with text
  // after it is no number. A height of 0 is refused when typed, though a 0 in the profile is shown
  // as 800: the replacement belongs to toGui(), not to fromGui().
  const struct {
    const char *what;
    std::function<void(FF_Report2GeneralPage *)> typed;
    std::function<FXWindow *(FF_Report2GeneralPage *)> field;
  } cases[] = {
      {"width abc", [](FF_Report2GeneralPage *p) { p->getWidthField()->setText("abc"); },
       [](FF_Report2GeneralPage *p) { return p->getWidthField(); }},
      {"width 9", [](FF_Report2GeneralPage *p) { p->getWidthField()->setText("9"); },
       [](FF_Report2GeneralPage *p) { return p->getWidthField(); }},
      {"width 10001", [](FF_Report2GeneralPage *p) { p->getWidthField()->setText("10001"); },
       [](FF_Report2GeneralPage *p) { return p->getWidthField(); }},
      {"height 0", [](FF_Report2GeneralPage *p) { p->getHeightField()->setText("0"); },
       [](FF_Report2GeneralPage *p) { return p->getHeightField(); }},
      {"height 12px", [](FF_Report2GeneralPage *p) { p->getHeightField()->setText("12px"); },
       [](FF_Report2GeneralPage *p) { return p->getHeightField(); }},
      {"no date span", [](FF_Report2GeneralPage *p) { p->getDateSpanBox()->setCurrentItem(0); },
       [](FF_Report2GeneralPage *p) { return p->getDateSpanBox(); }},
      {"no date units", [](FF_Report2GeneralPage *p) { p->getDateUnitsBox()->setCurrentItem(0); },
       [](FF_Report2GeneralPage *p) { return p->getDateUnitsBox(); }},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    Report2generalpageSettings s = profile();
    // Resets the page to valid input, so that the change made next is the only reason for a
    // refusal and one message box is the right count.
    account_->toGui(s.get());
    c.typed(account_);
    // Has to exist before fromGui(), which brings up the message. Being local to the loop, it
    // starts anew for the next case.
    foxtest::MessageBoxes boxes;
    Report2generalpageSettings out(BR_Report2_Settings_new());
    EXPECT_FALSE(account_->fromGui(out.get()));
    ASSERT_EQ(1u, boxes.boxes().size());
    EXPECT_EQ("Input Error", boxes.boxes()[0].title);
    EXPECT_TRUE(focusedInItsWindow(c.field(account_)));
  }
}

TEST_F(GeneralPageTest, DateWidgetsFollowTheSpanAndPickOpensTheDatePicker) {
  Report2generalpageSettings s = profile();
  account_->toGui(s.get());
  // The two fields and their buttons are tested as a group, since the page has to switch them
  // together.
  FXWindow *dateWidgets[] = {account_->getFirstDateEdit(), account_->getLastDateEdit(),
                             account_->getPickFirstDateButton(), account_->getPickLastDateButton()};
  for (int span = 0; span <= BR_Report2_DateSpanType_LastYear; span++) {
    // The second argument makes the box notify its target as a user's choice would. Without it the
    // entry would change silently and the page would have no occasion to switch the date widgets.
    account_->getDateSpanBox()->setCurrentItem(span + 1, true);
    for (FXWindow *w : dateWidgets) EXPECT_EQ(span == BR_Report2_DateSpanType_UserDefined, w->isEnabled() != 0) << span;
  }

  FF_DialogEntriesScope scope;
  FXDate shown;
  // Stands in for the date picker: it notes the date it is given, answers with 15 March 2024 and
  // returns true as for an accepted choice. It writes to shown by reference, so shown must live as
  // long as the entry may be called.
  ffDialogs().pickDate = [&shown](FXWindow *, const FXString &, FXDate *date) {
    shown = *date;
    date->setDate(2024, 3, 15);
    return true;
  };
  // The loop above ended on the last span, which disables the buttons. The user-defined span has
  // to be chosen again before a click can have an effect.
  account_->getDateSpanBox()->setCurrentItem(BR_Report2_DateSpanType_UserDefined + 1, true);
  usersteps::clickOn(account_->getPickLastDateButton());
  EXPECT_EQ(FXDate(2024, 12, 31), shown);  // the picker starts on the field's date
  Report2generalpageSettings out(BR_Report2_Settings_new());
  // The pick reaches the profile through the field: the last date turns from 20241231 into
  // 20240315, while the first date, whose button was not pressed, stays 20240101.
  ASSERT_TRUE(account_->fromGui(out.get()));
  EXPECT_EQ("20240101-20240315", dateText(BR_Report2_Settings_GetFirstDate(out.get())) + "-" +
                                     dateText(BR_Report2_Settings_GetLastDate(out.get())));
}

// A new profile without dates: the fields show today and store it, whatever the span.
TEST_F(GeneralPageTest, ANewProfileStoresTodayAsItsDates) {
  Report2generalpageSettings s(BR_Report2_Settings_new());
  counter_->toGui(s.get());
  Report2generalpageSettings out(BR_Report2_Settings_new());
  // Nothing is typed, so this also requires that the defaults shown for a new profile are input
  // the page accepts.
  ASSERT_TRUE(counter_->fromGui(out.get()));
  velk::DatePtr today(VELK_Date_CurrentDate());
  EXPECT_EQ(dateText(today.get()), dateText(BR_Report2_Settings_GetFirstDate(out.get())));
  EXPECT_EQ(dateText(today.get()), dateText(BR_Report2_Settings_GetLastDate(out.get())));
  // The span stays at "All Dates", for which the date fields are disabled; their dates are stored
  // all the same.
  EXPECT_EQ(BR_Report2_DateSpanType_None, BR_Report2_Settings_GetDateSpanType(out.get()));
}

}  // namespace
