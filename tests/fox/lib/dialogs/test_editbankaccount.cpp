// The bank account editor: what it shows of a record, the bank lookup, the checks of the
// banking library with their codes, what it writes back, and the group box.
#include <fxkeys.h>

#include <filesystem>
#include <string>

#include <engine/lib/book/be_bankaccount.h>
#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_group.h>
#include <velkano/error.h>

#include <velkgui/fox16_html.h>

#include <app/ff_dialogentries.h>
#include <dialogs/ff_editbankaccount.h>
#include <editors/ff_commodityedit.h>
#include <views/ff_grouptree.h>

#include "foxbook.h"
#include "testsupport.h"
#include "user_steps.h"
#include "user_widgets.h"

namespace {

std::string text(FXTextField *f) { return f->getText().text(); }

class EditBankAccountTest : public foxtest::BookTest {
protected:
  void SetUp() override {
    BookTest::SetUp();
    openBook();
    addCurrency("EUR");
    const std::string folder = home_.file("zentavo") + "/bankinfo";
    std::filesystem::create_directories(folder);
    testsupport::writeFile(folder + "/de.conf",
                           testsupport::readFile(testsupport::dataPath("zentavo/bankinfo-de.conf")));
    record_.reset(BE_BankAccount_new());
  }
  void TearDown() override {
    delete dialog_;
    record_.reset();
    BookTest::TearDown();
  }
  FF_EditBankAccount *open(FXuint opts = DECOR_ALL) {
    delete dialog_;
    dialog_ = new FF_EditBankAccount(foxtest::app(), foxtest::app()->getRootWindow(), "Edit", opts);
    dialog_->create();
    EXPECT_EQ(0, dialog_->toGui(record_.get()));
    return dialog_;
  }
  uint32_t addGroup(const char *name) { return storeGroup(BE_BOOK_TABLE_TYPE_BANKACCOUNTGROUP, name); }
  be::BankAccountPtr record_;
  FF_EditBankAccount *dialog_ = nullptr;
};

TEST_F(EditBankAccountTest, ShowsTheRecordAndLooksUpAMissingBankName) {
  BE_BankAccount_SetCountry(record_.get(), "DE");
  BE_BankAccount_SetBankCode(record_.get(), "9999 99.01");
  BE_BankAccount_SetAccountName(record_.get(), "Household");
  BE_BankAccount_SetFlags(record_.get(), BE_BANKACCOUNT_FLAGS_INACTIVE);
  FF_EditBankAccount *d = open();
  FXComboBox *country = d->getCountryCombo();
  ASSERT_EQ(3, country->getNumItems());  // "DE" differs from "de" in case: an entry of its own
  EXPECT_EQ("DE", std::string(country->getItem(country->getCurrentItem()).text()));
  EXPECT_EQ("TESTDE99XXX", text(d->getBicField()));
  EXPECT_EQ("Testbank Eins", text(d->getBankNameField()));
  EXPECT_EQ("9999 99.01", text(d->getBankCodeField()));  // looked up by its digits, kept as typed
  EXPECT_EQ("EUR", std::string(d->getCurrencyEdit()->getCommodityCode().text()));
  EXPECT_TRUE(d->getInactiveCheck()->getCheck());
  EXPECT_EQ(nullptr, d->getGroupTree());

  BE_BankAccount_SetBankName(record_.get(), "Own Name");
  d = open();
  EXPECT_EQ("Own Name", text(d->getBankNameField()));  // a stored name is not looked up
  EXPECT_EQ("", text(d->getBicField()));
  usersteps::retype(d->getBankCodeField(), "99999902");
  guitest::user::key(KEY_Tab);  // leaving the field takes the code
  EXPECT_EQ("Testbank Zwei", text(d->getBankNameField()));  // only non-empty values replace
}

// Without a bank directory of the country the editor says where a directory file goes to
// fill in BIC and bank name, instead of leaving them empty without a word.
TEST_F(EditBankAccountTest, SaysWhereTheBankDirectoryGoesWhenThereIsNone) {
  const std::string usFile = home_.file("zentavo") + "/bankinfo/us.conf";
  const struct {
    const char *country;
    bool shown;
  } cases[] = {{"de", false}, {"us", true}, {"at", true}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.country);
    BE_BankAccount_SetCountry(record_.get(), c.country);
    FF_EditBankAccount *d = open();
    EXPECT_EQ(c.shown, d->getDirectoryNote()->shown() != 0);
  }
  BE_BankAccount_SetCountry(record_.get(), "us");
  FF_EditBankAccount *d = open();
  const std::string note = d->getDirectoryNote()->getText().text();
  EXPECT_NE(std::string::npos, note.find("Bank name and BIC are filled in from a bank directory")) << note;
  EXPECT_NE(std::string::npos, note.find(usFile)) << note;
  // Choosing a country with a directory hides the note.
  usersteps::bringOnScreen(d->getCountryCombo());
  EXPECT_TRUE(userwidgets::pickEntry(d->getCountryCombo(), 0));  // "de"
  EXPECT_FALSE(d->getDirectoryNote()->shown());
}

