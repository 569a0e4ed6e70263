// Dialog and job segments on the wire, and what is read from the bank's answers: TAN
// challenges (flicker code, image), balances and statements.
#include "fints/jobs.h"
#include "zvtest.h"

#include <gtest/gtest.h>

using namespace zv::fints;
using zv::TanKind;

namespace {

// The values stand in the order IBAN, BIC, account number, an addition to that number, bank code.
// Version 7 of HKSAL writes the first two, "DE02120300001234567890:BYLADEM1001"; version 6 writes
// "1234567890::280:12030000", where the gap between the two colons is the empty fourth value.
const AccountRef fintsJobsGiro{"DE02120300001234567890", "BYLADEM1001", "1234567890", "", "12030000"};
// A credit card without IBAN.
const AccountRef fintsJobsCard{"", "", "5420123456", "01", "12030000"};

// One request segment and the exact bytes it must turn into.
struct WireCase {
  // Becomes the last part of the test's name, so it has to be unique in the list and made of
  // letters and digits only.
  const char *name;
  Segment segment;
  // Expected with segment number 3. A colon inside a value is written "?:", so the dialog id
  // "DLG:1" goes out as "DLG?:1". A document goes out as binary data with its length in front,
  // "@4@<x/>", and is not escaped.
  const char *wire;
};

class FintsJobSegments : public testing::TestWithParam<WireCase> {};

// Compares whole strings, so a missing or surplus empty element fails as clearly as a wrong value.
TEST_P(FintsJobSegments, WireForm) {
  // A copy, because GetParam() hands out a const reference and the number still has to be set.
  Segment s = GetParam().segment;
  // The builders take no segment number. A fixed 3 gives each expected string the same second
  // part, as in "HKSYN:3:3", which is number 3 and version 3.
  s.setNumber(3);
  EXPECT_EQ(writeSegment(s), GetParam().wire);
}

// Optional values move with the segment version, and the plus signs show where they land. In HKTAN
// version 7 the nine signs after HKCCS put the medium's name into element 11; version 5 has ten
// and puts it into element 12. Empty elements at the end are left out: without a medium the
// segment stops after "HKIDN". fintsJobsCard has no IBAN, so its account group starts with two
// empty parts and goes on with the national number.
INSTANTIATE_TEST_SUITE_P(
    Cases, FintsJobSegments,
    testing::Values(
        WireCase{"AnonymousIdentification", identification("12030000", "erika", "SYS", true),
                 "HKIDN:3:2+280:12030000+9999999999+0+0'"},
        WireCase{"PersonalIdentification", identification("12030000", "erika", "SYS", false),
                 "HKIDN:3:2+280:12030000+erika+SYS+1'"},
        WireCase{"ProcessingPreparation", processingPreparation(17, 5, "REGKEY", "0.9"), "HKVVB:3:3+17+5+0+REGKEY+0.9'"},
        WireCase{"Synchronisation", synchronisation(), "HKSYN:3:3+0'"},
        WireCase{"DialogEnd", dialogEnd("DLG:1"), "HKEND:3:1+DLG?:1'"},
        WireCase{"TanProcess4", tanProcess4(7, "HKIDN", ""), "HKTAN:3:7+4+HKIDN'"},
        WireCase{"TanProcess4WithMedium", tanProcess4(7, "HKCCS", "Mein Handy"),
                 "HKTAN:3:7+4+HKCCS+++++++++Mein Handy'"},
        WireCase{"TanProcess2", tanProcess2(7, "REF-1"), "HKTAN:3:7+2++++REF-1+N'"},
        WireCase{"TanProcessS", tanProcessS(7, "REF-1"), "HKTAN:3:7+S++++REF-1+N'"},
        // Version 5 has the TAN list number before "further TAN follows".
        WireCase{"TanProcess2Version5", tanProcess2(5, "REF-1"), "HKTAN:3:5+2++++REF-1++N'"},
        WireCase{"TanProcess4WithMediumVersion5", tanProcess4(5, "HKCCS", "Mein Handy"),
                 "HKTAN:3:5+4+HKCCS++++++++++Mein Handy'"},
        WireCase{"TanProcess2Version6", tanProcess2(6, "REF-1"), "HKTAN:3:6+2++++REF-1+N'"},
        WireCase{"BalanceInternational", balanceRequest(7, fintsJobsGiro), "HKSAL:3:7+DE02120300001234567890:BYLADEM1001+N'"},
        WireCase{"BalanceNational", balanceRequest(6, fintsJobsGiro), "HKSAL:3:6+1234567890::280:12030000+N'"},
        WireCase{"BalanceWithoutIban", balanceRequest(7, fintsJobsCard), "HKSAL:3:7+::5420123456:01:280:12030000+N'"},
        WireCase{"CamtWithoutIban", camtStatementRequest(1, fintsJobsCard, "urn:c", "20250101", "", ""),
                 "HKCAZ:3:1+::5420123456:01:280:12030000+urn?:c+N+20250101'"},
        WireCase{"Statements", statementRequest(7, fintsJobsGiro, "20250101", "20250131", ""),
                 "HKKAZ:3:7+DE02120300001234567890:BYLADEM1001+N+20250101+20250131'"},
        WireCase{"StatementsFromTouchdown", statementRequest(7, fintsJobsGiro, "20250101", "20250131", "P2"),
                 "HKKAZ:3:7+DE02120300001234567890:BYLADEM1001+N+20250101+20250131++P2'"},
        WireCase{"SepaAccounts", sepaAccountsRequest(1), "HKSPA:3:1'"},
        WireCase{"Transfer", transferRequest("HKCCS", fintsJobsGiro, "urn:iso:std:iso:20022:tech:xsd:pain.001.001.09", "<x/>"),
                 "HKCCS:3:1+DE02120300001234567890:BYLADEM1001+urn?:iso?:std?:iso?:20022?:tech?:xsd?:pain.001.001.09+"
                 "@4@<x/>'"},
        WireCase{"CamtStatements",
                 camtStatementRequest(1, fintsJobsGiro, "urn:iso:std:iso:20022:tech:xsd:camt.052.001.08", "20250101", "", "T7"),
                 "HKCAZ:3:1+DE02120300001234567890:BYLADEM1001+urn?:iso?:std?:iso?:20022?:tech?:xsd?:camt.052.001.08+"
                 "N+20250101+++T7'"},
        WireCase{"StandingOrderCreate",
                 standingOrderRequest("HKCDE", fintsJobsGiro, "urn:p", "<x/>", "", {"20250301", "M", 1, 15, ""}),
                 "HKCDE:3:1+DE02120300001234567890:BYLADEM1001+urn?:p+@4@<x/>+20250301:M:1:15'"},
        WireCase{"StandingOrderDelete",
                 standingOrderRequest("HKCDL", fintsJobsGiro, "urn:p", "<x/>", "ORD-9", {"20250301", "W", 2, 5, "20251231"}),
                 "HKCDL:3:1+DE02120300001234567890:BYLADEM1001+urn?:p+@4@<x/>+ORD-9+20250301:W:2:5:20251231'"},
        WireCase{"StandingOrderList", standingOrderListRequest(fintsJobsGiro, {"urn:a", "urn:b"}, ""),
                 "HKCDB:3:1+DE02120300001234567890:BYLADEM1001+urn?:a:urn?:b'"},
        WireCase{"TanMedia", tanMediaRequest(5), "HKTAB:3:5+0+A'"}),
    [](const testing::TestParamInfo<WireCase> &info) { return std::string(info.param.name); });

// Reports a parse failure with EXPECT_TRUE, since ASSERT_TRUE cannot be used in a function that
// returns a value. The check matters most for the cases that expect a reader to refuse: without
// it, input that never parsed would look like a correct refusal.
std::vector<Segment> parsed(const std::string &bytes) {
  std::vector<Segment> segments;
  std::string error;
  EXPECT_TRUE(parseSegments(bytes, &segments, &error)) << error;
  return segments;
}

}  // namespace

