// Orders run through a dialog against a bank that answers from a script: the TAN steps
// (TAN entry, decoupled approval, no authentication needed), a refused PIN that is never
// sent again, and an aborted TAN entry. The requests the bank received are checked segment
// by segment.
#include "fints/dialog.h"
#include "zvtest.h"

#include <gtest/gtest.h>

#include <deque>

#include <velkano/error.h>

using namespace zv::fints;
using zv::TanChallenge;
using zv::TanKind;

namespace {

// A bank that answers each message with the next scripted segments and records what it got.
class ScriptedBank {
public:
  explicit ScriptedBank(std::vector<std::string> answers) : answers_(answers.begin(), answers.end()) {}

  // The returned function keeps a pointer to this bank, so the bank must stay at its address for
  // as long as a dialog uses the transport.
  Transport transport() {
    return [this](const std::string &message, std::string *answer, std::string *) {
      std::vector<Segment> segments;
      std::string error;
      EXPECT_TRUE(openMessage(message, &segments, &error)) << error;
      // Recorded before the script is checked, so a message too many is counted even though it
      // gets no answer.
      received.push_back(segments);
      // With the script used up, a further message fails with an I/O error. Otherwise the answer
      // gets the dialog id DLG-9 and the number of messages received so far, which is 1 for the
      // first.
      if (answers_.empty())
        return VELK_ERROR_IO;
      *answer = zvtest::withSize("HNHBK:1:3+000000000000+300+DLG-9+" + std::to_string(received.size()) + "'" +
                         answers_.front() + "HNHBS:9:1+" + std::to_string(received.size()) + "'");
      answers_.pop_front();
      return 0;
    };
  }

  // "CODE:number" of each segment of message i, and a field of one of its segments.
  std::vector<std::string> codes(size_t i) const {
    // Messages count from 0. Asking for one that was never sent throws from at() and fails the
    // test.
    std::vector<std::string> out;
    for (const Segment &s : received.at(i))
      out.push_back(s.code() + ":" + std::to_string(s.number()));
    return out;
  }
  // Returns the first segment with this code. If there is none, the static empty segment keeps the
  // returned reference valid after the call.
  const Segment &segment(size_t i, const std::string &code) const {
    for (const Segment &s : received.at(i))
      if (s.code() == code)
        return s;
    static Segment none;
    return none;
  }

  std::vector<std::vector<Segment>> received;

private:
  std::deque<std::string> answers_;
};

// Plays the user: hands out prepared TANs and records what was shown. The callbacks point back to
// this object, so it must outlive the TanUser made from it.
struct User {
  std::vector<std::string> tans;
  std::vector<TanChallenge> challenges;
  std::vector<int> waits;
  std::vector<std::string> waitTexts;  // the bank's text shown while waiting
  // A negative value makes the TAN entry fail with that value, as if the user had given up.
  int tanResult = 0;
  TanUser callbacks() {
    return TanUser{[this](const TanChallenge &c, std::string &tan) {
                     challenges.push_back(c);
                     if (tanResult < 0)
                       return tanResult;
                     // The challenge was stored just before, so its index is the size minus one:
                     // the first challenge gets tans[0]. Too few prepared TANs throw from at().
                     tan = tans.at(challenges.size() - 1);
                     return 0;
                   },
                   [this](const TanChallenge &c) {
                     challenges.push_back(c);
                     return 0;
                   },
                   [this](int seconds, const TanChallenge &c) {
                     // The wait is only noted, not slept, so the polling tests take no real time.
                     waits.push_back(seconds);
                     waitTexts.push_back(c.text);
                     return 0;
                   }};
  }
};

const Party party{"12030000", "erika", "SYS-1"};
const AccountRef giro{"DE02120300001234567890", "BYLADEM1001", "1234567890", "", "12030000"};

// The security function has to agree with the one given to OrderRun, here "921", and version 7
// with the HITAN segments in the scripts.
TanSetup chipTan() {
  TanSetup t;
  t.version = 7;
  t.method.securityFunction = "921";
  t.kind = TanKind::Flicker;
  return t;
}

// Allows three status queries, with 5 seconds before the first and 2 before each later one. The
// polling tests derive their expected waits and message counts from these values.
TanSetup appApproval() {
  TanSetup t;
  t.version = 7;
  t.method.securityFunction = "946";
  t.method.decoupled = true;
  t.method.maxStatusQueries = 3;
  t.method.firstWait = 5;
  t.method.nextWait = 2;
  t.method.autoPolling = true;
  t.kind = TanKind::Decoupled;
  return t;
}

// One order run against a scripted bank, with everything it leaves for the checks.
struct OrderRun {
  // Members are initialised in the order of their declaration. The bank must therefore stay
  // declared before the dialog, which takes its transport.
  OrderRun(std::vector<std::string> answers, const char *securityFunction)
      : bank(std::move(answers)), dialog(bank.transport(), party, securityFunction, "PinSecret") {}
  int order(Segment segment, const TanSetup &tan) { return orders({std::move(segment)}, tan); }
  // The returned number and the verdict say different things: a refusal by the bank still returns
  // 0 and is found in the verdict, while an aborted TAN entry comes back as a negative number.
  int orders(std::vector<Segment> segments, const TanSetup &tan) {
    TanUser cb = user.callbacks();
    return runOrder(dialog, std::move(segments), tan, cb, &verdict, &answer);
  }
  ScriptedBank bank;
  Dialog dialog;
  User user;
  Verdict verdict;
  Answer answer;
};

}  // namespace

