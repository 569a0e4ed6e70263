// The bank's return codes turned into outcomes for each order and into job statuses.
#include "fints/codes.h"
#include "zvtest.h"

#include <gtest/gtest.h>

using namespace zv::fints;

namespace {

// Parses a raw answer and collects the return codes of its segments. A parse error is reported
// with its text but does not stop the test, so the outcome checks still run after it.
std::vector<ReturnCode> codesOf(const std::string &answer) {
  std::vector<Segment> segments;
  std::string error;
  EXPECT_TRUE(parseSegments(answer, &segments, &error)) << error;
  return returnCodes(segments);
}

// The segment is the number the order had in the request, which the last header field of HIRMS
// refers to: "HIRMS:3:2:4" speaks about request segment 4. A status of -1 stands with the outcomes
// that still need another step: a TAN, an approval or more data.
struct CodeCase {
  const char *name;
  std::string answer;
  int segment;
  Outcome outcome;
  int status;
  const char *message;
};

class FintsReturnCodes : public testing::TestWithParam<CodeCase> {};

TEST_P(FintsReturnCodes, OutcomeStatusAndMessage) {
  const CodeCase &c = GetParam();
  Verdict v = judge(codesOf(c.answer), c.segment);
  EXPECT_EQ(v.outcome, c.outcome);
  EXPECT_EQ(jobStatusOf(v.outcome), c.status);
  EXPECT_EQ(v.message, c.message);
}

// Accepts the message as a whole. Its 0010 appears in none of the expected messages, because the
// code for the order itself decides.
const std::string ok = "HIRMG:2:2+0010::Nachricht entgegengenommen.'";

// The two Partial cases judge the same answer and differ only in the segment asked for: 4 finds
// 0020 and is Done, 3 finds 9120 and is Failed. WrongPin shows that a code about segment 2 also
// decides the order in segment 3, and that 9942 is shown without the general 9800. In the last
// case the bytes 0x01 and 0x1b are dropped, while the printable rest "[1m" stays.
INSTANTIATE_TEST_SUITE_P(
    Cases, FintsReturnCodes,
    testing::Values(
        CodeCase{"Executed", ok + "HIRMS:3:2:3+0020::Auftrag ausgefuehrt.'", 3, Outcome::Done, 4, "0020: Auftrag ausgefuehrt."},
        CodeCase{"NoEntries", ok + "HIRMS:3:2:3+3010::Keine Umsaetze.'", 3, Outcome::NoData, 4, "3010: Keine Umsaetze."},
        CodeCase{"TanNeeded", ok + "HIRMS:3:2:4+0030::TAN erforderlich.'", 4, Outcome::TanNeeded, -1, "0030: TAN erforderlich."},
        // Some banks send 0030 and 3955 together: the order waits for app approval.
        CodeCase{"DecoupledWins", ok + "HIRMS:3:2:4+0030::TAN+3955::Freigabe in der App'", 4, Outcome::Decoupled, -1,
                 "3955: Freigabe in der App"},
        CodeCase{"WrongPin", "HIRMG:2:2+9800::Dialog abgebrochen'HIRMS:3:2:2+9942::PIN falsch'", 3,
                 Outcome::PinRefused, 11, "9942: PIN falsch"},
        CodeCase{"LockedCountsForEveryOrder", "HIRMG:2:2+3938::Zugang gesperrt'", 5, Outcome::Locked, 11,
                 "3938: Zugang gesperrt"},
        CodeCase{"RejectedTransfer", ok + "HIRMS:3:2:3+9210::Empfaenger-IBAN ungueltig'", 3, Outcome::Failed, 5,
                 "9210: Empfaenger-IBAN ungueltig"},
        CodeCase{"WrongTan", ok + "HIRMS:3:2:3+9941::TAN ungueltig'", 3, Outcome::TanRefused, 5, "9941: TAN ungueltig"},
        // An unknown customer system id is no refused PIN: the session synchronises again.
        CodeCase{"UnknownSystemId", "HIRMG:2:2+9800::Dialog abgebrochen'HIRMS:3:2:3+9391::Kundensystem-ID ungueltig'", 3,
                 Outcome::SystemIdRefused, 11, "9391: Kundensystem-ID ungueltig"},
        CodeCase{"Paging", ok + "HIRMS:3:2:3+3040::Weitere Umsaetze:P2'", 3, Outcome::MoreData, -1, "3040: Weitere Umsaetze"},
        // A partial answer: the first order failed, the second went through.
        CodeCase{"PartialOtherSegmentFine",
                 "HIRMG:2:2+9050::Teilweise fehlerhaft'HIRMS:3:2:3+9120::Nicht erwartet'HIRMS:4:2:4+0020::Ausgefuehrt'", 4,
                 Outcome::Done, 4, "0020: Ausgefuehrt"},
        CodeCase{"PartialFailedSegment",
                 "HIRMG:2:2+9050::Teilweise fehlerhaft'HIRMS:3:2:3+9120::Nicht erwartet'HIRMS:4:2:4+0020::Ausgefuehrt'", 3,
                 Outcome::Failed, 5, "9120: Nicht erwartet"},
        // A dialog the bank aborted: its reason is shown first, then the abort.
        CodeCase{"AbortedDialogSaysWhy",
                 "HIRMG:2:2+9800::Dialog abgebrochen+9120::Zeitueberschreitung, bitte neu anmelden'", 3,
                 Outcome::Failed, 5, "9120: Zeitueberschreitung, bitte neu anmelden; 9800: Dialog abgebrochen"},
        CodeCase{"ControlCharactersRemoved", ok + "HIRMS:3:2:3+0020::Auf\x01trag\x1b[1m'", 3, Outcome::Done, 4,
                 "0020: Auftrag[1m"}),
    [](const testing::TestParamInfo<CodeCase> &info) { return std::string(info.param.name); });

// In FinTS syntax "?" escapes the next character, so "P?:2" is one parameter with the value "P:2".
// Without unescaping it would be split at the colon or keep the question mark, and the next page
// could not be requested with the bank's own value.
TEST(FintsReturnCodesTouchdown, ParameterOfPagingIsKept) {
  Verdict v = judge(codesOf(ok + "HIRMS:3:2:3+3040::Weitere Umsaetze:P?:2'"), 3);
  EXPECT_EQ(v.touchdown, "P:2");
  // Segment 0 matches no order here; the code in HIRMG covers the whole message and still counts
  // as a refused PIN.
  EXPECT_TRUE(pinRefused(judge(codesOf("HIRMG:2:2+9931::Gesperrt'"), 0).outcome));
}

}  // namespace
