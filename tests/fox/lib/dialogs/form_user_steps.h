#pragma once
// Steps of a user in the dialogs' forms, made of the clicks and keys of guitest::user: a day
// clicked in a calendar dialog, a tab chosen, a multi-line text typed over.
#include <fx.h>
#include <fxkeys.h>
#include <gtest/gtest.h>

#include <string>

#include <editors/ff_datepicker.h>
#include <widgora/datepicker.h>

#include "guitest.h"
#include "user_steps.h"

namespace formsteps {

// Clicks the calendar's cell of day (shown in the month on display) → whether it was shown.
inline bool clickDay(FF_DatePicker *dialog, const FXDate &day) {
  FXXDatePicker *calendar = dialog->getCalendar();
  for (FXint cell = 0; cell < 42; cell++)
    if (calendar->dateOfCell(cell) == day) {
      guitest::user::click(calendar->getDayButton(cell));
      return true;
    }
  ADD_FAILURE() << "day not shown";
  return false;
}

// Clicks the tab of tabs that shows page index (counted from 0) → whether it then shows.
inline bool clickTab(FXTabBook *tabs, FXint index) {
  auto *tab = dynamic_cast<FXTabItem *>(tabs->childAtIndex(2 * index));
  if (tab == nullptr) {
    ADD_FAILURE() << "no tab " << index;
    return false;
  }
  guitest::user::click(tab);
  return tabs->getCurrent() == index;
}

// Clicks into editor (its tab shown first) and replaces all it holds with text by keys: Ctrl+A
// marks it, then the typed text (Return for a line break) or Delete for an empty one.
inline void retype(FXText *editor, const std::string &text) {
  usersteps::bringOnScreen(editor);
  guitest::user::click(editor);
  guitest::user::waitForFocus(editor);
  guitest::user::key(KEY_a, CONTROLMASK);
  if (text.empty())
    guitest::user::key(KEY_Delete);
  else
    guitest::user::type(text);
}

}  // namespace formsteps
