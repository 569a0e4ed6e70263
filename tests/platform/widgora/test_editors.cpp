// The completing combo box, the themed combo box and the date picker, driven by typed keys
// and clicks.
#include <gtest/gtest.h>

#include <fxkeys.h>

#include <functional>
#include <vector>

#include <widgora/comboedit.h>
#include <widgora/datepicker.h>
#include <widgora/theme.h>

#include "guitest.h"
#include "user_widgets.h"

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
  guitest::user::click(field);
  ASSERT_TRUE(guitest::user::waitForFocus(field));
  guitest::user::type("gr");
  // The entry's spelling is offered, the part not typed is selected.
  EXPECT_EQ(std::string(combo->getText().text()), "groceries");  // what was typed, then the rest
  EXPECT_TRUE(field->isPosSelected(5));
  EXPECT_FALSE(field->isPosSelected(1));
  EXPECT_TRUE(receiver.saw(SEL_CHANGED));
  // Backspace removes the offered part and nothing is offered again.
  guitest::user::key(KEY_BackSpace);
  EXPECT_EQ(std::string(combo->getText().text()), "gr");
  // Typing over the selection follows the typed text; no entry: no completion.
  guitest::user::type("x");
  EXPECT_EQ(std::string(combo->getText().text()), "grx");
  guitest::user::key(KEY_Return);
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
  guitest::user::click(day);
  EXPECT_EQ(picker->getSelectedDate(), FXDate(2024, 2, 29));
  EXPECT_EQ(receiver.lastDate, FXDate(2024, 2, 29));
  // The arrow buttons move between months and years.
  ASSERT_TRUE(userwidgets::clickControl(picker, picker, FXXDatePicker::ID_NEXT_MONTH));
  EXPECT_EQ(picker->getShownMonth(), 3);
  picker->showMonth(2024, 1);
  ASSERT_TRUE(userwidgets::clickControl(picker, picker, FXXDatePicker::ID_PREV_MONTH));
  EXPECT_EQ(picker->getShownMonth(), 12);
  EXPECT_EQ(picker->getShownYear(), 2023);
  // A click on a day of the next month selects it and shows that month.
  day = picker->getDayButton(41);
  guitest::user::click(day, 3, 3);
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
    FXComboBox *combo = completing
                            ? static_cast<FXComboBox *>(new FXXComboEdit(&dialog, 20, nullptr, 0, COMBOBOX_NORMAL))
                            : new ThemeComboBox(&dialog, 20, nullptr, 0, COMBOBOX_STATIC);
    combo->appendItem("file");
    combo->appendItem("dir");
    guitest::showWindow(window);
    bool dialogStayedOpen = false;
    const FXuint result = guitest::runModal(&dialog, [&](FXDialogBox *d) {
      guitest::user::click(field);
      guitest::user::type("typed");
      auto *button = guitest::findChild<FXMenuButton>(combo);
      ASSERT_NE(nullptr, button);
      guitest::user::click(button);
      EXPECT_TRUE(combo->isPaneShown());
      guitest::user::key(KEY_Escape);
      EXPECT_FALSE(combo->isPaneShown());
      dialogStayedOpen = d->shown();
      EXPECT_EQ(FXString("typed"), field->getText());
      guitest::user::key(KEY_Escape);
    });
    EXPECT_TRUE(dialogStayedOpen);
    EXPECT_EQ(0u, result);
  }
}

