// Whole online sessions through ZV_Banking_SendCommands against the scripted test bank:
// statuses, the result context, PIN and TAN requests, refusals, errors and aborts.
#include "scripted_gui.h"
#include "session_test.h"

#include <zentavo/holders.h>
#include <zentavo/provider.h>

#include <velkano/error.h>
#include <velkano/holders.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

using namespace zvtest;
using SendCommandsAnswer = ScriptedGui::Answer;

namespace {

// Sends jobs to a bank played from a script file and checks what comes back: the status left on
// the job, the copies and balances in the result context, and the requests that reached the GUI.
// The fixture stores a user with two accounts before a test runs; the test then queues answers in
// a ScriptedGui, builds jobs and calls send. Answers are used up in order, the PIN first and then
// one TAN per order that needs one, so the length and order of that queue are part of what is
// tested. The last two tests do without the fixture and cover storing users and fetching accounts.
class SendCommands : public SessionTest {
protected:
  // A test that needs another script calls setUpBank again. The same file is then overwritten, and
  // userId, giroId and savingsId are set anew from the second call.
  void SetUp() override { setUpBank(testBankScript()); }

  // Writes the script and stores a user of the test bank with its two accounts.
  void setUpBank(const std::string &text, const char *tanMethodId = "opt") {
    scriptPath = banking.dir().path() + "/bank.conf";
    testsupport::writeFile(scriptPath, text);
    // The picture is 17 bytes long: the escape ends after 89 because P is no hex digit.
    // EveryTanMethodReachesTheGuiInItsOwnForm compares the size the GUI gets with this same text,
    // so both must be changed together.
    testsupport::writeFile(banking.dir().path() + "/c.png", "\x89PNG fake picture");
    // The user comes first because both accounts are stored with its id. The savings account has
    // no IBAN.
    userId = addUser(scriptPath, tanMethodId);
    giroId = addAccount(userId, "1234567890", kGiroIban);
    savingsId = addAccount(userId, "9876543210", nullptr);
  }

  // Returns the id that ZV_Banking_AddUser has written into the user, so it must be read after
  // that call. A failure is checked with EXPECT because ASSERT cannot be used in a function that
  // returns a value; the test goes on after it.
  uint32_t addUser(const std::string &serverUrl, const char *tanMethodId) {
    zv::UserPtr user(ZV_User_new());
    ZV_User_SetProvider(user.get(), "testbank");
    ZV_User_SetUserId(user.get(), "erika");
    ZV_User_SetCountry(user.get(), "de");
    ZV_User_SetBankCode(user.get(), "12030000");
    ZV_User_SetServerUrl(user.get(), serverUrl.c_str());
    ZV_User_SetTanMethod(user.get(), tanMethodId);
    EXPECT_EQ(ZV_Banking_AddUser(banking.get(), user.get()), 0);
    return ZV_User_GetUniqueId(user.get());
  }

  // A payment out of the giro account, so value is negative. transferId comes back as the id for
  // the application, by which a test finds the order again in the result context.
  ZV_TRANSACTION *transfer(const char *value, const char *remoteIban, uint32_t transferId) {
    return transferFrom(giroId, value, remoteIban, "Someone", transferId);
  }

