// Whole online sessions of the "fints" provider through ZV_Banking_SendCommands and
// ZV_Banking_FetchAccounts against the FinTS test server: the job statuses, the result
// context, what the GUI was asked and the requests the bank received, segment by segment.
#include "bank_server.h"
#include "scripted_gui.h"
#include "session_test.h"

#include "fints/provider.h"
#include "fints/transport.h"

#include <zentavo/holders.h>
#include <zentavo/provider.h>

#include <velkano/error.h>
#include <velkano/holders.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>

using namespace zvtest;

namespace {

const char *const fintsSessionsPin = "12345";
const char *const flickerTan = "123456";
const char *const fintsSessionsGiroIban = "DE45120300001234567890";
const char *const savingsIban = "DE18120300001234567891";
const char *const fintsSessionsPayeeIban = "DE59100200309876543210";
const char *const blockedIban = "DE58120300005555555555";

class FintsSession : public SessionTest {
protected:
  void SetUp() override { startBank(); }

  // (Re)starts the bank and points a "fints" user with both accounts at it.
  void startBank(fintstest::ServerOptions options = fintstest::ServerOptions(), const char *tanMethod = "921") {
    bank = std::make_unique<fintstest::BankServer>(options);
    ASSERT_FALSE(bank->url().empty());
    userId = fintstest::addUser(banking.get(), *bank, "12030000", "erika", tanMethod);
    ASSERT_NE(0u, userId);
    giroId = addAccount(userId, "1234567890", fintsSessionsGiroIban, "TESTDEFFXXX", "Erika Mustermann");
    savingsId = addAccount(userId, "1234567891", savingsIban, "TESTDEFFXXX", "Erika Mustermann");
  }

  ZV_TRANSACTION *transfer(const char *value, const char *remoteIban, uint32_t transferId) {
    ZV_TRANSACTION *t = transferFrom(giroId, value, remoteIban, "Buchhandlung am Markt", transferId);
    ZV_Transaction_SetPurpose(t, "Rechnung 8812");
    return t;
  }

  // The order segments the bank received (frame and signature left out), as "HKSAL", and the
  // TAN segments with their process: "HKTAN:4:HKCCS", "HKTAN:2", "HKTAN:S".
  std::vector<std::string> orders() const {
    std::vector<std::string> out;
    for (const fintstest::Received &r : bank->requests()) {
      const std::string code = r.segment.code();
      if (code == "HNHBK" || code == "HNHBS" || code == "HNSHK" || code == "HNSHA")
        continue;
      if (code != "HKTAN")
        out.push_back(code);
      else if (r.segment.text(1) == "4")
        out.push_back("HKTAN:4:" + r.segment.text(2));
      else
        out.push_back("HKTAN:" + r.segment.text(1));
    }
    return out;
  }
  size_t count(const std::string &order) const {
    auto all = orders();
    return size_t(std::count(all.begin(), all.end(), order));
  }
  // Points the user at a new bank server (another fixture bank, or the same one with other
  // behaviour), keeping the user, its accounts and what the provider cached.
  void moveBank(fintstest::ServerOptions options) {
    bank = std::make_unique<fintstest::BankServer>(options);
    ASSERT_FALSE(bank->url().empty());
    ZV_USER *stored = nullptr;
    ASSERT_EQ(0, ZV_Banking_GetUserByUniqueId(banking.get(), userId, &stored));
    zv::UserPtr user(stored);
    ZV_User_SetServerUrl(user.get(), bank->url().c_str());
    VELK_DB_SetCharValue(ZV_User_GetProviderData(user.get()), VELK_DB_FLAGS_OVERWRITE_VARS, "caFile",
                         bank->caFile().c_str());
    ASSERT_EQ(0, ZV_Banking_AddUser(banking.get(), user.get()));
  }
  static fintstest::ServerOptions fixtureBank(const char *name) {
    fintstest::ServerOptions options;
    options.fixtureDir = std::string(FINTS_FIXTURE_DIR) + "/../" + name;
    return options;
  }

  // The statuses of the order results of the session, by the program's transfer id, as the
  // program reads them back after a restart (the stored form of the result context).
  std::map<uint32_t, int> reloadedTransferStatuses() const {
    std::map<uint32_t, int> statuses;
    for (const Reloaded &r : reloaded(ZV_Transaction_TypeTransfer))
      statuses[r.idForApplication] = r.status;
    return statuses;
  }
  // The results of that type as the program reads them back after a restart, with the
  // account they are filed under.
  struct Reloaded {
    uint32_t idForApplication = 0;
    int status = 0;
    std::string fiId, iban, accountNumber;
  };
  std::vector<Reloaded> reloaded(int type) const {
    velk::DbNodePtr tree(VELK_DB_Group_new("context"));
    EXPECT_EQ(0, ZV_ImExporterContext_toDb(ctx.get(), tree.get()));
    zv::ContextPtr back(ZV_ImExporterContext_fromDb(tree.get()));
    std::vector<Reloaded> results;
    for (ZV_IMEXPORTER_ACCOUNTINFO *info = back ? ZV_ImExporterContext_GetFirstAccountInfo(back.get()) : nullptr; info;
         info = ZV_ImExporterAccountInfo_List_Next(info))
      for (ZV_TRANSACTION *t = ZV_ImExporterAccountInfo_GetFirstTransaction(info, type, 0); t;
           t = ZV_Transaction_List_FindNextByType(t, type, 0))
        results.push_back({ZV_Transaction_GetIdForApplication(t), ZV_Transaction_GetStatus(t),
                           text(ZV_Transaction_GetFiId(t)), text(ZV_ImExporterAccountInfo_GetIban(info)),
                           text(ZV_ImExporterAccountInfo_GetAccountNumber(info))});
    return results;
  }