// The list of a narrow combo or list box drops down as wide as its longest entry, so that
// no entry is cut; a list whose entries fit stays as wide as the box.
TEST_F(EditorTest, ListsDropDownAsWideAsTheirEntries) {
  const FXString longest = "Assets/Bank Account/Giro account at the savings bank";
  // Each box with its entries' calls: the combo boxes and the list box share no base for them.
  struct Kind {
    const char *name;
    std::function<FXPacker *()> make;
    std::function<void(FXPacker *, const FXString &)> append;
    std::function<void(FXPacker *)> clear;
  };
  const auto comboAppend = [](FXPacker *w, const FXString &t) { static_cast<FXComboBox *>(w)->appendItem(t); };
  const auto comboClear = [](FXPacker *w) { static_cast<FXComboBox *>(w)->clearItems(); };
  const Kind kinds[] = {
      {"themed combo", [&] { return new ThemeComboBox(window, 12, nullptr, 0, COMBOBOX_STATIC); }, comboAppend,
       comboClear},
      {"completing combo", [&] { return new FXXComboEdit(window, 12, nullptr, 0, COMBOBOX_NORMAL); }, comboAppend,
       comboClear},
      {"list box", [&] { return new ThemeListBox(window); },
       [](FXPacker *w, const FXString &t) { static_cast<FXListBox *>(w)->appendItem(t); },
       [](FXPacker *w) { static_cast<FXListBox *>(w)->clearItems(); }},
  };
  for (const Kind &kind : kinds) {
    SCOPED_TRACE(kind.name);
    FXPacker *box = kind.make();
    kind.append(box, "Assets");
    kind.append(box, longest);
    window->resize(FXMAX(window->getWidth(), window->getDefaultWidth()), window->getHeight());  // the arrow in reach
    guitest::showWindow(window);
    auto *button = guitest::findChild<FXMenuButton>(box);
    ASSERT_NE(nullptr, button);
    guitest::user::click(button);
    ASSERT_TRUE(guitest::user::waitUntil([&] { return button->getMenu()->shown() != 0; }));
    auto *list = guitest::findChild<FXList>(button->getMenu());
    ASSERT_NE(nullptr, list);
    EXPECT_GT(button->getMenu()->getWidth(), box->getWidth());
    EXPECT_GE(list->getViewportWidth(), list->getFont()->getTextWidth(longest));
    guitest::user::key(KEY_Escape);
    ASSERT_TRUE(guitest::user::waitUntil([&] { return !button->getMenu()->shown(); }));
    // Short entries: the list keeps the box's width, or needs no more than room for its
    // scroll bar beside them.
    kind.clear(box);
    kind.append(box, "Assets");
    window->layout();
    EXPECT_GE(button->getMenu()->getWidth(), box->getWidth());
    EXPECT_LE(button->getMenu()->getWidth(), box->getWidth() + list->verticalScrollBar()->getDefaultWidth());
    delete box;
  }
}

}  // namespace