TEST_F(EditBankAccountTest, ChecksRefuseWithTheirCodesInQuietMode) {
  struct Case {
    const char *bankCode, *accountNumber, *iban, *currency;
    int result;
  } cases[] = {
      {"", "", "", "EUR", VELK_ERROR_NO_DATA},
      {"", "", "DE04 9999 9901 0012 3456 78", "EUR", 0},     // IBAN alone: no account check
      {"99999901", "", "DE04999999010012345678", "EUR", 0},  // no account number: no account check
      {"", "", "DE00999999010012345678", "EUR", VELK_ERROR_BAD_DATA},
      {"1234", "5678", "", "EUR", 0},      // not a bank code: an unknown bank to the check, not refused
      {"12345678", "5678", "", "EUR", 0},  // unknown bank: not refused
      {"99999901", "5678", "", "", VELK_ERROR_NO_DATA},
  };
  FF_EditBankAccount *d = open();
  for (const Case &c : cases) {
    d->getBankCodeField()->setText(c.bankCode);
    d->getAccountNumberField()->setText(c.accountNumber);
    d->getIbanField()->setText(c.iban);
    d->getCurrencyEdit()->setText(c.currency);
    EXPECT_EQ(c.result, d->checkInput(true)) << c.bankCode << "/" << c.accountNumber << "/" << c.iban;
  }
}

TEST_F(EditBankAccountTest, FromGuiWritesTrimmedTextsClearsEmptyOnesAndKeepsOtherFlags) {
  BE_BankAccount_SetBic(record_.get(), "OLDBICXX");
  BE_BankAccount_SetBankName(record_.get(), "Bank");
  BE_BankAccount_SetFlags(record_.get(), 0x1 | BE_BANKACCOUNT_FLAGS_INACTIVE);
  BE_BankAccount_SetGroupId(record_.get(), 42);
  FF_EditBankAccount *d = open();
  usersteps::retype(d->getAccountNameField(), "  Daily   spending ");
  usersteps::retype(d->getBicField(), "   ");
  usersteps::clickOn(d->getInactiveCheck());
  EXPECT_FALSE(d->getInactiveCheck()->getCheck());
  EXPECT_EQ(VELK_ERROR_NO_DATA, d->fromGui(record_.get()));  // no IBAN, bank code or account number
  EXPECT_STREQ("OLDBICXX", BE_BankAccount_GetBic(record_.get()));
  usersteps::retype(d->getAccountNumberField(), "1234");
  ASSERT_EQ(0, d->fromGui(record_.get()));
  EXPECT_STREQ("Daily spending", BE_BankAccount_GetAccountName(record_.get()));
  EXPECT_EQ(nullptr, BE_BankAccount_GetBic(record_.get()));
  EXPECT_STREQ("EUR", BE_BankAccount_GetCurrency(record_.get()));
  EXPECT_EQ(0x1u, BE_BankAccount_GetFlags(record_.get()));
  EXPECT_EQ(42u, BE_BankAccount_GetGroupId(record_.get()));  // no group box: untouched
}

TEST_F(EditBankAccountTest, TheGroupBoxSelectsTheStoredGroupAndAMissingOneBecomesNone) {
  const uint32_t family = addGroup("Family");
  addGroup("Business");
  BE_BankAccount_SetIban(record_.get(), "DE04999999010012345678");
  BE_BankAccount_SetGroupId(record_.get(), family);
  FF_EditBankAccount *d = open(DECOR_ALL | FF_EDITBANKACCOUNT_WITH_GROUP);
  ASSERT_NE(nullptr, d->getGroupTree());
  EXPECT_EQ(2, d->getGroupTree()->getNumItems());
  EXPECT_STREQ("Family", BE_Group_GetName(d->getGroupTree()->getFirstSelectedGroup()));

  BE_BankAccount_SetGroupId(record_.get(), 999);  // deleted meanwhile
  d = open(DECOR_ALL | FF_EDITBANKACCOUNT_WITH_GROUP);
  EXPECT_EQ(nullptr, d->getGroupTree()->getFirstSelectedGroup());
  ASSERT_EQ(0, d->fromGui(record_.get()));
  EXPECT_EQ(0u, BE_BankAccount_GetGroupId(record_.get()));
}

