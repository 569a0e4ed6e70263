// The completing combo box, the themed combo box and the date picker, driven by typed keys
// and clicks.
#include <gtest/gtest.h>

#include <fxkeys.h>

#include <vector>

#include <widgora/comboedit.h>
#include <widgora/datepicker.h>
#include <widgora/theme.h>

#include "guitest.h"

namespace {

class Receiver : public FXObject {
public:
  std::vector<FXuint> types;
  FXDate lastDate;
  long handle(FXObject *sender, FXSelector sel, void *ptr) override {
    types.push_back(FXSELTYPE(sel));
    if (dynamic_cast<FXXDatePicker *>(sender) && FXSELTYPE(sel) == SEL_COMMAND) lastDate = *static_cast<FXDate *>(ptr);
    return 1;
  }
  bool saw(FXuint type) const { return std::find(types.begin(), types.end(), type) != types.end(); }
};

class EditorTest : public ::testing::Test {
protected:
  void SetUp() override { window = guitest::newWindow("editors", 300, 300); }
  void TearDown() override { delete window; }
  FXMainWindow *window = nullptr;
  Receiver receiver;
};

TEST_F(EditorTest, ComboCompletesTypedText) {
  auto *combo = new FXXComboEdit(window, 20, &receiver, 7, COMBOBOX_NORMAL);
  for (const char *e : {"Rent", "Groceries", "Fuel", "Gifts"}) combo->addEntry(e);
  combo->reloadList();
  guitest::showWindow(window);
  EXPECT_EQ(combo->getNumItems(), 4);
  FXTextField *field = guitest::findChild<FXTextField>(combo);
  ASSERT_NE(field, nullptr);
  field->setFocus();
  guitest::type(field, "gr");
  // The entry's spelling is offered, the part not typed is selected.
  EXPECT_EQ(std::string(combo->getText().text()), "groceries");  // what was typed, then the rest
  EXPECT_TRUE(field->isPosSelected(5));
  EXPECT_FALSE(field->isPosSelected(1));
  EXPECT_TRUE(receiver.saw(SEL_CHANGED));
  // Backspace removes the offered part and nothing is offered again.
  guitest::key(field, KEY_BackSpace);
  EXPECT_EQ(std::string(combo->getText().text()), "gr");
  // Typing over the selection follows the typed text; no entry: no completion.
  guitest::type(field, "x");
  EXPECT_EQ(std::string(combo->getText().text()), "grx");
  guitest::key(field, KEY_Return);
  EXPECT_TRUE(receiver.saw(SEL_COMMAND));
  EXPECT_EQ(combo->completionFor("g"), "Groceries");
  EXPECT_EQ(combo->completionFor("GI"), "Gifts");
  EXPECT_EQ(combo->completionFor(""), "");
  combo->clearItems();
  EXPECT_EQ(combo->getNumItems(), 0);
  EXPECT_EQ(combo->getNumEntries(), 0);
}

TEST_F(EditorTest, DatePickerSelectsAClickedDay) {
  auto *picker = new FXXDatePicker(window, &receiver, 9, LAYOUT_FILL_X | LAYOUT_FILL_Y, nullptr);
  picker->setSelectedDate(FXDate(2024, 2, 10));
  guitest::showWindow(window);
  EXPECT_EQ(picker->getShownMonth(), 2);
  // February 2024 begins on a Thursday: the grid (weeks from Monday) starts on 29 January.
  EXPECT_EQ(picker->dateOfCell(0), FXDate(2024, 1, 29));
  EXPECT_EQ(picker->dateOfCell(3), FXDate(2024, 2, 1));
  FXButton *day = picker->getDayButton(3 + 28);  // 29 February (leap year)
  EXPECT_EQ(day->getText(), "29");
  guitest::click(day, day->getWidth() / 2, day->getHeight() / 2);
  EXPECT_EQ(picker->getSelectedDate(), FXDate(2024, 2, 29));
  EXPECT_EQ(receiver.lastDate, FXDate(2024, 2, 29));
  // The arrow buttons move between months and years.
  guitest::command(picker, FXXDatePicker::ID_NEXT_MONTH);
  EXPECT_EQ(picker->getShownMonth(), 3);
  picker->showMonth(2024, 1);
  guitest::command(picker, FXXDatePicker::ID_PREV_MONTH);
  EXPECT_EQ(picker->getShownMonth(), 12);
  EXPECT_EQ(picker->getShownYear(), 2023);
  // A click on a day of the next month selects it and shows that month.
  day = picker->getDayButton(41);
  guitest::click(day, 3, 3);
  EXPECT_EQ(picker->getShownMonth(), 1);
  EXPECT_EQ(picker->getSelectedDate().year(), 2024);
}

// Escape pressed while a combo box's list is open closes only the list: the dialog stays
// open with what was typed; a second Escape then cancels the dialog.
TEST_F(EditorTest, EscapeOnAnOpenListClosesOnlyTheList) {
  for (const bool completing : {false, true}) {
    SCOPED_TRACE(completing ? "completing combo" : "themed combo");
    FXDialogBox dialog(window, "combo", DECOR_ALL, 0, 0, 300, 200);
    auto *field = new FXTextField(&dialog, 20);
    FXComboBox *combo = completing ? static_cast<FXComboBox *>(new FXXComboEdit(&dialog, 20, nullptr, 0, COMBOBOX_NORMAL))
                                   : new ThemeComboBox(&dialog, 20, nullptr, 0, COMBOBOX_STATIC);
    combo->appendItem("file");
    combo->appendItem("dir");
    guitest::showWindow(window);
    bool dialogStayedOpen = false;
    const FXuint result = guitest::runModal(&dialog, [&](FXDialogBox *d) {
      field->setFocus();
      guitest::type(field, "typed");
      combo->setFocus();
      auto *button = guitest::findChild<FXMenuButton>(combo);
      ASSERT_NE(nullptr, button);
      button->handle(button, FXSEL(SEL_COMMAND, FXWindow::ID_POST), nullptr);
      EXPECT_TRUE(combo->isPaneShown());
      // The key reaches the dialog, the window that has the keyboard focus.
      guitest::key(d, KEY_Escape);
      EXPECT_FALSE(combo->isPaneShown());
      dialogStayedOpen = d->shown();
      EXPECT_EQ(FXString("typed"), field->getText());
      guitest::key(d, KEY_Escape);
    });
    EXPECT_TRUE(dialogStayedOpen);
    EXPECT_EQ(0u, result);
  }
}

// The list of a narrow combo box drops down as wide as its longest entry, so that no entry
// is cut; a list whose entries fit stays as wide as the combo box.
TEST_F(EditorTest, ListsDropDownAsWideAsTheirEntries) {
  const FXString longest = "Assets/Bank Account/Giro account at the savings bank";
  for (const bool completing : {false, true}) {
    SCOPED_TRACE(completing ? "completing combo" : "themed combo");
    FXComboBox *combo = completing ? static_cast<FXComboBox *>(new FXXComboEdit(window, 12, nullptr, 0, COMBOBOX_NORMAL))
                                   : new ThemeComboBox(window, 12, nullptr, 0, COMBOBOX_STATIC);
    combo->appendItem("Assets");
    combo->appendItem(longest);
    guitest::showWindow(window);
    auto *button = guitest::findChild<FXMenuButton>(combo);
    ASSERT_NE(nullptr, button);
    button->handle(button, FXSEL(SEL_COMMAND, FXWindow::ID_POST), nullptr);
    ASSERT_TRUE(combo->isPaneShown());
    auto *list = guitest::findChild<FXList>(button->getMenu());
    ASSERT_NE(nullptr, list);
    EXPECT_GT(button->getMenu()->getWidth(), combo->getWidth());
    EXPECT_GE(list->getViewportWidth(), combo->getFont()->getTextWidth(longest));
    button->handle(button, FXSEL(SEL_COMMAND, FXWindow::ID_UNPOST), nullptr);
    // Short entries: the list keeps the combo box's width.
    combo->clearItems();
    combo->appendItem("Assets");
    window->layout();
    EXPECT_EQ(combo->getWidth(), button->getMenu()->getWidth());
    delete combo;
  }
}

}  // namespace
