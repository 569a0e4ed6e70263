// The layer's dialog descriptions driven by the signals a running dialog sends: the
// importer wizard with its presets, and the setup of users and accounts.
#include "scripted_gui.h"
#include "zvtest.h"

#include <zentavo/dialogs.h>
#include <zentavo/holders.h>

#include <velkano/error.h>
#include <velkano/gui.h>
#include <velkano/gui_file_field.h>
#include <velkano/holders.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

using namespace zvtest;

namespace {

// Reads a null text as an empty string, because building a std::string from null is undefined. A
// check against "" therefore passes for a null text as well as for an empty one.
std::string widgetText(VELK_DIALOG *dlg, const char *name) {
  const char *t = VELK_Dialog_GetWidgetText(dlg, name);
  return t ? t : "";
}

// Finds the first entry that equals the choice exactly, case included, or gives -1. Tests hand the
// result straight to VELK_Dialog_SetWidgetValue, so a changed display text shows up as a selection
// of -1 and a failure later in the test. The index holds only until the combo box is refilled;
// look it up again after a change of importer.
int choiceIndex(VELK_DIALOG *dlg, const char *combo, const std::string &choice) {
  for (int i = 0; i < VELK_Dialog_GetChoiceCount(dlg, combo); i++)
    if (choice == VELK_Dialog_GetChoice(dlg, combo, i))
      return i;
  return -1;
}

// What the combo boxes show for the importers and the shipped profiles used below.
constexpr const char *kCsv = "Text file of records, one per line (CSV)";
constexpr const char *kSwift = "Bank statements in MT940 or MT942 form";
constexpr const char *kCamt = "Bank statements in camt.052 or camt.053 form (XML)";
// Also serves as the profile that does not fit march.csv, so that a refused read can be tried.
constexpr const char *kCsvDefault = "Bank statements";
constexpr const char *kSwiftDefault = "MT940 bank statements";

// Sets up a banking with one csv profile of its own, a file that fits it, and the context that an
// import fills. GoogleTest builds a new fixture for each test, so no file, profile or imported
// booking carries over.
class ImporterDialog : public ::testing::Test {
protected:
  void SetUp() override {
    // The profile lies in the folder named after its importer and must be there before a test
    // creates a dialog. It has no description, which is why the combo box shows it as "simple".
    std::filesystem::create_directories(banking.folder() + "/profiles/csv");
    testsupport::writeFile(banking.folder() + "/profiles/csv/simple.conf",
                           "profile {\n name = \"simple\"\n columns = \"localAccountNumber\", \"date\", "
                           "\"value\", \"remoteName\"\n currency = \"EUR\"\n}\n");
    file = banking.dir().path() + "/march.csv";
    // The fields stand in the order of the profile's columns: account, date, value, remote name.
    // Both lines carry the same account number, so a complete read gives 2 transactions of 1
    // account and no balance.
    testsupport::writeFile(file, "1234567890;20260301;-12.5;Shop\n1234567890;20260302;100;Employer\n");
  }

  // Sums the statement transactions over all accounts in the caller's context, not in the dialog.
  // An empty context gives 0, which is how the tests see that nothing has been handed over yet.
  int statementCount() const {
    int n = 0;
    for (ZV_IMEXPORTER_ACCOUNTINFO *i = ZV_ImExporterContext_GetFirstAccountInfo(ctx.get()); i;
         i = ZV_ImExporterAccountInfo_List_Next(i))
      n += ZV_ImExporterAccountInfo_GetTransactionCount(i, ZV_Transaction_TypeStatement, 0);
    return n;
  }