  // The script is read when a session runs, not when the user is stored: a test may rewrite the
  // file at this path after SetUp and the next session uses the new text.
  std::string scriptPath;
  uint32_t userId = 0, giroId = 0, savingsId = 0;
};

// Three jobs of one user share a session, so a single queued PIN is enough for them.
TEST_F(SendCommands, BalancesAndStatementsArriveAfterOnePinRequest) {
  ScriptedGui gui;
  gui.passwords = {{0, kPin}};
  ZV_TRANSACTION *balance = job(ZV_Transaction_CommandGetBalance, giroId);
  ZV_TRANSACTION *statements = job(ZV_Transaction_CommandGetTransactions, giroId);
  ZV_Transaction_SetFirstDate(statements, date("20261120").get());
  ZV_TRANSACTION *orders = job(ZV_Transaction_CommandGetStandingOrders, giroId);

  ASSERT_EQ(send({balance, statements, orders}), 0);
  for (ZV_TRANSACTION *t : {balance, statements, orders})
    EXPECT_EQ(ZV_Transaction_GetStatus(t), ZV_Transaction_StatusAccepted);

  ASSERT_EQ(gui.requests.size(), 1u) << "only the PIN, no TAN for reading jobs";
  EXPECT_EQ(gui.requests[0].method, VELK_Gui_PasswordMethod_Text);
  // The token is put together from what addUser stored: country "de", bank code "12030000" and
  // user id "erika".
  EXPECT_EQ(gui.requests[0].token, "PIN_de_12030000_erika");
  // The GUI is told once how the PIN fared. Here it is Ok; after a wrong PIN it is Bad.
  ASSERT_EQ(gui.passwordStatuses.size(), 1u);
  EXPECT_EQ(gui.passwordStatuses[0].second, int(VELK_Gui_PasswordStatus_Ok));

  ZV_IMEXPORTER_ACCOUNTINFO *info = infoOf(giroId);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(text(ZV_ImExporterAccountInfo_GetIban(info)), kGiroIban);
  EXPECT_EQ(countOf(giroId, ZV_Transaction_TypeStatement), 2) << "statements from the first date on";
  EXPECT_EQ(countOf(giroId, ZV_Transaction_TypeStandingOrder), 1);
  ZV_TRANSACTION *first = ZV_ImExporterAccountInfo_GetFirstTransaction(info, ZV_Transaction_TypeStatement, 0);
  EXPECT_EQ(text(ZV_Transaction_GetValue(first)), "2850");
  EXPECT_EQ(text(ZV_Transaction_GetLocalIban(first)), kGiroIban);
  ZV_BALANCE_LIST *balances = ZV_ImExporterAccountInfo_GetBalanceList(info);
  // One balance job brings both a booked and a noted balance. Amounts are compared as text without
  // trailing zeros, hence 2315.4.
  EXPECT_EQ(text(ZV_Balance_GetValue(ZV_Balance_List_GetLatestByType(balances, ZV_Balance_TypeBooked))), "2315.4");
  EXPECT_EQ(text(ZV_Balance_GetValue(ZV_Balance_List_GetLatestByType(balances, ZV_Balance_TypeNoted))), "2290.4");
}

// A rejected order is an answer from the bank and not a failed session, so send still returns 0
// and the refusal shows in the job's status alone.
TEST_F(SendCommands, TransfersAreAcceptedOrRejectedAndComeBackWithTheirBookIds) {
  ScriptedGui gui;
  // One PIN and three TANs: the two orders that end up rejected ask for their TAN as well.
  gui.passwords = {{0, kPin}, {0, kTan}, {0, kTan}, {0, kTan}};
  // The first two orders go to the same IBAN and differ in amount; the third has a small amount
  // but a refused IBAN. So the two rejections have different causes.
  ZV_TRANSACTION *ok = transfer("-250", "DE89370400440532013000", 31);
  ZV_TRANSACTION *tooLarge = transfer("-1000.01", "DE89370400440532013000", 32);
  ZV_TRANSACTION *blocked = transfer("-5", kRejectedIban, 33);

  ASSERT_EQ(send({ok, tooLarge, blocked}), 0);
  EXPECT_EQ(ZV_Transaction_GetStatus(ok), ZV_Transaction_StatusAccepted);
  EXPECT_EQ(ZV_Transaction_GetStatus(tooLarge), ZV_Transaction_StatusRejected);
  EXPECT_EQ(ZV_Transaction_GetStatus(blocked), ZV_Transaction_StatusRejected);

  ASSERT_EQ(gui.requests.size(), 4u);
  // Starts at 1 because request 0 is the PIN.
  for (size_t i = 1; i < 4; i++) {
    const ScriptedGui::Request &r = gui.requests[i];
    EXPECT_EQ(r.method, VELK_Gui_PasswordMethod_OpticalHHD);
    EXPECT_EQ(r.tanMethodId, 3);
    EXPECT_FALSE(r.challenge.empty());
    // The code reaches the GUI as upper-case hex text with two digits for a byte, so an odd length
    // would mean half a byte.
    EXPECT_EQ(r.challenge.size() % 2, 0u);
    EXPECT_EQ(r.challenge.find_first_not_of("0123456789ABCDEF"), std::string::npos) << r.challenge;
    EXPECT_TRUE(r.flags & VELK_GUI_INPUT_FLAGS_NOCACHE) << "a TAN is never cached";
    EXPECT_EQ(r.minLen, 6);
  }
  EXPECT_NE(gui.requests[1].challenge, gui.requests[2].challenge) << "each order has its own code";

  // Maps the application's id to the status found in the context. Comparing the whole map also
  // catches an order that is missing or one that was not sent, and shows that rejected orders are
  // reported too.
  std::map<uint32_t, int> results;
  ZV_IMEXPORTER_ACCOUNTINFO *info = infoOf(giroId);
  ASSERT_NE(info, nullptr);
  for (ZV_TRANSACTION *t = ZV_ImExporterAccountInfo_GetFirstTransaction(info, ZV_Transaction_TypeTransfer, 0); t;
       t = ZV_Transaction_List_FindNextByType(t, ZV_Transaction_TypeTransfer, 0))
    results[ZV_Transaction_GetIdForApplication(t)] = ZV_Transaction_GetStatus(t);
  EXPECT_EQ(results, (std::map<uint32_t, int>{{31, ZV_Transaction_StatusAccepted},
                                              {32, ZV_Transaction_StatusRejected},
                                              {33, ZV_Transaction_StatusRejected}}));
}

// The same transfer is sent once per TAN method. Between rounds the stored user is changed in
// place, so giroId stays valid throughout.
TEST_F(SendCommands, EveryTanMethodReachesTheGuiInItsOwnForm) {
  // guiMethod and tanMethodId are compared only where tanRequests is 1, so the zeros in the "app"
  // row are not checked. That row expects no TAN request but two message boxes.
  struct Case {
    const char *method;
    uint32_t guiMethod;
    int tanMethodId;
    size_t tanRequests;
    size_t boxes;
  } cases[] = {
      {"opt", VELK_Gui_PasswordMethod_OpticalHHD, 3, 1, 0},
      {"pic", VELK_Gui_PasswordMethod_OpticalHHD, 5, 1, 0},
      {"sms", VELK_Gui_PasswordMethod_Text, 0, 1, 0},
      {"app", 0, 0, 0, 2},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.method);
    zv::UserPtr user;
    ZV_USER *found = nullptr;
    ASSERT_EQ(ZV_Banking_GetUserByUniqueId(banking.get(), userId, &found), 0);
    // The user read from the store belongs to the caller, so it is handed to the smart pointer at
    // once.
    user.reset(found);
    ZV_User_SetTanMethod(user.get(), c.method);
    // Adding a user that already has an id replaces the stored one. Without this call the session
    // would still use the method of the round before.
    ASSERT_EQ(ZV_Banking_AddUser(banking.get(), user.get()), 0);

    ScriptedGui gui;
    // For "app" the second answer stays unused, as the PIN is the one request made.
    gui.passwords = {{0, kPin}, {0, kTan}};
    ZV_TRANSACTION *t = transfer("-20", "DE89370400440532013000", 40);
    ASSERT_EQ(send({t}), 0);
    EXPECT_EQ(ZV_Transaction_GetStatus(t), ZV_Transaction_StatusAccepted);
    ASSERT_EQ(gui.requests.size(), 1 + c.tanRequests);
    EXPECT_EQ(gui.messageBoxes.size(), c.boxes) << "decoupled: one Continue per scripted confirmation";
    if (c.tanRequests == 1) {
      const ScriptedGui::Request &r = gui.requests[1];
      EXPECT_EQ(r.method, c.guiMethod);
      EXPECT_EQ(r.tanMethodId, c.tanMethodId);
      if (c.tanMethodId == 5) {
        EXPECT_EQ(r.mimeType, "image/png");
        EXPECT_EQ(r.imageSize, std::string("\x89PNG fake picture").size());
      }
    }
  }
}