TEST_F(EditBankAccountTest, OkAsksAboutDoubtfulDataAndCancelLeavesTheRecord) {
  BE_BankAccount_SetBankCode(record_.get(), "99999901");
  guitest::later([] {
    auto *d = dynamic_cast<FF_EditBankAccount *>(guitest::findModal());
    ASSERT_NE(nullptr, d);
    EXPECT_EQ("Testbank Eins", text(d->getBankNameField()));
    usersteps::cancel(d);
  });
  EXPECT_FALSE(ffDialogs().editBankAccount(foxtest::app(), nullptr, "Edit", DECOR_ALL, record_.get()));
  EXPECT_EQ(nullptr, BE_BankAccount_GetBankName(record_.get()));

  std::string question;
  guitest::later([&question] {
    auto *d = dynamic_cast<FF_EditBankAccount *>(guitest::findModal());
    ASSERT_NE(nullptr, d);
    usersteps::retype(d->getIbanField(), "DE00999999010012345678");
    // The question about the IBAN, answered Yes: kept.
    guitest::laterWithModal<FXMessageBox>([&question](FXMessageBox *box) {
      question = box->getTitle().text();
      usersteps::press(box, FXMessageBox::ID_CLICKED_YES);
    });
    usersteps::ok(d);
  });
  EXPECT_TRUE(ffDialogs().editBankAccount(foxtest::app(), nullptr, "Edit", DECOR_ALL, record_.get()));
  EXPECT_EQ("Input Error", question);
  EXPECT_STREQ("DE00999999010012345678", BE_BankAccount_GetIban(record_.get()));
  EXPECT_STREQ("Testbank Eins", BE_BankAccount_GetBankName(record_.get()));
}

// An IBAN that fails its check is a risk: Enter on the question keeps the dialog open with
// what the user typed, and the record is left alone.
TEST_F(EditBankAccountTest, EnterOnTheDoubtfulIbanQuestionKeepsTheDialogOpen) {
  std::string question, ibanAfter;
  bool stillOpen = false;
  guitest::later([&] {
    auto *d = guitest::user::waitForModal<FF_EditBankAccount>();
    ASSERT_NE(nullptr, d);
    guitest::user::click(d->getIbanField());
    guitest::user::type("DE00999999010012345678");
    guitest::laterWithModal<FXMessageBox>([&question](FXMessageBox *box) {
      question = box->getTitle().text();
      guitest::user::key(KEY_Return);
    });
    guitest::user::click(usersteps::buttonWithId(d, FXDialogBox::ID_ACCEPT));
    stillOpen = d->shown();
    ibanAfter = d->getIbanField()->getText().text();
    if (stillOpen) guitest::user::click(usersteps::buttonWithId(d, FXDialogBox::ID_CANCEL));
  });
  EXPECT_FALSE(ffDialogs().editBankAccount(foxtest::app(), nullptr, "Edit", DECOR_ALL, record_.get()));
  EXPECT_EQ("Input Error", question);
  EXPECT_TRUE(stillOpen);
  EXPECT_EQ("DE00999999010012345678", ibanAfter);
  EXPECT_EQ(nullptr, BE_BankAccount_GetIban(record_.get()));
}

