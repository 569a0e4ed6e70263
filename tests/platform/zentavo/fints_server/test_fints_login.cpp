// The logins of the "fints" provider at a bank whose parameters want a TAN for the
// identification (HIPINS "HKIDN:J"): every dialog initialisation, the first synchronisation
// signed with the PIN only included, carries the TAN segment of process 4 for "HKIDN" in the
// highest version the bank offers (5, 6 or 7). The test bank refuses an initialisation
// without it (9075), so a session that forgets it fails here.
#include "bank_server.h"
#include "scripted_gui.h"
#include "session_test.h"

#include <zentavo/holders.h>
#include <zentavo/provider.h>

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <utility>

using namespace zvtest;

namespace {

const char *const loginPin = "12345";
const char *const loginTan = "123456";

// The bank's TAN segment versions: the highest it offers, and the higher ones left out of
// its parameter data to get there.
struct TanVersion {
  int version;
  std::vector<std::string> hidden;
};
const TanVersion tanVersions[] = {{7, {}}, {6, {"HKTAN:7"}}, {5, {"HKTAN:6", "HKTAN:7"}}};

void PrintTo(const TanVersion &v, std::ostream *out) {
  *out << "TAN segment version " << v.version;
}

class FintsLogin : public SessionTest {
protected:
  void startBank(const char *fixture, const TanVersion &v, const char *tanMethod) {
    fintstest::ServerOptions options;
    options.fixtureDir = std::string(FINTS_FIXTURE_DIR) + "/../" + fixture;
    options.hiddenJobs = v.hidden;
    bank = std::make_unique<fintstest::BankServer>(options);
    ASSERT_FALSE(bank->url().empty());
    userId = fintstest::addUser(banking.get(), *bank, "12030000", "erika", tanMethod);
    ASSERT_NE(0u, userId);
    giroId = addAccount(userId, "1234567890", "DE45120300001234567890", "TESTDEFFXXX", "Erika Mustermann");
  }

  // One session with a balance job and these answers of the user → the job's status.
  int balanceSession(std::deque<ScriptedGui::Answer> answers, size_t *asked) {
    ScriptedGui gui;
    gui.passwords = std::move(answers);
    ZV_TRANSACTION *balance = job(ZV_Transaction_CommandGetBalance, giroId);
    EXPECT_EQ(0, send({balance})) << gui.everythingShown();
    *asked = gui.requests.size();
    return ZV_Transaction_GetStatus(balance);
  }

  // Each personal dialog initialisation the bank received (identification of the user), as
  // "<security function> <synchronisation or login> <TAN segments of process 4 for HKIDN
  // with their versions>", e.g. "999 sync HKTAN7".
  std::vector<std::string> initialisations() const {
    std::map<std::pair<std::string, int>, std::string> signedWith, kind, tanSegments;
    std::vector<std::pair<std::string, int>> order;
    for (const fintstest::Received &r : bank->requests()) {
      const auto message = std::make_pair(r.dialogId, r.messageNumber);
      const zv::fints::Segment &s = r.segment;
      if (s.code() == "HNSHK")
        signedWith[message] = s.text(2);
      if (s.code() == "HKIDN" && s.text(2) != "9999999999") {
        order.push_back(message);
        kind[message] = "login";
      }
      if (s.code() == "HKSYN")
        kind[message] = "sync";
      if (s.code() == "HKTAN" && s.text(1) == "4" && s.text(2) == "HKIDN")
        tanSegments[message] += " HKTAN" + std::to_string(s.version());
    }
    std::vector<std::string> out;
    for (const auto &message : order)
      out.push_back(signedWith[message] + " " + kind[message] + tanSegments[message]);
    return out;
  }

  std::unique_ptr<fintstest::BankServer> bank;
  uint32_t userId = 0, giroId = 0;
};

class FintsLoginAtVersion : public FintsLogin, public ::testing::WithParamInterface<TanVersion> {
protected:
  // What each personal dialog initialisation must look like: "<security function> <kind>
  // HKTAN<version>".
  std::string expected(const char *signedWith, const char *kind) const {
    return std::string(signedWith) + " " + kind + " HKTAN" + std::to_string(GetParam().version);
  }
};

// First contact (the synchronisation under the PIN only, then the first login) and a later
// session's login.
TEST_P(FintsLoginAtVersion, FirstContactAndLaterLogins) {
  startBank("bank", GetParam(), "921");
  for (int session = 0; session < 2; session++) {
    size_t asked = 0;
    EXPECT_EQ(ZV_Transaction_StatusAccepted, balanceSession({{0, loginPin}}, &asked)) << session;
    EXPECT_EQ(1u, asked) << "the PIN only";
  }
  EXPECT_EQ((std::vector<std::string>{expected("999", "sync"), expected("921", "login"), expected("921", "login")}),
            initialisations());
}

// A bank that asks a TAN at every login (none under the PIN only): the TAN is asked for each
// login, not for the first synchronisation.
TEST_P(FintsLoginAtVersion, ATanAtTheIdentification) {
  startBank("scalogin", GetParam(), "921");
  for (int session = 0; session < 2; session++) {
    size_t asked = 0;
    EXPECT_EQ(ZV_Transaction_StatusAccepted, balanceSession({{0, loginPin}, {0, loginTan}}, &asked)) << session;
    EXPECT_EQ(2u, asked) << "the PIN and the login's TAN";
  }
  EXPECT_EQ((std::vector<std::string>{expected("999", "sync"), expected("921", "login"), expected("921", "login")}),
            initialisations());
}

INSTANTIATE_TEST_SUITE_P(TanSegment, FintsLoginAtVersion, ::testing::ValuesIn(tanVersions),
                         [](const ::testing::TestParamInfo<TanVersion> &info) {
                           return "Version" + std::to_string(info.param.version);
                         });

// The login approved in the app (a method of version 7): only the PIN is asked, the approval
// is awaited with a status query.
TEST_F(FintsLogin, AnApprovalAtTheIdentification) {
  startBank("scalogin", tanVersions[0], "946");
  for (int session = 0; session < 2; session++) {
    size_t asked = 0;
    EXPECT_EQ(ZV_Transaction_StatusAccepted, balanceSession({{0, loginPin}}, &asked)) << session;
    EXPECT_EQ(1u, asked);
  }
  EXPECT_EQ((std::vector<std::string>{"999 sync HKTAN7", "946 login HKTAN7", "946 login HKTAN7"}), initialisations());
  size_t polls = 0;
  for (const fintstest::Received &r : bank->requests())
    polls += r.segment.code() == "HKTAN" && r.segment.text(1) == "S";
  EXPECT_EQ(2u, polls) << "one status query per login";
}

}  // namespace
