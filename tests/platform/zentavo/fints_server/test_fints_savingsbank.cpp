// Whole sessions against the test server's second bank, whose parameter data follow the
// published examples of savings banks rather than what our client sends: TAN parameters of
// versions 5 and 6 with several methods, SEPA formats in the older notation, statements of
// account-number versions paged over three answers, and HHD challenges in both forms.
#include "bank_server.h"
#include "scripted_gui.h"
#include "session_internal.h"
#include "session_test.h"

#include <zentavo/holders.h>
#include <zentavo/provider.h>

#include <gtest/gtest.h>

#include <algorithm>

using namespace zvtest;

namespace {

const char *const pin = "24680";
const char *const tan = "123456";
const char *const bankCode = "10020030";
const char *const giroIban = "DE89100200300007654321";
const char *const payeeIban = "DE59100200309876543210";

class SavingsBankSession : public SessionTest {
protected:
  // Starts the bank (without the TAN parameters of version 6 when asked) and points a
  // "fints" user with the method at it.
  void startBank(const char *tanMethod, bool onlyVersion5 = false, const char *fixture = "savingsbank") {
    fintstest::ServerOptions options;
    options.fixtureDir = std::string(FINTS_FIXTURE_DIR) + "/../" + fixture;
    if (onlyVersion5)
      options.hiddenJobs = {"HKTAN:6"};
    bank = std::make_unique<fintstest::BankServer>(options);
    ASSERT_FALSE(bank->url().empty());
    userId = fintstest::addUser(banking.get(), *bank, bankCode, "max", tanMethod);
    ASSERT_NE(0u, userId);
    giroId = addAccount(userId, "7654321", giroIban, "BSPKDEB1XXX", "Max Mustermann", bankCode);
  }

  ZV_TRANSACTION *transfer(const char *value) {
    ZV_TRANSACTION *t = transferFrom(giroId, value, payeeIban, "Buchhandlung am Markt", 71);
    ZV_Transaction_SetPurpose(t, "Rechnung 4711");
    return t;
  }

  // The received segments of that code.
  std::vector<zv::fints::Segment> received(const std::string &code) const {
    std::vector<zv::fints::Segment> out;
    for (const fintstest::Received &r : bank->requests())
      if (r.segment.code() == code)
        out.push_back(r.segment);
    return out;
  }