  // Declared first and so destroyed last, after the context. The dialogs are locals of the test
  // bodies and are gone before either.
  Banking banking;
  std::string file;
  // The dialogs get this context as a bare pointer while the fixture keeps owning it, so it can
  // still be counted after a dialog is destroyed.
  zv::ContextPtr ctx{ZV_ImExporterContext_new()};
};

// Goes through the pages in the wizard's order: filePage checks the file, formatPage reads it,
// finishPage hands the result over. A handler that returns less than 0 refuses to leave its page,
// and the page's status text says why.
TEST_F(ImporterDialog, ReadsTheFileWithTheChosenProfileAndRemembersTheChoices) {
  velk::DbNodePtr presets(VELK_DB_Group_new("generic"));
  VELK_DB_SetCharValue(presets.get(), 0, "profile", "SIMPLE");
  velk::DialogPtr dlg(ZV_Banking_CreateImporterDialogWithPresets(banking.get(), ctx.get(), "Done.", presets.get()));
  ASSERT_NE(dlg, nullptr);
  VELK_DIALOG *d = dlg.get();
  EXPECT_EQ(VELK_Dialog_GetFlags(d) & VELK_DIALOG_FLAGS_WIZARD, VELK_DIALOG_FLAGS_WIZARD);
  for (const char *profile : {"simple", kCsvDefault, "Security transactions and prices"})
    EXPECT_GE(choiceIndex(d, "profile", profile), 0) << profile;
  // If "simple" were missing, both sides could be -1 and agree; the loop above rules that out by
  // asking for an index of at least 0.
  EXPECT_EQ(VELK_Dialog_GetWidgetValue(d, "profile", -1), choiceIndex(d, "profile", "simple")) << "preset, case ignored";
  EXPECT_EQ(widgetText(d, "finishText"), "Done.");

  VELK_Dialog_SetWidgetText(d, "file", (file + ".missing").c_str());
  EXPECT_LT(VELK_Dialog_EmitSignal(d, VELK_DialogSignal_Next, "filePage"), 0);
  EXPECT_NE(widgetText(d, "fileStatus").find("cannot be read"), std::string::npos);
  // The same page is tried again with a good file. It must let the wizard go on and also clear the
  // message left by the refusal.
  VELK_Dialog_SetWidgetText(d, "file", file.c_str());
  EXPECT_EQ(VELK_Dialog_EmitSignal(d, VELK_DialogSignal_Next, "filePage"), 0);
  EXPECT_EQ(widgetText(d, "fileStatus"), "");

  VELK_Dialog_SetWidgetValue(d, "profile", choiceIndex(d, "profile", kCsvDefault));
  EXPECT_LT(VELK_Dialog_EmitSignal(d, VELK_DialogSignal_Next, "formatPage"), 0) << "the wrong profile";
  EXPECT_FALSE(widgetText(d, "formatStatus").empty());
  VELK_Dialog_SetWidgetValue(d, "profile", choiceIndex(d, "profile", "simple"));
  // The second read must start afresh after the refused one: the result line below counts just the
  // two lines of march.csv.
  EXPECT_EQ(VELK_Dialog_EmitSignal(d, VELK_DialogSignal_Next, "formatPage"), 0);
  EXPECT_EQ(widgetText(d, "result"), "2 transactions and 0 balances of 1 account were read.");
  EXPECT_EQ(statementCount(), 0) << "nothing reaches the caller before Finish";

  EXPECT_EQ(VELK_Dialog_EmitSignal(d, VELK_DialogSignal_Finish, "finishPage"), 0);
  EXPECT_EQ(statementCount(), 2);

  velk::DbNodePtr gathered(VELK_DB_Group_new("generic"));
  // Gathering happens after Finish on the dialog that still lives. The group receives the names
  // "csv" and "simple", not the texts shown in the combo boxes, so it can be passed on as presets
  // as it is.
  ASSERT_EQ(ZV_Banking_ImporterDialogGatherPresets(d, gathered.get()), 0);
  EXPECT_EQ(text(VELK_DB_GetCharValue(gathered.get(), "file", 0, nullptr)), file);
  EXPECT_EQ(text(VELK_DB_GetCharValue(gathered.get(), "importer", 0, nullptr)), "csv");
  EXPECT_EQ(text(VELK_DB_GetCharValue(gathered.get(), "profile", 0, nullptr)), "simple");

  velk::DialogPtr again(ZV_Banking_CreateImporterDialogWithPresets(banking.get(), ctx.get(), "", gathered.get()));
  EXPECT_EQ(widgetText(again.get(), "file"), file) << "the presets come back next time";
}

// The dialog reads bank statement files too: MT940 with importer "swift".
TEST_F(ImporterDialog, ReadsMt940WithTheSwiftImporter) {
  // Finish text and presets may both be null; the dialog then starts with its own defaults.
  velk::DialogPtr dlg(ZV_Banking_CreateImporterDialogWithPresets(banking.get(), ctx.get(), nullptr, nullptr));
  VELK_DIALOG *d = dlg.get();
  VELK_Dialog_SetWidgetText(d, "file", testsupport::dataPath("zentavo/statements.mt940").c_str());
  VELK_Dialog_SetWidgetValue(d, "importer", choiceIndex(d, "importer", kSwift));
  // The signal makes the profile list follow the importer. It has to come before the next line,
  // which looks up a swift profile in that list.
  VELK_Dialog_EmitSignal(d, VELK_DialogSignal_ValueChanged, "importer");
  VELK_Dialog_SetWidgetValue(d, "profile", choiceIndex(d, "profile", kSwiftDefault));
  // Next on filePage is left out, so no importer is picked from the file and the choices made by
  // hand are what counts. It is an ASSERT because the result line and Finish mean nothing without
  // a successful read.
  ASSERT_EQ(VELK_Dialog_EmitSignal(d, VELK_DialogSignal_Next, "formatPage"), 0) << widgetText(d, "formatStatus");
  EXPECT_EQ(widgetText(d, "result"), "5 transactions and 6 balances of 2 accounts were read.");
  EXPECT_EQ(VELK_Dialog_EmitSignal(d, VELK_DialogSignal_Finish, "finishPage"), 0);
  // The five bookings are spread over two accounts and are added up here; the six balances are not
  // counted.
  EXPECT_EQ(statementCount(), 5);
}

// The importer follows the file chosen, by its content or else by its extension, whatever
// the last import used; a file that tells nothing keeps the choice.
TEST_F(ImporterDialog, TheFileChoosesItsImporter) {
  const std::string mt940 = testsupport::readFile(testsupport::dataPath("zentavo/statements.mt940"));
  const std::string dir = banking.dir().path();
  // The rows separate the two sources. MT940 text wins under .sta and under .txt, so the content
  // is enough; the empty /export.sta has only its extension to go by; the XML is known although it
  // is called .txt. /notes.txt gives no hint and stays with the preset.
  const struct {
    const char *name;
    std::string content;
    const char *importer;
  } cases[] = {
      {"/bank.sta", mt940, kSwift},
      {"/bank.txt", mt940, kSwift},
      {"/export.sta", "", kSwift},
      {"/camt.txt", "<?xml version=\"1.0\"?><Document/>", kCamt},
      {"/notes.txt", "a;b;c\n", kCsv},
  };
  for (const auto &c : cases) {
    // Each case has its own dialog that starts from "csv", so a swift or camt importer afterwards
    // can only come from the file.
    velk::DbNodePtr presets(VELK_DB_Group_new("generic"));
    VELK_DB_SetCharValue(presets.get(), 0, "importer", "csv");
    velk::DialogPtr dlg(ZV_Banking_CreateImporterDialogWithPresets(banking.get(), ctx.get(), nullptr, presets.get()));
    VELK_DIALOG *d = dlg.get();
    testsupport::writeFile(dir + c.name, c.content);
    VELK_Dialog_SetWidgetText(d, "file", (dir + c.name).c_str());
    // This page lets an empty file such as /export.sta pass; a file without bookings is refused
    // later, on formatPage.
    ASSERT_EQ(VELK_Dialog_EmitSignal(d, VELK_DialogSignal_Next, "filePage"), 0) << c.name;
    EXPECT_STREQ(c.importer, VELK_Dialog_GetChoice(d, "importer", VELK_Dialog_GetWidgetValue(d, "importer", -1)))
        << c.name;
    // Compares pointers, not text, which works because the rows store the constant kSwift itself.
    // The check shows that the profile list was refilled along with the importer, although the
    // test sent no ValueChanged.
    if (c.importer == kSwift)
      EXPECT_EQ(VELK_Dialog_GetWidgetValue(d, "profile", -1), choiceIndex(d, "profile", kSwiftDefault)) << c.name;
  }
}

// A refused file stops the wizard on the format page, which says what is wrong with it.
TEST_F(ImporterDialog, ARefusedFileIsShownWithItsFault) {
  const struct {
    const char *content;
    const char *importer;  // as shown
    const char *status;
  } cases[] = {
      {"1234567890;2026xx01;-12.5;Shop\n", kCsv,
       "The file could not be read with the profile \"simple\": line 1: invalid date \"2026xx01\" in column \"date\"."},
      {"1234567890;20260301;-12.5;Shop\n1234567890;20260302;twelve;Shop\n", kCsv,
       "The file could not be read with the profile \"simple\": line 2: "},
      // A file without any booking is refused by the importer itself, with words.
      {"", kCsv, "The file could not be read with the profile \"simple\": no booking found."},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.content);
    testsupport::writeFile(file, c.content);
    velk::DialogPtr dlg(ZV_Banking_CreateImporterDialogWithPresets(banking.get(), ctx.get(), nullptr, nullptr));
    VELK_DIALOG *d = dlg.get();
    VELK_Dialog_SetWidgetText(d, "file", file.c_str());
    // No ValueChanged is needed here: without presets the dialog already starts with the csv
    // importer, so its profiles are in the list. A row with another importer would need the signal
    // before the profile is looked up.
    VELK_Dialog_SetWidgetValue(d, "importer", choiceIndex(d, "importer", c.importer));
    VELK_Dialog_SetWidgetValue(d, "profile", choiceIndex(d, "profile", "simple"));
    EXPECT_LT(VELK_Dialog_EmitSignal(d, VELK_DialogSignal_Next, "formatPage"), 0);
    // A position of 0 means the status starts with the expected text; a text found further on, or
    // not at all, fails.
    EXPECT_EQ(0u, widgetText(d, "formatStatus").find(c.status)) << widgetText(d, "formatStatus");
    // Finish after a refused read has nothing to hand over and says so. The second case matters
    // most: its first line is valid, yet that one booking must not reach the context either.
    EXPECT_EQ(VELK_Dialog_EmitSignal(d, VELK_DialogSignal_Finish, "finishPage"), VELK_ERROR_NO_DATA);
    EXPECT_EQ(statementCount(), 0);
  }
}