// The two failures differ in reach. A wrong TAN spoils its own job, and send returns 0; a wrong
// PIN ends the session with an error before a job is handed over.
TEST_F(SendCommands, AWrongTanFailsTheJobAndAWrongPinTheSession) {
  {
    ScriptedGui gui;
    gui.passwords = {{0, kPin}, {0, "wrong1"}};
    ZV_TRANSACTION *t = transfer("-20", "DE89370400440532013000", 50);
    ASSERT_EQ(send({t}), 0);
    EXPECT_EQ(ZV_Transaction_GetStatus(t), ZV_Transaction_StatusError);
    EXPECT_EQ(countOf(giroId, ZV_Transaction_TypeTransfer), 1) << "the failure reaches the book";
  }
  {
    ScriptedGui gui;
    gui.passwords = {{0, "9999"}};
    ZV_TRANSACTION *t = transfer("-20", "DE89370400440532013000", 51);
    ZV_TRANSACTION *b = job(ZV_Transaction_CommandGetBalance, giroId);
    int rv = send({t, b});
    EXPECT_LT(rv, 0);
    // A refused PIN must stay distinguishable from a user who cancelled, since both end with a
    // negative result.
    EXPECT_NE(rv, VELK_ERROR_USER_ABORTED);
    EXPECT_EQ(ZV_Transaction_GetStatus(t), ZV_Transaction_StatusNone) << "never reached the bank: can be sent again";
    EXPECT_EQ(ZV_Transaction_GetStatus(b), ZV_Transaction_StatusNone);
    ASSERT_EQ(gui.passwordStatuses.size(), 1u);
    EXPECT_EQ(gui.passwordStatuses[0].second, int(VELK_Gui_PasswordStatus_Bad)) << "the cache forgets it";
  }
}