  std::unique_ptr<fintstest::BankServer> bank;
  uint32_t userId = 0, giroId = 0;
};

TEST_F(SavingsBankSession, StatementsOverThreePagesAndBalance) {
  startBank("972");
  ScriptedGui gui;
  gui.passwords = {{0, pin}};
  ZV_TRANSACTION *balance = job(ZV_Transaction_CommandGetBalance, giroId);
  ZV_TRANSACTION *statements = job(ZV_Transaction_CommandGetTransactions, giroId);
  ASSERT_EQ(0, send({balance, statements}));
  EXPECT_EQ(ZV_Transaction_StatusAccepted, ZV_Transaction_GetStatus(balance));
  EXPECT_EQ(ZV_Transaction_StatusAccepted, ZV_Transaction_GetStatus(statements));
  EXPECT_EQ(4, countOf(giroId, ZV_Transaction_TypeStatement)) << "every page";
  std::vector<std::string> touchdowns;
  for (const zv::fints::Segment &s : received("HKKAZ")) {
    touchdowns.push_back(s.text(6));
    EXPECT_EQ(6, s.version());
    EXPECT_EQ("7654321", s.text(1, 0)) << "the account by its number in version 6";
  }
  EXPECT_EQ((std::vector<std::string>{"", "P2", "P3"}), touchdowns);
  EXPECT_EQ("972", received("HNSHK").back().text(2));
  EXPECT_EQ(6, received("HKTAN").front().version()) << "the highest TAN segment version of the bank";
}

// The optical method's challenge carries the HHD 1.4 data; the SEPA format goes in the
// notation the bank lists it in, and the document in that format.
TEST_F(SavingsBankSession, TransferWithOpticalTanInTheBanksSepaFormat) {
  startBank("972");
  ScriptedGui gui;
  gui.passwords = {{0, pin}, {0, tan}};
  ZV_TRANSACTION *t = transfer("19.99");
  ASSERT_EQ(0, send({t}));
  EXPECT_EQ(ZV_Transaction_StatusAccepted, ZV_Transaction_GetStatus(t));
  ASSERT_EQ(2u, gui.requests.size());
  const ScriptedGui::Request &request = gui.requests[1];
  EXPECT_EQ(VELK_Gui_PasswordMethod_OpticalHHD, request.method);
  EXPECT_EQ("0D85012045201998041234567855", request.challenge);
  EXPECT_NE(std::string::npos, request.text.find("TAN-Generator"));
  std::vector<zv::fints::Segment> orders = received("HKCCS");
  ASSERT_EQ(1u, orders.size());
  EXPECT_EQ("sepade:xsd:pain.001.003.03.xsd", orders[0].text(2));
  EXPECT_NE(std::string::npos, orders[0].text(3).find("urn:iso:std:iso:20022:tech:xsd:pain.001.003.03"));
}

// The manual method's HHD data come inside the challenge text: the user sees the flicker
// code and the text after "CHLGTEXT".
TEST_F(SavingsBankSession, ChallengeDataInsideTheText) {
  startBank("962");
  ScriptedGui gui;
  gui.passwords = {{0, pin}, {0, tan}};
  ZV_TRANSACTION *t = transfer("5");
  ASSERT_EQ(0, send({t}));
  EXPECT_EQ(ZV_Transaction_StatusAccepted, ZV_Transaction_GetStatus(t));
  ASSERT_EQ(2u, gui.requests.size());
  EXPECT_EQ(VELK_Gui_PasswordMethod_OpticalHHD, gui.requests[1].method);
  EXPECT_EQ("11048714955205123456789F14302C303107", gui.requests[1].challenge);
  EXPECT_EQ("Bitte Start-Code 87149552 in den TAN-Generator eingeben.", gui.requests[1].text);
}

// Other forms of the machine-readable HHD data: HHD 1.3 data with a two-digit total length,
// and a text element holding a dash, a blank and a point. Both give the generator's code.
TEST_F(SavingsBankSession, OtherFormsOfHhdData) {
  startBank("972", false, "hhdforms");
  ScriptedGui gui;
  gui.passwords = {{0, pin}, {0, tan}, {0, tan}};
  ZV_TRANSACTION *first = transfer("5");
  ZV_TRANSACTION *second = transfer("6");
  ASSERT_EQ(0, send({first, second}));
  EXPECT_EQ(ZV_Transaction_StatusAccepted, ZV_Transaction_GetStatus(first));
  EXPECT_EQ(ZV_Transaction_StatusAccepted, ZV_Transaction_GetStatus(second));
  ASSERT_EQ(3u, gui.requests.size());
  EXPECT_EQ(VELK_Gui_PasswordMethod_OpticalHHD, gui.requests[1].method);
  EXPECT_EQ("11048714955205123456789F14302C303107", gui.requests[1].challenge)
      << "the code of the same data inside a challenge text";
  EXPECT_EQ(VELK_Gui_PasswordMethod_OpticalHHD, gui.requests[2].method);
  EXPECT_EQ("11850120452019984844452D3120322E331B", gui.requests[2].challenge);
}

// A bank whose newest TAN segment is version 5: its methods are read by that layout, the
// second step carries "further TAN follows" in its version-5 place, and the login goes
// without TAN segment, as the bank's parameters want none for it.
TEST_F(SavingsBankSession, TanSegmentVersion5) {
  startBank("942", true);
  std::vector<zv::TanMethod> methods;
  ASSERT_EQ(0, zv::tanMethodsOfUser(banking.get(), userId, methods));
  std::vector<std::string> names;
  for (const zv::TanMethod &m : methods)
    names.push_back(m.id + " " + m.name);
  EXPECT_EQ((std::vector<std::string>{"942 mobile TAN", "962 Smart-TAN plus manuell", "972 Smart-TAN plus optisch"}),
            names);

  ScriptedGui gui;
  gui.passwords = {{0, pin}, {0, tan}};
  ZV_TRANSACTION *t = transfer("42");
  ASSERT_EQ(0, send({t}));
  EXPECT_EQ(ZV_Transaction_StatusAccepted, ZV_Transaction_GetStatus(t));
  ASSERT_EQ(2u, gui.requests.size());
  EXPECT_EQ("Die TAN wurde an Ihre Mobilfunknummer gesendet.", gui.requests[1].text);
  for (const zv::fints::Segment &s : received("HKTAN")) {
    EXPECT_EQ(5, s.version());
    EXPECT_NE("HKIDN", s.text(2)) << "no authentication of the login in version 5 here";
    if (s.text(1) == "2") {
      EXPECT_EQ("", s.text(6)) << "the TAN list number";
      EXPECT_EQ("N", s.text(7)) << "further TAN follows";
    }
  }
}

// A user the bank allows only the manual method 962, although its parameters list 942
// first, and whose messages under another two-step method it refuses: the first
// synchronisation goes with the PIN only, the login and the jobs under the allowed method.
TEST_F(SavingsBankSession, TheFirstSynchronisationIsSignedWithThePinOnly) {
  startBank(nullptr, false, "allowedmethods");
  ScriptedGui gui;
  gui.passwords = {{0, pin}};
  ZV_TRANSACTION *balance = job(ZV_Transaction_CommandGetBalance, giroId);
  ASSERT_EQ(0, send({balance}));
  EXPECT_EQ(ZV_Transaction_StatusAccepted, ZV_Transaction_GetStatus(balance));
  std::vector<std::string> signedWith;
  for (const zv::fints::Segment &s : received("HNSHK"))
    signedWith.push_back(s.text(1, 1) + "/" + s.text(2));
  ASSERT_GE(signedWith.size(), 3u);
  EXPECT_EQ("1/999", signedWith[0]) << "the synchronisation";
  EXPECT_EQ("1/999", signedWith[1]) << "its end";
  for (size_t i = 2; i < signedWith.size(); i++)
    EXPECT_EQ("2/962", signedWith[i]) << "the login and its job";
  ASSERT_EQ(1u, received("HKSYN").size());
  EXPECT_EQ(1u, received("HKSAL").size());
}

}  // namespace