// The profile list holds the chosen importer's profiles only, and follows the importer; the
// file field is one for a file name (the GUI offers a chooser beside it).
TEST_F(ImporterDialog, OffersTheProfilesOfTheChosenImporterOnly) {
  velk::DialogPtr dlg(ZV_Banking_CreateImporterDialogWithPresets(banking.get(), ctx.get(), nullptr, nullptr));
  VELK_DIALOG *d = dlg.get();
  EXPECT_EQ(VELK_DIALOG_WIDGET_FLAGS_FILENAME, VELK_Dialog_GetWidgetFlags(d, "file") & VELK_DIALOG_WIDGET_FLAGS_FILENAME);
  // Reads the list anew at each call, so the same lambda gives the csv profiles before the signal
  // and the swift profiles after it.
  const auto profiles = [d] {
    std::vector<std::string> names;
    for (int i = 0; i < VELK_Dialog_GetChoiceCount(d, "profile"); i++)
      names.push_back(VELK_Dialog_GetChoice(d, "profile", i));
    return names;
  };
  // Without presets csv is the importer chosen at the start.
  EXPECT_STREQ(kCsv, VELK_Dialog_GetChoice(d, "importer", VELK_Dialog_GetWidgetValue(d, "importer", -1)));
  const std::vector<std::string> csv = profiles();
  EXPECT_NE(csv.end(), std::find(csv.begin(), csv.end(), "simple"));
  VELK_Dialog_SetWidgetValue(d, "importer", choiceIndex(d, "importer", kSwift));
  VELK_Dialog_EmitSignal(d, VELK_DialogSignal_ValueChanged, "importer");
  const std::vector<std::string> swift = profiles();
  // Guards the next check, which an empty list would also pass.
  EXPECT_FALSE(swift.empty());
  EXPECT_EQ(swift.end(), std::find(swift.begin(), swift.end(), "simple"));
  // The test chose no profile after the switch; the dialog has to select the default of the new
  // importer by itself.
  EXPECT_STREQ(kSwiftDefault, VELK_Dialog_GetChoice(d, "profile", VELK_Dialog_GetWidgetValue(d, "profile", -1)));
}

