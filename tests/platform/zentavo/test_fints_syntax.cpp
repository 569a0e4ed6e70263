// The online banking wire syntax and message frame: escaping and binary data round-trip,
// broken input is refused, messages carry a correct size, numbering and PIN/TAN envelope,
// and traces never show the PIN or TAN.
#include "fints/message.h"
#include "zvtest.h"

#include <velkano/holders.h>
#include <velkano/vtime.h>

#include <gtest/gtest.h>

using namespace zv::fints;

namespace {

// Messages and segments are written to wire bytes, read back with parseSegments or openMessage,
// and compared as codes, numbers and texts. The two helpers at the top turn bytes into segments
// and segments into short "code:number" labels. The FintsSyntax tests and the table of broken
// inputs work on bare segments. The FintsMessage tests build whole messages from the fixture's
// fixed time and party, so the dates and names inside the frame can be predicted. A signed message
// is read twice, once as its outer segments and once opened.
std::vector<Segment> fintsSyntaxParsed(const std::string &bytes) {
  std::vector<Segment> segments;
  std::string error;
  // A fatal ASSERT needs a function returning void, so a parse failure is only recorded here and
  // the test goes on with whatever segments were made.
  EXPECT_TRUE(parseSegments(bytes, &segments, &error)) << error;
  return segments;
}

std::vector<std::string> fintsSyntaxCodesOf(const std::vector<Segment> &segments) {
  std::vector<std::string> codes;
  for (const Segment &s : segments)
    codes.push_back(s.code() + ":" + std::to_string(s.number()));
  return codes;
}

class FintsMessage : public testing::Test {
protected:
  // The month counts from zero, so 0 is January; the signed message must show this moment as
  // "20250110" and "093005".
  void SetUp() override { now_.reset(VELK_Time_new(2025, 0, 10, 9, 30, 5, 0)); }
  velk::TimePtr now_;
  Party party_{"12030000", "user?1", "SYS-1"};
};

}  // namespace

TEST(FintsSyntax, EscapesAndBinaryDataRoundTrip) {
  Segment s("HKTST", 1);
  s.setNumber(3);
  s.add({"a'b+c:d?e@f"}).add({Item::bin(std::string("x'+:?@\0y", 8)), "tail"}).add({"", ""}).add({""});
  // The expected bytes are given with their length, 44, because the binary item holds a zero byte
  // at which a plain literal would end. The prefix @8@ counts the raw bytes up to the next
  // separator.
  std::string wire = writeSegment(s);
  // Empty trailing elements are dropped; binary data is not escaped.
  EXPECT_EQ(wire, std::string("HKTST:3:1+a?'b?+c?:d??e?@f+@8@x'+:?@\0y:tail'", 44));
  std::vector<Segment> back = fintsSyntaxParsed(wire + "HKEND:4:1+0'");
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[0].code(), "HKTST");
  EXPECT_EQ(back[0].number(), 3);
  EXPECT_EQ(back[0].version(), 1);
  EXPECT_EQ(back[0].text(1), "a'b+c:d?e@f");
  EXPECT_TRUE(back[0].element(2)[0].binary);
  EXPECT_EQ(back[0].text(2), std::string("x'+:?@\0y", 8));
  // Elements count from 1 after the header and items from 0, so (2, 1) is the item behind the
  // binary one. An element past the end reads as empty text.
  EXPECT_EQ(back[0].text(2, 1), "tail");
  EXPECT_EQ(back[0].text(9), "");
  EXPECT_EQ(back[1].text(1), "0");
}

TEST(FintsSyntax, BankSegmentsCarryTheirReference) {
  std::vector<Segment> s = fintsSyntaxParsed("HIRMS:4:2:3+0020::Auftrag ausgef\xfchrt.+3040::Weitere Daten:P2'");
  ASSERT_EQ(s.size(), 1u);
  EXPECT_EQ(s[0].reference(), 3);
  EXPECT_EQ(s[0].text(1, 0), "0020");
  EXPECT_EQ(s[0].text(2, 3), "P2");
}

// The items and data elements a parse made (what it holds in memory beyond the texts).
size_t partsOf(const std::vector<Segment> &segments) {
  size_t parts = 0;
  for (const Segment &s : segments) {
    parts += s.elements.size();
    for (const Element &e : s.elements)
      parts += e.size();
  }
  return parts;
}