  // Forgets the stored accounts, fetches the bank's and gives the account specs stored then.
  zv::AccountSpecListPtr fetchedAccounts() {
    for (uint32_t id : {giroId, savingsId})
      EXPECT_EQ(0, ZV_Banking_DeleteAccountSpec(banking.get(), id));
    EXPECT_EQ(0, ZV_Banking_FetchAccounts(banking.get(), userId));
    ZV_ACCOUNTSPEC_LIST *list = nullptr;
    EXPECT_EQ(0, ZV_Banking_GetAccountSpecList(banking.get(), &list));
    return zv::AccountSpecListPtr(list);
  }

  // The first and the last received segment of that code.
  zv::fints::Segment first(const std::string &code) const {
    for (const fintstest::Received &r : bank->requests())
      if (r.segment.code() == code)
        return r.segment;
    return zv::fints::Segment();
  }
  zv::fints::Segment last(const std::string &code) const {
    zv::fints::Segment found;
    for (const fintstest::Received &r : bank->requests())
      if (r.segment.code() == code)
        found = r.segment;
    return found;
  }

  std::unique_ptr<fintstest::BankServer> bank;
  uint32_t userId = 0, giroId = 0, savingsId = 0;
};

TEST_F(FintsSession, BalanceAndCamtStatements) {
  ScriptedGui gui;
  gui.passwords = {{0, fintsSessionsPin}};
  ZV_TRANSACTION *balance = job(ZV_Transaction_CommandGetBalance, giroId);
  ZV_TRANSACTION *statements = job(ZV_Transaction_CommandGetTransactions, giroId);
  ZV_Transaction_SetFirstDate(statements, date("20261201").get());
  ZV_Transaction_SetLastDate(statements, date("20261214").get());
  ASSERT_EQ(0, send({balance, statements}));
  EXPECT_EQ(ZV_Transaction_StatusAccepted, ZV_Transaction_GetStatus(balance));
  EXPECT_EQ(ZV_Transaction_StatusAccepted, ZV_Transaction_GetStatus(statements));

  ASSERT_EQ(1u, gui.requests.size()) << "the PIN only: reading jobs need no TAN";
  EXPECT_EQ("PIN_de_12030000_erika", gui.requests[0].token);
  ZV_IMEXPORTER_ACCOUNTINFO *info = infoOf(giroId);
  ASSERT_NE(nullptr, info);
  ZV_BALANCE_LIST *balances = ZV_ImExporterAccountInfo_GetBalanceList(info);
  EXPECT_EQ("1523.45", text(ZV_Balance_GetValue(ZV_Balance_List_GetLatestByType(balances, ZV_Balance_TypeBooked))));
  EXPECT_EQ(2, countOf(giroId, ZV_Transaction_TypeStatement)) << "one entry in each day's camt report";

  // The bank got the parameter data, a system id, the login with its TAN segment, the jobs.
  EXPECT_EQ(1u, count("HKSYN"));
  EXPECT_EQ(1u, count("HKSAL"));
  EXPECT_EQ(1u, count("HKCAZ"));
  EXPECT_EQ(0u, count("HKKAZ"));
  EXPECT_GE(count("HKTAN:4:HKIDN"), 1u);
  zv::fints::Segment camt = first("HKCAZ");
  EXPECT_EQ(fintsSessionsGiroIban, camt.text(1, 0));
  EXPECT_EQ("urn:iso:std:iso:20022:tech:xsd:camt.052.001.08", camt.text(2));
  EXPECT_EQ("20261201", camt.text(4));
  EXPECT_EQ("20261214", camt.text(5));
  EXPECT_EQ("999", first("HNSHK").text(2)) << "the first synchronisation: the allowed methods are not known yet";
  EXPECT_EQ("921", last("HNSHK").text(2)) << "the login and the jobs: signed under the chosen TAN method";
  std::vector<std::string> all = orders();
  EXPECT_EQ("HKEND", all.back()) << "the session ends its dialog";
  EXPECT_EQ(std::string::npos, gui.everythingShown().find(fintsSessionsPin));
}

TEST_F(FintsSession, ASecondSessionUsesTheCachedParametersAndSystemId) {
  for (int session = 0; session < 2; session++) {
    ScriptedGui gui;
    gui.passwords = {{0, fintsSessionsPin}};
    ZV_TRANSACTION *balance = job(ZV_Transaction_CommandGetBalance, savingsId);
    ASSERT_EQ(0, send({balance}));
    EXPECT_EQ(ZV_Transaction_StatusAccepted, ZV_Transaction_GetStatus(balance));
  }
  // The second session opens one dialog with the versions and the system id it keeps.
  std::vector<zv::fints::Segment> logins;
  for (const fintstest::Received &r : bank->requests())
    if (r.segment.code() == "HKIDN")
      logins.push_back(r.segment);
  ASSERT_GE(logins.size(), 2u);
  EXPECT_EQ("SYS-4711", logins.back().text(3));
  EXPECT_EQ(1, std::count_if(logins.begin(), logins.end(),
                             [](const zv::fints::Segment &s) { return s.text(2) == "9999999999"; }))
      << "the parameter data are fetched anonymously once";
  EXPECT_EQ(1u, count("HKSYN"));
  std::vector<std::string> versions;
  for (const fintstest::Received &r : bank->requests())
    if (r.segment.code() == "HKVVB")
      versions.push_back(r.segment.text(1) + "/" + r.segment.text(2));
  EXPECT_EQ("12/3", versions.back()) << "bank and user parameter versions of the cache";
  EXPECT_EQ(2u, count("HKSAL"));
}

TEST_F(FintsSession, Mt940StatementsArePagedWhereTheBankHasNoCamt) {
  fintstest::ServerOptions options;
  options.hiddenJobs = {"HKCAZ"};
  startBank(options);
  ScriptedGui gui;
  gui.passwords = {{0, fintsSessionsPin}};
  ZV_TRANSACTION *giro = job(ZV_Transaction_CommandGetTransactions, giroId);
  ZV_TRANSACTION *savings = job(ZV_Transaction_CommandGetTransactions, savingsId);
  ASSERT_EQ(0, send({giro, savings}));
  EXPECT_EQ(ZV_Transaction_StatusAccepted, ZV_Transaction_GetStatus(giro));
  EXPECT_EQ(ZV_Transaction_StatusAccepted, ZV_Transaction_GetStatus(savings));
  EXPECT_EQ(3, countOf(giroId, ZV_Transaction_TypeStatement)) << "both pages";
  EXPECT_EQ(1, countOf(savingsId, ZV_Transaction_TypeStatement));
  EXPECT_EQ(3u, count("HKKAZ")) << "the giro account twice (touchdown P2), savings once";
  std::vector<std::string> touchdowns;
  for (const fintstest::Received &r : bank->requests())
    if (r.segment.code() == "HKKAZ")
      touchdowns.push_back(r.segment.text(6));
  EXPECT_EQ((std::vector<std::string>{"", "P2", ""}), touchdowns);
}

TEST_F(FintsSession, TransferWithFlickerTanAndRefusedTransfer) {
  ScriptedGui gui;
  gui.passwords = {{0, fintsSessionsPin}, {0, flickerTan}};
  ZV_TRANSACTION *ok = transfer("126.65", fintsSessionsPayeeIban, 31);
  ZV_TRANSACTION *refused = transfer("5", blockedIban, 32);
  ASSERT_EQ(0, send({ok, refused}));
  EXPECT_EQ(ZV_Transaction_StatusAccepted, ZV_Transaction_GetStatus(ok));
  EXPECT_EQ(ZV_Transaction_StatusRejected, ZV_Transaction_GetStatus(refused));

  ASSERT_EQ(2u, gui.requests.size()) << "the PIN and one TAN: the refused order needs none";
  const ScriptedGui::Request &tan = gui.requests[1];
  EXPECT_EQ(VELK_Gui_PasswordMethod_OpticalHHD, tan.method);
  EXPECT_EQ(3, tan.tanMethodId);
  EXPECT_EQ("0D85012045201998041234567855", tan.challenge) << "the bank's flicker code";
  EXPECT_TRUE(tan.flags & VELK_GUI_INPUT_FLAGS_NOCACHE);

  EXPECT_EQ(2u, count("HKCCS"));
  EXPECT_EQ(2u, count("HKTAN:4:HKCCS"));
  EXPECT_EQ(1u, count("HKTAN:2"));
  zv::fints::Segment order = first("HKCCS");
  EXPECT_EQ(fintsSessionsGiroIban, order.text(1, 0));
  EXPECT_EQ("TESTDEFFXXX", order.text(1, 1));
  EXPECT_NE(std::string::npos, order.text(3).find(fintsSessionsPayeeIban)) << "the pain.001 document";
  EXPECT_NE(std::string::npos, order.text(3).find("126.65"));
  std::map<uint32_t, int> results;
  ZV_IMEXPORTER_ACCOUNTINFO *info = infoOf(giroId);
  ASSERT_NE(nullptr, info);
  for (ZV_TRANSACTION *t = ZV_ImExporterAccountInfo_GetFirstTransaction(info, ZV_Transaction_TypeTransfer, 0); t;
       t = ZV_Transaction_List_FindNextByType(t, ZV_Transaction_TypeTransfer, 0))
    results[ZV_Transaction_GetIdForApplication(t)] = ZV_Transaction_GetStatus(t);
  EXPECT_EQ((std::map<uint32_t, int>{{31, ZV_Transaction_StatusAccepted}, {32, ZV_Transaction_StatusRejected}}),
            results);
  EXPECT_EQ(std::string::npos, gui.everythingShown().find(flickerTan));
}

TEST_F(FintsSession, ScheduledTransferKeepsTheBanksOrderId) {
  ScriptedGui gui;
  gui.passwords = {{0, fintsSessionsPin}, {0, flickerTan}};
  ZV_TRANSACTION *t = job(ZV_Transaction_CommandSepaCreateDatedTransfer, giroId);
  ZV_Transaction_SetValue(t, zvtest::value("700", "EUR").get());
  ZV_Transaction_SetRemoteIban(t, fintsSessionsPayeeIban);
  ZV_Transaction_SetRemoteName(t, "Hausverwaltung");
  ZV_Transaction_SetDate(t, date("20261230").get());
  ASSERT_EQ(0, send({t}));
  EXPECT_EQ(ZV_Transaction_StatusPending, ZV_Transaction_GetStatus(t));
  EXPECT_EQ("CSE-1", text(ZV_Transaction_GetFiId(t)));
  EXPECT_EQ(1u, count("HKTAN:4:HKCSE"));
  EXPECT_NE(std::string::npos, first("HKCSE").text(3).find("2026-12-30")) << "the pain.001 names the day";
}

// The bank's id of a new standing order is the first data element of its answer: kept in
// the job and its stored result, it names the order in a later change and deletion.
TEST_F(FintsSession, StandingOrderKeepsTheBanksIdForItsChangeAndDeletion) {
  auto standingOrder = [&](int command, const char *fiId) {
    ZV_TRANSACTION *t = job(command, giroId);
    ZV_Transaction_SetValue(t, zvtest::value("85", "EUR").get());
    ZV_Transaction_SetRemoteIban(t, fintsSessionsPayeeIban);
    ZV_Transaction_SetRemoteName(t, "Sportverein");
    ZV_Transaction_SetPurpose(t, "Beitrag");
    ZV_Transaction_SetPeriod(t, 1);
    ZV_Transaction_SetCycle(t, 1);
    ZV_Transaction_SetExecutionDay(t, 15);
    ZV_Transaction_SetFirstDate(t, date("20270115").get());
    ZV_Transaction_SetIdForApplication(t, 81);
    if (fiId)
      ZV_Transaction_SetFiId(t, fiId);
    return t;
  };
  {
    ScriptedGui gui;
    gui.passwords = {{0, fintsSessionsPin}, {0, flickerTan}};
    ZV_TRANSACTION *create = standingOrder(ZV_Transaction_CommandSepaCreateStandingOrder, nullptr);
    ASSERT_EQ(0, send({create}));
    EXPECT_EQ(ZV_Transaction_StatusAccepted, ZV_Transaction_GetStatus(create));
    EXPECT_EQ("DA-1", text(ZV_Transaction_GetFiId(create)));
  }
  std::vector<Reloaded> stored = reloaded(ZV_Transaction_TypeStandingOrder);
  ASSERT_EQ(1u, stored.size());
  EXPECT_EQ("DA-1", stored[0].fiId) << "the stored result carries the bank's id";
  EXPECT_EQ(fintsSessionsGiroIban, stored[0].iban);

  ctx.reset(ZV_ImExporterContext_new());
  ScriptedGui gui;
  gui.passwords = {{0, fintsSessionsPin}, {0, flickerTan}, {0, flickerTan}};
  ZV_TRANSACTION *change = standingOrder(ZV_Transaction_CommandSepaModifyStandingOrder, stored[0].fiId.c_str());
  ZV_TRANSACTION *remove = standingOrder(ZV_Transaction_CommandSepaDeleteStandingOrder, stored[0].fiId.c_str());
  ASSERT_EQ(0, send({change, remove}));
  EXPECT_EQ(ZV_Transaction_StatusAccepted, ZV_Transaction_GetStatus(change));
  EXPECT_EQ(ZV_Transaction_StatusAccepted, ZV_Transaction_GetStatus(remove));
  EXPECT_EQ("DA-1", first("HKCDN").text(4));
  EXPECT_EQ("DA-1", first("HKCDL").text(4));
}

TEST_F(FintsSession, WrongTanRejectsTheTransfer) {
  ScriptedGui gui;
  gui.passwords = {{0, fintsSessionsPin}, {0, "000000"}};
  ZV_TRANSACTION *t = transfer("20", fintsSessionsPayeeIban, 41);
  ASSERT_EQ(0, send({t}));
  EXPECT_EQ(ZV_Transaction_StatusRejected, ZV_Transaction_GetStatus(t));
  EXPECT_EQ(1u, count("HKTAN:2")) << "the TAN went to the bank once";
  EXPECT_EQ(2u, gui.requests.size());
}

// A bank that keeps the order open after a wrong TAN gets a new TAN, asked with a note; the
// tries are bounded whatever the bank allows.
TEST_F(FintsSession, WrongTanIsAskedAgainWhereTheBankAllowsIt) {
  const struct {
    const char *name;
    std::vector<std::string> tans;
    int status;
    size_t tansSent;
  } cases[] = {
      {"second TAN right", {"000000", flickerTan}, ZV_Transaction_StatusAccepted, 2},
      {"three wrong TANs", {"000000", "111111", "222222", flickerTan}, ZV_Transaction_StatusRejected, 3},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    fintstest::ServerOptions options;
    options.tanRetries = 9;
    startBank(options);
    ScriptedGui gui;
    gui.passwords = {{0, fintsSessionsPin}};
    for (const std::string &tan : c.tans)
      gui.passwords.push_back({0, tan});
    ZV_TRANSACTION *t = transfer("20", fintsSessionsPayeeIban, 42);
    ASSERT_EQ(0, send({t}));
    EXPECT_EQ(c.status, ZV_Transaction_GetStatus(t));
    EXPECT_EQ(c.tansSent, count("HKTAN:2"));
    ASSERT_EQ(1 + c.tansSent, gui.requests.size()) << "the PIN, then one prompt per TAN sent";
    EXPECT_EQ(std::string::npos, gui.requests[1].text.find("did not accept"));
    for (size_t i = 2; i < gui.requests.size(); i++) {
      EXPECT_EQ(0u, gui.requests[i].text.find("The bank did not accept the TAN.")) << gui.requests[i].text;
      EXPECT_EQ("0D85012045201998041234567855", gui.requests[i].challenge) << "the flicker code again";
    }
    EXPECT_EQ(1u, count("HKCCS"));
  }
}

// A bank that no longer knows the stored customer system id gets one new synchronisation
// and the login again; a second refusal ends the session without a loop, and the PIN stays.
TEST_F(FintsSession, RefusedSystemIdLeadsToOneNewSynchronisation) {
  const struct {
    int refusals;
    bool accepted;
  } cases[] = {{1, true}, {5, false}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.refusals);
    fintstest::ServerOptions options;
    options.systemIdRefusals = c.refusals;
    startBank(options);
    ScriptedGui gui;
    gui.passwords = {{0, fintsSessionsPin}};
    ZV_TRANSACTION *balance = job(ZV_Transaction_CommandGetBalance, giroId);
    const int rv = send({balance});
    EXPECT_EQ(c.accepted, rv == 0) << rv;
    EXPECT_EQ(c.accepted ? ZV_Transaction_StatusAccepted : ZV_Transaction_StatusNone,
              ZV_Transaction_GetStatus(balance));
    EXPECT_EQ(2u, count("HKSYN")) << "the first synchronisation and one more";
    EXPECT_EQ(c.accepted ? 1u : 0u, count("HKSAL"));
    EXPECT_EQ(1u, gui.requests.size()) << "the PIN is asked once";
    for (const auto &status : gui.passwordStatuses)
      EXPECT_NE(int(VELK_Gui_PasswordStatus_Bad), status.second) << "a refused system id is no refused PIN";
  }
}