// Importers and profiles are offered by what they read, never by the names the layer knows
// them by; a profile without description shows its name. The presets keep the names.
TEST_F(ImporterDialog, ImportersAndProfilesAreShownInWords) {
  velk::DbNodePtr presets(VELK_DB_Group_new("generic"));
  // The importer's name is matched without regard to case, like the profile's in the first test.
  VELK_DB_SetCharValue(presets.get(), 0, "importer", "SWIFT");
  VELK_DB_SetCharValue(presets.get(), 0, "profile", "latin1");
  velk::DialogPtr dlg(ZV_Banking_CreateImporterDialogWithPresets(banking.get(), ctx.get(), nullptr, presets.get()));
  VELK_DIALOG *d = dlg.get();
  const auto choices = [d](const char *combo) {
    std::vector<std::string> shown;
    for (int i = 0; i < VELK_Dialog_GetChoiceCount(d, combo); i++)
      shown.push_back(VELK_Dialog_GetChoice(d, combo, i));
    return shown;
  };
  // Compares the whole list, order included, so the indexes 1 for swift and 2 for camt used below
  // are fixed here.
  EXPECT_EQ(choices("importer"), (std::vector<std::string>{kCsv, kSwift, kCamt}));
  EXPECT_EQ(VELK_Dialog_GetWidgetValue(d, "importer", -1), 1);
  EXPECT_EQ(choices("profile"), (std::vector<std::string>{kSwiftDefault, "MT940 bank statements in ISO-8859-1"}));
  EXPECT_EQ(VELK_Dialog_GetWidgetValue(d, "profile", -1), 1) << "the preset, by its name";
  VELK_Dialog_SetWidgetValue(d, "importer", 2);
  VELK_Dialog_EmitSignal(d, VELK_DialogSignal_ValueChanged, "importer");
  EXPECT_EQ(choices("profile"),
            (std::vector<std::string>{"camt.052/053 booked entries", "camt.052/053 booked and pending entries"}));
  // Gathered after the switch to camt: "latin1" was a swift profile and must not survive it, so
  // the group names camt's "default".
  velk::DbNodePtr gathered(VELK_DB_Group_new("generic"));
  ASSERT_EQ(ZV_Banking_ImporterDialogGatherPresets(d, gathered.get()), 0);
  EXPECT_EQ(text(VELK_DB_GetCharValue(gathered.get(), "importer", 0, nullptr)), "camt");
  EXPECT_EQ(text(VELK_DB_GetCharValue(gathered.get(), "profile", 0, nullptr)), "default");
}