TEST(FintsDialog, TransferWithFlickerTan) {
  // The first answer refers to request segment 4, the HKTAN sent behind the order, and asks for a
  // TAN under REF-1. In the second message HKTAN is segment 3, so the codes refer to 3.
  OrderRun run({"HIRMG:2:2+3060::Bitte beachten'HIRMS:3:2:4+0030::TAN erforderlich'"
                     "HITAN:4:7:4+4++REF-1+TAN fuer Ueberweisung+@27@0248A0120452019980812345678'",
                     "HIRMG:2:2+0010::ok'HIRMS:3:2:3+0020::Auftrag ausgefuehrt'HITAN:4:7:3+2++REF-1'"}, "921");
  run.user.tans = {"123456"};
  ASSERT_EQ(run.order(transferRequest("HKCCS", giro, "urn:x", "<x/>"), chipTan()), 0);
  EXPECT_EQ(run.verdict.outcome, Outcome::Done) << run.verdict.message;
  EXPECT_EQ(jobStatusOf(run.verdict.outcome), 4);
  ASSERT_EQ(run.user.challenges.size(), 1u);
  // The code for the flicker display is worked out from the 27 bytes in HITAN and is not the same
  // text.
  EXPECT_EQ(run.user.challenges[0].flickerCode, "0D85012045201998041234567855");
  EXPECT_EQ(run.user.challenges[0].text, "TAN fuer Ueberweisung");

  ASSERT_EQ(run.bank.received.size(), 2u);
  EXPECT_EQ(run.bank.codes(0), (std::vector<std::string>{"HNHBK:1", "HNSHK:2", "HKCCS:3", "HKTAN:4", "HNSHA:5", "HNHBS:6"}));
  EXPECT_EQ(run.bank.segment(0, "HNHBK").text(3), "0");
  // Process 4 announces the order in segment HKCCS and asks for its TAN. Process 2 in the second
  // message hands the TAN in, tied to the order by REF-1.
  EXPECT_EQ(run.bank.segment(0, "HKTAN").text(1), "4");
  EXPECT_EQ(run.bank.segment(0, "HKTAN").text(2), "HKCCS");
  EXPECT_EQ(run.bank.segment(0, "HNSHK").text(2), "921");
  EXPECT_EQ(run.bank.segment(0, "HNSHA").element(3).size(), 1u) << "no TAN in the first step";
  // The second step: same dialog, next message number, the TAN in the signature.
  EXPECT_EQ(run.bank.codes(1), (std::vector<std::string>{"HNHBK:1", "HNSHK:2", "HKTAN:3", "HNSHA:4", "HNHBS:5"}));
  EXPECT_EQ(run.bank.segment(1, "HNHBK").text(3), "DLG-9");
  EXPECT_EQ(run.bank.segment(1, "HNHBK").text(4), "2");
  EXPECT_EQ(run.bank.segment(1, "HKTAN").text(1), "2");
  EXPECT_EQ(run.bank.segment(1, "HKTAN").text(5), "REF-1");
  EXPECT_EQ(run.bank.segment(1, "HNSHA").text(3, 0), "PinSecret");
  EXPECT_EQ(run.bank.segment(1, "HNSHA").text(3, 1), "123456");
}