// An answer of a few MB made of separators costs no item or element per separator: the
// return code with millions of empty items, and a segment of millions of empty elements.
TEST(FintsSyntax, SeparatorFloodsMakeNoPartPerSeparator) {
  // That is 3145728 separators in one segment: trailing empty items in the colon round, trailing
  // empty elements in the plus round.
  const size_t flood = 3u * 1024u * 1024u;
  for (char separator : {':', '+'}) {
    std::string bytes = "HIRMG:2:2+9010::Fehler" + std::string(flood, separator) + "'HNHBS:3:1+1'";
    std::vector<Segment> s = fintsSyntaxParsed(bytes);
    ASSERT_EQ(s.size(), 2u) << separator;
    EXPECT_EQ(s[0].text(1, 2), "Fehler");
    EXPECT_EQ(s[0].text(1, 99999), "");
    EXPECT_EQ(s[0].text(99999), "");
    EXPECT_LT(partsOf(s), 20u) << separator;
  }
  // Empty items that a value follows are made, but only up to a bound.
  std::string bytes = "HIRMG:2:2+";
  // Four colons a round give 1200000 separators and so 1200001 items in one element. The x keeps
  // the empty items before it from being dropped as trailing ones.
  for (int i = 0; i < 300000; i++)
    bytes += "::::x";
  std::vector<Segment> segments;
  std::string error;
  EXPECT_FALSE(parseSegments(bytes + "'", &segments, &error));
  EXPECT_NE(error.find("too many data elements"), std::string::npos) << error;
}

struct BrokenSegments {
  const char *name;
  std::string bytes;
  const char *reason;
};

class FintsSyntaxFaults : public testing::TestWithParam<BrokenSegments> {};

TEST_P(FintsSyntaxFaults, Refused) {
  std::vector<Segment> segments;
  std::string error;
  EXPECT_FALSE(parseSegments(GetParam().bytes, &segments, &error));
  EXPECT_NE(error.find(GetParam().reason), std::string::npos) << error;
}

// BinaryPastEnd announces ten bytes where four follow. TextAfterBinary announces one byte, so the
// b stands where a separator or the segment end must come.
INSTANTIATE_TEST_SUITE_P(
    Cases, FintsSyntaxFaults,
    testing::Values(BrokenSegments{"NoEnd", "HNHBS:5:1+1", "without end"},
                    BrokenSegments{"EscapeAtEnd", "HNHBS:5:1+1?", "escape character"},
                    BrokenSegments{"BinaryPastEnd", "HKTST:1:1+@10@abc'", "past the end"},
                    BrokenSegments{"BinaryLengthNotDigits", "HKTST:1:1+@1x@a'", "binary length"},
                    BrokenSegments{"BinaryLengthHuge", "HKTST:1:1+@99999999999@a'", "binary length"},
                    BrokenSegments{"TextAfterBinary", "HKTST:1:1+@1@ab'", "text after binary"},
                    BrokenSegments{"NoHeader", "+1'", "without header"},
                    BrokenSegments{"EscapedLineBreakInCode", "?\r\nHNHBS:5'", "without header"},
                    BrokenSegments{"NoNumber", "HKTST+1'", "without header"}),
    [](const testing::TestParamInfo<BrokenSegments> &info) { return std::string(info.param.name); });