// The file is read in full before the abort, so there are bookings the dialog could wrongly pass
// on.
TEST_F(ImporterDialog, ACancelledImportLeavesTheContextAlone) {
  velk::DialogPtr dlg(ZV_Banking_CreateImporterDialogWithPresets(banking.get(), ctx.get(), nullptr, nullptr));
  VELK_DIALOG *d = dlg.get();
  VELK_Dialog_SetWidgetText(d, "file", file.c_str());
  VELK_Dialog_SetWidgetValue(d, "profile", choiceIndex(d, "profile", "simple"));
  ASSERT_EQ(VELK_Dialog_EmitSignal(d, VELK_DialogSignal_Next, "formatPage"), 0);
  VELK_Dialog_EmitSignal(d, VELK_DialogSignal_Abort, "");
  // Destroyed before counting, because neither the abort nor the end of the dialog may hand the
  // bookings over.
  dlg.reset();
  EXPECT_EQ(statementCount(), 0);
  // Without a context there is nowhere to put an import, so no dialog is created.
  EXPECT_EQ(ZV_Banking_CreateImporterDialogWithPresets(banking.get(), nullptr, nullptr, nullptr), nullptr);
  // A dialog of another kind is refused with an error instead of being read as an importer dialog.
  velk::DialogPtr foreign(VELK_Dialog_new("other"));
  velk::DbNodePtr presets(VELK_DB_Group_new("generic"));
  EXPECT_EQ(ZV_Banking_ImporterDialogGatherPresets(foreign.get(), presets.get()), VELK_ERROR_INVALID);
}

