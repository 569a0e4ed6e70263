// The schedule of a standing order: the choices with and without the bank's limits, what a
// schedule shows and writes (weekday numbers, the bank's last day of the month, yearly
// orders), the locks of a modification and the input check.
#include <cstdint>
#include <string>
#include <vector>

#include <velkano/error.h>
#include <widgora/theme.h>
#include <zentavo/accountspec.h>

#include <editors/ff_recurrenceedit.h>

#include "foxtest.h"
#include "user_actions.h"

namespace {

using brindortest::LogCapture;
using Entries = std::vector<std::string>;

// The texts in the order of the list, so a comparison with them checks the order too.
Entries entries(FXComboBox *combo) {
  Entries out;
  for (FXint i = 0; i < combo->getNumItems(); i++) out.push_back(combo->getItem(i).text());
  return out;
}

// The lists begin with this entry, which stands for nothing chosen. The argument is a copy, so
// shared constants such as kWeekdays stay as they are.
Entries withSelect(Entries rest) {
  rest.insert(rest.begin(), "(select)");
  return rest;
}

// Both ends are included: 1 and 3 give "01", "02", "03".
Entries twoDigitRange(int first, int last) {
  Entries out;
  for (int n = first; n <= last; n++) out.push_back(FXStringFormat("%02d", n).text());
  return out;
}

// In the order of the weekday numbers in a record, counted from Monday as 1: Wednesday is 3 and
// Friday is 5.
const Entries kWeekdays = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
// There is no entry for 31. The list goes from "01" to "30" and ends with the last day of the
// month.
const Entries kDaysOfMonth = [] {
  Entries days = twoDigitRange(1, 30);
  days.push_back("Last Day of Month");
  return days;
}();

// Limits as a bank sends them: the allowed periods, cycles and execution days.
struct LimitsSpec {
  // In these flags 1 allows and -1 forbids. The defaults allow everything and list no values, so a
  // test sets only what differs.
  int allowWeekly = 1;
  int allowMonthly = 1;
  std::vector<uint8_t> cycleWeek, cycleMonth, dayWeek, dayMonth;
  int changeCycle = 1, changePeriod = 1, changeDay = 1;
};

// An empty vector is passed with size 0, which means that the bank names no values. The editor
// then offers its full range.
zv::TransactionLimitsPtr makeLimits(const LimitsSpec &s) {
  zv::TransactionLimitsPtr l(ZV_TransactionLimits_new());
  ZV_TransactionLimits_SetAllowWeekly(l.get(), s.allowWeekly);
  ZV_TransactionLimits_SetAllowMonthly(l.get(), s.allowMonthly);
  ZV_TransactionLimits_SetValuesCycleWeek(l.get(), s.cycleWeek.data(), (int)s.cycleWeek.size());
  ZV_TransactionLimits_SetValuesCycleMonth(l.get(), s.cycleMonth.data(), (int)s.cycleMonth.size());
  ZV_TransactionLimits_SetValuesExecutionDayWeek(l.get(), s.dayWeek.data(), (int)s.dayWeek.size());
  ZV_TransactionLimits_SetValuesExecutionDayMonth(l.get(), s.dayMonth.data(), (int)s.dayMonth.size());
  ZV_TransactionLimits_SetAllowChangeCycle(l.get(), s.changeCycle);
  ZV_TransactionLimits_SetAllowChangePeriod(l.get(), s.changePeriod);
  ZV_TransactionLimits_SetAllowChangeExecutionDay(l.get(), s.changeDay);
  return l;
}

be::RecurrencePtr recurrence(int period, int every, int on) {
  be::RecurrencePtr r(BE_Recurrence_new());
  BE_Recurrence_SetPeriod(r.get(), period);
  BE_Recurrence_SetEvery(r.get(), every);
  BE_Recurrence_SetOn(r.get(), on);
  return r;
}

class RecurrenceEditTest : public foxtest::FoxTest {
protected:
  // The editor has no target, so the tests read its state from the combos and from the record it
  // writes.
  void SetUp() override {
    FoxTest::SetUp();
    window_ = guitest::newWindow("recurrence", 600, 60);
    edit_ = new FF_RecurrenceEdit(window_, nullptr, 0, LAYOUT_FILL_X);
    guitest::showWindow(window_);
  }
  void TearDown() override {
    // Deletes the editor too, as a child of the window, so edit_ must not be used or deleted after
    // this.
    delete window_;
    FoxTest::TearDown();
  }
  // Chooses the period entry with that text as the user does.
  void choosePeriod(const char *text) { chooseEntry(edit_->getPeriodCombo(), text); }
  // A failed ASSERT leaves only this helper, and the calling test goes on with the old choice. The
  // entry's text in the message tells which pick failed.
  void chooseEntry(FXComboBox *combo, const char *text) { ASSERT_TRUE(usersteps::pick(combo, text)) << text; }
  std::string text(FXComboBox *combo) { return combo->getText().text(); }
  // What the editor writes into a record holding "on" 77 before.
  be::RecurrencePtr written() {
    // None of these values is a choice the editor offers, so a part of the record that fromGui
    // leaves alone can be told from one it writes.
    be::RecurrencePtr r = recurrence(-1, -1, 77);
    edit_->fromGui(r.get());
    return r;
  }

