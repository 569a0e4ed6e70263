// The UTF-8 scanner against expat: the same events for accepted documents, the same
// refusals, whatever the chunks the bytes come in.
#include <gtest/gtest.h>
#include <velkano/error.h>
#include <velkano/logger.h>
#include <velkano/xml.h>

#include <string>
#include <vector>

#include "xml_chars.h"
#include "xml_event_log.h"
#include "xmlnode_internal.h"

namespace {

using velk_xml::EventParser;
using velk_xml::XmlReader;

constexpr uint32_t kAllEvents = VELK_XML_FLAGS_HANDLE_HEADERS | VELK_XML_FLAGS_HANDLE_COMMENTS;

struct Outcome {
  int result;
  std::string events;
};

// Feeds doc in chunks of the given size (0: all at once).
Outcome read(const std::string &doc, XmlReader reader, size_t chunk = 0, uint32_t flags = kAllEvents,
             bool dropBlankRuns = false) {
  XmlEventLog rec;
  EventParser parser(rec, flags, dropBlankRuns, reader);
  int rv = 0;
  if (chunk == 0) {
    rv = parser.feed(doc.data(), doc.size(), true);
  } else {
    for (size_t at = 0; at < doc.size() && rv == 0; at += chunk)
      rv = parser.feed(doc.data() + at, std::min(chunk, doc.size() - at), false);
    if (rv == 0) rv = parser.feed("", 0, true);
  }
  return {rv, rec.log};
}

// The scanner is used for every document of these tables (all UTF-8).
struct Accepted {
  const char *doc;
  const char *events;
};

const Accepted kAccepted[] = {
    {"<a/>", "<a/>\n</a/>\n"},
    {"<a></a>", "<a>\n</a>\n"},
    {"<?xml version=\"1.0\" encoding=\"utf-8\" standalone='yes'?>\n<a x='1' y=\"2\">t</a>\n",
     "D[1.0|utf-8|1]\n<a x=[1] y=[2]>\nT[t]\n</a>\n"},
    {"<?xml ?><a/>", "D[1.0|-|-1]\n<a/>\n</a/>\n"},
    {"\xEF\xBB\xBF<?xml version='1.0'?><a/>", "D[1.0|-|-1]\n<a/>\n</a/>\n"},
    {"\xEF\xBB\xBF<a/>", "<a/>\n</a/>\n"},
    {"<!-- head --><a>x<!--in-->y<?pi data?>z</a><!--tail-->",
     "C[ head ]\n<a>\nT[x]\nC[in]\nT[yz]\n</a>\nC[tail]\n"},
    {"<a>&lt;&gt;&amp;&quot;&apos;&#65;&#x42;&#x20AC;&#128512;</a>",
     "<a>\nT[<>&\"'AB\xE2\x82\xAC\xF0\x9F\x98\x80]\n</a>\n"},
    {"<a>x<![CDATA[<&]]]>y</a>", "<a>\nT[x<&]y]\n</a>\n"},
    {"<a>l1\r\nl2\rl3\n</a>", "<a>\nT[l1\nl2\nl3\n]\n</a>\n"},
    {"<a v=' x\ty\r\nz\rw&#9;&#10;&#13;'/>", "<a v=[ x y z w\t\n\r]/>\n</a/>\n"},
    {"<a v='\"' w=\"'\" x='&lt;&#60;>'/>", "<a v=[\"] w=['] x=[<<>]/>\n</a/>\n"},
    {"<ns:a ns:b='1' _c-.d='2'/>", "<ns:a ns:b=[1] _c-.d=[2]/>\n</ns:a/>\n"},
    {"<\xC3\xA9l\xC3\xA9ment \xE4\xB8\xAD='1'/>", "<\xC3\xA9l\xC3\xA9ment \xE4\xB8\xAD=[1]/>\n</\xC3\xA9l\xC3\xA9ment/>\n"},
    {"<a  x = '1'\n/>", "<a x=[1]/>\n</a/>\n"},
    {"<a\n  x = '1'\n></a >", "<a x=[1]>\n</a>\n"},
    {"<a><b>1</b><b/>\n  <c>2</c></a>", "<a>\n<b>\nT[1]\n</b>\n<b/>\n</b/>\nT[\n  ]\n<c>\nT[2]\n</c>\n</a>\n"},
    {"<a>]]&gt; ] ]] -- ?></a>", "<a>\nT[]]> ] ]] -- ?>]\n</a>\n"},
    {"<a><!----></a>", "<a>\nC[]\n</a>\n"},
    {"<a><![CDATA[]]></a>", "<a>\n</a>\n"},
    {"<a>\xC2\x80\xEF\xBF\xBD\x7F</a>", "<a>\nT[\xC2\x80\xEF\xBF\xBD\x7F]\n</a>\n"},
    {"<a><?xml-style x?></a>", "<a>\n</a>\n"},
    {"<a>&#0000065;</a>", "<a>\nT[A]\n</a>\n"},
    {"\n<a/>\n\n", "<a/>\n</a/>\n"},
};

TEST(VelkXmlScanner, AcceptsWhatExpatAcceptsWithTheSameEvents) {
  for (const Accepted &c : kAccepted) {
    SCOPED_TRACE(c.doc);
    Outcome expat = read(c.doc, XmlReader::Expat);
    Outcome scanned = read(c.doc, XmlReader::Automatic);
    EXPECT_EQ(expat.result, scanned.result);
    EXPECT_EQ(expat.events, scanned.events);
    if (c.events && *c.events) {
      EXPECT_EQ(0, scanned.result);
      EXPECT_EQ(c.events, scanned.events);
    }
  }
}

const char *const kRefused[] = {
    "",
    "   ",
    "<a>",
    "<a></b>",
    "<a/><b/>",
    "text<a/>",
    "<a/>text",
    "<a x=1/>",
    "<a x='1'y='2'/>",
    "<a x='1' x='2'/>",
    "<a x='<'/>",
    "<a x='1/>",
    "<a>&foo;</a>",
    "<a>&#0;</a>",
    "<a>&#xD800;</a>",
    "<a>&#xFFFE;</a>",
    "<a>&#x110000;</a>",
    "<a>&#X41;</a>",
    "<a>&#;</a>",
    "<a>&amp</a>",
    "<a>]]></a>",
    "<a><!-- a -- b --></a>",
    "<a><!-- a ---></a>",
    "<a>\x01</a>",
    "<a>\xC0\xAF</a>",
    "<a>\xED\xA0\x80</a>",
    "<a>\xEF\xBF\xBE</a>",
    "<a>\xF4\x90\x80\x80</a>",
    "<a>\xFF</a>",
    "<a>\xC3</a>",
    "<a><?xml version='1.0'?></a>",
    " <?xml version='1.0'?><a/>",
    "<?XML version='1.0'?><a/>",
    "<?xml version='1.0' standalone='maybe'?><a/>",
    "<?xml version='1.0'encoding='UTF-8'?><a/>",
    "<!DOCTYPE a><a/>",
    "<!DOCTYPE a [<!ENTITY e 'x'>]><a>&e;</a>",
    "<a><![CDATA[x</a>",
    "<![CDATA[x]]><a/>",
    "<1a/>",
    "<\xF0\x90\x80\x80/>",
    "<a>\xEF\xBB\xBF</a>\xEF\xBB\xBF",
    "\xEF\xBB\xBF\xEF\xBB\xBF<a/>",
    "<a></a><!-- unclosed",
    "<a/><?pi",
    "<a/><?pi?x?>",
    "<a></a\n",
    "<a x='1'/ >",
};

TEST(VelkXmlScanner, RefusesWhatExpatRefuses) {
  VELK_Logger_SetLevel(VELK_LOGDOMAIN, VELK_LoggerLevel_Emergency);
  for (const char *doc : kRefused) {
    SCOPED_TRACE(doc);
    EXPECT_EQ(VELK_ERROR_BAD_DATA, read(doc, XmlReader::Expat).result);
    EXPECT_EQ(VELK_ERROR_BAD_DATA, read(doc, XmlReader::Automatic).result);
    EXPECT_EQ(VELK_ERROR_BAD_DATA, read(doc, XmlReader::Automatic, 1).result);
  }
  VELK_Logger_SetLevel(VELK_LOGDOMAIN, VELK_LoggerLevel_Warning);
}

TEST(VelkXmlScanner, TokensSplitAnywhereGiveTheSameEvents) {
  const std::string doc =
      "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<!-- c\r\n-->"
      "<r a=\"x&amp;y\r\nz\" \xC3\xA9='\xE2\x82\xAC'><t>1&#x20AC;2]]&gt;</t><e/>"
      "<![CDATA[<]]]]><?p q?>\r</r>";
  Outcome whole = read(doc, XmlReader::Automatic);
  ASSERT_EQ(0, whole.result);
  EXPECT_EQ(read(doc, XmlReader::Expat).events, whole.events);
  for (size_t chunk : {1, 2, 3, 5, 7}) {
    SCOPED_TRACE(chunk);
    Outcome split = read(doc, XmlReader::Automatic, chunk);
    EXPECT_EQ(0, split.result);
    EXPECT_EQ(whole.events, split.events);
  }
  for (size_t at = 1; at < doc.size(); at++) {
    XmlEventLog rec;
    EventParser parser(rec, kAllEvents, false);
    ASSERT_EQ(0, parser.feed(doc.data(), at, false)) << at;
    ASSERT_EQ(0, parser.feed(doc.data() + at, doc.size() - at, true)) << at;
    EXPECT_EQ(whole.events, rec.log) << "split at " << at;
  }
}

TEST(VelkXmlScanner, NameCharactersAsExpatHasThem) {
  VELK_Logger_SetLevel(VELK_LOGDOMAIN, VELK_LoggerLevel_Emergency);
  auto utf8 = [](uint32_t cp) {
    std::string s;
    if (cp < 0x800) {
      s += static_cast<char>(0xC0 | (cp >> 6));
    } else {
      s += static_cast<char>(0xE0 | (cp >> 12));
      s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    }
    s += static_cast<char>(0x80 | (cp & 0x3F));
    return s;
  };
  // Every edge of the scanner's name classes, and a sample between them.
  auto worthTrying = [](uint32_t cp) {
    return cp % 61 == 0 || velk_xml::isNameStartChar(cp) != velk_xml::isNameStartChar(cp - 1) ||
           velk_xml::isNameChar(cp) != velk_xml::isNameChar(cp - 1) ||
           velk_xml::isNameStartChar(cp) != velk_xml::isNameStartChar(cp + 1) ||
           velk_xml::isNameChar(cp) != velk_xml::isNameChar(cp + 1);
  };
  int differences = 0;
  for (uint32_t cp = 0x80; cp <= 0xFFFF && differences < 10; cp++) {
    if ((cp >= 0xD800 && cp <= 0xDFFF) || !worthTrying(cp)) continue;
    for (const std::string &doc : {"<" + utf8(cp) + "/>", "<a" + utf8(cp) + "/>"}) {
      bool expat = read(doc, XmlReader::Expat).result == 0;
      bool scanned = read(doc, XmlReader::Automatic).result == 0;
      if (expat != scanned) {
        ADD_FAILURE() << "code point " << std::hex << cp << " in " << doc;
        differences++;
      }
    }
  }
  VELK_Logger_SetLevel(VELK_LOGDOMAIN, VELK_LoggerLevel_Warning);
}

TEST(VelkXmlScanner, OtherEncodingsGoToExpat) {
  struct Case {
    std::string doc, text;
  };
  const Case cases[] = {
      {"<?xml version='1.0' encoding='ISO-8859-1'?><a>\xE9</a>", "\xC3\xA9"},
      {"<?xml version='1.0' encoding='us-ascii'?><a>x</a>", "x"},
      {std::string("\xFF\xFE<\0a\0>\0\xE9\0<\0/\0a\0>\0", 18), "\xC3\xA9"},
      {std::string("\0<\0a\0/\0>", 8), ""},
  };
  for (const Case &c : cases) {
    Outcome out = read(c.doc, XmlReader::Automatic, 0, 0);
    EXPECT_EQ(0, out.result);
    std::string expected = c.text.empty() ? "<a/>\n</a/>\n" : "<a>\nT[" + c.text + "]\n</a>\n";
    EXPECT_EQ(expected, out.events);
    EXPECT_EQ(out.events, read(c.doc, XmlReader::Automatic, 1, 0).events);
  }
}

TEST(VelkXmlScanner, FlagsAndLimitsAsBefore) {
  VELK_Logger_SetLevel(VELK_LOGDOMAIN, VELK_LoggerLevel_Emergency);
  const std::string doc = "<a x='&lt;1&amp;'>\n  <b>&lt;t&gt;</b>\n  <!--c--></a>";
  for (uint32_t flags : {0u, 0x0010u, 0x0020u, 0x0002u, 0x0032u}) {
    for (bool drop : {false, true}) {
      SCOPED_TRACE(std::to_string(flags) + (drop ? " drop" : ""));
      Outcome expat = read(doc, XmlReader::Expat, 0, flags, drop);
      EXPECT_EQ(0, expat.result);
      EXPECT_EQ(expat.events, read(doc, XmlReader::Automatic, 0, flags, drop).events);
    }
  }
  for (int depth : {VELK_XML_MAX_DEPTH, VELK_XML_MAX_DEPTH + 1}) {
    std::string nested;
    for (int i = 0; i < depth; i++) nested += "<d>";
    for (int i = 0; i < depth; i++) nested += "</d>";
    Outcome expat = read(nested, XmlReader::Expat);
    Outcome scanned = read(nested, XmlReader::Automatic);
    EXPECT_EQ(depth > VELK_XML_MAX_DEPTH ? VELK_ERROR_BAD_DATA : 0, scanned.result);
    EXPECT_EQ(expat.result, scanned.result);
    EXPECT_EQ(expat.events, scanned.events);
  }
  VELK_Logger_SetLevel(VELK_LOGDOMAIN, VELK_LoggerLevel_Warning);
}

// An event's negative result ends the reading with that result.
TEST(VelkXmlScanner, EventResultStopsReading) {
  struct StopAtB : XmlEventLog {
    int startElement(const char *name, const std::vector<std::pair<std::string, std::string>> &a,
                     bool emptyForm) override {
      XmlEventLog::startElement(name, a, emptyForm);
      return std::string(name) == "b" ? VELK_ERROR_USER_ABORTED : 0;
    }
  };
  StopAtB rec;
  EventParser parser(rec, 0, false);
  const std::string doc = "<a><b/><c/></a>";
  EXPECT_EQ(VELK_ERROR_USER_ABORTED, parser.feed(doc.data(), doc.size(), true));
  EXPECT_EQ("<a>\n<b/>\n", rec.log);
}

std::vector<std::string> gLogged;
void keepLog(const char *, int, const char *text) { gLogged.emplace_back(text); }

TEST(VelkXmlScanner, ErrorsTellLineAndColumn) {
  VELK_LOGGER_HOOK_FN previous = VELK_Logger_SetHookFn(keepLog);
  VELK_Logger_SetLevel(VELK_LOGDOMAIN, VELK_LoggerLevel_Emergency);
  gLogged.clear();
  EXPECT_EQ(VELK_ERROR_BAD_DATA, read("<a>\r\n<b>\xC3\xA9\xC3\xA9</c>", XmlReader::Automatic, 3).result);
  VELK_Logger_SetHookFn(previous);
  VELK_Logger_SetLevel(VELK_LOGDOMAIN, VELK_LoggerLevel_Warning);
  ASSERT_EQ(1u, gLogged.size());
  EXPECT_NE(std::string::npos, gLogged[0].find("XML error in line 2, column 5: ")) << gLogged[0];
}

// Line and column of the byte at `at` counted straight from the document: LF, CR and CR LF
// each end one line; the column counts characters.
std::pair<unsigned long, unsigned long> positionOf(const std::string &doc, size_t at) {
  unsigned long line = 1, column = 0;
  for (size_t i = 0; i < at; i++) {
    const char c = doc[i];
    if (c == '\r' || (c == '\n' && (i == 0 || doc[i - 1] != '\r'))) {
      line++;
      column = 0;
    } else if (c != '\n' && (static_cast<unsigned char>(c) & 0xC0) != 0x80) {
      column++;
    }
  }
  return {line, column};
}

// Documents whose lines end in LF, CR LF or CR, with lines longer and shorter than the
// blocks line ends are counted in, and characters of several bytes.
std::string documentWithLineEnds(const char *const ends[], size_t endCount, size_t lineLength, int elements) {
  std::string doc = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + std::string(ends[0]) + "<root>";
  for (int i = 0; i < elements; i++) {
    doc += ends[static_cast<size_t>(i) % endCount];
    doc += "<e n=\"" + std::to_string(i) + "\">";
    for (size_t k = 0; k < lineLength; k++) doc += (k + static_cast<size_t>(i)) % 7 ? "x" : "\xC3\xA9";
    doc += "</e>";
    if (i % 3 == 0) doc += std::string(ends[(static_cast<size_t>(i) + 1) % endCount]) + "  ";
  }
  return doc;
}

// Records the line the reader gives each start tag.
struct StartLines : velk_xml::XmlEvents {
  std::vector<unsigned long> lines;
  int startElement(const char *, const std::vector<std::pair<std::string, std::string>> &, bool) override {
    lines.push_back(line);
    return 0;
  }
  int endElement(const char *, bool) override { return 0; }
  int text(const std::string &) override { return 0; }
  int comment(const char *) override { return 0; }
  int declaration(const char *, const char *, int) override { return 0; }
};

TEST(VelkXmlScanner, LinesAndColumnsHoldForEveryLineEndAndChunkSize) {
  const char *const lf[] = {"\n"};
  const char *const crlf[] = {"\r\n"};
  const char *const mixed[] = {"\n", "\r\n", "\r", "\n\n", "\r\r\n"};
  struct Case {
    const char *const *ends;
    size_t endCount;
    size_t lineLength;
  };
  const Case cases[] = {{lf, 1, 3}, {lf, 1, 90}, {crlf, 1, 5}, {crlf, 1, 70}, {mixed, 5, 2}, {mixed, 5, 45}};
  VELK_LOGGER_HOOK_FN previous = VELK_Logger_SetHookFn(keepLog);
  VELK_Logger_SetLevel(VELK_LOGDOMAIN, VELK_LoggerLevel_Emergency);
  for (const Case &c : cases) {
    const std::string good = documentWithLineEnds(c.ends, c.endCount, c.lineLength, 40) + "</root>";
    std::vector<unsigned long> expected;
    for (size_t at = good.find("<root>"); at != std::string::npos; at = good.find("<e ", at + 1))
      expected.push_back(positionOf(good, at).first);
    // A damage at the end: the reader names the line and column of the unknown entity.
    const std::string bad = documentWithLineEnds(c.ends, c.endCount, c.lineLength, 40) + "xy\xC3\xA9&bogus;</root>";
    const auto [badLine, badColumn] = positionOf(bad, bad.find("&bogus;"));
    const std::string named =
        "XML error in line " + std::to_string(badLine) + ", column " + std::to_string(badColumn) + ": ";
    for (size_t chunk : {size_t{0}, size_t{1}, size_t{2}, size_t{7}, size_t{31}, size_t{33}, size_t{64}, size_t{500}}) {
      SCOPED_TRACE(testing::Message() << "line length " << c.lineLength << ", ends " << c.endCount << ", chunk "
                                      << chunk);
      StartLines starts;
      EventParser parser(starts, 0, false);
      int rv = 0;
      for (size_t at = 0; chunk && at < good.size() && rv == 0; at += chunk)
        rv = parser.feed(good.data() + at, std::min(chunk, good.size() - at), false);
      if (rv == 0) rv = chunk ? parser.feed("", 0, true) : parser.feed(good.data(), good.size(), true);
      EXPECT_EQ(0, rv);
      EXPECT_EQ(expected, starts.lines);
      gLogged.clear();
      EXPECT_EQ(VELK_ERROR_BAD_DATA, read(bad, XmlReader::Automatic, chunk).result);
      ASSERT_EQ(1u, gLogged.size());
      EXPECT_NE(std::string::npos, gLogged[0].find(named)) << gLogged[0] << " against " << named;
    }
  }
  VELK_Logger_SetHookFn(previous);
  VELK_Logger_SetLevel(VELK_LOGDOMAIN, VELK_LoggerLevel_Warning);
}

// Names that repeat the one before (read without a look at each character), names that
// begin like it and go on, and end tags that differ from their start tag only at the end:
// the same events and refusals as expat's, whatever the chunks.
TEST(VelkXmlScanner, RepeatedNamesAsExpatHasThem) {
  VELK_Logger_SetLevel(VELK_LOGDOMAIN, VELK_LoggerLevel_Emergency);
  const char *const docs[] = {
      "<r><col n='1'>x</col><col n='2'>y</col ><col\tn='3'/></r>",
      "<r><col/><column n='1'/><col n='2' nn='3'/><col/><col.x/><col:y/><col-z/></r>",
      "<r><ab/><ab\xC3\xA9/><ab/><ab\xC3\xA9 ab\xC3\xA9='1'/></r>",
      "<r><col></col></r>",
      "<r><col></column></r>",
      "<r><column></col></r>",
      "<r><col></col\xC3\xA9></r>",
      "<r><col></col x></r>",
      "<r><col n='1' n='2'/></r>",
  };
  for (const char *doc : docs) {
    SCOPED_TRACE(doc);
    const Outcome expat = read(doc, XmlReader::Expat);
    for (size_t chunk : {size_t{0}, size_t{1}, size_t{3}, size_t{5}}) {
      const Outcome scanned = read(doc, XmlReader::Automatic, chunk);
      EXPECT_EQ(expat.result, scanned.result) << "chunk " << chunk;
      if (expat.result == 0) EXPECT_EQ(expat.events, scanned.events) << "chunk " << chunk;
    }
  }
  VELK_Logger_SetLevel(VELK_LOGDOMAIN, VELK_LoggerLevel_Warning);
}

// With VELK_XML_FLAGS_KEEP_TEXT_BLANKS_ONLY the blanks between elements are dropped (the
// scanner passes over them without handing them on), the blank whole text of an element is
// kept: the same events as the expat reader gives through the same sink.
TEST(VelkXmlScanner, BlanksBetweenElementsDroppedTextBlanksKept) {
  constexpr uint32_t kTextBlanksOnly = VELK_XML_FLAGS_KEEP_BLANKS | VELK_XML_FLAGS_KEEP_TEXT_BLANKS_ONLY;
  struct Case {
    const char *doc, *events;
  };
  const Case cases[] = {
      {"<r>\n  <c n='1'>  </c>\n  <c n='2'> x </c>\n</r>\n",
       "<r>\n<c n=[1]>\nT[  ]\n</c>\n<c n=[2]>\nT[ x ]\n</c>\n</r>\n"},
      {"<r><e/>  </r>", "<r>\n<e/>\n</e/>\n</r>\n"},
      {"<r> \r\n <e>\r\n</e> <!--c--> </r>", "<r>\n<e>\nT[\n]\n</e>\nC[c]\n</r>\n"},
      {"<r>  <![CDATA[ ]]>  </r>", "<r>\nT[     ]\n</r>\n"},
      {"<r>  <![CDATA[x]]></r>", "<r>\nT[  x]\n</r>\n"},
      {"<r>  <?p?>  </r>", "<r>\nT[    ]\n</r>\n"},
      {"<r>  y  <e/>  </r>", "<r>\nT[  y  ]\n<e/>\n</e/>\n</r>\n"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.doc);
    EXPECT_EQ(c.events, read(c.doc, XmlReader::Expat, 0, kAllEvents | kTextBlanksOnly, true).events);
    for (size_t chunk : {size_t{0}, size_t{1}, size_t{2}, size_t{4}}) {
      const Outcome scanned = read(c.doc, XmlReader::Automatic, chunk, kAllEvents | kTextBlanksOnly, true);
      EXPECT_EQ(0, scanned.result);
      EXPECT_EQ(c.events, scanned.events) << "chunk " << chunk;
    }
    // Without the flag every blank run is handed over, as before.
    EXPECT_EQ(read(c.doc, XmlReader::Expat, 0, kAllEvents | VELK_XML_FLAGS_KEEP_BLANKS, true).events,
              read(c.doc, XmlReader::Automatic, 1, kAllEvents | VELK_XML_FLAGS_KEEP_BLANKS, true).events);
  }
}

// An error after a stretch of repeated names and skipped blanks, in any chunks: the line and
// column are those of the faulty byte.
TEST(VelkXmlScanner, ErrorAfterRepeatedNamesTellsLineAndColumn) {
  std::string body;
  for (int i = 0; i < 200; i++) body += "\n  <column name=\"c" + std::to_string(i % 7) + "\">v\xC3\xA9</column>";
  struct Case {
    std::string doc;
    std::string faultyBytes;  // the reader names the position of their first byte
  };
  const Case cases[] = {
      {"<r>" + body + "\r\n  <column name='x'>1</column x>\n</r>", " x>"},
      {"<r>" + body + "\n\n  <column name='x'>1</columns>\n</r>", "</columns>"},
      {"<r>" + body + "\r  <column name='x' name='y'>1</column>\n</r>", "<column name='x' name"},
  };
  VELK_LOGGER_HOOK_FN previous = VELK_Logger_SetHookFn(keepLog);
  VELK_Logger_SetLevel(VELK_LOGDOMAIN, VELK_LoggerLevel_Emergency);
  for (const Case &c : cases) {
    auto [line, column] = positionOf(c.doc, c.doc.find(c.faultyBytes));
    if (c.faultyBytes[0] == ' ') column++;  // the byte after the blank
    const std::string named = "XML error in line " + std::to_string(line) + ", column " + std::to_string(column) + ": ";
    for (const uint32_t flags : {kAllEvents, kAllEvents | VELK_XML_FLAGS_KEEP_BLANKS | VELK_XML_FLAGS_KEEP_TEXT_BLANKS_ONLY}) {
      for (size_t chunk : {size_t{0}, size_t{1}, size_t{7}, size_t{64}, size_t{1000}}) {
        SCOPED_TRACE(testing::Message() << c.faultyBytes << ", chunk " << chunk << ", flags " << flags);
        gLogged.clear();
        EXPECT_EQ(VELK_ERROR_BAD_DATA, read(c.doc, XmlReader::Automatic, chunk, flags, true).result);
        ASSERT_EQ(1u, gLogged.size());
        EXPECT_NE(std::string::npos, gLogged[0].find(named)) << gLogged[0] << " against " << named;
      }
    }
  }
  VELK_Logger_SetHookFn(previous);
  VELK_Logger_SetLevel(VELK_LOGDOMAIN, VELK_LoggerLevel_Warning);
}

// A markup token is held only up to the text limit, then refused.
TEST(VelkXmlScanner, OverlongMarkupIsRefusedNotHeld) {
  VELK_Logger_SetLevel(VELK_LOGDOMAIN, VELK_LoggerLevel_Emergency);
  XmlEventLog rec;
  EventParser parser(rec, 0, false);
  ASSERT_EQ(0, parser.feed("<a><!--", 7, false));
  const std::string chunk(256 * 1024, 'x');
  int rv = 0;
  size_t fed = 0;
  while (rv == 0 && fed <= VELK_XML_MAX_TEXT_SIZE + chunk.size()) {
    rv = parser.feed(chunk.data(), chunk.size(), false);
    fed += chunk.size();
  }
  EXPECT_EQ(VELK_ERROR_BAD_DATA, rv);
  EXPECT_LE(fed, VELK_XML_MAX_TEXT_SIZE + chunk.size());
  VELK_Logger_SetLevel(VELK_LOGDOMAIN, VELK_LoggerLevel_Warning);
}

}  // namespace