// Starts each test with one stored user, "erika", at the scripted test bank. She is entry 0 of the
// user list, and "New User" follows as entry 1.
class SetupDialog : public ::testing::Test {
protected:
  void SetUp() override {
    std::string path = banking.dir().path() + "/bank.conf";
    testsupport::writeFile(path, testBankScript());
    testsupport::writeFile(banking.dir().path() + "/c.png", "\x89PNG");
    zv::UserPtr user(ZV_User_new());
    ZV_User_SetProvider(user.get(), "testbank");
    ZV_User_SetUserName(user.get(), "Erika");
    ZV_User_SetUserId(user.get(), "erika");
    ZV_User_SetBankCode(user.get(), "12030000");
    // For this provider the server address is the path of the script file written above.
    ZV_User_SetServerUrl(user.get(), path.c_str());
    // A failed ASSERT in SetUp makes GoogleTest skip the test body, so no test runs without its
    // stored user.
    ASSERT_EQ(ZV_Banking_AddUser(banking.get(), user.get()), 0);
    // New users of these tests go to the scripted test bank.
    setenv(ZV_BANKING_TESTBANK_ENV, "1", 1);
  }
  // The environment belongs to the process, not to the fixture; left set, the variable would reach
  // the tests that run after this one.
  void TearDown() override { unsetenv(ZV_BANKING_TESTBANK_ENV); }

  // Counts what the banking has stored, independent of what the dialog shows. UserListPtr takes
  // over the list and frees it on return. EXPECT is used because ASSERT cannot stand in a function
  // that returns a value.
  unsigned userCount() {
    ZV_USER_LIST *list = nullptr;
    EXPECT_EQ(ZV_Banking_GetUserList(banking.get(), &list), 0);
    zv::UserListPtr users(list);
    return ZV_User_List_GetCount(list);
  }

  Banking banking;
};

TEST_F(SetupDialog, ShowsTheUserListsItsTanMethodsAndFetchesItsAccounts) {
  velk::DialogPtr dlg(ZV_Banking_CreateSetupDialog(banking.get()));
  ASSERT_NE(dlg, nullptr);
  VELK_DIALOG *d = dlg.get();
  EXPECT_EQ(VELK_Dialog_GetChoiceCount(d, "user"), 2) << "the user and \"New User\"";
  EXPECT_EQ(widgetText(d, "userId"), "erika");
  EXPECT_EQ(widgetText(d, "accounts"), "No accounts.");

  // Sent before a ScriptedGui exists, so listing the methods must work without a PIN being asked
  // for.
  VELK_Dialog_EmitSignal(d, VELK_DialogSignal_Activated, "tanMethods");
  EXPECT_NE(widgetText(d, "status").find("opt (opt, flicker)"), std::string::npos) << widgetText(d, "status");

  // Has to exist before fetchAccounts, which asks for the PIN and gets kPin from here.
  ScriptedGui gui;
  gui.passwords = {{0, kPin}};
  VELK_Dialog_EmitSignal(d, VELK_DialogSignal_Activated, "fetchAccounts");
  EXPECT_NE(widgetText(d, "accounts").find(kGiroIban), std::string::npos) << widgetText(d, "accounts");
  EXPECT_NE(widgetText(d, "accounts").find("12030000 9876543210"), std::string::npos);
}