// The abort code given by the GUI comes back from send unchanged, and the context stays empty
// because no job was run.
TEST_F(SendCommands, AnAbortAtThePinLeavesEveryJobNew) {
  ScriptedGui gui;
  gui.passwords = {{VELK_ERROR_USER_ABORTED, ""}};
  ZV_TRANSACTION *b = job(ZV_Transaction_CommandGetBalance, giroId);
  ZV_TRANSACTION *t = transfer("-20", "DE89370400440532013000", 60);
  EXPECT_EQ(send({b, t}), VELK_ERROR_USER_ABORTED);
  EXPECT_EQ(ZV_Transaction_GetStatus(b), ZV_Transaction_StatusNone);
  EXPECT_EQ(ZV_Transaction_GetStatus(t), ZV_Transaction_StatusNone);
  EXPECT_EQ(ZV_ImExporterContext_GetFirstAccountInfo(ctx.get()), nullptr);
}

TEST_F(SendCommands, AnAbortAtATanKeepsWhatWasDoneAndLeavesTheRestNew) {
  ScriptedGui gui;
  // An answer is a result code and a text. The balance needs no TAN, so the kTan goes to the first
  // transfer and the abort to the second.
  gui.passwords = {{0, kPin}, {0, kTan}, {VELK_ERROR_USER_ABORTED, ""}};
  ZV_TRANSACTION *b = job(ZV_Transaction_CommandGetBalance, giroId);
  ZV_TRANSACTION *first = transfer("-20", "DE89370400440532013000", 70);
  ZV_TRANSACTION *second = transfer("-30", "DE89370400440532013000", 71);
  ZV_TRANSACTION *after = job(ZV_Transaction_CommandGetTransactions, giroId);

  // The order in the list matters: two jobs lie before the abort and keep their result, while the
  // aborted one and the one behind it go back to None and can be sent again.
  EXPECT_EQ(send({b, first, second, after}), VELK_ERROR_USER_ABORTED);
  EXPECT_EQ(ZV_Transaction_GetStatus(b), ZV_Transaction_StatusAccepted);
  EXPECT_EQ(ZV_Transaction_GetStatus(first), ZV_Transaction_StatusAccepted);
  EXPECT_EQ(ZV_Transaction_GetStatus(second), ZV_Transaction_StatusNone);
  EXPECT_EQ(ZV_Transaction_GetStatus(after), ZV_Transaction_StatusNone);
  ZV_IMEXPORTER_ACCOUNTINFO *info = infoOf(giroId);
  ASSERT_NE(info, nullptr);
  // The 2 are the booked and the noted balance of the one balance job, not two jobs.
  EXPECT_EQ(ZV_Balance_List_GetCount(ZV_ImExporterAccountInfo_GetBalanceList(info)), 2u);
  ASSERT_EQ(countOf(giroId, ZV_Transaction_TypeTransfer), 1) << "only the executed transfer";
  EXPECT_EQ(ZV_Transaction_GetIdForApplication(
                ZV_ImExporterAccountInfo_GetFirstTransaction(info, ZV_Transaction_TypeTransfer, 0)),
            70u);
  EXPECT_EQ(countOf(giroId, ZV_Transaction_TypeStatement), 0);
}

// By the third advance the balance has been answered and the statements have not been asked for,
// so the first job ends as Accepted and the second as None.
TEST_F(SendCommands, AnAbortInTheProgressDisplayStopsBeforeTheNextJob) {
  ScriptedGui gui;
  gui.passwords = {{0, kPin}};
  gui.abortAtAdvance = 3;  // login line, first job line, then the second job's line
  ZV_TRANSACTION *b = job(ZV_Transaction_CommandGetBalance, giroId);
  ZV_TRANSACTION *s = job(ZV_Transaction_CommandGetTransactions, giroId);
  EXPECT_EQ(send({b, s}), VELK_ERROR_USER_ABORTED);
  EXPECT_EQ(ZV_Transaction_GetStatus(b), ZV_Transaction_StatusAccepted);
  EXPECT_EQ(ZV_Transaction_GetStatus(s), ZV_Transaction_StatusNone);
}