namespace {

// Counts the commands of a button; leaves every other message to the button itself.
class Presses : public FXObject {
public:
  int count = 0;
  long handle(FXObject *, FXSelector sel, void *) override { return FXSELTYPE(sel) == SEL_COMMAND ? ++count : 0; }
};

// The two combo boxes (completing, themed) in a modal dialog, four entries in the list, and
// a button beside them that counts its presses; driven by a user's clicks and keys.
class DropDownTest : public ::testing::TestWithParam<bool> {
protected:
  void SetUp() override {
    window = guitest::newWindow("drop-down", 300, 300);
    guitest::showWindow(window);
  }
  void TearDown() override {
    delete window;
    guitest::flush();
  }
  // Runs a dialog holding the combo and the button; action gets the combo's arrow button
  // and list, and the dialog is cancelled after it.
  void inDialog(const std::function<void(FXMenuButton *arrow, FXList *list)> &action) {
    FXDialogBox dialog(window, "drop-down", DECOR_ALL, 0, 0, 300, 200);
    auto *box = new FXVerticalFrame(&dialog, LAYOUT_FILL_X | LAYOUT_FILL_Y);
    combo = GetParam() ? static_cast<FXComboBox *>(new FXXComboEdit(box, 20, nullptr, 0, COMBOBOX_NORMAL))
                       : new ThemeComboBox(box, 20, nullptr, 0, COMBOBOX_STATIC);
    for (const char *e : {"Rent", "Groceries", "Fuel", "Gifts"}) combo->appendItem(e);
    combo->setNumVisible(4);
    button = new FXButton(box, "Press", nullptr, &presses, 3);
    guitest::runModal(&dialog, [&](FXDialogBox *d) {
      auto *arrow = guitest::findChild<FXMenuButton>(combo);
      action(arrow, guitest::findChild<FXList>(arrow->getMenu()));
      EXPECT_TRUE(userwidgets::escapeFrom(d));
    });
  }
  // The middle of the list's entry index, in the list's coordinates.
  static FXint entryY(FXList *list, FXint index) {
    return list->getItemHeight(0) * index + list->getItemHeight(index) / 2;
  }
  FXMainWindow *window = nullptr;
  FXComboBox *combo = nullptr;
  FXButton *button = nullptr;
  Presses presses;
};

// The pointer comes to the entry in one move, as a warped pointer or a quick hand does.
TEST_P(DropDownTest, AClickOnAnEntryPicksThatEntry) {
  inDialog([&](FXMenuButton *arrow, FXList *list) {
    for (FXint entry : {2, 3, 0}) {
      guitest::user::click(arrow);
      ASSERT_TRUE(combo->isPaneShown());
      guitest::user::click(list, 10, entryY(list, entry));
      EXPECT_FALSE(combo->isPaneShown());
      EXPECT_EQ(combo->getItemText(entry), combo->getText());
    }
  });
}

// A list closed by keys, with the pointer over the arrow or resting on an entry: Return
// chooses the marked entry, and the next click reaches the button under the pointer.
TEST_P(DropDownTest, AClickAfterTheListClosedByKeysReachesItsWindow) {
  const struct Case {
    const char *name;
    std::vector<FXuint> keys;
    bool pointerOnEntry;
    const char *chosen;  // NULL: not checked
  } cases[] = {
      {"Escape", {KEY_Escape}, false, nullptr},
      {"Escape, pointer on an entry", {KEY_Escape}, true, nullptr},
      {"Down and Return", {KEY_Down, KEY_Return}, false, nullptr},
      {"Return, pointer on an entry", {KEY_Return}, true, "Fuel"},
  };
  for (const Case &c : cases) {
    for (const bool onField : {false, true}) {
      SCOPED_TRACE(c.name);
      SCOPED_TRACE(onField ? "opened by a click on the field" : "opened by a click on the arrow");
      presses.count = 0;
      inDialog([&](FXMenuButton *arrow, FXList *list) {
        // The field of the themed (fixed) combo opens the list too.
        if (onField && GetParam()) return;
        guitest::user::click(onField ? static_cast<FXWindow *>(combo) : arrow, 10, 5);
        ASSERT_TRUE(combo->isPaneShown());
        if (c.pointerOnEntry) guitest::user::move(list, 10, entryY(list, 2));
        for (FXuint k : c.keys) guitest::user::key(k);
        EXPECT_FALSE(combo->isPaneShown());
        if (c.chosen) EXPECT_STREQ(c.chosen, combo->getText().text());
        guitest::user::click(button);
        EXPECT_EQ(1, presses.count);
      });
    }
  }
}

// A box is one stop of the tab order: Tab from the button enters it, the next Tab leaves it
// for the button again (its text and arrow are no stops of their own); Shift+Tab alike.
TEST_P(DropDownTest, TheBoxIsOneStopOfTheTabOrder) {
  inDialog([&](FXMenuButton *, FXList *) {
    auto focused = [this] {
      FXWindow *w = button->getShell();
      while (w->getFocus()) w = w->getFocus();
      return w;
    };
    auto inBox = [&] { return focused() == combo || focused()->getParent() == combo; };
    guitest::user::click(button);
    ASSERT_EQ(button, focused());
    for (FXuint modifiers : {0u, FXuint(SHIFTMASK)}) {
      guitest::user::key(KEY_Tab, modifiers);
      EXPECT_TRUE(inBox()) << modifiers;
      guitest::user::key(KEY_Tab, modifiers);
      EXPECT_EQ(button, focused()) << modifiers;
    }
  });
}

INSTANTIATE_TEST_SUITE_P(Combos, DropDownTest, ::testing::Bool(), [](const ::testing::TestParamInfo<bool> &info) {
  return info.param ? "Completing" : "Themed";
});

}  // namespace