// The bank's "user id changed" (3072): the new ids are kept in the user and the next login
// uses them, in this session and the next.
TEST_F(FintsSession, ChangedUserIdIsKeptAndUsedForTheNextLogin) {
  fintstest::ServerOptions options;
  options.renamedUserId = "erika-2027";
  startBank(options);
  for (int session = 0; session < 2; session++) {
    ScriptedGui gui;
    gui.passwords = {{0, fintsSessionsPin}};
    ZV_TRANSACTION *balance = job(ZV_Transaction_CommandGetBalance, giroId);
    ASSERT_EQ(0, send({balance}));
    EXPECT_EQ(ZV_Transaction_StatusAccepted, ZV_Transaction_GetStatus(balance));
  }
  std::vector<std::string> logins;
  for (const fintstest::Received &r : bank->requests())
    if (r.segment.code() == "HKIDN" && r.segment.text(2) != "9999999999")
      logins.push_back(r.segment.text(2));
  EXPECT_EQ((std::vector<std::string>{"erika", "erika", "erika-2027", "erika-2027"}), logins)
      << "synchronisation and login under the old id, then the new one in both sessions";
  ZV_USER *stored = nullptr;
  ASSERT_EQ(0, ZV_Banking_GetUserByUniqueId(banking.get(), userId, &stored));
  zv::UserPtr user(stored);
  EXPECT_STREQ("erika-2027", ZV_User_GetUserId(user.get()));
  EXPECT_STREQ("erika-2027", ZV_User_GetCustomerId(user.get()));
  EXPECT_EQ(1u, count("HKSYN")) << "the cache belongs to the renamed login";
  EXPECT_EQ(2u, count("HKSAL"));
}