TEST_F(SetupDialog, AddsChangesAndDeletesUsers) {
  velk::DialogPtr dlg(ZV_Banking_CreateSetupDialog(banking.get()));
  VELK_DIALOG *d = dlg.get();
  // Entry 1 is "New User" as long as erika is the only stored user.
  VELK_Dialog_SetWidgetValue(d, "user", 1);
  VELK_Dialog_EmitSignal(d, VELK_DialogSignal_ValueChanged, "user");
  EXPECT_EQ(widgetText(d, "userId"), "") << "a new user starts empty";
  EXPECT_FALSE(VELK_Dialog_GetWidgetEnabled(d, "deleteUser"));

  VELK_Dialog_SetWidgetText(d, "userId", "max");
  VELK_Dialog_EmitSignal(d, VELK_DialogSignal_Activated, "saveUser");
  EXPECT_NE(widgetText(d, "status").find("needs"), std::string::npos) << "no bank code";
  EXPECT_EQ(userCount(), 1u);

  // The refused save left "max" in the form, so adding the missing bank code is enough for the
  // second try.
  VELK_Dialog_SetWidgetText(d, "bankCode", "50010517");
  VELK_Dialog_EmitSignal(d, VELK_DialogSignal_Activated, "saveUser");
  EXPECT_EQ(userCount(), 2u);
  EXPECT_TRUE(VELK_Dialog_GetWidgetEnabled(d, "deleteUser"));
  // The new user is chosen in the list, "New User" stays last.
  ASSERT_EQ(VELK_Dialog_GetChoiceCount(d, "user"), 3);
  // Asks for the position of the new user instead of assuming one; only the place of "New User" at
  // the end is fixed.
  const int chosen = VELK_Dialog_GetWidgetValue(d, "user", -1);
  EXPECT_NE(std::string(VELK_Dialog_GetChoice(d, "user", chosen)).find("max"), std::string::npos);
  EXPECT_STREQ(VELK_Dialog_GetChoice(d, "user", 2), "New User");
  // After the first save the form stands for the stored user. Saving a changed field must update
  // that user and not add a third.
  VELK_Dialog_SetWidgetText(d, "customerId", "c-9");
  VELK_Dialog_EmitSignal(d, VELK_DialogSignal_Activated, "saveUser");
  EXPECT_EQ(userCount(), 2u) << "saved again as the same user";

  VELK_Dialog_EmitSignal(d, VELK_DialogSignal_Activated, "deleteUser");
  EXPECT_EQ(userCount(), 1u);
  EXPECT_EQ(widgetText(d, "userId"), "");
  EXPECT_EQ(VELK_Dialog_GetChoiceCount(d, "user"), 2) << "the deleted user is no longer offered";
  // With max gone the list is erika at 0 and "New User" at 1. The selection falls back to the
  // empty form, not to another stored user, so a second press of delete cannot hit erika.
  EXPECT_EQ(VELK_Dialog_GetWidgetValue(d, "user", -1), 1);
}

TEST_F(SetupDialog, AFintsUserNeedsAnHttpsServerAddress) {
  velk::DialogPtr dlg(ZV_Banking_CreateSetupDialog(banking.get()));
  VELK_DIALOG *d = dlg.get();
  VELK_Dialog_SetWidgetValue(d, "user", 1);
  VELK_Dialog_EmitSignal(d, VELK_DialogSignal_ValueChanged, "user");
  // The fixture sets the environment variable, and then a new user starts with "testbank". The
  // provider has to be chosen explicitly for the rule about https to apply.
  VELK_Dialog_SetWidgetValue(d, "provider", 0);
  VELK_Dialog_SetWidgetText(d, "userId", "max");
  VELK_Dialog_SetWidgetText(d, "bankCode", "50010517");
  VELK_Dialog_SetWidgetText(d, "serverUrl", "http://bank.example/fints");
  VELK_Dialog_EmitSignal(d, VELK_DialogSignal_Activated, "saveUser");
  EXPECT_NE(widgetText(d, "status").find("https://"), std::string::npos) << widgetText(d, "status");
  EXPECT_EQ(userCount(), 1u);
  // Only the scheme differs from the refused address, so the scheme alone decided the refusal.
  VELK_Dialog_SetWidgetText(d, "serverUrl", "https://bank.example/fints");
  VELK_Dialog_EmitSignal(d, VELK_DialogSignal_Activated, "saveUser");
  EXPECT_EQ(userCount(), 2u);
}