// IBAN and BIC are stored as every IBAN of the book is, compact and in capitals, however they
// were typed; the group tree's arrow keys choose the group they move to. Read back from the book.
TEST_F(EditBankAccountTest, IbanAndBicAreStoredCompactAndArrowKeysChooseTheGroup) {
  const uint32_t business = addGroup("Business");
  const uint32_t family = addGroup("Family");
  const struct {
    const char *iban, *bic;
  } cases[] = {{"de04 9999 9901 0012 3456 78", "test de99 xxx"}, {"DE04999999010012345678", "TESTDE99XXX"}};
  for (const auto &c : cases) {
    record_.reset(BE_BankAccount_new());
    BE_BankAccount_SetGroupId(record_.get(), family);
    guitest::later([&] {
      auto *d = guitest::user::waitForModal<FF_EditBankAccount>();
      ASSERT_NE(nullptr, d);
      usersteps::retype(d->getIbanField(), c.iban);
      usersteps::retype(d->getBicField(), c.bic);
      FF_GroupTree *groups = d->getGroupTree();
      ASSERT_TRUE(usersteps::clickRow(groups, groups->findGroupItemById(static_cast<int>(family))));
      guitest::user::key(KEY_Up);
      guitest::user::click(usersteps::buttonWithId(d, FXDialogBox::ID_ACCEPT));
    });
    ASSERT_TRUE(ffDialogs().editBankAccount(foxtest::app(), nullptr, "Edit",
                                                    DECOR_ALL | FF_EDITBANKACCOUNT_WITH_GROUP, record_.get()));
    ASSERT_EQ(0, BE_Book_AddBankAccount(book_.get(), BE_BOOK_TABLE_TYPE_BANKACCOUNT, record_.get(), 1));
    BE_BANKACCOUNT *raw = nullptr;
    ASSERT_EQ(0, BE_Book_ReadBankAccount(book_.get(), BE_BOOK_TABLE_TYPE_BANKACCOUNT,
                                         BE_BankAccount_GetId(record_.get()), &raw));
    be::BankAccountPtr read(raw);
    EXPECT_STREQ("DE04999999010012345678", BE_BankAccount_GetIban(read.get())) << c.iban;
    EXPECT_STREQ("TESTDE99XXX", BE_BankAccount_GetBic(read.get())) << c.bic;
    EXPECT_EQ(business, BE_BankAccount_GetGroupId(read.get()));
  }
}

// Typing an IBAN and a BIC key by key, choosing a group and Ok is normal work: nothing of it
// is logged at error level.
TEST_F(EditBankAccountTest, TypingAnIbanAndAcceptingLogsNoErrorLine) {
  const uint32_t family = addGroup("Family");
  brindortest::LogCapture log;
  guitest::later([&] {
    auto *d = guitest::user::waitForModal<FF_EditBankAccount>();
    ASSERT_NE(nullptr, d);
    usersteps::retype(d->getIbanField(), "DE04 9999 9901 0012 3456 78");
    usersteps::retype(d->getBicField(), "TESTDE99XXX");
    FF_GroupTree *groups = d->getGroupTree();
    ASSERT_TRUE(usersteps::clickRow(groups, groups->findGroupItemById(static_cast<int>(family))));
    guitest::user::click(usersteps::buttonWithId(d, FXDialogBox::ID_ACCEPT));
  });
  ASSERT_TRUE(ffDialogs().editBankAccount(foxtest::app(), nullptr, "Edit",
                                                  DECOR_ALL | FF_EDITBANKACCOUNT_WITH_GROUP, record_.get()));
  EXPECT_STREQ("DE04999999010012345678", BE_BankAccount_GetIban(record_.get()));
  EXPECT_EQ(family, BE_BankAccount_GetGroupId(record_.get()));
  EXPECT_EQ(0, log.count(VELK_LoggerLevel_Error, ""));
}

TEST_F(EditBankAccountTest, TheChosenCountryIsStored) {
  BE_BankAccount_SetIban(record_.get(), "DE04999999010012345678");
  FF_EditBankAccount *d = open();
  usersteps::bringOnScreen(d->getCountryCombo());
  ASSERT_TRUE(userwidgets::pickEntry(d->getCountryCombo(), 1));  // "us"
  ASSERT_EQ(0, d->fromGui(record_.get()));
  EXPECT_STREQ("us", BE_BankAccount_GetCountry(record_.get()));
}

TEST_F(EditBankAccountTest, UnreadGroupsKeepTheRecordsGroup) {
  BE_BankAccount_SetIban(record_.get(), "DE04999999010012345678");
  BE_BankAccount_SetGroupId(record_.get(), 42);
  ASSERT_EQ(0, BE_Book_CloseTable(book_.get(), BE_BOOK_TABLE_TYPE_BANKACCOUNTGROUP, 0));
  FF_EditBankAccount *d = open(DECOR_ALL | FF_EDITBANKACCOUNT_WITH_GROUP);
  EXPECT_EQ(0, d->getGroupTree()->getNumItems());
  ASSERT_EQ(0, d->fromGui(record_.get()));
  EXPECT_EQ(42u, BE_BankAccount_GetGroupId(record_.get()));
}

}  // namespace