TEST_F(SendCommands, JobsThatCannotBeSentAreMarkedAndSentJobsAreNeverSentAgain) {
  // User id 0 makes an account that belongs to no user, so there is no bank to send its job to.
  uint32_t orphanAccount = addAccount(0, "5555555555", nullptr);
  ScriptedGui gui;
  gui.passwords = {{0, kPin}};
  ZV_TRANSACTION *sent = job(ZV_Transaction_CommandGetBalance, giroId);
  // A job in this state may already be at the bank. It must come back untouched, neither run a
  // second time nor marked as an error.
  ZV_Transaction_SetStatus(sent, ZV_Transaction_StatusSent);
  ZV_TRANSACTION *unknownAccount = job(ZV_Transaction_CommandGetBalance, 999);
  ZV_TRANSACTION *noUser = job(ZV_Transaction_CommandGetBalance, orphanAccount);
  ZV_TRANSACTION *failing = job(ZV_Transaction_CommandGetTransactions, savingsId);
  ZV_TRANSACTION *notOffered = transfer("-1", "DE89370400440532013000", 80);
  // transfer() builds the order for the giro account, so it is moved to the savings account, which
  // does not offer transfers.
  ZV_Transaction_SetUniqueAccountId(notOffered, savingsId);
  ZV_TRANSACTION *fine = job(ZV_Transaction_CommandGetBalance, savingsId);

  // Four of the six jobs end as Error and send still returns 0. The last job is on the same
  // account as two failing ones and is accepted, so a failed job does not stop those behind it.
  EXPECT_EQ(send({sent, unknownAccount, noUser, failing, notOffered, fine}), 0);
  EXPECT_EQ(ZV_Transaction_GetStatus(sent), ZV_Transaction_StatusSent);
  EXPECT_EQ(ZV_Transaction_GetStatus(unknownAccount), ZV_Transaction_StatusError);
  EXPECT_EQ(ZV_Transaction_GetStatus(noUser), ZV_Transaction_StatusError);
  EXPECT_EQ(ZV_Transaction_GetStatus(failing), ZV_Transaction_StatusError);
  EXPECT_EQ(ZV_Transaction_GetStatus(notOffered), ZV_Transaction_StatusError);
  EXPECT_EQ(ZV_Transaction_GetStatus(fine), ZV_Transaction_StatusAccepted);
  EXPECT_EQ(gui.requests.size(), 1u) << "no TAN for a job the account does not offer";
}

TEST_F(SendCommands, AFailedSessionOfOneUserLeavesTheOthersRunning) {
  std::string downPath = banking.dir().path() + "/down.conf";
  // The argument is extra script text for the bank. This user gets a file of its own so that the
  // fixture's bank stays reachable.
  testsupport::writeFile(downPath, testBankScript(" unreachable = 1\n"));
  uint32_t downUser = addUser(downPath, "opt");
  uint32_t downAccount = addAccount(downUser, "1234567890", nullptr);
  ScriptedGui gui;
  // One PIN is queued for two users: if the unreachable bank asked first, it would use up the
  // answer meant for the other.
  gui.passwords = {{0, kPin}};
  ZV_TRANSACTION *lost = job(ZV_Transaction_CommandGetBalance, downAccount);
  ZV_TRANSACTION *fine = job(ZV_Transaction_CommandGetBalance, giroId);

  // The failing job stands first, so the accepted one shows that sending went on to the next user.
  // The error of the failed session is still what send returns.
  EXPECT_EQ(send({lost, fine}), VELK_ERROR_IO);
  EXPECT_EQ(ZV_Transaction_GetStatus(lost), ZV_Transaction_StatusNone);
  EXPECT_EQ(ZV_Transaction_GetStatus(fine), ZV_Transaction_StatusAccepted);
  EXPECT_EQ(gui.requests.size(), 1u) << "no PIN asked for the unreachable bank";
}