TEST_F(FintsSession, WrongPinIsNotSentAgain) {
  ScriptedGui gui;
  gui.passwords = {{0, "54321"}, {0, "54321"}, {0, "54321"}};
  ZV_TRANSACTION *t = transfer("20", fintsSessionsPayeeIban, 51);
  ZV_TRANSACTION *b = job(ZV_Transaction_CommandGetBalance, giroId);
  int rv = send({t, b});
  EXPECT_LT(rv, 0);
  EXPECT_NE(VELK_ERROR_USER_ABORTED, rv);
  EXPECT_EQ(ZV_Transaction_StatusNone, ZV_Transaction_GetStatus(t)) << "never reached the bank";
  EXPECT_EQ(ZV_Transaction_StatusNone, ZV_Transaction_GetStatus(b));
  ASSERT_EQ(1u, gui.passwordStatuses.size());
  EXPECT_EQ(int(VELK_Gui_PasswordStatus_Bad), gui.passwordStatuses[0].second) << "the PIN cache forgets it";
  // One signed message carried the PIN; after the refusal nothing else went to the bank.
  size_t signedMessages = 0;
  for (const fintstest::Received &r : bank->requests())
    signedMessages += r.segment.code() == "HNSHA";
  EXPECT_EQ(1u, signedMessages);
  EXPECT_EQ(0u, count("HKCCS"));
  EXPECT_EQ(0u, count("HKSAL"));
}

