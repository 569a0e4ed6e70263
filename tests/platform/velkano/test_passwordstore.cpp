// The encrypted password store: round trip, wrong master password, nothing in the clear.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <velkano/error.h>
#include <velkano/gui.h>
#include <velkano/holders.h>
#include <velkano/logger.h>
#include <velkano/passwordstore.h>

#include "testsupport.h"

namespace {

// The master password the test GUI answers with, and what it was asked.
std::string answer = "correct horse";
int asked = 0;
uint32_t lastFlags = 0;
bool cancel = false;

std::string lastText;

int answerPassword(VELK_GUI *, uint32_t flags, const char *token, const char *, const char *text, char *buffer, int,
                   int maxLen, VELK_GUI_PASSWORD_METHOD, VELK_DB_NODE *, uint32_t) {
  asked++;
  lastFlags = flags;
  lastText = text ? text : "";
  EXPECT_STREQ(token, VELK_PASSWORD_STORE_TOKEN);
  if (cancel) return VELK_ERROR_USER_ABORTED;
  std::snprintf(buffer, maxLen, "%s", answer.c_str());
  return 0;
}


class PasswordStoreTest : public ::testing::Test {
protected:
  void SetUp() override {
    gui.reset(VELK_Gui_new());
    VELK_Gui_SetGetPasswordFn(gui.get(), answerPassword);
    // A run-time cache must never learn the master password.
    VELK_Gui_SetPasswordDb(gui.get(), VELK_DB_Group_new("TempPasswords"), 0);
    VELK_Gui_SetGui(gui.get());
    answer = "correct horse";
    asked = 0;
    cancel = false;
    path = dir.file("passwd.db");
  }
  void TearDown() override { VELK_Gui_SetGui(nullptr); }
  std::string fileText() {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::string get(VELK_PASSWORD_STORE *store, const char *token, int *rv = nullptr) {
    char buf[64];
    std::memset(buf, 'x', sizeof buf);
    int r = VELK_PasswordStore_GetPassword(store, token, buf, 4, sizeof buf);
    if (rv) *rv = r;
    return r == 0 ? std::string(buf) : std::string(r < 0 && buf[0] == 0 ? "" : "garbage");
  }

  velk::GuiPtr gui;
  testsupport::TempDir dir;
  std::string path;
};

TEST_F(PasswordStoreTest, RoundTripWithoutClearText) {
  {
    velk::PasswordStorePtr store(VELK_PasswordStore_new(path.c_str()));
    int rv = 0;
    EXPECT_EQ(get(store.get(), "PIN_12345", &rv), "");
    EXPECT_EQ(rv, VELK_ERROR_NOT_FOUND);
    EXPECT_EQ(asked, 0);  // no file: nothing to unlock
    ASSERT_EQ(VELK_PasswordStore_SetPassword(store.get(), "PIN_12345", "s3cretPIN"), 0);
    EXPECT_TRUE(lastFlags & VELK_GUI_INPUT_FLAGS_CONFIRM);  // a new master password is asked twice
    ASSERT_EQ(VELK_PasswordStore_SetPassword(store.get(), "PIN_67890", "other-pin"), 0);
    ASSERT_EQ(VELK_PasswordStore_SetPassword(store.get(), "PIN_12345", "changedPIN"), 0);
    EXPECT_EQ(asked, 1);
  }
  struct stat st;
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  std::string text = fileText();
  for (const char *clear : {"s3cretPIN", "changedPIN", "other-pin", "PIN_12345", "correct horse"})
    EXPECT_EQ(text.find(clear), std::string::npos) << clear;
  EXPECT_EQ(VELK_DB_Variables_Count(VELK_Gui_GetPasswordDb(gui.get())), 0);

  velk::PasswordStorePtr again(VELK_PasswordStore_new(path.c_str()));
  EXPECT_EQ(get(again.get(), "PIN_12345"), "changedPIN");
  EXPECT_EQ(get(again.get(), "PIN_67890"), "other-pin");
  EXPECT_FALSE(lastFlags & VELK_GUI_INPUT_FLAGS_CONFIRM);
  EXPECT_EQ(asked, 2);
  int rv = 0;
  get(again.get(), "PIN_unknown", &rv);
  EXPECT_EQ(rv, VELK_ERROR_NOT_FOUND);
  EXPECT_EQ(VELK_PasswordStore_RemovePassword(again.get(), "PIN_67890"), 0);
  EXPECT_EQ(VELK_PasswordStore_RemovePassword(again.get(), "PIN_67890"), VELK_ERROR_NOT_FOUND);
  get(again.get(), "PIN_67890", &rv);
  EXPECT_EQ(rv, VELK_ERROR_NOT_FOUND);
  // Too long for the caller's buffer: refused, not cut.
  char small[6];
  EXPECT_EQ(VELK_PasswordStore_GetPassword(again.get(), "PIN_12345", small, 1, sizeof small), VELK_ERROR_INVALID);
}

TEST_F(PasswordStoreTest, WrongMasterPasswordIsAnError) {
  {
    velk::PasswordStorePtr store(VELK_PasswordStore_new(path.c_str()));
    ASSERT_EQ(VELK_PasswordStore_SetPassword(store.get(), "PIN_1", "pin-one"), 0);
  }
  velk::PasswordStorePtr store(VELK_PasswordStore_new(path.c_str()));
  answer = "wrong horse";
  int rv = 0;
  EXPECT_EQ(get(store.get(), "PIN_1", &rv), "");
  EXPECT_EQ(rv, VELK_ERROR_BAD_DATA);
  // Writing with a wrong master password is refused too and leaves the file as it was.
  std::string before = fileText();
  EXPECT_EQ(VELK_PasswordStore_SetPassword(store.get(), "PIN_2", "x"), VELK_ERROR_BAD_DATA);
  EXPECT_EQ(fileText(), before);
  cancel = true;
  get(store.get(), "PIN_1", &rv);
  EXPECT_EQ(rv, VELK_ERROR_USER_ABORTED);
  cancel = false;
  answer = "correct horse";
  EXPECT_EQ(get(store.get(), "PIN_1"), "pin-one");
  // Locking forgets the key: the next use asks again.
  int count = asked;
  VELK_PasswordStore_Lock(store.get());
  EXPECT_EQ(get(store.get(), "PIN_1"), "pin-one");
  EXPECT_EQ(asked, count + 1);
}

// A wrong master password is said in the next question, three times at most; a new store
// takes none shorter than 8 characters, even from a GUI that does not check.
TEST_F(PasswordStoreTest, WrongMasterIsAskedAgainAndANewOneNeedsEightCharacters) {
  {
    answer = "abcdefg";
    velk::PasswordStorePtr store(VELK_PasswordStore_new(path.c_str()));
    EXPECT_EQ(VELK_ERROR_INVALID, VELK_PasswordStore_SetPassword(store.get(), "PIN_1", "pin-one"));
    EXPECT_NE(0, access(path.c_str(), F_OK));
    answer = "abcdefgh";
    ASSERT_EQ(0, VELK_PasswordStore_SetPassword(store.get(), "PIN_1", "pin-one"));
  }
  velk::PasswordStorePtr store(VELK_PasswordStore_new(path.c_str()));
  answer = "wrong horse";
  asked = 0;
  int rv = 0;
  get(store.get(), "PIN_1", &rv);
  EXPECT_EQ(VELK_ERROR_BAD_DATA, rv);
  EXPECT_EQ(3, asked);
  EXPECT_NE(std::string::npos, lastText.find("was wrong")) << lastText;
}

// A PIN set aside (typed in place of the kept one, which could not be replaced) is no longer
// handed out, without the master password being asked; keeping a PIN again ends that.
TEST_F(PasswordStoreTest, ASecretSetAsideIsNotHandedOut) {
  {
    velk::PasswordStorePtr store(VELK_PasswordStore_new(path.c_str()));
    ASSERT_EQ(0, VELK_PasswordStore_SetPassword(store.get(), "PIN_1", "old-pin"));
    ASSERT_EQ(0, VELK_PasswordStore_SetPassword(store.get(), "PIN_2", "other-pin"));
  }
  velk::PasswordStorePtr store(VELK_PasswordStore_new(path.c_str()));
  asked = 0;
  ASSERT_EQ(0, VELK_PasswordStore_SetAside(store.get(), "PIN_1"));
  EXPECT_EQ(0, asked);
  EXPECT_EQ(std::string::npos, fileText().find("PIN_1"));
  int rv = 0;
  get(store.get(), "PIN_1", &rv);
  EXPECT_EQ(VELK_ERROR_NOT_FOUND, rv);
  EXPECT_EQ(0, asked);
  EXPECT_EQ("other-pin", get(store.get(), "PIN_2"));
  ASSERT_EQ(0, VELK_PasswordStore_SetPassword(store.get(), "PIN_1", "new-pin"));
  EXPECT_EQ("new-pin", get(store.get(), "PIN_1"));
  EXPECT_EQ(std::string::npos, fileText().find("aside"));
}

TEST_F(PasswordStoreTest, DamagedFileIsRefused) {
  {
    velk::PasswordStorePtr store(VELK_PasswordStore_new(path.c_str()));
    ASSERT_EQ(VELK_PasswordStore_SetPassword(store.get(), "PIN_1", "pin-one"), 0);
  }
  std::string text = fileText();
  std::size_t at = text.rfind("entry ") + 30;
  text[at] = text[at] == 'a' ? 'b' : 'a';  // one changed ciphertext digit
  std::ofstream(path) << text;
  velk::PasswordStorePtr store(VELK_PasswordStore_new(path.c_str()));
  int rv = 0;
  EXPECT_EQ(get(store.get(), "PIN_1", &rv), "");
  EXPECT_EQ(rv, VELK_ERROR_BAD_DATA);
  std::ofstream(path) << "not a store\n";
  get(store.get(), "PIN_1", &rv);
  EXPECT_EQ(rv, VELK_ERROR_BAD_DATA);
  EXPECT_EQ(VELK_PasswordStore_new(nullptr), nullptr);
}

// A store file that cannot be read (a folder, a pipe) is reported as unreadable, never as
// damaged, and a pipe is never waited on.
std::vector<std::string> errorLines;
void recordErrors(const char *, int level, const char *text) {
  if (level <= VELK_LoggerLevel_Error) errorLines.emplace_back(text);
}

TEST_F(PasswordStoreTest, UnreadableFileIsNotCalledDamaged) {
  ASSERT_EQ(0, mkdir(dir.file("folder").c_str(), 0700));
  ASSERT_EQ(0, mkfifo(dir.file("pipe").c_str(), 0600));
  for (const char *name : {"folder", "pipe"}) {
    SCOPED_TRACE(name);
    errorLines.clear();
    VELK_LOGGER_HOOK_FN previous = VELK_Logger_SetHookFn(recordErrors);
    velk::PasswordStorePtr store(VELK_PasswordStore_new(dir.file(name).c_str()));
    int rv = 0;
    get(store.get(), "PIN_1", &rv);
    VELK_Logger_SetHookFn(previous);
    EXPECT_EQ(rv, VELK_ERROR_IO);
    std::string all;
    for (const std::string &line : errorLines) all += line + "\n";
    EXPECT_EQ(std::string::npos, all.find("damaged")) << all;
    EXPECT_NE(std::string::npos, all.find("cannot be read")) << all;
  }
}

}  // namespace