TEST_F(SendCommands, ACertificateNeedsTheUserAndIsNeverAcceptedWithoutOne) {
  // The fixture's bank has no certificate to ask about, so it is set up again with one.
  setUpBank(testBankScript(" certificate {\n  subject = \"CN=bank.test\"\n  statusText = \"unknown issuer\"\n }\n"));
  // Answer 0 accepts and -1 refuses. In the last row the answer would accept, but a
  // non-interactive GUI is not asked and the session must not run.
  struct Case {
    uint32_t guiFlags;
    int answer;
    bool runs;
    size_t asked;
  } cases[] = {
      {0, 0, true, 1},
      {0, -1, false, 1},
      {VELK_GUI_FLAGS_NONINTERACTIVE, 0, false, 0},
  };
  // The rounds share one user. The second is asked again although the first accepted, so that
  // acceptance does not carry over to a later session.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.guiFlags * 10 + c.answer);
    ScriptedGui gui(c.guiFlags);
    gui.certificateAnswer = c.answer;
    gui.passwords = {{0, kPin}};
    ZV_TRANSACTION *b = job(ZV_Transaction_CommandGetBalance, giroId);
    int rv = send({b});
    EXPECT_EQ(rv == 0, c.runs);
    EXPECT_EQ(gui.certificates.size(), c.asked);
    EXPECT_EQ(ZV_Transaction_GetStatus(b), c.runs ? ZV_Transaction_StatusAccepted : ZV_Transaction_StatusNone);
    EXPECT_EQ(gui.requests.size(), c.runs ? 1u : 0u) << "no PIN for a refused server";
  }
}

TEST_F(SendCommands, NoPinOrTanIsEverShownOrLogged) {
  ScriptedGui gui;
  gui.passwords = {{0, kPin}, {0, kTan}, {0, kTan}};
  ZV_TRANSACTION *t = transfer("-20", "DE89370400440532013000", 90);
  ZV_TRANSACTION *wrong = transfer("-20", "DE89370400440532013000", 91);
  // Index 2 is the answer for the second transfer, after the PIN and the first TAN. A mistyped TAN
  // must stay hidden just like a right one.
  gui.passwords[2].text = "bad7Tq";
  ASSERT_EQ(send({t, wrong, job(ZV_Transaction_CommandGetBalance, giroId)}), 0);
  std::string shown = gui.everythingShown();
  // Without this check the searches below would also pass if no text had been collected.
  EXPECT_FALSE(shown.empty());
  for (const char *secret : {kPin, kTan, "bad7Tq"})
    EXPECT_EQ(shown.find(secret), std::string::npos) << secret;
  EXPECT_EQ(testsupport::readFile(banking.folder() + "/users.conf").find(kPin), std::string::npos);
}

TEST_F(SendCommands, AMalformedScriptFailsTheSessionWithoutAsking) {
  // SetUp has already stored the user with a good script; the file is spoilt afterwards, so the
  // fault comes up in the session. No answers are queued, as the script must fail before a PIN is
  // asked for.
  testsupport::writeFile(scriptPath, "bank {\n bankCode = \"1\"\n}\n");
  ScriptedGui gui;
  ZV_TRANSACTION *b = job(ZV_Transaction_CommandGetBalance, giroId);
  EXPECT_EQ(send({b}), VELK_ERROR_BAD_DATA);
  EXPECT_EQ(ZV_Transaction_GetStatus(b), ZV_Transaction_StatusNone);
  EXPECT_TRUE(gui.requests.empty());
}

// A provider that leaves its jobs in states a careless provider might: the layer keeps
// the program's rule that a job the bank may have is never taken for a new one.
class CarelessProvider : public zv::Provider {
public:
  const char *name() const override { return "careless"; }
  // Uses jobs[0] and jobs[1] without looking at the size, so a test must send at least two jobs to
  // this provider.
  int execute(zv::Session &session) override {
    const auto &jobs = session.jobs();
    // Reporting Sending through the session tells the layer that the bank may have the job. When
    // Unknown follows, the layer falls back to Sending and not to None, which would invite a
    // second transfer.
    session.setJobStatus(jobs[0], ZV_Transaction_StatusSending);
    session.setJobStatus(jobs[0], ZV_Transaction_StatusUnknown);  // answer lost
    // Set on the transaction itself, past the session, so this job was not reported as Sending.
    // The layer may therefore turn it back into None.
    ZV_Transaction_SetStatus(jobs[1], ZV_Transaction_StatusUnknown);  // never handed over
    return VELK_ERROR_IO;
  }
  int fetchAccounts(zv::Session &) override { return 0; }
  int getTanMethods(zv::Session &, std::vector<zv::TanMethod> &) override { return 0; }
};