// One TanAnswer serves the whole test, so each read must also replace what the former answer left
// there, such as the kind going from Image to Text.
TEST(FintsAnswers, FlickerImageAndTextChallenges) {
  TanAnswer tan;
  // The HHD_UC data of the TAN standard's own HHD 1.4 example, turned into the flicker code.
  ASSERT_TRUE(readTanAnswer(parsed("HITAN:4:7:4+4++REF-1+Bitte TAN erzeugen+@27@0248A0120452019980812345678'"),
                            TanKind::Flicker, &tan));
  // The elements after the HITAN head are the process, an empty one, the reference, the text and
  // then, where the bank sends it, the machine-readable challenge.
  EXPECT_EQ(tan.process, "4");
  EXPECT_EQ(tan.orderReference, "REF-1");
  EXPECT_EQ(tan.challenge.kind, TanKind::Flicker);
  EXPECT_EQ(tan.challenge.text, "Bitte TAN erzeugen");
  EXPECT_EQ(tan.challenge.flickerCode, "0D85012045201998041234567855");
  // Older banks put the data into the text; the user sees the text after "CHLGTEXT".
  ASSERT_TRUE(readTanAnswer(parsed("HITAN:4:6:4+4++REF-5+CHLGUC 0026 38 08 87149552 09 123456789 04 0,01 "
                                   "CHLGTEXT0024 Bitte Karte einstecken.'"),
                            TanKind::Flicker, &tan));
  EXPECT_EQ(tan.challenge.kind, TanKind::Flicker);
  EXPECT_EQ(tan.challenge.flickerCode, "11048714955205123456789F14302C303107");
  // The four digits and the blank that follow "CHLGTEXT" are dropped together with the keyword.
  EXPECT_EQ(tan.challenge.text, "Bitte Karte einstecken.");

  // Each part has a two-byte length in front: 0x0009 for "image/png", 0x0004 for the four data
  // bytes, 17 bytes in all. The explicit 2 is needed because the literals begin with a zero byte,
  // at which a plain conversion to std::string would stop.
  std::string image = std::string("\0\x09", 2) + "image/png" + std::string("\0\x04", 2) + "\x89PNG";
  ASSERT_TRUE(readTanAnswer(parsed("HITAN:4:7:4+4++REF-2+Scannen+@" + std::to_string(image.size()) + "@" + image + "'"),
                            TanKind::Image, &tan));
  EXPECT_EQ(tan.challenge.mimeType, "image/png");
  EXPECT_EQ(tan.challenge.image, (std::vector<uint8_t>{0x89, 'P', 'N', 'G'}));
  // A flicker method's challenge without code is answered by typing the TAN.
  ASSERT_TRUE(readTanAnswer(parsed("HITAN:4:7:4+4++REF-4+TAN aus der Karte'"), TanKind::Flicker, &tan));
  // The kind passed in is what the method would allow; the kind in the result is what this answer
  // really offers.
  EXPECT_EQ(tan.challenge.kind, TanKind::Text);
  // A challenge text past its 2048 characters is not shown.
  EXPECT_FALSE(readTanAnswer(parsed("HITAN:4:7:4+4++REF-3+" + std::string(2049, 'x') + "'"), TanKind::Text, &tan));

  ASSERT_TRUE(readTanAnswer(parsed("HITAN:4:7:4+4++REF-3+In der App freigeben'"), TanKind::Decoupled, &tan));
  // Without a code the decoupled kind stays as it is, unlike the flicker kind above, which falls
  // back to Text.
  EXPECT_EQ(tan.challenge.kind, TanKind::Decoupled);
  EXPECT_EQ(tan.challenge.text, "In der App freigeben");

  // Malformed machine-readable challenges and a missing TAN answer are refused.
  EXPECT_FALSE(readTanAnswer(parsed("HITAN:4:7:4+4++R+x+@3@0Z1'"), TanKind::Flicker, &tan));
  // The announced 16 matches the 16 characters, so the segment parses and the refusal comes from
  // reading the challenge itself.
  EXPECT_FALSE(readTanAnswer(parsed("HITAN:4:7:4+4++R+x+@16@0388A01239230520'"), TanKind::Flicker, &tan));
  // The type's length says 9, but only the four characters "imag" follow. The reader must notice
  // this before it takes nine.
  EXPECT_FALSE(readTanAnswer(parsed("HITAN:4:7:4+4++R+x+@6@" + std::string("\0\x09", 2) + "imag'"), TanKind::Image, &tan));
  EXPECT_FALSE(readTanAnswer(parsed("HIRMS:4:2:3+0020::ok'"), TanKind::Text, &tan));
}

