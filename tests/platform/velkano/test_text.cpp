#include <gtest/gtest.h>
#include <velkano/buffer.h>
#include <velkano/error.h>
#include <velkano/logger.h>
#include <velkano/text.h>

#include <memory>
#include <string>

#include "buffer_testing.h"

namespace {

using velk::BufferPtr;
using velktest::contentOf;
using velktest::newBuffer;

// Runs fn(text, buf) on a fresh buffer; returns its result and the buffer's content.
template <typename Fn>
std::pair<int, std::string> intoBuffer(Fn fn, const std::string &text) {
  auto buf = newBuffer();
  const int rv = fn(text.c_str(), buf.get());
  return {rv, contentOf(buf.get())};
}

}  // namespace

TEST(VelkText, CondenseTrimsEndsAndMergesInnerBlanks) {
  const std::pair<std::string, std::string> cases[] = {
      {"  Miller  ", "Miller"},
      {"Miller\t \tand  Sons", "Miller and Sons"},
      {"\n rent \n  March \n", "rent\nMarch"},
      {"a \r\n b", "a\nb"},
      {"line1\n\nline3", "line1\n\nline3"},
      {" \t\n ", ""},
      {"", ""},
      {"12,50 EUR", "12,50 EUR"},
  };
  for (const auto &[in, out] : cases) {
    auto buf = newBuffer(in);
    ASSERT_EQ(0, VELK_Text_CondenseBuffer(buf.get()));
    EXPECT_EQ(out, contentOf(buf.get())) << "input \"" << in << "\"";
    EXPECT_EQ(VELK_Buffer_GetUsedBytes(buf.get()), VELK_Buffer_GetPos(buf.get()));
  }
}

TEST(VelkText, SimilarityIsNormalisedEditDistance) {
  const struct {
    const char *a;
    const char *b;
    int ignoreCase;
    int percent;
  } cases[] = {
      {"Miller", "Miller", 1, 100},
      {"MILLER", "miller", 1, 100},
      {"MILLER", "miller", 0, 0},
      {"Miller", "Milner", 1, 83},
      {"Hans Miller", "Miller", 1, 54},
      {"abcd", "wxyz", 1, 0},
      {"", "", 1, 100},
      {"abc", "", 1, 0},
      {"Müller", "Muller", 1, 83},  // one character apart, not two bytes
  };
  for (const auto &c : cases)
    EXPECT_EQ(c.percent, VELK_Text_CheckSimilarity(c.a, c.b, c.ignoreCase)) << c.a << " / " << c.b;
}

TEST(VelkText, ComparePatternMatchesTheWholeText) {
  const struct {
    const char *text;
    const char *pattern;
    int caseSensitive;
    bool matches;
  } cases[] = {
      {"Assets:Bank:Giro", "Assets:*", 0, true},
      {"Assets:Bank:Giro", "assets:*", 0, true},
      {"Assets:Bank:Giro", "assets:*", 1, false},
      {"Assets:Bank:Giro", "*Bank*", 0, true},
      {"Assets:Bank:Giro", "Bank", 0, false},
      {"Assets:Bank:Giro", "Assets:Bank:Gir?", 0, true},
      {"Assets:Bank:Giro", "Assets:Bank:Giro?", 0, false},
      {"Ärger", "?rger", 0, true},
      {"abcabcx", "*abc*x", 0, true},
      {"", "*", 0, true},
      {"", "", 0, true},
      {"a", "", 0, false},
  };
  for (const auto &c : cases) {
    const int rv = VELK_Text_ComparePattern(c.text, c.pattern, c.caseSensitive);
    EXPECT_EQ(c.matches, rv >= 0) << c.text << " ~ " << c.pattern;
    if (!c.matches) {
      EXPECT_EQ(-1, rv);
    }
  }
}