// Both jobs are left as Unknown by the provider, but end differently: the one reported as Sending
// stays so, and the other becomes new again.
TEST_F(SendCommands, AfterASessionNoJobIsLeftUnknown) {
  ASSERT_EQ(zv::addProvider(banking.get(), std::make_unique<CarelessProvider>()), 0);
  uint32_t user = addUser("nowhere", "");
  zv::UserPtr stored;
  ZV_USER *found = nullptr;
  // addUser stores its users for "testbank", so the stored user is read back, switched to the
  // careless provider and stored again under the same id.
  ASSERT_EQ(ZV_Banking_GetUserByUniqueId(banking.get(), user, &found), 0);
  stored.reset(found);
  ZV_User_SetProvider(stored.get(), "careless");
  ASSERT_EQ(ZV_Banking_AddUser(banking.get(), stored.get()), 0);
  uint32_t account = addAccount(user, "1111111111", nullptr);
  ScriptedGui gui;
  ZV_TRANSACTION *handed = job(ZV_Transaction_CommandSepaTransfer, account);
  ZV_Transaction_SetIdForApplication(handed, 5);
  ZV_TRANSACTION *untouched = job(ZV_Transaction_CommandSepaTransfer, account);

  EXPECT_EQ(send({handed, untouched}), VELK_ERROR_IO);
  EXPECT_EQ(ZV_Transaction_GetStatus(handed), ZV_Transaction_StatusSending);
  EXPECT_EQ(ZV_Transaction_GetStatus(untouched), ZV_Transaction_StatusNone);
  EXPECT_EQ(countOf(account, ZV_Transaction_TypeTransfer), 1) << "the book learns the job may be at the bank";
  std::vector<std::string> names = zv::providerNames(banking.get());
  // The names come in alphabetical order, with the provider added by this test in front.
  EXPECT_EQ(names, (std::vector<std::string>{"careless", "fints", "testbank"}));
}

TEST_F(SendCommands, TheDemonstrationScriptServesAWholeSession) {
  // A Banking of its own keeps the fixture's accounts out, so the first fetched account has id 1.
  // The jobs still go through the fixture's outbox and result context.
  Banking demo;
  zv::UserPtr user(ZV_User_new());
  ZV_User_SetProvider(user.get(), "testbank");
  ZV_User_SetServerUrl(user.get(), ZENTAVO_DEMO_SCRIPT);
  ZV_User_SetTanMethod(user.get(), "optical");
  ASSERT_EQ(ZV_Banking_AddUser(demo.get(), user.get()), 0);
  ScriptedGui gui;
  // Fetching the accounts and sending the jobs are two sessions, and both ask for the PIN; the
  // last answer is the TAN of the transfer.
  gui.passwords = {{0, "12345"}, {0, "12345"}, {0, "123456"}};
  ASSERT_EQ(ZV_Banking_FetchAccounts(demo.get(), ZV_User_GetUniqueId(user.get())), 0);
  ZV_ACCOUNTSPEC *giro = nullptr;
  ASSERT_EQ(ZV_Banking_GetAccountSpecByUniqueId(demo.get(), 1, &giro), 0);
  zv::AccountSpecPtr spec(giro);
  std::vector<ZV_TRANSACTION *> jobs;
  for (int command : {ZV_Transaction_CommandGetBalance, ZV_Transaction_CommandGetTransactions,
                      ZV_Transaction_CommandSepaTransfer}) {
    ZV_TRANSACTION *t = ZV_Transaction_new();
    ZV_Transaction_SetCommand(t, command);
    ZV_Transaction_SetStatus(t, ZV_Transaction_StatusEnqueued);
    ZV_Banking_FillTransactionFromAccountSpec(t, spec.get());
    // The outbox, jobs and the list given to SendCommands refer to the same transactions, so the
    // statuses set while sending can be read through jobs afterwards.
    ZV_Transaction_List_Add(outbox.get(), t);
    jobs.push_back(t);
  }
  // jobs follows the order of the commands above, so index 2 is the transfer, the one job here
  // that needs an amount.
  ZV_Transaction_SetValue(jobs[2], value("-100", "EUR").get());
  zv::TransactionList2Ptr list(ZV_Transaction_List2_new());
  for (ZV_TRANSACTION *t : jobs)
    ZV_Transaction_List2_PushBack(list.get(), t);
  ASSERT_EQ(ZV_Banking_SendCommands(demo.get(), list.get(), ctx.get()), 0);
  for (ZV_TRANSACTION *t : jobs)
    EXPECT_EQ(ZV_Transaction_GetStatus(t), ZV_Transaction_StatusAccepted);
  EXPECT_EQ(countOf(1, ZV_Transaction_TypeStatement), 3);
}