// The balance group is sign, amount, currency and date. "D" sets the debit flag, and the amount
// stays as the bank wrote it, with its comma.
TEST(FintsAnswers, BalanceAndStatements) {
  BalanceAnswer b;
  ASSERT_TRUE(readBalance(parsed("HISAL:5:7:3+DE02120300001234567890:BYLADEM1001+Girokonto+EUR+D:1234,5:EUR:20250110'"),
                          &b));
  EXPECT_TRUE(b.debit);
  EXPECT_EQ(b.amount, "1234,5");
  EXPECT_EQ(b.currency, "EUR");
  EXPECT_EQ(b.dateYmd, "20250110");
  // The sign "X" is neither credit nor debit, so the answer is refused instead of being given a
  // direction.
  EXPECT_FALSE(readBalance(parsed("HISAL:5:7:3+x+y+EUR+X:1,:EUR:20250110'"), &b));

  // Each statement is 10 bytes long, counting both CR LF pairs. The length in front keeps its
  // colons from being read as separators.
  std::vector<Segment> pages = parsed("HIKAZ:5:7:3+@10@:20:A\r\n-\r\n'HIKAZ:6:7:3+@10@:20:B\r\n-\r\n'");
  // Pages are joined in the order of their segments with nothing put between them.
  EXPECT_EQ(bookedStatements(pages), ":20:A\r\n-\r\n:20:B\r\n-\r\n");
}

