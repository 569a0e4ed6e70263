// FOX16_Gui through the utility library's calls: progress with abort, messages, the
// password dialog with the password store, certificates, the HTML form of texts.
#include <gtest/gtest.h>

#include <fxkeys.h>

#include <cstring>
#include <functional>
#include <string>

#include <velkano/dbnode.h>
#include <velkano/error.h>
#include <velkano/gui.h>
#include <velkano/holders.h>
#include <velkano/logger.h>
#include <velkano/passwordstore.h>
#include <velkgui/fox16_dialogs.h>
#include <velkgui/fox16_gui.h>
#include <widgora/app.h>

#include "fox16_gui_test.h"
#include "guitest.h"
#include "testsupport.h"
#include "user_widgets.h"

namespace {

class Fox16GuiTest : public guitest::Fox16GuiTest {
protected:
  // Answers the next modal dialog, once it is a T, with action.
  template <class T>
  void answer(const std::function<void(T *)> &action) {
    guitest::laterWithModal<T>(action);
  }
  // Clicks the button of dialog d that sends id to it.
  static void press(FXDialogBox *d, FXSelector id) { ASSERT_TRUE(userwidgets::clickControl(d, d, id)); }
  static void typeInto(FXTextField *field, const char *text) { ASSERT_TRUE(userwidgets::typeOver(field, text)); }
};

TEST_F(Fox16GuiTest, ProgressAbortGivesUserAborted) {
  uint32_t id = VELK_Gui_ProgressStart(VELK_GUI_PROGRESS_SHOW_LOG | VELK_GUI_PROGRESS_SHOW_PROGRESS |
                                           VELK_GUI_PROGRESS_ALLOW_ABORT,
                                       "Import", "Importing statements", 10, 0);
  ASSERT_NE(id, 0u);
  FOX16_ProgressDialog *dlg = gui->getProgressDialog(id);
  ASSERT_NE(dlg, nullptr);
  EXPECT_TRUE(dlg->shown());
  EXPECT_EQ(VELK_Gui_ProgressAdvance(id, VELK_GUI_PROGRESS_ONE), 0);
  EXPECT_EQ(VELK_Gui_ProgressLog(0, VELK_LoggerLevel_Notice, "Statement 1 read"), 0);
  EXPECT_EQ(dlg->getBar()->getProgress(), 1u);
  EXPECT_NE(std::string(dlg->getLog()->getText().text()).find("Statement 1 read"), std::string::npos);
  // The user presses Abort while the work goes on.
  FXButton *abort = dlg->getAbortButton();
  guitest::user::click(abort);
  EXPECT_EQ(VELK_Gui_ProgressAdvance(id, 5), VELK_ERROR_USER_ABORTED);
  EXPECT_EQ(VELK_Gui_ProgressEnd(id), 0);
  EXPECT_EQ(gui->getProgressDialog(id), nullptr);
  // Without the abort flag there is no button to press.
  id = VELK_Gui_ProgressStart(VELK_GUI_PROGRESS_SHOW_PROGRESS, "Work", "", 3, 0);
  EXPECT_FALSE(gui->getProgressDialog(id)->getAbortButton()->shown());
  EXPECT_EQ(VELK_Gui_ProgressAdvance(id, 3), 0);
  EXPECT_EQ(VELK_Gui_ProgressEnd(id), 0);
}

TEST_F(Fox16GuiTest, MessageBoxAnswersTheButtonPressed) {
  answer<FOX16_MessageDialog>([](FOX16_MessageDialog *d) { press(d, FOX16_MessageDialog::ID_BUTTON2); });
  EXPECT_EQ(VELK_Gui_MessageBox(VELK_GUI_MSG_FLAGS_TYPE_WARN, "Question", "Delete it?", "Yes", "No", nullptr, 0), 2);
  answer<FOX16_MessageDialog>([](FOX16_MessageDialog *d) { EXPECT_TRUE(userwidgets::escapeFrom(d)); });
  EXPECT_EQ(VELK_Gui_MessageBox(0, "Info", "Done", "OK", nullptr, nullptr, 0), VELK_ERROR_USER_ABORTED);
  // Non-interactive: ordinary questions get the confirmative answer, certificates never.
  VELK_Gui_AddFlags(gui->getCInterface(), VELK_GUI_FLAGS_NONINTERACTIVE);
  EXPECT_EQ(VELK_Gui_MessageBox(VELK_GUI_MSG_FLAGS_CONFIRM_B2, "Q", "Go on?", "No", "Yes", nullptr, 0), 2);
  VELK_GUI_CERTINFO cert = {"CN=bank", "CN=ca", "ab:cd", "20240101", "20250101", "unknown issuer"};
  answer<FOX16_MessageDialog>([](FOX16_MessageDialog *d) { press(d, FOX16_MessageDialog::ID_BUTTON2); });
  EXPECT_EQ(VELK_Gui_CheckCert(&cert, 0), VELK_ERROR_USER_ABORTED);
  answer<FOX16_MessageDialog>([](FOX16_MessageDialog *d) { press(d, FOX16_MessageDialog::ID_BUTTON1); });
  EXPECT_EQ(VELK_Gui_CheckCert(&cert, 0), 0);
}

TEST_F(Fox16GuiTest, PasswordDialogChecksAndKeepsPinsInTheStore) {
  testsupport::TempDir dir;
  std::string path = dir.file("passwd.db");
  VELK_PASSWORD_STORE *store = VELK_PasswordStore_new(path.c_str());
  gui->setPasswordStore(store);
  gui->setPasswordDb(VELK_DB_Group_new("TempPasswords"), 0);
  // Asked: the PIN, then the store's master password (twice, it is new).
  answer<FOX16_PasswordDialog>([this](FOX16_PasswordDialog *d) {
    // A PIN too short is refused in the dialog.
    typeInto(d->getField(), "12");
    press(d, FXDialogBox::ID_ACCEPT);
    EXPECT_FALSE(d->getProblemLabel()->getText().empty());
    typeInto(d->getField(), "12345");
    ASSERT_NE(d->getRememberBox(), nullptr);
    guitest::user::click(d->getRememberBox());
    EXPECT_TRUE(d->getRememberBox()->getCheck());
    // The store's new master password, asked in a second dialog over the first.
    const auto isMaster = [d](FXWindow *w) { return w != d && dynamic_cast<FOX16_PasswordDialog *>(w) != nullptr; };
    guitest::laterWithModal(isMaster, [](FXWindow *w) {
      auto *m = static_cast<FOX16_PasswordDialog *>(w);
      ASSERT_NE(m->getConfirmField(), nullptr);
      typeInto(m->getField(), "master-pw");
      typeInto(m->getConfirmField(), "master-pw");
      press(m, FXDialogBox::ID_ACCEPT);
    });
    press(d, FXDialogBox::ID_ACCEPT);
  });
  char pin[16];
  ASSERT_EQ(VELK_Gui_GetPassword(0, "PIN_bank_1", "PIN", "Enter the PIN", pin, 4, sizeof pin,
                                 VELK_Gui_PasswordMethod_Text, nullptr, 0),
            0);
  EXPECT_STREQ(pin, "12345");
  // The run's cache answers now; after status 4 the store answers, without a dialog.
  ASSERT_EQ(VELK_Gui_GetPassword(0, "PIN_bank_1", "PIN", "", pin, 4, sizeof pin, VELK_Gui_PasswordMethod_Text,
                                 nullptr, 0),
            0);
  VELK_Gui_SetPasswordStatus(nullptr, nullptr, VELK_Gui_PasswordStatus_Remove, 0);
  EXPECT_EQ(VELK_DB_Variables_Count(VELK_Gui_GetPasswordDb(gui->getCInterface())), 0);
  std::memset(pin, 0, sizeof pin);
  ASSERT_EQ(VELK_Gui_GetPassword(0, "PIN_bank_1", "PIN", "", pin, 4, sizeof pin, VELK_Gui_PasswordMethod_Text,
                                 nullptr, 0),
            0);
  EXPECT_STREQ(pin, "12345");
  // A PIN the bank refused leaves the store; cancelling gives VELK_ERROR_USER_ABORTED.
  VELK_Gui_SetPasswordStatus("PIN_bank_1", nullptr, VELK_Gui_PasswordStatus_Bad, 0);
  answer<FOX16_PasswordDialog>([](FOX16_PasswordDialog *d) { press(d, FXDialogBox::ID_CANCEL); });
  EXPECT_EQ(VELK_Gui_GetPassword(0, "PIN_bank_1", "PIN", "", pin, 4, sizeof pin, VELK_Gui_PasswordMethod_Text,
                                 nullptr, 0),
            VELK_ERROR_USER_ABORTED);
  gui->setPasswordStore(nullptr);
  VELK_PasswordStore_free(store);
}

// A label of dialog w that holds text, or NULL.
FXLabel *labelWith(FXWindow *w, const char *text) {
  return guitest::findChild<FXLabel>(w, [text](FXLabel *l) { return l->getText().find(text) >= 0; });
}

// The store's master password as the user types it into the next password dialog that says
// prompt, and the button pressed.
void answerMaster(const char *prompt, const char *typed, FXSelector button = FXDialogBox::ID_ACCEPT) {
  guitest::laterWithModal(
      [prompt](FXWindow *w) { return dynamic_cast<FOX16_PasswordDialog *>(w) && labelWith(w, prompt); },
      [typed, button](FXWindow *w) {
        auto *d = static_cast<FOX16_PasswordDialog *>(w);
        if (typed) ASSERT_TRUE(userwidgets::typeOver(d->getField(), typed));
        if (typed && d->getConfirmField()) ASSERT_TRUE(userwidgets::typeOver(d->getConfirmField(), typed));
        ASSERT_TRUE(userwidgets::clickControl(d, d, button));
      });
}

// The PIN dialog (the one offering to keep the PIN): types pin, ticks the box when keep,
// and calls then() before pressing Ok (to queue what comes next).
void answerPin(const char *pin, bool keep, const std::function<void()> &then = nullptr) {
  guitest::laterWithModal(
      [](FXWindow *w) {
        auto *d = dynamic_cast<FOX16_PasswordDialog *>(w);
        return d && d->getRememberBox() != nullptr;
      },
      [pin, keep, then](FXWindow *w) {
        auto *d = static_cast<FOX16_PasswordDialog *>(w);
        ASSERT_TRUE(userwidgets::typeOver(d->getField(), pin));
        if (keep) guitest::user::click(d->getRememberBox());
        if (then) then();
        ASSERT_TRUE(userwidgets::clickControl(d, d, FXDialogBox::ID_ACCEPT));
      });
}

// The bank's PIN changed after 12345 was kept. A wrong master password is said and asked
// again; a new PIN that could not be kept is said, and the kept one is never sent unasked
// after it: the next run asks for the PIN.
TEST_F(Fox16GuiTest, AWrongMasterPasswordIsSaidAndAStalePinNeverSentUnasked) {
  testsupport::TempDir dir;
  const std::string path = dir.file("passwd.db");
  gui->setPasswordDb(VELK_DB_Group_new("TempPasswords"), 0);
  const char *kAskMaster = "Please enter the master password";
  const char *kWrong = "The master password was wrong";
  {
    // A new store takes no master password under 8 characters: the dialog refuses "abcd".
    velk::PasswordStorePtr store(VELK_PasswordStore_new(path.c_str()));
    guitest::laterWithModal(
        [](FXWindow *w) { return dynamic_cast<FOX16_PasswordDialog *>(w) && labelWith(w, "choose a master password"); },
        [](FXWindow *w) {
          auto *d = static_cast<FOX16_PasswordDialog *>(w);
          ASSERT_TRUE(userwidgets::typeOver(d->getField(), "abcd"));
          ASSERT_TRUE(userwidgets::typeOver(d->getConfirmField(), "abcd"));
          ASSERT_TRUE(userwidgets::clickControl(d, d, FXDialogBox::ID_ACCEPT));
          EXPECT_NE(d->getProblemLabel()->getText().find("8"), -1) << d->getProblemLabel()->getText().text();
          ASSERT_TRUE(userwidgets::typeOver(d->getField(), "master-pw"));
          ASSERT_TRUE(userwidgets::typeOver(d->getConfirmField(), "master-pw"));
          ASSERT_TRUE(userwidgets::clickControl(d, d, FXDialogBox::ID_ACCEPT));
        });
    ASSERT_EQ(0, VELK_PasswordStore_SetPassword(store.get(), "PIN_bank_1", "12345"));
  }
  char pin[16] = {};
  {
    // Next run: a wrong master password, said in the next question, then the right one.
    velk::PasswordStorePtr store(VELK_PasswordStore_new(path.c_str()));
    gui->setPasswordStore(store.get());
    answerMaster(kAskMaster, "wrong-pw");
    answerMaster(kWrong, "master-pw");
    ASSERT_EQ(0, VELK_Gui_GetPassword(0, "PIN_bank_1", "PIN", "Enter the PIN", pin, 4, sizeof pin,
                                      VELK_Gui_PasswordMethod_Text, nullptr, 0));
    EXPECT_STREQ(pin, "12345");
    gui->setPasswordStore(nullptr);
  }
  VELK_Gui_SetPasswordStatus(nullptr, nullptr, VELK_Gui_PasswordStatus_Remove, 0);
  {
    // Next run: the master password is not given; the user types the new PIN and wants it
    // kept, mistypes the master password and gives up: that the PIN was not kept is said.
    velk::PasswordStorePtr store(VELK_PasswordStore_new(path.c_str()));
    gui->setPasswordStore(store.get());
    answerMaster(kAskMaster, nullptr, FXDialogBox::ID_CANCEL);
    std::string told;
    answerPin("67890", true, [&] {
      answerMaster(kAskMaster, "wrong-pw");
      answerMaster(kWrong, nullptr, FXDialogBox::ID_CANCEL);
      answer<FOX16_MessageDialog>([&told](FOX16_MessageDialog *d) {
        if (FXLabel *l = labelWith(d, "could not be kept")) told = l->getText().text();
        press(d, FOX16_MessageDialog::ID_BUTTON1);
      });
    });
    ASSERT_EQ(0, VELK_Gui_GetPassword(0, "PIN_bank_1", "PIN", "Enter the PIN", pin, 4, sizeof pin,
                                      VELK_Gui_PasswordMethod_Text, nullptr, 0));
    EXPECT_STREQ(pin, "67890");
    EXPECT_NE(told.find("no master password was given"), std::string::npos) << told;
    gui->setPasswordStore(nullptr);
  }
  VELK_Gui_SetPasswordStatus(nullptr, nullptr, VELK_Gui_PasswordStatus_Remove, 0);
  {
    // Next run: the old PIN is not sent; the PIN is asked, without the master password.
    velk::PasswordStorePtr store(VELK_PasswordStore_new(path.c_str()));
    gui->setPasswordStore(store.get());
    answerPin("67890", false);
    std::memset(pin, 0, sizeof pin);
    ASSERT_EQ(0, VELK_Gui_GetPassword(0, "PIN_bank_1", "PIN", "Enter the PIN", pin, 4, sizeof pin,
                                      VELK_Gui_PasswordMethod_Text, nullptr, 0));
    EXPECT_STREQ(pin, "67890");
    gui->setPasswordStore(nullptr);
    // Read back: the store hands out nothing for the token.
    char kept[16];
    EXPECT_EQ(VELK_ERROR_NOT_FOUND, VELK_PasswordStore_GetPassword(store.get(), "PIN_bank_1", kept, 4, sizeof kept));
  }
}

// The PIN dialog (titled "PIN"), which must not offer the store: types pin and presses Ok.
void answerPlainPin(const char *pin) {
  guitest::laterWithModal(
      [](FXWindow *w) {
        return dynamic_cast<FOX16_PasswordDialog *>(w) && static_cast<FXTopWindow *>(w)->getTitle() == "PIN";
      },
      [pin](FXWindow *w) {
        auto *d = static_cast<FOX16_PasswordDialog *>(w);
        EXPECT_EQ(nullptr, d->getRememberBox()) << "the store is not offered";
        ASSERT_TRUE(userwidgets::typeOver(d->getField(), pin));
        ASSERT_TRUE(userwidgets::clickControl(d, d, FXDialogBox::ID_ACCEPT));
      });
}

// Three wrong master passwords: the store is given up for the session, and the user is told
// so before the PIN is asked; the PIN dialog no longer offers to keep the PIN, and no later
// PIN of the session asks for the master password again.
TEST_F(Fox16GuiTest, ThreeWrongMasterPasswordsGiveUpTheStoreForTheSession) {
  testsupport::TempDir dir;
  const std::string path = dir.file("passwd.db");
  gui->setPasswordDb(VELK_DB_Group_new("TempPasswords"), 0);
  {
    velk::PasswordStorePtr store(VELK_PasswordStore_new(path.c_str()));
    answerMaster("choose a master password", "master-pw");
    ASSERT_EQ(0, VELK_PasswordStore_SetPassword(store.get(), "PIN_bank_1", "12345"));
  }
  velk::PasswordStorePtr store(VELK_PasswordStore_new(path.c_str()));
  gui->setPasswordStore(store.get());
  answerMaster("Please enter the master password", "wrong-1");
  // The second and third questions look alike: the third answer is queued once the second
  // question holds its answer, and takes a question still empty.
  std::function<void(int)> answerWrong = [&answerWrong](int n) {
    guitest::laterWithModal(
        [](FXWindow *w) {
          auto *d = dynamic_cast<FOX16_PasswordDialog *>(w);
          return d && labelWith(w, "The master password was wrong") && d->getField()->getText().empty();
        },
        [n, &answerWrong](FXWindow *w) {
          auto *d = static_cast<FOX16_PasswordDialog *>(w);
          ASSERT_TRUE(userwidgets::typeOver(d->getField(), ("wrong-" + std::to_string(n)).c_str()));
          if (n < 3) answerWrong(n + 1);
          ASSERT_TRUE(userwidgets::clickControl(d, d, FXDialogBox::ID_ACCEPT));
        });
  };
  answerWrong(2);
  std::string told;
  answer<FOX16_MessageDialog>([&told](FOX16_MessageDialog *d) {
    if (FXLabel *l = labelWith(d, "password store")) told = l->getText().text();
    press(d, FOX16_MessageDialog::ID_BUTTON1);
  });
  answerPlainPin("67890");
  char pin[16] = {};
  ASSERT_EQ(0, VELK_Gui_GetPassword(0, "PIN_bank_1", "PIN", "Enter the PIN", pin, 4, sizeof pin,
                                    VELK_Gui_PasswordMethod_Text, nullptr, 0));
  EXPECT_STREQ(pin, "67890");
  EXPECT_NE(told.find("not used in this session"), std::string::npos) << told;
  // Another PIN of the same session: asked at once, without the master password.
  answerPlainPin("24680");
  ASSERT_EQ(0, VELK_Gui_GetPassword(0, "PIN_bank_2", "PIN", "Enter the PIN", pin, 4, sizeof pin,
                                    VELK_Gui_PasswordMethod_Text, nullptr, 0));
  EXPECT_STREQ(pin, "24680");
  gui->setPasswordStore(nullptr);
}

// The PIN dialog opens with the focus in the PIN field: what the user types at once and
// Return are the PIN, nothing of it is lost.
TEST_F(Fox16GuiTest, APinTypedAtOnceIsThePin) {
  gui->setPasswordDb(VELK_DB_Group_new("TempPasswords"), 0);
  guitest::later([] {
    ASSERT_NE(nullptr, guitest::user::waitForModal<FOX16_PasswordDialog>());
    guitest::user::type("24680");
    guitest::user::key(KEY_Return);
  });
  char pin[16] = {};
  ASSERT_EQ(VELK_Gui_GetPassword(0, "PIN_bank_2", "PIN", "Enter the PIN", pin, 4, sizeof pin,
                                 VELK_Gui_PasswordMethod_Text, nullptr, 0),
            0);
  EXPECT_STREQ(pin, "24680");
}

TEST(Fox16GuiText, HtmlFormOfTexts) {
  struct Case {
    const char *in, *out;
  } cases[] = {
      {"plain", "plain"},
      {"a < b & c > d\nnext", "a &lt; b &amp; c &gt; d<br>next"},
      {"Text for the console<html><b>Rich</b> text</html>", "<b>Rich</b> text"},
      {"<HTML>open end", "open end"},
      {"", ""},
  };
  for (const auto &c : cases) EXPECT_STREQ(FOX16_Gui::getHtmlText(c.in).text(), c.out) << c.in;
  EXPECT_EQ(FOX16_Gui::getPlainText("Console<html><b>x</b></html>"), "Console");
  EXPECT_EQ(FOX16_Gui::getHtmlText(nullptr), "");
}

}  // namespace