TEST(BankingUsers, AreStoredWithTheirProviderDataAndNoSecret) {
  Banking banking;
  zv::UserPtr user(ZV_User_new());
  ZV_User_SetProvider(user.get(), "testbank");
  ZV_User_SetUserId(user.get(), "erika");
  ZV_User_SetCustomerId(user.get(), "c-1");
  ZV_User_SetServerUrl(user.get(), "https://bank.test/");
  // Provider data is free-form and must survive storing and reading along with the named fields.
  VELK_DB_SetCharValue(ZV_User_GetProviderData(user.get()), 0, "systemId", "S-42");
  ASSERT_EQ(ZV_Banking_AddUser(banking.get(), user.get()), 0);
  uint32_t id = ZV_User_GetUniqueId(user.get());
  ASSERT_NE(id, 0u);

  ZV_USER *read = nullptr;
  ASSERT_EQ(ZV_Banking_GetUserByUniqueId(banking.get(), id, &read), 0);
  zv::UserPtr copy(read);
  EXPECT_EQ(text(ZV_User_GetCustomerId(copy.get())), "c-1");
  EXPECT_EQ(text(ZV_User_GetServerUrl(copy.get())), "https://bank.test/");
  EXPECT_EQ(text(VELK_DB_GetCharValue(ZV_User_GetProviderData(copy.get()), "systemId", 0, nullptr)), "S-42");

  zv::UserPtr second(ZV_User_new());
  ASSERT_EQ(ZV_Banking_AddUser(banking.get(), second.get()), 0);
  // A new user gets a higher id than the one before, even when none of its fields are set.
  EXPECT_GT(ZV_User_GetUniqueId(second.get()), id);
  EXPECT_EQ(ZV_Banking_DeleteUser(banking.get(), id), 0);
  EXPECT_EQ(ZV_Banking_GetUserByUniqueId(banking.get(), id, &read), VELK_ERROR_NOT_FOUND);
  // Deleting the same id twice reports NOT_FOUND, not success.
  EXPECT_EQ(ZV_Banking_DeleteUser(banking.get(), id), VELK_ERROR_NOT_FOUND);
}

TEST(FetchAccounts, StoresTheBanksAccountsForTheUserOnce) {
  Banking banking;
  std::string path = banking.dir().path() + "/bank.conf";
  testsupport::writeFile(path, testBankScript());
  testsupport::writeFile(banking.dir().path() + "/c.png", "\x89PNG");
  zv::UserPtr user(ZV_User_new());
  ZV_User_SetProvider(user.get(), "testbank");
  ZV_User_SetServerUrl(user.get(), ("file://" + path).c_str());
  ASSERT_EQ(ZV_Banking_AddUser(banking.get(), user.get()), 0);
  uint32_t id = ZV_User_GetUniqueId(user.get());

  // Both rounds run a session of their own, so the PIN is queued afresh for each.
  for (int round = 0; round < 2; round++) {
    ScriptedGui gui;
    gui.passwords = {{0, kPin}};
    ASSERT_EQ(ZV_Banking_FetchAccounts(banking.get(), id), 0);
  }
  ZV_ACCOUNTSPEC_LIST *list = nullptr;
  ASSERT_EQ(ZV_Banking_GetAccountSpecList(banking.get(), &list), 0);
  zv::AccountSpecListPtr specs(list);
  ASSERT_EQ(ZV_AccountSpec_List_GetCount(list), 2u) << "the second fetch updates";
  const ZV_ACCOUNTSPEC *giro = ZV_AccountSpec_List_First(list);
  EXPECT_EQ(ZV_AccountSpec_GetUniqueUserId(giro), id);
  EXPECT_EQ(text(ZV_AccountSpec_GetBic(giro)), "TESTDEFFXXX");
  // An account offers a command when it has limits for it. Giro has them for transfers and savings
  // does not, which is why a transfer from savings fails in
  // JobsThatCannotBeSentAreMarkedAndSentJobsAreNeverSentAgain.
  EXPECT_NE(ZV_AccountSpec_GetTransactionLimitsForCommand(giro, ZV_Transaction_CommandSepaTransfer), nullptr);
  const ZV_ACCOUNTSPEC *savings = ZV_AccountSpec_List_Next(giro);
  EXPECT_EQ(ZV_AccountSpec_GetTransactionLimitsForCommand(savings, ZV_Transaction_CommandSepaTransfer), nullptr);
  EXPECT_NE(ZV_AccountSpec_GetTransactionLimitsForCommand(savings, ZV_Transaction_CommandGetBalance), nullptr);

  ScriptedGui gui;
  gui.passwords = {{VELK_ERROR_USER_ABORTED, ""}};
  EXPECT_EQ(ZV_Banking_FetchAccounts(banking.get(), id), VELK_ERROR_USER_ABORTED);
  // id + 1 was not handed out, as this Banking holds a single user.
  EXPECT_EQ(ZV_Banking_FetchAccounts(banking.get(), id + 1), VELK_ERROR_NOT_FOUND);
}

}  // namespace