TEST_F(FintsMessage, SignedMessageHasEnvelopeSizeAndNumbering) {
  Signature sig{"921", "CTRL-7", "s3cr+t", "123456"};
  Segment order("HKSAL", 7);
  order.add({"DE02120300000000202051", "BYLADEM1001"}).add({"N"});
  std::string msg = buildMessage("DLG-1", 2, {order}, party_, &sig, now_.get());

  std::vector<Segment> outer = fintsSyntaxParsed(msg);
  // The envelope segments have the fixed numbers 998 and 999 and do not take part in the count.
  // The trailer is 5 because the signature head, the order and the signature trailer inside the
  // envelope use 2 to 4.
  EXPECT_EQ(fintsSyntaxCodesOf(outer), (std::vector<std::string>{"HNHBK:1", "HNVSK:998", "HNVSD:999", "HNHBS:5"}));
  // The size covers the whole message, its own field included, and is padded to twelve digits: 456
  // bytes would read "000000000456".
  EXPECT_EQ(outer[0].text(1), std::string(12 - std::to_string(msg.size()).size(), '0') + std::to_string(msg.size()));
  EXPECT_EQ(outer[0].text(2), "300");
  EXPECT_EQ(outer[0].text(3), "DLG-1");
  EXPECT_EQ(outer[0].text(4), "2");
  EXPECT_EQ(outer[3].text(1), "2");
  EXPECT_EQ(outer[1].text(1, 1), "2");  // two-step profile PIN:2
  EXPECT_EQ(outer[1].text(4, 2), "SYS-1");
  EXPECT_EQ(outer[1].text(5, 1), "20250110");
  EXPECT_EQ(outer[1].element(6).at(3).value, std::string(8, '\0'));
  EXPECT_EQ(outer[1].text(7, 2), "user?1");
  EXPECT_EQ(outer[1].text(7, 3), "V");

  std::vector<Segment> all;
  std::string error;
  ASSERT_TRUE(openMessage(msg, &all, &error)) << error;
  EXPECT_EQ(fintsSyntaxCodesOf(all), (std::vector<std::string>{"HNHBK:1", "HNSHK:2", "HKSAL:3", "HNSHA:4", "HNHBS:5"}));
  const Segment &head = all[1];
  EXPECT_EQ(head.text(1, 1), "2");
  EXPECT_EQ(head.text(2), "921");
  EXPECT_EQ(head.text(3), all[3].text(1));  // control reference repeated in the trailer
  EXPECT_EQ(head.text(8, 2), "093005");
  EXPECT_EQ(head.text(11, 3), "S");
  EXPECT_EQ(all[3].text(3, 0), "s3cr+t");
  EXPECT_EQ(all[3].text(3, 1), "123456");
  EXPECT_EQ(all[2].version(), 7);
}

TEST_F(FintsMessage, AnonymousMessageHasNoEnvelopeAndPinOnlyUsesProfileOne) {
  Segment idn("HKIDN", 2);
  idn.add({"280", "12030000"}).add({"9999999999"}).add({"0"}).add({"0"});
  std::string anonymous = buildMessage("0", 1, {idn}, party_, nullptr, now_.get());
  EXPECT_EQ(fintsSyntaxCodesOf(fintsSyntaxParsed(anonymous)), (std::vector<std::string>{"HNHBK:1", "HKIDN:2", "HNHBS:3"}));
  // Ten zeros and the size fill the twelve digits only while this message is 10 to 99 bytes long;
  // a longer order here needs fewer zeros.
  EXPECT_EQ(fintsSyntaxParsed(anonymous)[0].text(1), "0000000000" + std::to_string(anonymous.size()));

  Signature pinOnly{"999", "R", "1234", ""};
  std::vector<Segment> all;
  std::string error;
  ASSERT_TRUE(openMessage(buildMessage("0", 1, {idn}, party_, &pinOnly, now_.get()), &all, &error)) << error;
  EXPECT_EQ(all[1].text(1, 1), "1");
  EXPECT_EQ(all[3].element(3).size(), 1u);  // no TAN item
}

TEST_F(FintsMessage, TraceRedactsPinAndTan) {
  Signature sig{"921", "CTRL-7", "PinSecret", "TanSecret"};
  Segment order("HKCCS", 1);
  // The 200 bytes do not appear in full: the trace must hold a binary item of 67 bytes in their
  // place.
  order.add({Item::bin(std::string(200, 'x'))});
  std::string trace = traceMessage(buildMessage("DLG", 3, {order}, party_, &sig, now_.get()));
  EXPECT_EQ(trace.find("PinSecret"), std::string::npos) << trace;
  EXPECT_EQ(trace.find("TanSecret"), std::string::npos) << trace;
  EXPECT_NE(trace.find("HNSHA:4:2+CTRL-7++***:***'"), std::string::npos) << trace;
  EXPECT_NE(trace.find("HKCCS:3:1+@67@"), std::string::npos) << trace;
  // Without a closing quote the segment cannot be parsed, so the PIN cannot be located and masked.
  // The trace then gives only the byte count and the parse error, none of the text.
  EXPECT_EQ(traceMessage("HNSHA:1:2+R++PinSecret"), "<message of 22 bytes that does not parse: segment without end>");
}