// A session that fails or warns leaves its reasons on the screen (a display that stays open
// until closed) and in the log; one without trouble closes by itself.
TEST_F(FintsSession, TheReasonOfAFailureStaysOnTheScreen) {
  {
    ScriptedGui gui;
    gui.passwords = {{0, fintsSessionsPin}};
    ASSERT_EQ(0, send({job(ZV_Transaction_CommandGetBalance, giroId)}));
    ASSERT_EQ(1u, gui.progressDisplays.size());
    EXPECT_FALSE(gui.progressDisplays[0].flags & VELK_GUI_PROGRESS_KEEP_OPEN);
  }
  ScriptedGui gui;
  gui.passwords = {{0, "54321"}};
  EXPECT_LT(send({job(ZV_Transaction_CommandGetBalance, giroId)}), 0);
  ASSERT_EQ(2u, gui.progressDisplays.size());
  const ScriptedGui::Progress &kept = gui.progressDisplays.back();
  EXPECT_TRUE(kept.flags & VELK_GUI_PROGRESS_KEEP_OPEN);
  auto holds = [](const std::vector<std::string> &lines, const char *what) {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string &l) { return l.find(what) != std::string::npos; });
  };
  EXPECT_TRUE(holds(kept.lines, "The bank refused the PIN: 9340"));
  EXPECT_TRUE(holds(gui.logLines(), "The bank refused the PIN: 9340")) << "and the log has it";
}

// Aborting the wait for an app approval: the user may have approved the order already, so
// it is neither failed nor sendable again, and the dialog still ends properly at the bank.
TEST_F(FintsSession, AbortedApprovalLeavesTheOrderUnknownAndEndsTheDialog) {
  startBank(fintstest::ServerOptions(), "946");
  ScriptedGui gui;
  gui.passwords = {{0, fintsSessionsPin}};
  gui.abortOnLine = "Waiting for the approval";
  ZV_TRANSACTION *t = transfer("20", fintsSessionsPayeeIban, 62);
  EXPECT_EQ(VELK_ERROR_USER_ABORTED, send({t}));
  EXPECT_EQ(ZV_Transaction_StatusSent, ZV_Transaction_GetStatus(t)) << "the bank has it, its state is unknown";
  EXPECT_NE(std::string::npos, gui.everythingShown().find("state is unknown"));
  EXPECT_EQ(std::string::npos, gui.everythingShown().find("not executed"));
  EXPECT_EQ(0u, count("HKTAN:S")) << "aborted before the first status query";
  EXPECT_EQ("HKEND", orders().back()) << "the dialog is ended after the abort";
}

TEST_F(FintsSession, DecoupledApprovalIsPolledUntilGiven) {
  startBank(fintstest::ServerOptions(), "946");
  ScriptedGui gui;
  gui.passwords = {{0, fintsSessionsPin}, {0, fintsSessionsPin}};
  gui.messageBoxButtons = {1, 1, 1, 1, 1};
  // The setup learns the name of the TAN medium the method needs.
  ASSERT_EQ(0, ZV_Banking_FetchAccounts(banking.get(), userId));
  EXPECT_EQ(1u, count("HKTAB"));
  ZV_TRANSACTION *t = transfer("20", fintsSessionsPayeeIban, 61);
  ASSERT_EQ(0, send({t}));
  EXPECT_EQ(ZV_Transaction_StatusAccepted, ZV_Transaction_GetStatus(t));
  for (const ScriptedGui::Request &r : gui.requests)
    EXPECT_EQ("PIN_de_12030000_erika", r.token) << "nothing to type for an app approval";
  EXPECT_EQ(3u, count("HKTAN:S")) << "two answers 'still open', then the approval";
  EXPECT_EQ("946", last("HNSHK").text(2));
  for (const fintstest::Received &r : bank->requests())
    if (r.segment.code() == "HKTAN" && r.segment.text(1) == "4" && r.segment.text(2) == "HKCCS") {
      EXPECT_EQ("Erikas Handy", r.segment.text(11)) << "the method needs the TAN medium name";
    }
}

