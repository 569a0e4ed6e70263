// The application base: icons by name, dialog configurations, actions and menus, tabs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include <velkano/configmgr.h>
#include <velkano/dbnode.h>
#include <velkano/holders.h>
#include <widgora/action.h>
#include <widgora/app.h>
#include <widgora/theme.h>
#include <widgora/tooltip.h>

#include "guitest.h"
#include "program_icons.h"
#include "testsupport.h"
#include "user_widgets.h"

namespace {

// Runs each name in kProgramIcons through getIcon twice: the second lookup must return the very
// same pointer, so callers share one icon per name.
TEST(App, EveryProgramIconLoads) {
  FXXApp *app = guitest::app();
  for (const char *n : guitest::kProgramIcons) {
    FXIcon *icon = app->getIcon(n);
    ASSERT_NE(icon, nullptr) << n;
    // The expected width comes from the name itself: one containing "24x24" must load 24 pixels
    // wide, any other name 16. The height is not checked.
    EXPECT_EQ(icon->getWidth(), std::string(n).find("24x24") != std::string::npos ? 24 : 16) << n;
    EXPECT_EQ(app->getIcon(n), icon);  // kept by the application
  }
  // None of these may yield an icon: the empty name, names with a slash or a leading dot, and a
  // plain name that does not exist. A lookup must not reach files outside the icon set.
  for (const char *bad : {"", "../icons/account", "/etc/passwd", ".hidden", "nosuchicon", "a/b"})
    EXPECT_EQ(app->getIcon(bad), nullptr) << bad;
  EXPECT_EQ(app->getIcon(nullptr), nullptr);
}

// The toolkit draws an icon's pixels without their alpha: a "not" icon must differ clearly
// from its icon in the colours of the pixels it draws, or a set and an unset flag look alike.
TEST(App, NotIconsLookApartFromTheirIcons) {
  FXXApp *app = guitest::app();
  for (const std::string name : {"booked_full", "multisplit", "multicurrency", "new"}) {
    SCOPED_TRACE(name);
    FXIcon *on = app->getIcon(name.c_str());
    // A leading "!" asks for the "not" icon, so "new" is compared with "!new".
    FXIcon *off = app->getIcon(("!" + name).c_str());
    ASSERT_NE(on, nullptr);
    ASSERT_NE(off, nullptr);
    // One index runs over both pixel arrays below, so they must hold the same number of pixels.
    ASSERT_EQ(on->getWidth() * on->getHeight(), off->getWidth() * off->getHeight());
    int drawn = 0, difference = 0;
    for (FXint i = 0; i < on->getWidth() * on->getHeight(); i++) {
      const FXColor a = on->getData()[i], b = off->getData()[i];
      // A pixel fully transparent in either icon is skipped; only those drawn in both are
      // compared.
      if (FXALPHAVAL(a) == 0 || FXALPHAVAL(b) == 0) continue;
      drawn++;
      // A pixel's distance is its largest channel difference: (200, 10, 10) against (150, 40, 10)
      // gives max(50, 30, 0) = 50.
      difference += std::max({std::abs(FXREDVAL(a) - FXREDVAL(b)), std::abs(FXGREENVAL(a) - FXGREENVAL(b)),
                              std::abs(FXBLUEVAL(a) - FXBLUEVAL(b))});
    }
    // Stops the test before the division below when the icons have no drawn pixel in common. That
    // division is an integer one, so a total of 399 over 10 pixels counts as 39 and fails.
    ASSERT_GT(drawn, 0);
    // The mean colour distance of a drawn pixel, of 255.
    EXPECT_GE(difference / drawn, 40);
  }
}

// Walks one configuration through a store in a temporary directory. A lookup gives null without a
// manager, null again while the store is empty, and the saved values once they are written.
TEST(App, DialogConfigurationsRoundTrip) {
  FXXApp *app = guitest::app();
  EXPECT_EQ(app->getDialogConfig("ff_editaccount"), nullptr);  // no store
  testsupport::TempDir dir;
  std::string url = "dir://" + dir.path();
  VELK_CONFIGMGR *mgr = VELK_ConfigMgr_Factory(url.c_str());
  ASSERT_NE(mgr, nullptr);
  app->setConfigManager(mgr);
  EXPECT_EQ(app->getDialogConfig("ff_editaccount"), nullptr);
  velk::DbNodePtr group(VELK_DB_Group_new("config"));
  VELK_DB_SetIntValue(group.get(), VELK_DB_FLAGS_OVERWRITE_VARS, "width", 640);
  VELK_DB_SetCharValue(group.get(), VELK_DB_FLAGS_OVERWRITE_VARS, "columns/name", "Name");
  EXPECT_EQ(app->setDialogConfig("ff_editaccount", group.get()), 0);
  VELK_DB_SetIntValue(group.get(), VELK_DB_FLAGS_OVERWRITE_VARS, "width", 1);  // the store keeps a copy
  velk::DbNodePtr back(app->getDialogConfig("ff_editaccount"));
  ASSERT_NE(back, nullptr);
  // Only a copy taken at the time of the save gives 640; a store that shared the caller's group
  // would return the later 1.
  EXPECT_EQ(VELK_DB_GetIntValue(back.get(), "width", 0, 0), 640);
  EXPECT_STREQ(VELK_DB_GetCharValue(back.get(), "columns/name", 0, ""), "Name");
  EXPECT_EQ(app->getDialogConfig("other"), nullptr);
  // An empty name is refused with a negative result, even though the group is valid.
  EXPECT_LT(app->setDialogConfig("", group.get()), 0);
  // Detached before the manager is freed, so that the application is not left pointing at it.
  app->setConfigManager(nullptr);
  VELK_ConfigMgr_free(mgr);
}

// A message target that records what reaches it. Returning 0 reports each message as not handled,
// so a sender that asks its target first goes on with its own processing.
class Counter : public FXObject {
public:
  // Kept in order of arrival, so a test can check which message came first as well as how many
  // came.
  std::vector<FXuint> ids;
  long handle(FXObject *, FXSelector sel, void *) override {
    if (FXSELTYPE(sel) == SEL_COMMAND) ids.push_back(FXSELID(sel));
    // A press is stored as the marker 1000, which differs from the command ids used in these tests
    // (5, 7, 8 and 42).
    if (FXSELTYPE(sel) == SEL_LEFTBUTTONPRESS) ids.push_back(1000);
    return 0;
  }
};

TEST(App, ActionsInMenusSendTheirCommand) {
  guitest::app();
  Counter counter;
  FXMainWindow *window = guitest::newWindow("menu", 300, 200);
  std::unique_ptr<FXXMenuContainer> bar(FXXMenuContainer::createMenuBar(window));
  FXXMenuContainer *file = FXXMenuContainer::createMenuTitle(bar.get(), "file", "&File");
  FXXMenuContainer *recent = FXXMenuContainer::createMenuCascade(file, "recent", "Recently Opened...");
  FXXMenuContainer::insertSpacer(bar.get());
  FXXMenuContainer::createMenuTitle(bar.get(), "help", "&Help");
  FXXAction open("open", "&Open", nullptr, &counter, 42);
  open.addToMenu(file);
  open.addToMenu(recent);
  guitest::showWindow(window);
  open.create();
  // The search goes below the top level: "recent" hangs under "file", not directly under the bar.
  EXPECT_EQ(bar->findContainer("recent"), recent);
  // One entry for each menu the action was added to.
  EXPECT_EQ(open.getNumEntries(), 2);
  auto *entry = guitest::findChild<FXMenuCommand>(file->getMenuPane());
  ASSERT_NE(entry, nullptr);
  ASSERT_TRUE(userwidgets::openMenu(window, file->getMenuPane()));
  guitest::user::click(entry);
  open.disable();
  EXPECT_FALSE(entry->isEnabled());
  open.trigger();  // a disabled action sends nothing
  open.enable();
  open.trigger();
  // One 42 comes from the click and one from the trigger after enable; the trigger while disabled
  // must add none.
  EXPECT_EQ(counter.ids, (std::vector<FXuint>{42, 42}));
  EXPECT_FALSE(file->getMenuPane()->shown());
  recent->disable();
  bar.reset();  // menus go before the action: the action forgets its entries
  EXPECT_EQ(open.getNumEntries(), 0);
  delete window;
}

// A menu whose actions are made anew (the recently opened books) shows only the new ones: an
// action deleted takes its entries with it, rather than leaving entries that send nothing.
TEST(App, ADeletedActionTakesItsEntriesWithIt) {
  guitest::app();
  Counter counter;
  FXMainWindow *window = guitest::newWindow("menu", 300, 200);
  std::unique_ptr<FXXMenuContainer> bar(FXXMenuContainer::createMenuBar(window));
  FXXMenuContainer *recent =
      FXXMenuContainer::createMenuCascade(FXXMenuContainer::createMenuTitle(bar.get(), "file", "&File"), "recent",
                                          "Recently Opened...");
  guitest::showWindow(window);
  // Reads the pane's children afresh on each call and keeps the text of the menu commands, in menu
  // order.
  auto labels = [recent] {
    std::vector<std::string> out;
    for (FXWindow *w = recent->getMenuPane()->getFirst(); w; w = w->getNext())
      if (auto *entry = dynamic_cast<FXMenuCommand *>(w)) out.push_back(entry->getText().text());
    return out;
  };
  // Both actions share the name "recent1" but differ in label and id (7 and 8), so a leftover
  // entry would show up in the labels.
  auto *old = new FXXAction("recent1", "dir:///old", nullptr, &counter, 7);
  old->addToMenu(recent);
  old->create();
  // Here the action goes while its menu still lives, the reverse of the order in the test above.
  delete old;
  FXXAction fresh("recent1", "dir:///new", nullptr, &counter, 8);
  fresh.addToMenu(recent);
  fresh.create();
  EXPECT_EQ(labels(), (std::vector<std::string>{"dir:///new"}));
  auto *entry = guitest::findChild<FXMenuCommand>(recent->getMenuPane());
  ASSERT_NE(entry, nullptr);
  FXMenuPane *file = bar->findContainer("file")->getMenuPane();
  ASSERT_TRUE(userwidgets::openMenu(window, file));
  // The cascade opens from the file pane, so that pane has to be open first; only then can the
  // entry be clicked.
  ASSERT_TRUE(userwidgets::openMenu(file, recent->getMenuPane()));
  guitest::user::click(entry);
  EXPECT_EQ(counter.ids, (std::vector<FXuint>{8}));
  bar.reset();
  delete window;
}

TEST(App, TabPressGoesToTheTargetFirstAndToolTipsRenderMarkup) {
  guitest::app();
  Counter counter;
  FXMainWindow *window = guitest::newWindow("tabs", 300, 200);
  auto *book = new FXTabBook(window, nullptr, 0, LAYOUT_FILL_X | LAYOUT_FILL_Y);
  auto *tab = new ThemeTabItem(book, "Accounts", guitest::app()->getIcon("closetab"));
  tab->setTarget(&counter);
  new FXLabel(book, "page");
  new ThemeButton(window, "&Ok", nullptr, &counter, 5, FXuint(BUTTON_DEFAULT) | FXuint(FRAME_RAISED));
  guitest::showWindow(window);
  // Six pixels from the right edge, where the tab draws its icon.
  guitest::user::click(tab, tab->getWidth() - 6, tab->getHeight() / 2);
  ASSERT_FALSE(counter.ids.empty());
  // Only the first id is checked, as the same click may send further messages after the press.
  EXPECT_EQ(counter.ids.front(), 1000u);
  EXPECT_TRUE(tab->isOnIcon(tab->getWidth() - 8));
  EXPECT_FALSE(tab->isOnIcon(4));

  auto *tip = new FXXToolTip(guitest::app(), TOOLTIP_VARIABLE);
  tip->create();
  tip->setText("<html><h2>Account</h2><table><tr><td>Balance</td><td><font color=\"dark green\">12.00</font></td></tr></table></html>");
  // Measured before the next setText, because the default size follows the current text.
  FXint markupWidth = tip->getDefaultWidth();
  FXint markupHeight = tip->getDefaultHeight();
  tip->setText("<b>not mark-up</b>");  // without <html> a tip is plain text
  EXPECT_GT(tip->getDefaultWidth(), tip->getFont()->getTextWidth("not mark-up"));
  EXPECT_GT(markupHeight, tip->getDefaultHeight());
  // Both cells stand side by side in one table row, so the tip must be wider than their texts
  // joined.
  EXPECT_GT(markupWidth, tip->getFont()->getTextWidth("Balance12.00"));
  // The tag is recognised in capitals too.
  EXPECT_TRUE(FXXToolTip::isMarkup("<HTML>x"));
  delete tip;
  delete window;
}

// A tip shown for a window stays only while that window takes input: a modal dialog opened
// elsewhere hides it, and the dialog's own widgets still show theirs.
TEST(App, AModalDialogHidesTheTipOfAWindowOutsideIt) {
  guitest::app();
  FXMainWindow *window = guitest::newWindow("tips", 300, 200);
  auto *label = new FXLabel(window, "Task with a tip", nullptr, LABEL_NORMAL | LAYOUT_FILL_X | LAYOUT_FILL_Y);
  label->setTipText("Task tip");
  guitest::showWindow(window);
  // A permanent tip does not time out, so its disappearance below must have another cause.
  auto *tip = new FXXToolTip(guitest::app(), TOOLTIP_PERMANENT);
  tip->create();
  // The pause belongs to the shared application, so the old value is put back at the end.
  const FXuint pause = guitest::app()->getTooltipPause();
  guitest::app()->setTooltipPause(10);
  guitest::user::move(label, label->getWidth() / 2, label->getHeight() / 2);
  ASSERT_TRUE(guitest::user::waitUntil([&] { return tip->shown() && tip->getText() == "Task tip"; }));

  // The dialog stands beside the window, away from the pointer.
  FXDialogBox dialog(window, "Modal", DECOR_ALL, window->getX() + window->getWidth() + 40, window->getY(), 200, 120);
  // The button sends ID_CANCEL to the dialog, so clicking it at the end of the callback ends the
  // modal run.
  auto *button = new FXButton(&dialog, "Close", nullptr, &dialog, FXDialogBox::ID_CANCEL, BUTTON_NORMAL);
  button->setTipText("Close tip");
  bool hiddenInDialog = false, dialogTip = false;
  guitest::runModal(&dialog, [&](FXDialogBox *) {
    // Waited for before the pointer moves, so that the dialog's opening alone must hide the tip.
    hiddenInDialog = guitest::user::waitUntil([&] { return !tip->shown(); });
    guitest::user::move(button, button->getWidth() / 2, button->getHeight() / 2);
    // The same tip object serves both windows, so its text has to be checked as well as its being
    // shown.
    dialogTip = guitest::user::waitUntil([&] { return tip->shown() && tip->getText() == "Close tip"; });
    guitest::user::click(button);
  });
  EXPECT_TRUE(hiddenInDialog) << "the window's tip stayed over the modal dialog";
  EXPECT_TRUE(dialogTip) << "the dialog's own button showed no tip";
  guitest::app()->setTooltipPause(pause);
  delete tip;
  delete window;
}

}  // namespace
