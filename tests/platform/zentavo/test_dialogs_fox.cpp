// The layer's dialogs run by the FOX dialog runner, as a user would use them: the importer
// wizard reads a file into the caller's context, the setup dialog shows the stored user.
#include "zvtest.h"

#include <zentavo/dialogs.h>
#include <zentavo/holders.h>

#include <velkano/gui.h>
#include <velkano/holders.h>
#include <velkgui/fox16_gui.h>
#include <velkgui/fox16_runner.h>
#include <widgora/app.h>

#include "fox16_gui_test.h"
#include "guitest.h"
#include "user_widgets.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

using namespace zvtest;

namespace {

// Each test follows the same order: build the dialog from the Banking member, queue a lambda that
// acts as the user, then run the dialog. The lambda has to be queued first, because
// VELK_Gui_ExecDialog does not return until the lambda has closed the dialog.
class BankingDialogsOnFox : public guitest::Fox16GuiTest {
protected:

  // Does nothing when no picture folder is given, so the tests never depend on saved pictures.
  static void picture(FXWindow *w, const char *name) {
    if (const char *folder = guitest::pictureFolder())
      guitest::savePicture(w, std::string(folder) + "/" + name);
  }

  // GoogleTest builds a new fixture object for each test, so no test works on the Banking object
  // of another.
  Banking banking;
};

TEST_F(BankingDialogsOnFox, TheImporterWizardFillsTheContextOnFinish) {
  std::filesystem::create_directories(banking.folder() + "/profiles/csv");
  testsupport::writeFile(banking.folder() + "/profiles/csv/simple.conf",
                         "profile {\n name = \"simple\"\n columns = \"localAccountNumber\", \"date\", \"value\"\n}\n");
  std::string file = banking.dir().path() + "/march.csv";
  // The fields follow the profile's column order: account number, date, value. Both lines name the
  // same account, which is why the result later counts two transactions but one account.
  testsupport::writeFile(file, "1234567890;20260301;-12.5\n1234567890;20260302;100\n");
  velk::DbNodePtr presets(VELK_DB_Group_new("generic"));
  // The preset uses the name written inside the profile, "simple". The lambda never picks a
  // profile itself, so this is where the wizard gets it from.
  VELK_DB_SetCharValue(presets.get(), 0, "profile", "simple");
  // The dialog works on this context through a raw pointer. Declared before the dialog, the
  // context is destroyed after it.
  zv::ContextPtr ctx(ZV_ImExporterContext_new());
  velk::DialogPtr dlg(ZV_Banking_CreateImporterDialogWithPresets(banking.get(), ctx.get(),
                                                           "Click Finish to import the data.", presets.get()));
  ASSERT_NE(dlg, nullptr);
  VELK_Dialog_SetWidgetText(dlg.get(), "", "Import Transactions");

  // Capturing by reference works because the lambda runs inside VELK_Gui_ExecDialog, while this
  // scope is still alive. A failed ASSERT in it leaves only the lambda, not the test.
  guitest::later([&] {
    guitest::flush();
    auto *runner = dynamic_cast<FOX16_DialogRunner *>(guitest::findModal());
    ASSERT_NE(runner, nullptr);
    EXPECT_EQ(runner->getTitle(), "Import Transactions");
    // Beside the file field a button offers a file chooser.
    FXWindow *beside = runner->widget("file")->getNext();
    ASSERT_NE(beside, nullptr);
    EXPECT_EQ(FXString("Choose..."), static_cast<FXButton *>(beside)->getText());
    ASSERT_TRUE(userwidgets::typeOver(static_cast<FXTextField *>(runner->widget("file")), file));
    picture(runner, "zentavo-importer-file.png");
    // The first Next goes from page 0 with the file field to page 1, the second to page 2 with the
    // result. Page 1 needs no input here.
    ASSERT_TRUE(userwidgets::clickControl(runner, runner, FOX16_DialogRunner::ID_NEXT));
    EXPECT_EQ(runner->getPage(), 1);
    ASSERT_TRUE(userwidgets::clickControl(runner, runner, FOX16_DialogRunner::ID_NEXT));
    EXPECT_EQ(runner->getPage(), 2);
    EXPECT_EQ(std::string(static_cast<FXLabel *>(runner->widget("result"))->getText().text()),
              "2 transactions and 0 balances of 1 account were read.");
    picture(runner, "zentavo-importer-result.png");
    ASSERT_TRUE(userwidgets::clickControl(runner, runner, FXDialogBox::ID_ACCEPT));
  });
  // Finish gives a result other than 0, while the tests that press Cancel expect exactly 0.
  EXPECT_NE(VELK_Gui_ExecDialog(dlg.get(), 0), 0);
  // The context is read only after the dialog has ended: what the wizard imported must be in the
  // caller's object, not just on the result page.
  ZV_IMEXPORTER_ACCOUNTINFO *info = ZV_ImExporterContext_GetFirstAccountInfo(ctx.get());
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(ZV_ImExporterAccountInfo_GetTransactionCount(info, ZV_Transaction_TypeStatement, 0), 2);
}

// The wizard's status lines say why a file is refused in full: the dialog grows to them.
TEST_F(BankingDialogsOnFox, TheImporterWizardShowsWhyAFileIsRefusedUncut) {
  const std::string missing = banking.dir().path() + "/a/folder/with/a/rather/long/name/statements-of-march.csv";
  const std::string bad = banking.dir().path() + "/bad.csv";
  // The second field is no number, so the file can be opened but not read as transactions.
  testsupport::writeFile(bad, "20260301;twelve euros;Bakery\n");
  zv::ContextPtr ctx(ZV_ImExporterContext_new());
  velk::DialogPtr dlg(ZV_Banking_CreateImporterDialogWithPresets(banking.get(), ctx.get(), nullptr, nullptr));
  ASSERT_NE(dlg, nullptr);
  guitest::later([&] {
    guitest::flush();
    auto *runner = dynamic_cast<FOX16_DialogRunner *>(guitest::findModal());
    ASSERT_NE(runner, nullptr);
    // The missing file is refused on page 0 by the first Next. The bad file passes page 0 and is
    // refused on page 1 by the second.
    const struct {
      const std::string &file;
      int nexts;  // Next pressed this often
      const char *label;
    } cases[] = {{missing, 1, "fileStatus"}, {bad, 2, "formatStatus"}};
    for (const auto &c : cases) {
      SCOPED_TRACE(c.label);
      auto *field = static_cast<FXTextField *>(runner->widget("file"));
      ASSERT_TRUE(userwidgets::typeOver(field, c.file));
      for (int i = 0; i < c.nexts; i++)
        ASSERT_TRUE(userwidgets::clickControl(runner, runner, FOX16_DialogRunner::ID_NEXT));
      // The last Next of each case must not turn the page: one press stays on page 0, two presses
      // end on page 1.
      EXPECT_EQ(runner->getPage(), c.nexts - 1);
      guitest::flush();
      auto *status = static_cast<FXLabel *>(runner->widget(c.label));
      EXPECT_NE(std::string(status->getText().text()), "");
      // In FOX the default width is what the label needs for its whole text, so a smaller actual
      // width would mean a cut message.
      EXPECT_GE(status->getWidth(), status->getDefaultWidth()) << status->getText().text();
      picture(runner, (std::string("zentavo-importer-") + c.label + ".png").c_str());
      while (runner->getPage() > 0) ASSERT_TRUE(userwidgets::clickControl(runner, runner, FOX16_DialogRunner::ID_BACK));
    }
    ASSERT_TRUE(userwidgets::clickControl(runner, runner, FXDialogBox::ID_CANCEL));
  });
  EXPECT_EQ(VELK_Gui_ExecDialog(dlg.get(), 0), 0);
}

TEST_F(BankingDialogsOnFox, TheSetupDialogShowsTheStoredUser) {
  zv::UserPtr user(ZV_User_new());
  ZV_User_SetProvider(user.get(), "testbank");
  ZV_User_SetUserName(user.get(), "Erika");
  ZV_User_SetUserId(user.get(), "erika");
  ZV_User_SetBankCode(user.get(), "12030000");
  // The user is stored before the dialog is created, so that the dialog has one to show.
  ASSERT_EQ(ZV_Banking_AddUser(banking.get(), user.get()), 0);
  velk::DialogPtr dlg(ZV_Banking_CreateSetupDialog(banking.get()));
  ASSERT_NE(dlg, nullptr);

  guitest::later([&] {
    guitest::flush();
    auto *runner = dynamic_cast<FOX16_DialogRunner *>(guitest::findModal());
    ASSERT_NE(runner, nullptr);
    EXPECT_EQ(std::string(static_cast<FXTextField *>(runner->widget("userId"))->getText().text()), "erika");
    picture(runner, "zentavo-setup.png");
    ASSERT_TRUE(userwidgets::clickControl(runner, runner, FXDialogBox::ID_CANCEL));
  });
  EXPECT_EQ(VELK_Gui_ExecDialog(dlg.get(), 0), 0);
}

}  // namespace