// An app approval that does not come within the status queries the bank allows: the user
// may still give it, so the order is sent (3), never refused, and the user is told to look at
// the account first; the wait shows what is to be approved.
TEST_F(FintsSession, AnApprovalThatComesTooLateLeavesTheOrderSent) {
  fintstest::ServerOptions options = fixtureBank("slowapproval");
  options.pollSeconds = 0;
  startBank(options, "946");
  ScriptedGui gui;
  gui.passwords = {{0, fintsSessionsPin}};
  ZV_TRANSACTION *t = transfer("20", fintsSessionsPayeeIban, 63);
  ASSERT_EQ(0, send({t}));
  EXPECT_EQ(ZV_Transaction_StatusSent, ZV_Transaction_GetStatus(t));
  EXPECT_EQ(10u, count("HKTAN:S")) << "the status queries the bank allows, no more";
  EXPECT_EQ(1u, count("HKCCS"));
  EXPECT_NE(std::string::npos, gui.everythingShown().find("account's statements before sending"));
  EXPECT_NE(std::string::npos,
            gui.everythingShown().find("Waiting for the approval on your device: Bitte bestaetigen Sie die "
                                       "Ueberweisung an Buchhandlung am Markt in Ihrer Freigabe-App."));
  EXPECT_EQ((std::map<uint32_t, int>{{63, ZV_Transaction_StatusSent}}), reloadedTransferStatuses());
}

// A bank that wants a TAN at every login and sends the customer system id, the parameters
// and the allowed methods with its TAN request: all of it is kept, so that the next session
// needs no new synchronisation (and no TAN for it). The first synchronisation goes with the
// PIN only (no TAN can be asked under it); the bank refuses the id it gave once, and the new
// synchronisation, under the allowed method, gets the id with the TAN request.
TEST_F(FintsSession, ATanAtLoginKeepsWhatCameWithItsRequest) {
  fintstest::ServerOptions options = fixtureBank("scalogin");
  options.systemIdRefusals = 1;
  startBank(options);
  for (int session = 0; session < 2; session++) {
    SCOPED_TRACE(session);
    ScriptedGui gui;
    gui.passwords = {{0, fintsSessionsPin}, {0, flickerTan}, {0, flickerTan}};
    ZV_TRANSACTION *balance = job(ZV_Transaction_CommandGetBalance, giroId);
    ASSERT_EQ(0, send({balance}));
    EXPECT_EQ(ZV_Transaction_StatusAccepted, ZV_Transaction_GetStatus(balance));
    EXPECT_EQ(session == 0 ? 3u : 2u, gui.requests.size()) << "the PIN and a TAN per login and new synchronisation";
  }
  EXPECT_EQ(2u, count("HKSYN"));
  EXPECT_EQ(3u, count("HKTAN:2")) << "the new synchronisation and two logins";
  std::vector<std::string> logins;
  for (const fintstest::Received &r : bank->requests())
    if (r.segment.code() == "HKVVB")
      logins.push_back(r.segment.text(1) + "/" + r.segment.text(2));
  EXPECT_EQ("12/3", logins.back()) << "the user parameters that came with the TAN request were kept";
  std::vector<std::string> ids;
  for (const fintstest::Received &r : bank->requests())
    if (r.segment.code() == "HKIDN" && r.segment.text(2) != "9999999999")
      ids.push_back(r.segment.text(3));
  EXPECT_EQ((std::vector<std::string>{"0", "SYS-4711", "0", "SYS-4711", "SYS-4711"}), ids);
}

// Parameters that change between sessions count from the login that brings them: the TAN
// method the bank dropped is not used for the orders of that session.
TEST_F(FintsSession, NewParametersAtTheLoginCountAtOnce) {
  {
    ScriptedGui gui;
    gui.passwords = {{0, fintsSessionsPin}};
    ASSERT_EQ(0, send({job(ZV_Transaction_CommandGetBalance, giroId)}));
  }
  fintstest::ServerOptions options = fixtureBank("newparams");
  options.pollSeconds = 0;
  moveBank(options);
  ScriptedGui gui;
  gui.passwords = {{0, fintsSessionsPin}};
  ZV_TRANSACTION *t = transfer("20", fintsSessionsPayeeIban, 64);
  ASSERT_EQ(0, send({t}));
  EXPECT_EQ(ZV_Transaction_StatusAccepted, ZV_Transaction_GetStatus(t));
  EXPECT_NE(std::string::npos, gui.everythingShown().find("logging in again under TAN method \"946\""));
  std::string signedWith;
  for (const fintstest::Received &r : bank->requests()) {
    if (r.segment.code() == "HNSHK")
      signedWith = r.segment.text(2);
    if (r.segment.code() == "HKCCS")
      EXPECT_EQ("946", signedWith) << "the order goes under the method the bank still has";
  }
  EXPECT_EQ(1u, count("HKCCS"));
}