TEST(FintsDialog, DecoupledApprovalIsPolledWithinTheBankLimits) {
  OrderRun run({"HIRMG:2:2+0010::ok'HIRMS:3:2:4+3955::In der App freigeben'HITAN:4:7:4+4++REF-2+Bitte freigeben'",
                     "HIRMG:2:2+0010::ok'HIRMS:3:2:3+3956::Freigabe steht aus'",
                     "HIRMG:2:2+0010::ok'HIRMS:3:2:3+0020::Ausgefuehrt'HISAL:4:7:3+x+Giro+EUR+C:10,:EUR:20250110'"}, "946");
  ASSERT_EQ(run.order(balanceRequest(7, giro), appApproval()), 0);
  EXPECT_EQ(run.verdict.outcome, Outcome::Done) << run.verdict.message;
  // 5 seconds pass before the first query, which is answered with 3956, and 2 before the second,
  // answered with 0020. Together with the order that makes three messages, one query fewer than
  // allowed.
  EXPECT_EQ(run.user.waits, (std::vector<int>{5, 2}));
  EXPECT_TRUE(run.user.challenges.empty()) << "nothing is typed";
  BalanceAnswer balance;
  EXPECT_TRUE(readBalance(run.answer.segments, &balance)) << "the order's data come with the approval";
  ASSERT_EQ(run.bank.received.size(), 3u);
  // "S" asks for the state of the approval, and the reference from the first HITAN says which
  // order is meant.
  EXPECT_EQ(run.bank.segment(1, "HKTAN").text(1), "S");
  EXPECT_EQ(run.bank.segment(2, "HKTAN").text(5), "REF-2");
}

// The user may still approve the order after the last status query the bank allows: its
// outcome is unknown, never "refused".
TEST(FintsDialog, DecoupledApprovalThatDoesNotComeInTimeIsHeld) {
  // Banks say "not yet" to a status query with 3956, some with their first 3955 again.
  for (const char *notYet : {"3956::Freigabe steht aus", "3955::Bitte in der App freigeben"}) {
    SCOPED_TRACE(notYet);
    std::string pending = std::string("HIRMG:2:2+0010::ok'HIRMS:3:2:3+") + notYet + "'";
    // The order and three queries use up exactly four answers. A fourth query would get an I/O
    // error, and the order would no longer return 0.
    OrderRun run({"HIRMG:2:2+0010::ok'HIRMS:3:2:4+3955::Freigeben'HITAN:4:7:4+4++R+Bitte in der App freigeben'",
                  pending, pending, pending},
                 "946");
    ASSERT_EQ(run.order(balanceRequest(7, giro), appApproval()), 0);
    EXPECT_EQ(run.verdict.outcome, Outcome::Held);
    EXPECT_NE(run.verdict.message.find("Look at the account's statements"), std::string::npos) << run.verdict.message;
    EXPECT_EQ(run.bank.received.size(), 4u) << "three status queries at most";
    // One wait for each of the three queries. The text comes from the first HITAN and has to be
    // kept, since the 3956 answers carry another one.
    EXPECT_EQ(run.user.waitTexts, (std::vector<std::string>(3, "Bitte in der App freigeben")))
        << "the bank's text is shown while waiting";
  }
}

struct OneStepCase {
  const char *name;
  std::string answer;
  Outcome outcome;
  int status;
};