namespace {

// All readers get the same list of segments, so each has to pick out its own by code and pass over
// the others.
TEST(FintsAnswers, SepaAccountsMediaStandingOrdersAndCamtDocuments) {
  std::vector<Segment> answer = parsed(
      "HISPA:5:1:3+J:DE02120300001234567890:BYLADEM1001:1234567890::280:12030000+"
      "J:DE18120300001234567891:BYLADEM1001:1234567891::280:12030000'"
      "HITAB:6:5:4+1+M:1:946:::::::::::Erikas Handy+G:2:921:5555::::::::::Karte 1'"
      "HICDB:7:1:5+DE02120300001234567890:BYLADEM1001+urn?:p+@6@<doc/>+ORD-1+20250301:M:1:15'"
      "HICSE:8:1:6+SCHED-7'"
      "HICAZ:9:1:7+DE02120300001234567890:BYLADEM1001+urn?:c+@5@<a/>x:@5@<b/>y'");
  std::vector<AccountRef> accounts = readSepaAccounts(answer);
  // The count is asserted first, because the lines below index the vector.
  ASSERT_EQ(accounts.size(), 2u);
  EXPECT_EQ(accounts[1].iban, "DE18120300001234567891");
  EXPECT_EQ(accounts[1].accountNumber, "1234567891");
  EXPECT_EQ(accounts[1].bankCode, "12030000");
  // The name is the last part of each medium's group, behind a row of empty ones.
  EXPECT_EQ(readTanMedia(answer), (std::vector<std::string>{"Erikas Handy", "Karte 1"}));
  std::vector<StandingOrderAnswer> orders = readStandingOrders(answer);
  ASSERT_EQ(orders.size(), 1u);
  EXPECT_EQ(orders[0].painDocument, "<doc/>");
  EXPECT_EQ(orders[0].orderId, "ORD-1");
  EXPECT_EQ(orders[0].rule.unit, "M");
  EXPECT_EQ(orders[0].rule.day, 15);
  EXPECT_EQ(readOrderId(answer, "HICSE"), "SCHED-7") << "the first data element after the head";
  // The answer has no HICDE segment at all, which gives an empty id and no error.
  EXPECT_EQ(readOrderId(answer, "HICDE"), "");
  // An account group where the id belongs is not taken for one.
  EXPECT_EQ(readOrderId(parsed("HICDE:4:1:3+DE02120300001234567890:BYLADEM1001+ORD-2'"), "HICDE"), "");
  EXPECT_EQ(readOrderId(parsed("HICDE:4:1:3+DA-0001'"), "HICDE"), "DA-0001");
  // One element holds two documents, separated by a colon. The "x" and "y" behind the tags show
  // that exactly the five announced bytes are taken.
  EXPECT_EQ(bookedCamtDocuments(answer), (std::vector<std::string>{"<a/>x", "<b/>y"}));
}

}  // namespace