// Exchanges that break off after the bank got the job's message (server errors, cut or
// oversized answers, a bank that stays silent, a dialog the bank aborted): a query failed
// (11) and keeps nothing of a cut answer, an order's outcome is unknown (3), and the user is
// told why; nothing stays at 2 (sending), and the stored results say the same.
TEST_F(FintsSession, BrokenExchangesSettleTheirJobs) {
  // One bank spoils the answers of the sessions in turn; a silent one gets a bank of its own
  // (it answers nobody until it ends), so those come last.
  const struct {
    const char *fault;
    int command;
    int status;
    const char *told;
  } cases[] = {
      {"cut:HKCAZ", ZV_Transaction_CommandGetTransactions, ZV_Transaction_StatusError,
       "incomplete (its header announces"},
      {"http503:HKSAL", ZV_Transaction_CommandGetBalance, ZV_Transaction_StatusError, "HTTP status 503"},
      {"redirect:HKSAL", ZV_Transaction_CommandGetBalance, ZV_Transaction_StatusError,
       "HTTP status 307: it points to another address, https://fints.example/neu."},
      {"timeout:HKSAL", ZV_Transaction_CommandGetBalance, ZV_Transaction_StatusError,
       "9120: Dialog wegen Zeitueberschreitung beendet, bitte neu anmelden.; 9800: Dialog abgebrochen."},
      {"http500:HKCCS", ZV_Transaction_CommandSepaTransfer, ZV_Transaction_StatusSent, "HTTP status 500"},
      {"cut:HKCCS", ZV_Transaction_CommandSepaTransfer, ZV_Transaction_StatusSent, "incomplete (its header announces"},
      {"oversized:HKCCS", ZV_Transaction_CommandSepaTransfer, ZV_Transaction_StatusSent, "larger than 16 MB"},
      {"silent:HKSAL", ZV_Transaction_CommandGetBalance, ZV_Transaction_StatusError, "did not answer in time"},
      {"silent:HKCCS", ZV_Transaction_CommandSepaTransfer, ZV_Transaction_StatusSent, "did not answer in time"},
  };
  auto silent = [](const char *fault) { return std::string(fault).rfind("silent:", 0) == 0; };
  fintstest::ServerOptions options;
  for (const auto &c : cases)
    if (!silent(c.fault))
      options.faults.push_back(c.fault);
  startBank(options);
  for (const auto &c : cases) {
    SCOPED_TRACE(c.fault);
    if (silent(c.fault)) {
      options.faults = {c.fault};
      moveBank(options);
      // The bank that stays silent is left after two seconds, not the usual minutes, once it
      // got the job it keeps unanswered; the messages before it wait as long as usual, so that
      // a slow machine does not end them early.
      const std::string silentJob = std::string(c.fault).substr(std::string("silent:").size()) + ":";
      ASSERT_EQ(0, zv::addProvider(banking.get(), zv::fints::makeProvider([silentJob](const ZV_USER *user) {
                  const std::string url = ZV_User_GetServerUrl(user);
                  const std::string ca =
                      VELK_DB_GetCharValue(ZV_User_GetProviderData(const_cast<ZV_USER *>(user)), "caFile", 0, "");
                  auto silenced = std::make_shared<bool>(false);
                  return zv::fints::Transport([url, ca, silentJob, silenced](const std::string &message,
                                                                             std::string *answer, std::string *failure) {
                    *silenced = *silenced || message.find(silentJob) != std::string::npos;
                    return zv::fints::postMessage(url, ca, message, answer, nullptr,
                                                  *silenced ? 2000 : zv::fints::exchangeDeadlineMs, failure);
                  });
                })));
    }
    ctx.reset(ZV_ImExporterContext_new());
    ScriptedGui gui;
    gui.passwords = {{0, fintsSessionsPin}, {0, flickerTan}};
    const bool order = c.command == ZV_Transaction_CommandSepaTransfer;
    ZV_TRANSACTION *j = order ? transfer("20", fintsSessionsPayeeIban, 65) : job(c.command, giroId);
    EXPECT_LT(send({j}), 0);
    EXPECT_EQ(c.status, ZV_Transaction_GetStatus(j));
    const std::string shown = gui.everythingShown();
    EXPECT_NE(std::string::npos, shown.find(c.told)) << shown;
    EXPECT_EQ(order, shown.find("look at the account's statements before sending it again") != std::string::npos);
    EXPECT_EQ(0, countOf(giroId, ZV_Transaction_TypeStatement)) << "nothing of a cut answer is kept";
    const std::map<uint32_t, int> stored =
        order ? std::map<uint32_t, int>{{65, ZV_Transaction_StatusSent}} : std::map<uint32_t, int>();
    EXPECT_EQ(stored, reloadedTransferStatuses());
  }
}