  FXMainWindow *window_ = nullptr;
  FF_RecurrenceEdit *edit_ = nullptr;
};

TEST_F(RecurrenceEditTest, WithoutLimitsEveryPeriodOffersItsIntervalsAndDays) {
  // Without a record nothing is chosen, and the interval waits for a period because its range
  // depends on it.
  edit_->toGui(nullptr);
  EXPECT_EQ(withSelect({"day(s)", "week(s)", "month(s)", "year(s)"}), entries(edit_->getPeriodCombo()));
  EXPECT_FALSE(edit_->getEveryCombo()->isEnabled());
  struct Case {
    const char *period;
    Entries every;
    Entries on;
    bool onEnabled;
  } cases[] = {
      {"month(s)", twoDigitRange(1, 11), kDaysOfMonth, true},
      {"week(s)", twoDigitRange(1, 52), kWeekdays, true},
      {"day(s)", twoDigitRange(1, 13), {}, false},
      // A yearly order runs every year: without the interval it could never be accepted.
      {"year(s)", {"01"}, {}, false},
  };
  // The same editor goes through all periods, so each choice has to replace the lists of the one
  // before. The yearly case must stay last, as the checks after the loop use the period it leaves.
  for (const Case &c : cases) {
    choosePeriod(c.period);
    EXPECT_EQ(c.period, std::string(edit_->getUnitLabel()->getText().text()));
    EXPECT_EQ(withSelect(c.every), entries(edit_->getEveryCombo())) << c.period;
    EXPECT_TRUE(edit_->getEveryCombo()->isEnabled()) << c.period;
    EXPECT_EQ(withSelect(c.on), entries(edit_->getOnCombo())) << c.period;
    // Days and years have no execution day: the combo then holds only "(select)" and is disabled.
    EXPECT_EQ(c.onEnabled, (bool)edit_->getOnCombo()->isEnabled()) << c.period;
  }
  chooseEntry(edit_->getEveryCombo(), "01");
  // Passes without an execution day, since a yearly order has none to choose.
  EXPECT_EQ(0, edit_->checkInput(true));
  be::RecurrencePtr r = written();
  EXPECT_EQ(BE_Recurrence_Period_Years, BE_Recurrence_GetPeriod(r.get()));
  EXPECT_EQ(1, BE_Recurrence_GetEvery(r.get()));
  EXPECT_EQ(77, BE_Recurrence_GetOn(r.get()));  // untouched for yearly orders
}

TEST_F(RecurrenceEditTest, SchedulesRoundTripWithWeekdayNumbersAndTheBanksLastDayOfMonth) {
  struct Case {
    const char *name;
    LimitsSpec *limits;
    int period, every, on;
    const char *shownOn;
  };
  // With only two weekdays listed, an entry's place in the list is no longer its weekday number:
  // Friday cannot be the fifth entry, yet 5 must be written. The bank's 99 is offered as the last
  // day of the month and is written as kLastDayOfMonth.
  LimitsSpec someDays;
  someDays.cycleWeek = {1, 2};
  someDays.cycleMonth = {1, 3};
  someDays.dayWeek = {5, 3};
  someDays.dayMonth = {1, 15, 99};
  const Case cases[] = {
      {"weekly Friday", nullptr, BE_Recurrence_Period_Weeks, 2, 5, "Friday"},
      {"monthly 15th", nullptr, BE_Recurrence_Period_Months, 3, 15, "15"},
      {"last day, no limits", nullptr, BE_Recurrence_Period_Months, 1, FF_RecurrenceEdit::kLastDayOfMonth,
       "Last Day of Month"},
      {"Friday among some weekdays", &someDays, BE_Recurrence_Period_Weeks, 2, 5, "Friday"},
      {"Wednesday among some weekdays", &someDays, BE_Recurrence_Period_Weeks, 1, 3, "Wednesday"},
      {"last day by the bank", &someDays, BE_Recurrence_Period_Months, 3, FF_RecurrenceEdit::kLastDayOfMonth,
       "Last Day of Month"},
  };
  for (const Case &c : cases) {
    zv::TransactionLimitsPtr limits = c.limits ? makeLimits(*c.limits) : nullptr;
    // The limits come before the record, because toGui can only select entries that the lists
    // already hold. A null pointer takes away the limits of the case before.
    edit_->setLimits(limits.get(), false);
    be::RecurrencePtr shown = recurrence(c.period, c.every, c.on);
    edit_->toGui(shown.get());
    EXPECT_EQ(c.shownOn, text(edit_->getOnCombo())) << c.name;
    EXPECT_EQ(FXStringFormat("%02d", c.every).text(), text(edit_->getEveryCombo())) << c.name;
    // What a record brought in must pass the check unchanged, without a further choice by the
    // user.
    EXPECT_EQ(0, edit_->checkInput(true)) << c.name;
    be::RecurrencePtr r = written();
    EXPECT_EQ(c.period, BE_Recurrence_GetPeriod(r.get())) << c.name;
    EXPECT_EQ(c.every, BE_Recurrence_GetEvery(r.get())) << c.name;
    EXPECT_EQ(c.on, BE_Recurrence_GetOn(r.get())) << c.name;
  }
}

TEST_F(RecurrenceEditTest, TheBanksLimitsDecideTheChoices) {
  struct Case {
    const char *name;
    LimitsSpec limits;
    const char *period;
    Entries periods, every, on;
  };
  // The days come unsorted from the bank and are listed in order: 15, 1, 98, 99 become "01", "15"
  // and the last day. 98 gets no entry.
  LimitsSpec monthlyOnly;
  monthlyOnly.allowWeekly = -1;
  monthlyOnly.cycleMonth = {1, 2};
  monthlyOnly.dayMonth = {15, 1, 98, 99};
  LimitsSpec everyDay;
  // 0 already brings all seven weekdays, so the 3 beside it must not add a second Wednesday.
  everyDay.dayWeek = {0, 3};
  everyDay.cycleWeek = {1};
  LimitsSpec noDayValues;
  noDayValues.cycleWeek = {1, 4};
  // A bank that allows both periods and lists neither intervals nor days.
  LimitsSpec nothingListed;
  const Case cases[] = {
      {"monthly only", monthlyOnly, "month(s)", withSelect({"month(s)"}), withSelect({"01", "02"}),
       withSelect({"01", "15", "Last Day of Month"})},
      {"weekday 0 stands for all, each listed once", everyDay, "week(s)", withSelect({"week(s)", "month(s)"}),
       withSelect({"01"}), withSelect(kWeekdays)},
      {"no execution days from the bank", noDayValues, "week(s)", withSelect({"week(s)", "month(s)"}),
       withSelect({"01", "04"}), withSelect(kWeekdays)},
      {"no weekly intervals from the bank", nothingListed, "week(s)", withSelect({"week(s)", "month(s)"}),
       withSelect(twoDigitRange(1, 52)), withSelect(kWeekdays)},
      {"no monthly intervals from the bank", nothingListed, "month(s)", withSelect({"week(s)", "month(s)"}),
       withSelect(twoDigitRange(1, 11)), withSelect(kDaysOfMonth)},
  };
  for (const Case &c : cases) {
    zv::TransactionLimitsPtr limits = makeLimits(c.limits);
    edit_->setLimits(limits.get(), false);
    // Checked before a period is picked: setLimits alone refills this list. With limits, days and
    // years are not offered.
    EXPECT_EQ(c.periods, entries(edit_->getPeriodCombo())) << c.name;
    choosePeriod(c.period);
    EXPECT_EQ(c.every, entries(edit_->getEveryCombo())) << c.name;
    EXPECT_EQ(c.on, entries(edit_->getOnCombo())) << c.name;
  }
}

TEST_F(RecurrenceEditTest, AModificationKeepsTheBanksLocksThroughRefills) {
  LimitsSpec locked;
  // Only the period is locked. Interval and day keep their default permission, so they have to
  // stay enabled below.
  locked.changePeriod = -1;
  locked.cycleMonth = {1, 2};
  zv::TransactionLimitsPtr limits = makeLimits(locked);
  be::RecurrencePtr monthly = recurrence(BE_Recurrence_Period_Months, 1, 15);
  // The second argument says that an existing order is modified. Only then do the bank's change
  // permissions lock combos.
  edit_->setLimits(limits.get(), true);
  // Showing the record fills the interval and day lists for its period, and that must not enable
  // the locked combo again.
  edit_->toGui(monthly.get());
  EXPECT_FALSE(edit_->getPeriodCombo()->isEnabled());
  EXPECT_TRUE(edit_->getEveryCombo()->isEnabled());
  EXPECT_TRUE(edit_->getOnCombo()->isEnabled());
  edit_->setLimits(limits.get(), true);  // the account chosen again: the choices stay
  EXPECT_FALSE(edit_->getPeriodCombo()->isEnabled());
  EXPECT_EQ("month(s)", text(edit_->getPeriodCombo()));
  EXPECT_EQ("15", text(edit_->getOnCombo()));
  // The same limits still forbid a change of period, but for a new order that has no effect.
  edit_->setLimits(limits.get(), false);  // a new order may choose
  EXPECT_TRUE(edit_->getPeriodCombo()->isEnabled());
}

TEST_F(RecurrenceEditTest, TheCheckNamesWhatIsMissing) {
  LimitsSpec twoCycles;
  // Offers the intervals 1 and 2 only, so a record with 3 finds no entry and its interval stays
  // unchosen.
  twoCycles.cycleMonth = {1, 2};
  zv::TransactionLimitsPtr limits = makeLimits(twoCycles);
  struct Case {
    const char *name;
    bool withLimits;
    int period, every, on;  // period -1: nothing chosen
    // A missing interval has its own code, VELK_ERROR_NO_DATA, while a missing period or day gives
    // VELK_ERROR_BAD_DATA. A value that the list lacks, such as weekday 9, counts as missing.
    int rv;
    const char *message;
  } cases[] = {
      {"no period", false, -1, 0, 0, VELK_ERROR_BAD_DATA, "Please select the period type"},
      {"an interval the bank does not offer", true, BE_Recurrence_Period_Months, 3, 1, VELK_ERROR_NO_DATA,
       "Missing interval"},
      {"no execution day", false, BE_Recurrence_Period_Months, 1, 0, VELK_ERROR_BAD_DATA,
       "Please select the execution day"},
      {"a weekday the list lacks", false, BE_Recurrence_Period_Weeks, 1, 9, VELK_ERROR_BAD_DATA,
       "Please select the execution day"},
      {"complete", false, BE_Recurrence_Period_Days, 2, 0, 0, nullptr},
  };
  for (const Case &c : cases) {
    edit_->setLimits(c.withLimits ? limits.get() : nullptr, false);
    be::RecurrencePtr r = recurrence(c.period, c.every, c.on);
    edit_->toGui(r.get());
    // Begins after the record is shown, so that the messages found come from the check alone.
    LogCapture log;
    // The true makes the check quiet: the reason goes to the log as a notice and is not shown in a
    // box.
    EXPECT_EQ(c.rv, edit_->checkInput(true)) << c.name;
    if (c.message) {
      EXPECT_TRUE(log.contains(VELK_LoggerLevel_Notice, c.message)) << c.name;
    }
  }
  // Not quiet: the box, and the combo to mend gets the focus.
  edit_->setLimits(nullptr, false);
  be::RecurrencePtr none = recurrence(-1, 0, 0);
  edit_->toGui(none.get());
  // Has to exist before the check runs, so that the box it opens is recorded with its title and
  // text.
  foxtest::MessageBoxes boxes;
  EXPECT_EQ(VELK_ERROR_BAD_DATA, edit_->checkInput(false));
  ASSERT_EQ(1u, boxes.boxes().size());
  EXPECT_EQ("Input Error", boxes.boxes()[0].title);
  EXPECT_EQ("Please select the period type", boxes.boxes()[0].text);
  // The period is the first thing missing, so its combo gets the focus even though interval and
  // day are not chosen either.
  EXPECT_EQ(edit_->getPeriodCombo(), edit_->getFocus());
}

}  // namespace
