// The runner of dialog descriptions on a two-page wizard: pages, values written back,
// the handler's signals and refusals, finish and cancel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <fxkeys.h>

#include <velkano/error.h>
#include <velkano/gui.h>
#include <velkano/holders.h>
#include <velkgui/fox16_gui.h>
#include <velkgui/fox16_runner.h>

#include <widgora/app.h>

#include "fox16_gui_test.h"
#include "guitest.h"
#include "user_widgets.h"

namespace {

// Signals seen by handler, as number, colon and sender. It outlives a single test, so the fixture
// empties it in SetUp; otherwise front() could show a signal of an earlier dialog.
std::vector<std::string> signals;

// Refuses to leave page one with an empty name; the button fills in a default.
int handler(VELK_DIALOG *dlg, VELK_DIALOG_SIGNAL signal, const char *sender) {
  // Noted before anything is decided, so a refused signal is in the list too.
  signals.push_back(std::to_string(signal) + ":" + sender);
  if (signal == VELK_DialogSignal_Activated && std::string(sender) == "defaultButton")
    VELK_Dialog_SetWidgetText(dlg, "name", "Giro account");
  if (signal == VELK_DialogSignal_Next) {
    // The name is read from the description, not from the widget, so the runner has to write the
    // field's text back before it sends this signal. A negative result keeps the wizard on its
    // page.
    const char *name = VELK_Dialog_GetWidgetText(dlg, "name");
    if (!name || !*name) return -1;
  }
  if (signal == VELK_DialogSignal_ValueChanged && std::string(sender) == "agree")
    VELK_Dialog_SetWidgetText(dlg, "status", VELK_Dialog_GetWidgetValue(dlg, "agree", 0) ? "Ready." : "Please agree.");
  return 0;
}

using DialogPtr = velk::DialogPtr;

// Parents are added before their children, since an unknown parent gives VELK_ERROR_NOT_FOUND. A
// null parent puts the widget at the top level, where the pages belong.
DialogPtr twoPages() {
  DialogPtr dlg(VELK_Dialog_new("setup"));
  VELK_Dialog_SetFlags(dlg.get(), VELK_DIALOG_FLAGS_WIZARD);
  // The empty name stands for the dialog itself, and the text becomes the window's title.
  VELK_Dialog_SetWidgetText(dlg.get(), "", "Account Setup");
  VELK_Dialog_SetSignalHandler(dlg.get(), handler);
  VELK_Dialog_AddWidget(dlg.get(), nullptr, VELK_DialogWidget_Page, "page1", "Name of the account", 0);
  VELK_Dialog_AddWidget(dlg.get(), "page1", VELK_DialogWidget_Label, "nameLabel", "Name:", 0);
  VELK_Dialog_AddWidget(dlg.get(), "page1", VELK_DialogWidget_TextField, "name", "", 0);
  VELK_Dialog_AddWidget(dlg.get(), "page1", VELK_DialogWidget_PushButton, "defaultButton", "Use Default", 0);
  VELK_Dialog_AddWidget(dlg.get(), nullptr, VELK_DialogWidget_Page, "page2", "Confirmation", 0);
  VELK_Dialog_AddWidget(dlg.get(), "page2", VELK_DialogWidget_ComboBox, "kind", nullptr, 0);
  // Choices are numbered from 0 in the order added: "Checking" is 0 and "Savings" is 1.
  VELK_Dialog_AddWidgetChoice(dlg.get(), "kind", "Checking");
  VELK_Dialog_AddWidgetChoice(dlg.get(), "kind", "Savings");
  VELK_Dialog_AddWidget(dlg.get(), "page2", VELK_DialogWidget_CheckBox, "agree", "Create the account", 0);
  VELK_Dialog_AddWidget(dlg.get(), "page2", VELK_DialogWidget_Label, "status", "Please agree.", 0);
  return dlg;
}

class RunnerTest : public guitest::Fox16GuiTest {
protected:
  void SetUp() override {
    signals.clear();
    guitest::Fox16GuiTest::SetUp();
  }
};

// Needs no window and no runner, hence a plain TEST without the fixture.
TEST(DialogDescription, TreeOfWidgets) {
  DialogPtr dlg = twoPages();
  EXPECT_STREQ(VELK_Dialog_GetFirstChild(dlg.get(), ""), "page1");
  EXPECT_STREQ(VELK_Dialog_GetNextSibling(dlg.get(), "page1"), "page2");
  EXPECT_EQ(VELK_Dialog_GetNextSibling(dlg.get(), "page2"), nullptr);
  EXPECT_STREQ(VELK_Dialog_GetFirstChild(dlg.get(), "page2"), "kind");
  EXPECT_EQ(VELK_Dialog_GetChoiceCount(dlg.get(), "kind"), 2);
  // "name" already exists on page1, yet adding it at the top level fails: names are unique in the
  // whole dialog, not per parent.
  EXPECT_EQ(VELK_Dialog_AddWidget(dlg.get(), nullptr, VELK_DialogWidget_Label, "name", "", 0), VELK_ERROR_FOUND);
  EXPECT_EQ(VELK_Dialog_AddWidget(dlg.get(), "nosuch", VELK_DialogWidget_Label, "x", "", 0), VELK_ERROR_NOT_FOUND);
  // For an unknown widget the last argument comes back as the default.
  EXPECT_EQ(VELK_Dialog_GetWidgetValue(dlg.get(), "nosuch", 7), 7);
}

TEST_F(RunnerTest, WizardFinishesWithTheValuesEntered) {
  DialogPtr dlg = twoPages();
  // Queued before VELK_Gui_ExecDialog, which returns only when the dialog is closed; the steps run
  // while it is open, so the captured locals are still alive.
  guitest::later([&] {
    guitest::flush();
    auto *runner = dynamic_cast<FOX16_DialogRunner *>(guitest::findModal());
    ASSERT_NE(runner, nullptr);
    EXPECT_EQ(runner->getTitle(), "Account Setup");
    EXPECT_EQ(runner->getNumPages(), 2);
    // Next with an empty name is refused by the handler.
    ASSERT_TRUE(userwidgets::clickControl(runner, runner, FOX16_DialogRunner::ID_NEXT));
    // Pages count from 0, so this is still the first one.
    EXPECT_EQ(runner->getPage(), 0);
    // The button fills the name; the runner shows what the handler set.
    auto *button = static_cast<FXButton *>(runner->widget("defaultButton"));
    guitest::user::click(button);
    auto *field = static_cast<FXTextField *>(runner->widget("name"));
    EXPECT_EQ(std::string(field->getText().text()), "Giro account");
    // Replaces the default the button filled in, so the final value also proves that typed text
    // reaches the description.
    ASSERT_TRUE(userwidgets::typeOver(field, "Savings 2"));
    ASSERT_TRUE(userwidgets::clickControl(runner, runner, FOX16_DialogRunner::ID_NEXT));
    EXPECT_EQ(runner->getPage(), 1);
    auto *combo = static_cast<FXComboBox *>(runner->widget("kind"));
    ASSERT_TRUE(userwidgets::pickEntry(combo, 1));
    auto *agree = static_cast<FXCheckButton *>(runner->widget("agree"));
    guitest::user::click(agree);
    // Ticking the box sent a ValueChanged signal; the handler read the new value 1, set the status
    // text, and the runner showed it in the label.
    EXPECT_EQ(std::string(static_cast<FXLabel *>(runner->widget("status"))->getText().text()), "Ready.");
    if (const char *shots = guitest::pictureFolder()) guitest::savePicture(runner, std::string(shots) + "/dialog-runner-wizard.png");
    ASSERT_TRUE(userwidgets::clickControl(runner, runner, FXDialogBox::ID_ACCEPT));
  });
  // Finishing gives a nonzero result, cancelling gives 0.
  EXPECT_NE(VELK_Gui_ExecDialog(dlg.get(), 0), 0);
  EXPECT_STREQ(VELK_Dialog_GetWidgetText(dlg.get(), "name"), "Savings 2");
  EXPECT_EQ(VELK_Dialog_GetWidgetValue(dlg.get(), "kind", -1), 1);
  EXPECT_EQ(VELK_Dialog_GetWidgetValue(dlg.get(), "agree", 0), 1);
  EXPECT_EQ(signals.front(), "1:");
  // The accepting signal comes last and names the page it was sent from; the one for cancel, "6:",
  // has no sender.
  EXPECT_EQ(signals.back(), "5:page2");
}

// The dialogs' one row of buttons: "Cancel" at the right edge, the accepting button to its
// left, "Next" and "Back" further left; in a wizard "Next" is the initial default, so that
// Enter advances. Plain dialogs say "Ok", like the program's own.
TEST_F(RunnerTest, WizardButtonsStandInTheOneRowWithNextAsTheDefault) {
  DialogPtr dlg = twoPages();
  FXMainWindow *owner = guitest::newWindow("owner", 300, 200);
  // Built by hand instead of through VELK_Gui_ExecDialog, so that the test itself can look at the
  // buttons without a modal loop.
  auto *runner = new FOX16_DialogRunner(owner, dlg.get());
  runner->create();
  runner->resize(600, 400);
  runner->show();
  // The pending layout has to be done before the positions below mean anything.
  guitest::flush();
  auto button = [runner](const char *text) {
    return guitest::findChild<FXButton>(runner, [text](FXButton *b) { return b->getText() == text; });
  };
  FXButton *back = button("Back"), *next = button("Next"), *finish = button("Finish"), *cancel = button("Cancel");
  ASSERT_TRUE(back && next && finish && cancel);
  // getX() is relative to the parent window, so these comparisons hold only while the four buttons
  // share one row as their parent.
  EXPECT_LT(back->getX(), next->getX());
  EXPECT_LT(next->getX(), finish->getX());
  EXPECT_LT(finish->getX(), cancel->getX());
  EXPECT_TRUE(next->isInitial());
  EXPECT_FALSE(finish->isInitial());
  // The runners go before the owner window and before the descriptions they were built from.
  delete runner;

  DialogPtr plain(VELK_Dialog_new("plain"));
  VELK_Dialog_AddWidget(plain.get(), nullptr, VELK_DialogWidget_Label, "text", "Nothing to ask.", 0);
  auto *form = new FOX16_DialogRunner(owner, plain.get());
  form->create();
  EXPECT_NE(nullptr, guitest::findChild<FXButton>(form, [](FXButton *b) { return b->getText() == "Ok"; }));
  delete form;
  delete owner;
}

// A form of rows (label, field) shows its fields in one column; entries the handler adds
// to a combo box later are shown.
TEST_F(RunnerTest, FormRowsAlignAndNewComboEntriesShow) {
  DialogPtr dlg(VELK_Dialog_new("form"));
  VELK_Dialog_AddWidget(dlg.get(), nullptr, VELK_DialogWidget_VBox, "form", nullptr, 0);
  // Makes the rows "aRow" and "bbRow", each with a label and a field. The labels differ much in
  // length, so the fields line up only if the rows share the width of their label column.
  for (const char *row : {"a", "bb"}) {
    const std::string name = row;
    VELK_Dialog_AddWidget(dlg.get(), "form", VELK_DialogWidget_HBox, (name + "Row").c_str(), nullptr, 0);
    VELK_Dialog_AddWidget(dlg.get(), (name + "Row").c_str(), VELK_DialogWidget_Label, (name + "Label").c_str(),
                          name == "a" ? "Id:" : "A much longer label:", 0);
    VELK_Dialog_AddWidget(dlg.get(), (name + "Row").c_str(), VELK_DialogWidget_TextField, name.c_str(), "", 0);
  }
  VELK_Dialog_AddWidget(dlg.get(), "form", VELK_DialogWidget_ComboBox, "choice", nullptr, 0);
  VELK_Dialog_AddWidgetChoice(dlg.get(), "choice", "One");
  guitest::later([&dlg] {
    guitest::flush();
    auto *runner = dynamic_cast<FOX16_DialogRunner *>(guitest::findModal());
    ASSERT_NE(nullptr, runner);
    FXWindow *a = runner->widget("a"), *bb = runner->widget("bb");
    FXint ax = 0, ay = 0, bx = 0, by = 0;
    // The two fields have different rows as parents, so their origins are first converted to the
    // runner's coordinates; their own getX() would not be comparable.
    a->translateCoordinatesTo(ax, ay, runner, 0, 0);
    bb->translateCoordinatesTo(bx, by, runner, 0, 0);
    EXPECT_EQ(ax, bx);
    // Emptied first, as "One" is in the list already: the count below is then 2 and not 3.
    VELK_Dialog_ClearWidgetChoices(dlg.get(), "choice");
    for (const char *c : {"One", "Two"})
      VELK_Dialog_AddWidgetChoice(dlg.get(), "choice", c);
    VELK_Dialog_SetWidgetValue(dlg.get(), "choice", 1);
    // The description was changed here outside a signal of the handler, so the test itself has the
    // runner bring it to the widgets.
    runner->toWidgets();
    auto *combo = static_cast<FXComboBox *>(runner->widget("choice"));
    EXPECT_EQ(2, combo->getNumItems());
    EXPECT_STREQ("Two", combo->getText().text());
    ASSERT_TRUE(userwidgets::clickControl(runner, runner, FXDialogBox::ID_CANCEL));
  });
  VELK_Gui_ExecDialog(dlg.get(), 0);
}

// Return typed in a text field, as a user types it, takes the text and presses the
// default button: "Next" on a wizard's first page, "Finish" on its last.
TEST_F(RunnerTest, ReturnInAFieldPressesTheDefaultButton) {
  DialogPtr dlg = twoPages();
  // No page has the number -1, so the check at the end fails if the steps stop before the page is
  // noted.
  int pageAfterReturn = -1;
  guitest::later([&] {
    auto *runner = guitest::user::waitForModal<FOX16_DialogRunner>();
    ASSERT_NE(runner, nullptr);
    auto *field = static_cast<FXTextField *>(runner->widget("name"));
    guitest::user::click(field);
    // Keys go to the focused widget, so typing waits until the click has taken effect.
    ASSERT_TRUE(guitest::user::waitForFocus(field));
    guitest::user::type("Savings 3");
    guitest::user::key(KEY_Return);
    // The first Return has to get past the handler, which lets Next through because the typed name
    // is already in the description.
    pageAfterReturn = runner->getPage();
    auto *agree = static_cast<FXCheckButton *>(runner->widget("agree"));
    guitest::user::click(agree);
    // The focus is now on the check box, yet Return finishes the dialog, since the default has
    // moved from "Next" to "Finish".
    guitest::user::key(KEY_Return);
  });
  EXPECT_NE(VELK_Gui_ExecDialog(dlg.get(), 0), 0);
  EXPECT_EQ(pageAfterReturn, 1);
  EXPECT_STREQ(VELK_Dialog_GetWidgetText(dlg.get(), "name"), "Savings 3");
  EXPECT_EQ(VELK_Dialog_GetWidgetValue(dlg.get(), "agree", 0), 1);
}

// The dialog opens with its first field focused: what the user types at once goes there,
// and replaces what the field opens with (a path remembered from the last import) instead
// of being appended to it.
TEST_F(RunnerTest, WhatTheUserTypesAtOnceGoesIntoTheFirstField) {
  for (const char *remembered : {"", "/home/user/last-import.sta"}) {
    DialogPtr dlg = twoPages();
    // Set before the runner exists, so the field opens with this text.
    VELK_Dialog_SetWidgetText(dlg.get(), "name", remembered);
    FXString typed;
    guitest::later([&] {
      auto *runner = guitest::user::waitForModal<FOX16_DialogRunner>();
      ASSERT_NE(runner, nullptr);
      // Typed without a click first: the text arrives only if the field has the focus, and
      // replaces the path only if that is selected.
      guitest::user::type("Savings 3");
      // Taken from the widget while the dialog is open, because it is cancelled next and the test
      // is about what the field shows.
      typed = static_cast<FXTextField *>(runner->widget("name"))->getText();
      ASSERT_TRUE(userwidgets::clickControl(runner, runner, FXDialogBox::ID_CANCEL));
    });
    EXPECT_EQ(VELK_Gui_ExecDialog(dlg.get(), 0), 0);
    EXPECT_STREQ(typed.text(), "Savings 3") << remembered;
  }
}

TEST_F(RunnerTest, CancelGivesZero) {
  DialogPtr dlg = twoPages();
  guitest::later([] {
    auto *runner = guitest::user::waitForModal<FOX16_DialogRunner>();
    ASSERT_NE(runner, nullptr);
    ASSERT_TRUE(userwidgets::clickControl(runner, runner, FXDialogBox::ID_CANCEL));
  });
  EXPECT_EQ(VELK_Gui_ExecDialog(dlg.get(), 0), 0);
  EXPECT_EQ(signals.back(), "6:");
}

}  // namespace