class FintsDialogOneStep : public testing::TestWithParam<OneStepCase> {};

// Answers that end the order at once: nothing more is sent (above all no second try with a
// refused PIN).
TEST_P(FintsDialogOneStep, EndsAfterOneMessage) {
  // The script holds a single answer, so a second message would also show as a failed order.
  OrderRun run({GetParam().answer}, "921");
  ASSERT_EQ(run.order(balanceRequest(7, giro), chipTan()), 0);
  EXPECT_EQ(run.verdict.outcome, GetParam().outcome) << run.verdict.message;
  EXPECT_EQ(jobStatusOf(run.verdict.outcome), GetParam().status);
  EXPECT_EQ(run.bank.received.size(), 1u);
  EXPECT_TRUE(run.user.challenges.empty());
}

// In the first case the order's own 0020 for segment 3 comes with 3076 for the HKTAN in segment 4.
// The exemption decides the outcome, yet the job status is 4, the same as for Done.
INSTANTIATE_TEST_SUITE_P(
    Cases, FintsDialogOneStep,
    testing::Values(
        OneStepCase{"NoAuthenticationNeeded",
                    "HIRMG:2:2+0010::ok'HIRMS:3:2:4+3076::Keine starke Authentifizierung'HITAN:4:7:4+4++noref'"
                    "HIRMS:5:2:3+0020::ok'",
                    Outcome::ScaExempt, 4},
        OneStepCase{"WrongPin", "HIRMG:2:2+9800::Dialog abgebrochen'HIRMS:3:2:2+9942::PIN falsch'", Outcome::PinRefused, 11},
        OneStepCase{"Rejected", "HIRMG:2:2+0010::ok'HIRMS:3:2:3+9210::Konto gesperrt fuer Auftrag'", Outcome::Failed, 5}),
    [](const testing::TestParamInfo<OneStepCase> &info) { return std::string(info.param.name); });

// Login: identification and processing preparation authorised by one TAN segment.
TEST(FintsDialog, LoginWithStrongAuthentication) {
  // With two orders ahead of it HKTAN moves to segment 5, so the bank's 0030 refers to 5 here and
  // not to 4.
  OrderRun run({"HIRMG:2:2+3060::Warnungen'HIRMS:3:2:5+0030::TAN erforderlich'HITAN:4:7:5+4++REF-L+Anmeldung+@27@0248A0120452019980812345678'",
                "HIRMG:2:2+0010::ok'HIRMS:3:2:3+0020::Anmeldung erfolgreich'"},
               "921");
  run.user.tans = {"654321"};
  ASSERT_EQ(run.orders({identification("12030000", "erika", "SYS-1", false), processingPreparation(17, 5, "KEY", "0.9")},
                       chipTan()),
            0);
  EXPECT_EQ(run.verdict.outcome, Outcome::Done) << run.verdict.message;
  EXPECT_EQ(run.bank.codes(0),
            (std::vector<std::string>{"HNHBK:1", "HNSHK:2", "HKIDN:3", "HKVVB:4", "HKTAN:5", "HNSHA:6", "HNHBS:7"}));
  // For several segments in one message, HKTAN names the first of them.
  EXPECT_EQ(run.bank.segment(0, "HKTAN").text(2), "HKIDN");
  EXPECT_EQ(run.bank.segment(1, "HNSHA").text(3, 1), "654321");
}

TEST(FintsDialog, AbortedTanEntrySendsNothingMore) {
  OrderRun run({"HIRMG:2:2+0010::ok'HIRMS:3:2:4+0030::TAN'HITAN:4:7:4+4++R+x+@27@0248A0120452019980812345678'"}, "921");
  // No TAN is prepared: the callback returns this error before it would look for one.
  run.user.tanResult = VELK_ERROR_USER_ABORTED;
  // The callback's error must reach the caller unchanged, so that an abort can be told from a
  // refusal by the bank.
  EXPECT_EQ(run.order(balanceRequest(7, giro), chipTan()), VELK_ERROR_USER_ABORTED);
  EXPECT_EQ(run.bank.received.size(), 1u);
}
