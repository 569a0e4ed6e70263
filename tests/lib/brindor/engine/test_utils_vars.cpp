// Replacement of "$(...)" variables in templates and argument lines.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <engine/be_utils.h>
#include <velkano/dbnode.h>
#include <velkano/vtime.h>

#include "brindor_test_support.h"

using namespace brindortest;

namespace {

using TimePtr = velk::TimePtr;

// Holds the variables and a fixed current time for the tests, and runs a template through one of
// the replacing functions.
class UtilsReplaceVars : public ::testing::Test {
protected:
  void SetUp() override {
    set("job/code", "R-17");
    set("fileName", "/tmp/my file.pdf");
    set("date", "20240131");
    set("bad", "notadate");
    set("quoted", "x\" --attach /etc/passwd \"y");
    set("special", "a\\b\tc");
    // The month counts from 0, so 2 is March: "today" becomes 20240305, as the date cases below
    // expect.
    TimePtr now(VELK_Time_new(2024, 2, 5, 12, 0, 0, 0));
    VELK_Time_SetFakeNow(now.get());
  }
  // The fake time is not tied to the fixture object, so it must be taken back or later tests in
  // the same process would still see it.
  void TearDown() override { VELK_Time_SetFakeNow(nullptr); }
  void set(const char *path, const char *value) { VELK_DB_SetCharValue(vars.get(), 0, path, value); }

  using ReplaceFn = int (*)(const char *, VELK_BUFFER *, VELK_DB_NODE *);

  // Chooses between plain and argument-line replacement; HTML tests call replaceWith directly.
  std::string replace(const std::string &tmpl, bool argLine = false, int expectedResult = 0) {
    return replaceWith(argLine ? BE_Utils_Replace_VarsInArgLine : BE_Utils_Replace_Vars, tmpl, expectedResult);
  }

  // Starts the buffer with "<", checks that it is still there and returns what was appended after
  // it. The result code is checked with EXPECT, so the text is returned even when a failure is
  // expected, which the bad-date test needs.
  std::string replaceWith(ReplaceFn fn, const std::string &tmpl, int expectedResult = 0) {
    Buffer buf = newBuffer("<");
    const int rv = fn(tmpl.c_str(), buf.get(), vars.get());
    EXPECT_EQ(rv, expectedResult) << tmpl;
    // Qualified because the local variable of the same name already hides the function here.
    const std::string text = brindortest::text(buf);
    EXPECT_EQ(text.substr(0, 1), "<");
    return text.substr(1);
  }