// A credit-card account without IBAN: the jobs name it by account number, sub-account,
// country and bank code, its balance and statements are filed under it, and the SEPA orders
// the user parameters list for it are not offered (they name the paying account by IBAN).
// Two accounts of one number that only their sub-accounts tell apart are not guessed at.
TEST_F(FintsSession, AnAccountWithoutIbanIsNamedByItsNationalPart) {
  startBank(fixtureBank("cardaccount"));
  ScriptedGui gui;
  gui.passwords = {{0, fintsSessionsPin}, {0, fintsSessionsPin}};
  zv::AccountSpecListPtr specs = fetchedAccounts();
  ASSERT_NE(nullptr, specs);
  const ZV_ACCOUNTSPEC *card = nullptr, *savingsBook = nullptr;
  for (ZV_ACCOUNTSPEC *s = ZV_AccountSpec_List_First(specs.get()); s; s = ZV_AccountSpec_List_Next(s)) {
    if (text(ZV_AccountSpec_GetAccountNumber(s)) == "5420123456")
      card = s;
    if (text(ZV_AccountSpec_GetAccountNumber(s)) == "7770001")
      savingsBook = s;
  }
  ASSERT_NE(nullptr, card);
  ASSERT_NE(nullptr, savingsBook);
  EXPECT_EQ(nullptr, ZV_AccountSpec_GetIban(card));
  EXPECT_EQ("12030000", text(ZV_AccountSpec_GetBankCode(card)));
  for (int command : {ZV_Transaction_CommandGetBalance, ZV_Transaction_CommandGetTransactions})
    EXPECT_NE(nullptr, ZV_AccountSpec_GetTransactionLimitsForCommand(card, command)) << command;
  for (int command : {ZV_Transaction_CommandSepaTransfer, ZV_Transaction_CommandSepaCreateDatedTransfer})
    EXPECT_EQ(nullptr, ZV_AccountSpec_GetTransactionLimitsForCommand(card, command)) << command;

  const uint32_t cardId = ZV_AccountSpec_GetUniqueId(card);
  ZV_TRANSACTION *balance = job(ZV_Transaction_CommandGetBalance, cardId);
  ZV_TRANSACTION *statements = job(ZV_Transaction_CommandGetTransactions, cardId);
  ZV_TRANSACTION *unclear = job(ZV_Transaction_CommandGetBalance, ZV_AccountSpec_GetUniqueId(savingsBook));
  ASSERT_EQ(0, send({balance, statements, unclear}));
  EXPECT_EQ(ZV_Transaction_StatusAccepted, ZV_Transaction_GetStatus(balance));
  EXPECT_EQ(ZV_Transaction_StatusAccepted, ZV_Transaction_GetStatus(statements));
  EXPECT_EQ(ZV_Transaction_StatusError, ZV_Transaction_GetStatus(unclear));
  EXPECT_NE(std::string::npos, gui.everythingShown().find("several sub-accounts of account 7770001"));
  EXPECT_EQ(1u, count("HKSAL")) << "the card's balance only";
  auto named = [](const zv::fints::Segment &s) {
    std::string all;
    for (size_t i = 0; i < s.element(1).size(); i++)
      all += (i ? ":" : "") + s.element(1)[i].value;
    return all;
  };
  EXPECT_EQ("::5420123456:01:280:12030000", named(last("HKSAL")));
  EXPECT_EQ("::5420123456:01:280:12030000", named(last("HKKAZ")));
  ZV_IMEXPORTER_ACCOUNTINFO *info = infoOf(cardId);
  ASSERT_NE(nullptr, info);
  ZV_BALANCE_LIST *balances = ZV_ImExporterAccountInfo_GetBalanceList(info);
  EXPECT_EQ("-312.4", text(ZV_Balance_GetValue(ZV_Balance_List_GetLatestByType(balances, ZV_Balance_TypeBooked))));
  std::vector<Reloaded> stored = reloaded(ZV_Transaction_TypeStatement);
  ASSERT_EQ(2u, stored.size()) << "both card payments";
  for (const Reloaded &r : stored) {
    EXPECT_EQ("5420123456", r.accountNumber);
    EXPECT_EQ("", r.iban);
  }
}

// A camt answer whose second report holds only entries not booked yet: the job is complete,
// the booked entry of the first is kept and the pending ones are left out.
TEST_F(FintsSession, AReportOfOnlyPendingEntriesLeavesTheStatementsComplete) {
  startBank(fixtureBank("pendingcamt"));
  ScriptedGui gui;
  gui.passwords = {{0, fintsSessionsPin}};
  ZV_TRANSACTION *statements = job(ZV_Transaction_CommandGetTransactions, giroId);
  ASSERT_EQ(0, send({statements}));
  EXPECT_EQ(ZV_Transaction_StatusAccepted, ZV_Transaction_GetStatus(statements));
  std::vector<Reloaded> stored = reloaded(ZV_Transaction_TypeStatement);
  ASSERT_EQ(1u, stored.size()) << "the booked entry only";
  EXPECT_EQ(fintsSessionsGiroIban, stored[0].iban);
  EXPECT_EQ(std::string::npos, gui.everythingShown().find("cannot be read"));
}

// A server certificate that is not trusted ends the session before the PIN is asked, also
// once the bank's parameters are cached (no anonymous dialog goes first); no job is sent.
TEST_F(FintsSession, ARefusedCertificateEndsTheSessionBeforeThePinIsAsked) {
  {
    ScriptedGui gui;
    gui.passwords = {{0, fintsSessionsPin}};
    ASSERT_EQ(0, send({job(ZV_Transaction_CommandGetBalance, giroId)}));
  }
  ZV_USER *stored = nullptr;
  ASSERT_EQ(0, ZV_Banking_GetUserByUniqueId(banking.get(), userId, &stored));
  zv::UserPtr user(stored);
  // The system's store: the test server's own certificate is not in it.
  VELK_DB_DeleteVar(ZV_User_GetProviderData(user.get()), "caFile");
  ASSERT_EQ(0, ZV_Banking_AddUser(banking.get(), user.get()));
  const size_t before = bank->requests().size();
  ScriptedGui gui;
  gui.passwords = {{0, fintsSessionsPin}};
  ZV_TRANSACTION *balance = job(ZV_Transaction_CommandGetBalance, giroId);
  EXPECT_LT(send({balance}), 0);
  EXPECT_EQ(0u, gui.requests.size()) << "no PIN asked";
  EXPECT_EQ(ZV_Transaction_StatusNone, ZV_Transaction_GetStatus(balance)) << "not sent, can be sent again";
  EXPECT_NE(std::string::npos, gui.everythingShown().find("certificate was refused")) << gui.everythingShown();
  EXPECT_EQ(before, bank->requests().size());
}

TEST_F(FintsSession, FetchAccountsStoresTheBanksAccounts) {
  ScriptedGui gui;
  gui.passwords = {{0, fintsSessionsPin}};
  zv::AccountSpecListPtr specs = fetchedAccounts();
  ASSERT_NE(nullptr, specs);
  std::vector<std::string> ibans;
  for (ZV_ACCOUNTSPEC *s = ZV_AccountSpec_List_First(specs.get()); s; s = ZV_AccountSpec_List_Next(s)) {
    ibans.push_back(text(ZV_AccountSpec_GetIban(s)));
    EXPECT_EQ(userId, ZV_AccountSpec_GetUniqueUserId(s));
  }
  std::sort(ibans.begin(), ibans.end());
  EXPECT_EQ((std::vector<std::string>{savingsIban, fintsSessionsGiroIban}), ibans);
  EXPECT_GE(count("HKSPA") + count("HKSYN"), 1u);
}

}  // namespace