// A bank with a private CA (or a test server): the user keeps the CA file the server's
// certificate must come from; a file that cannot be read is refused with a clear status.
TEST_F(SetupDialog, AFintsUserKeepsTheCaFileOfItsServer) {
  const std::string caFile = banking.dir().path() + "/bank-ca.pem";
  // Only the opening line of a certificate, and saving still succeeds: at this point the file has
  // to be readable, not valid.
  testsupport::writeFile(caFile, "-----BEGIN CERTIFICATE-----\n");
  velk::DialogPtr dlg(ZV_Banking_CreateSetupDialog(banking.get()));
  VELK_DIALOG *d = dlg.get();
  EXPECT_EQ(widgetText(d, "caFile"), "");
  // No user is selected here, so this edits erika, whom the dialog shows when it opens.
  VELK_Dialog_SetWidgetText(d, "caFile", (banking.dir().path() + "/missing.pem").c_str());
  VELK_Dialog_EmitSignal(d, VELK_DialogSignal_Activated, "saveUser");
  EXPECT_EQ(widgetText(d, "status"), "The CA file cannot be read.");

  VELK_Dialog_SetWidgetText(d, "caFile", caFile.c_str());
  VELK_Dialog_EmitSignal(d, VELK_DialogSignal_Activated, "saveUser");
  ZV_USER_LIST *list = nullptr;
  ASSERT_EQ(ZV_Banking_GetUserList(banking.get(), &list), 0);
  zv::UserListPtr users(list);
  // Still one user: the save changed erika in place.
  ASSERT_EQ(ZV_User_List_GetCount(list), 1u);
  EXPECT_STREQ(VELK_DB_GetCharValue(ZV_User_GetProviderData(ZV_User_List_First(list)), "caFile", 0, ""),
               caFile.c_str());

  // Shown again when the dialog opens anew; emptied, the variable goes.
  velk::DialogPtr again(ZV_Banking_CreateSetupDialog(banking.get()));
  EXPECT_EQ(widgetText(again.get(), "caFile"), caFile);
  VELK_Dialog_SetWidgetText(again.get(), "caFile", "");
  VELK_Dialog_EmitSignal(again.get(), VELK_DialogSignal_Activated, "saveUser");
  // The variable is used again while users still owns the first list; the reset below frees that
  // one and takes over the new one.
  ASSERT_EQ(ZV_Banking_GetUserList(banking.get(), &list), 0);
  users.reset(list);
  // The default is null here, so a variable that was kept with an empty value would fail; it has
  // to be gone.
  EXPECT_EQ(VELK_DB_GetCharValue(ZV_User_GetProviderData(ZV_User_List_First(list)), "caFile", 0, nullptr), nullptr);
}

// The scripted test bank is for tests and demonstrations: a real user is offered it only when
// the environment asks for it (or a stored user already has it), and a new user starts with
// the bank protocol.
TEST_F(SetupDialog, TheTestBankIsOfferedOnlyWhenAskedFor) {
  // "0" counts as not asked for, like an unset variable. In the third row the stored user alone
  // brings the test bank into the list, yet a new user still starts with "fints"; only the
  // variable makes "testbank" the start value.
  const struct {
    const char *env;
    bool storedTestBankUser;
    bool offered;
    const char *newUserProvider;
  } cases[] = {{nullptr, false, false, "fints"},
               {"0", false, false, "fints"},
               {nullptr, true, true, "fints"},
               {"1", false, true, "testbank"}};
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string(c.env ? c.env : "unset") + (c.storedTestBankUser ? ", test bank user" : ""));
    // SetUp has already set the variable to "1", so a null row must remove it and not just leave
    // it alone.
    if (c.env)
      setenv(ZV_BANKING_TESTBANK_ENV, c.env, 1);
    else
      unsetenv(ZV_BANKING_TESTBANK_ENV);
    {
      ZV_USER_LIST *list = nullptr;
      ASSERT_EQ(ZV_Banking_GetUserList(banking.get(), &list), 0);
      zv::UserListPtr users(list);
      for (ZV_USER *u = ZV_User_List_First(list); u; u = ZV_User_List_Next(u)) {
        // Set in both directions, because all rows share one banking and erika begins with
        // "testbank"; left so, she would count as a stored test bank user in the first row.
        ZV_User_SetProvider(u, c.storedTestBankUser ? "testbank" : "fints");
        ASSERT_EQ(ZV_Banking_AddUser(banking.get(), u), 0);
      }
    }
    // Created only after the environment and the stored user are in place, since the choice of
    // providers depends on both.
    velk::DialogPtr dlg(ZV_Banking_CreateSetupDialog(banking.get()));
    VELK_DIALOG *d = dlg.get();
    std::vector<std::string> providers;
    for (int i = 0; i < VELK_Dialog_GetChoiceCount(d, "provider"); i++)
      providers.push_back(VELK_Dialog_GetChoice(d, "provider", i));
    EXPECT_EQ(c.offered, std::find(providers.begin(), providers.end(), "testbank") != providers.end());
    VELK_Dialog_SetWidgetValue(d, "user", VELK_Dialog_GetChoiceCount(d, "user") - 1);  // "New User"
    VELK_Dialog_EmitSignal(d, VELK_DialogSignal_ValueChanged, "user");
    EXPECT_STREQ(c.newUserProvider, VELK_Dialog_GetChoice(d, "provider", VELK_Dialog_GetWidgetValue(d, "provider", -1)));
  }
}

}  // namespace