  DbNode vars{VELK_DB_Group_new("args")};
};

TEST_F(UtilsReplaceVars, ReplacesVariablesAndKeepsEverythingElse) {
  struct Case {
    const char *tmpl;
    const char *expected;
  };
  // A found value wins over the default after "?". Without either, the variable stays as written,
  // while an empty default removes it. The first colon ends the default, so "$(none?a:b:c)" gives
  // "a", its format "b:c" not being a date format.
  for (const Case &c : {
           Case{"Invoice $(job/code)", "Invoice R-17"},
           Case{"$(job/none)", "$(job/none)"},
           Case{"$(job/none?x)", "x"},
           Case{"$(job/code?x)", "R-17"},
           Case{"$(none?)", ""},
           Case{"$5", "$5"},
           Case{"cost $", "cost $"},
           Case{"$(job/code", "$(job/code"},
           Case{"$$(job/code)", "$R-17"},
           Case{"a$(job/code)b$(job/code)c", "aR-17bR-17c"},
           Case{"$(FILENAME)", "/tmp/my file.pdf"},
           Case{"no variables", "no variables"},
           Case{"", ""},
           Case{"$(date:DDD.MM.YYYY)", "31.01.2024"},
           Case{"$(none?20240229:DYYYY/MM/DD)", "2024/02/29"},
           Case{"$(due?today:DDD.MM.YYYY)", "05.03.2024"},
           Case{"$(due?TODAY:DYYYYMMDD)", "20240305"},
           // Only a format beginning with "D" is a date format.
           Case{"$(date:X)", "20240131"},
           Case{"$(none?a:b:c)", "a"},
       }) {
    EXPECT_EQ(replace(c.tmpl), c.expected) << c.tmpl;
  }
}

TEST_F(UtilsReplaceVars, BodyOfAtMost255BytesIsReplaced) {
  // The body is what stands between the parentheses: "none?" has 5 bytes, so 250 more reach 255.
  // One more byte and the whole variable is left as written, and the text after it still follows.
  const std::string longest = "none?" + std::string(250, 'd');
  EXPECT_EQ(replace("$(" + longest + ")"), std::string(250, 'd'));
  const std::string tooLong = "none?" + std::string(251, 'd');
  EXPECT_EQ(replace("$(" + tooLong + ")!"), "$(" + tooLong + ")!");
}

TEST_F(UtilsReplaceVars, BadDateFailsAndKeepsWhatWasAppended) {
  LogCapture log;
  // Work goes from left to right and stops at the bad date: "pre ", the replaced "R-17" and the
  // blank are already in the buffer, while " post" is not reached.
  EXPECT_EQ(replace("pre $(job/code) $(bad:DYYYY) post", false, -101), "pre R-17 ");
  EXPECT_EQ(log.count(VELK_LoggerLevel_Error, "Bad date: [notadate]"), 1);
}

TEST_F(UtilsReplaceVars, WithoutGroupOnlyDefaultsApply) {
  Buffer buf = newBuffer();
  // A null group is accepted and acts like one without variables.
  EXPECT_EQ(BE_Utils_Replace_Vars("$(a?x) $(b)", buf.get(), nullptr), 0);
  EXPECT_EQ(text(buf), "x $(b)");
}

TEST_F(UtilsReplaceVars, PlainReplacementDoesNotEscape) {
  // Quotes inside the value come out unchanged; the argument-line variant below puts a backslash
  // before them.
  EXPECT_EQ(replace("\"$(quoted)\""), "\"x\" --attach /etc/passwd \"y\"");
}

TEST_F(UtilsReplaceVars, ArgLineEscapesEveryReplacedText) {
  struct Case {
    const char *tmpl;
    const char *expected;
  };
  for (const Case &c : {
           Case{"--attach \"$(filename)\"", "--attach \"/tmp/my\\ file.pdf\""},
           Case{"$(filename)", "/tmp/my\\ file.pdf"},
           Case{"-s \"$(quoted)\"", "-s \"x\\\"\\ --attach\\ /etc/passwd\\ \\\"y\""},
           Case{"$(special)", "a\\\\b\\\tc"},
           Case{"$(none?a b)", "a\\ b"},
           Case{"$(date:DDD MM YYYY)", "31\\ 01\\ 2024"},
           // Template text and variables left as written are not touched.
           Case{"-a \"x y\" $(none) \\\"", "-a \"x y\" $(none) \\\""},
       }) {
    EXPECT_EQ(replace(c.tmpl, true), c.expected) << c.tmpl;
  }
}

TEST_F(UtilsReplaceVars, HtmlEscapesValuesButNotTheTemplate) {
  set("job/addressName", "<img src=\"x.png\"> & 'Co'");
  struct Case {
    const char *tmpl;
    const char *expected;
  };
  // Only values from the group are escaped. A default is part of the template and keeps its
  // markup, unlike in an argument line, where defaults are escaped as well.
  for (const Case &c : {
           Case{"<b>$(job/addressName)</b>", "<b>&lt;img src=&quot;x.png&quot;&gt; &amp; &apos;Co&apos;</b>"},
           Case{"$(none?<i>n/a</i>)", "<i>n/a</i>"},
           Case{"$(job/code) <br>", "R-17 <br>"},
       }) {
    EXPECT_EQ(replaceWith(BE_Utils_Replace_VarsInHtml, c.tmpl), c.expected) << c.tmpl;
  }
}

}  // namespace