TEST(VelkText, XmlEscapeAndUnescapeRoundTrip) {
  const std::pair<std::string, std::string> cases[] = {
      {"plain", "plain"},
      {"a<b>&\"c\"'d'", "a&lt;b&gt;&amp;&quot;c&quot;&apos;d&apos;"},
      {"Müller & Söhne", "Müller &amp; Söhne"},
  };
  for (const auto &[plain, escaped] : cases) {
    EXPECT_EQ(std::make_pair(0, escaped), intoBuffer(VELK_Text_EscapeXmlToBuffer, plain));
    EXPECT_EQ(std::make_pair(0, plain), intoBuffer(VELK_Text_UnescapeXmlToBuffer, escaped));
  }
  EXPECT_EQ(std::make_pair(0, std::string("A\xC3\xA4\xE2\x82\xAC")),
            intoBuffer(VELK_Text_UnescapeXmlToBuffer, "&#65;&#xE4;&#X20AC;"));
}

TEST(VelkText, MalformedXmlEntitiesFail) {
  for (const char *bad : {"a & b", "&unknown;", "&amp", "&#;", "&#x;", "&#xD800;", "&#1114112;",
                          "&#0;", "&#12a;", "&#99999999999;"}) {
    EXPECT_EQ(std::make_pair(VELK_ERROR_INVALID, std::string()),
              intoBuffer(VELK_Text_UnescapeXmlToBuffer, bad))
        << bad;
  }
}

TEST(VelkText, EscapeMakesOneSafeFileNameComponent) {
  const std::pair<std::string, std::string> cases[] = {
      {"Invoice_2024-01", "Invoice_2024-01"},
      {"../etc/passwd", "%2E.%2Fetc%2Fpasswd"},
      {"a b.pdf", "a%20b.pdf"},
      {".hidden", "%2Ehidden"},
      {"tab\tnl\n", "tab%09nl%0A"},
      {"Ä", "%C3%84"},
  };
  for (const auto &[in, out] : cases) {
    EXPECT_EQ(std::make_pair(0, out), intoBuffer(VELK_Text_EscapeToBuffer, in));
  }
}

TEST(VelkText, HexWritesGroupsAndReadsBack) {
  const std::string bytes("\x01\xAB\x00\xFF\x10", 5);
  const struct {
    uint32_t groupSize;
    char delimiter;
    int skipLeadingZeros;
    const char *expected;
  } cases[] = {
      {0, 0, 0, "01AB00FF10"},
      {2, ' ', 0, "01 AB 00 FF 10"},
      {4, ':', 0, "01AB:00FF:10"},
      {0, 0, 1, "1AB00FF10"},
  };
  for (const auto &c : cases) {
    auto buf = newBuffer();
    ASSERT_EQ(0, VELK_Text_ToHexBuffer(bytes.data(), 5, buf.get(), c.groupSize, c.delimiter,
                                       c.skipLeadingZeros));
    EXPECT_EQ(c.expected, contentOf(buf.get()));
  }
  auto zero = newBuffer();
  ASSERT_EQ(0, VELK_Text_ToHexBuffer("\0\0", 2, zero.get(), 0, 0, 1));
  EXPECT_EQ("0", contentOf(zero.get()));
  EXPECT_EQ(std::make_pair(0, bytes), intoBuffer(VELK_Text_FromHexBuffer, "01 AB 00 FF 10"));
  EXPECT_EQ(std::make_pair(0, bytes), intoBuffer(VELK_Text_FromHexBuffer, "01ab00ff10"));
}

TEST(VelkText, BadHexFailsAndAppendsNothing) {
  for (const char *bad : {"ABC", "0G", "01-02", "0x01"}) {
    EXPECT_EQ(std::make_pair(VELK_ERROR_INVALID, std::string()), intoBuffer(VELK_Text_FromHexBuffer, bad))
        << bad;
  }
}

namespace {
std::string loggedDump;
void dumpHook(const char *, int, const char *text) { loggedDump = text; }
}  // namespace

TEST(VelkText, LogStringLogsAHexAndTextDump) {
  VELK_LOGGER_HOOK_FN previous = VELK_Logger_SetHookFn(dumpHook);
  VELK_Text_LogString("Challenge\x01\x02 is here!", 20, "test-dump", VELK_LoggerLevel_Debug);
  VELK_Logger_SetHookFn(previous);
  EXPECT_EQ("00000000  43 68 61 6C 6C 65 6E 67 65 01 02 20 69 73 20 68  Challenge.. is h\n"
            "00000010  65 72 65 21" + std::string(12 * 3 + 2, ' ') + "ere!\n",
            loggedDump);
}
