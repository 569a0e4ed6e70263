/*
 * Feeds small XML documents to a VELK_XML_CONTEXT and compares the callbacks it makes, written
 * down as text lines, with an expected list. recordingContext() attaches a Recorder to the context
 * and installs five callbacks, which format their arguments and pass the line to record(); that
 * function finds the Recorder again from the context alone. A reading test picks flags and perhaps
 * a failing line, reads from a string or a file, then checks the return value, the recorded calls
 * and in one case the current line. Other tests cover references, the depth counter and the
 * setters without reading a document.
 */
#include <gtest/gtest.h>
#include <velkano/error.h>
#include <velkano/xml.h>

#include <memory>
#include <string>
#include <vector>
#include <velkano/holders.h>

#include "testsupport.h"

namespace {

// Records every callback as one line; a callback can be made to fail.
struct Recorder {
  std::vector<std::string> calls;
  // Left empty it matches no call, because a recorded line starts with a letter and a blank.
  std::string failOn;  // a call line that returns VELK_ERROR_BAD_DATA
};

const uint32_t kRecorderKey = VELK_Inherit_MakeId("test-recorder");

Recorder *recorderOf(VELK_XML_CONTEXT *ctx) {
  return static_cast<Recorder *>(
      VELK_Inherit_FindData(VELK_XML_CONTEXT__INHERIT_GETLIST(ctx), kRecorderKey, 0));
}

int record(VELK_XML_CONTEXT *ctx, const std::string &line) {
  // The pointer is used unchecked, so a document may only be read with these callbacks on a
  // context that carries a Recorder. SettersReturnThePreviousFunction installs two of them without
  // one, but reads nothing.
  Recorder *r = recorderOf(ctx);
  // Stored before the comparison, so that a failing call is itself the last entry; the tests that
  // stop the reader rely on this with rec.calls.back().
  r->calls.push_back(line);
  return line == r->failOn ? VELK_ERROR_BAD_DATA : 0;
}

int onStart(VELK_XML_CONTEXT *ctx, const char *name) { return record(ctx, std::string("S ") + name); }
// This marks the end of a tag, not of an element: closing is 1 for a tag that closes itself and 0
// otherwise. A closing tag comes as a start whose name begins with a slash, followed by "E 0".
int onEnd(VELK_XML_CONTEXT *ctx, int closing) { return record(ctx, "E " + std::to_string(closing)); }
int onData(VELK_XML_CONTEXT *ctx, const char *text) { return record(ctx, std::string("D ") + text); }
int onComment(VELK_XML_CONTEXT *ctx, const char *text) { return record(ctx, std::string("C ") + text); }
int onAttr(VELK_XML_CONTEXT *ctx, const char *name, const char *value) {
  return record(ctx, std::string("A ") + name + "=" + value);
}

// The context gets the address of rec and no release function, so rec stays the caller's and must
// outlive the reading. The tests declare rec before the context, which destroys the context first.
velk::XmlContextPtr recordingContext(uint32_t flags, Recorder &rec) {
  velk::XmlContextPtr ctx(VELK_XmlCtx_new(flags));
  VELK_XML_CONTEXT__INHERIT_SETDATA(ctx.get(), "test-recorder", kRecorderKey, &rec, nullptr);
  VELK_XmlCtx_SetStartTagFn(ctx.get(), onStart);
  VELK_XmlCtx_SetEndTagFn(ctx.get(), onEnd);
  VELK_XmlCtx_SetAddDataFn(ctx.get(), onData);
  VELK_XmlCtx_SetAddCommentFn(ctx.get(), onComment);
  VELK_XmlCtx_SetAddAttrFn(ctx.get(), onAttr);
  return ctx;
}

const std::string kDump =
    "<?xml ?>\n"
    "<brindor>\n"
    "<table name=\"a&amp;b\">\n"
    "  <object>\n"
    "    <column name=\"x\">1 &lt; 2</column>\n"
    "    <column name=\"e\"/>\n"
    "  </object>\n"
    "</table>\n"
    "</brindor>\n";

TEST(VelkXmlCtx, DumpIsReportedTagByTagWithRawTexts) {
  testsupport::TempDir dir;
  testsupport::writeFile(dir.file("dump.xml"), kDump);
  Recorder rec;
  velk::XmlContextPtr ctx = recordingContext(0xB9, rec);
  ASSERT_EQ(0, VELK_XMLContext_ReadFromFile(ctx.get(), dir.file("dump.xml").c_str()));
  // The prolog and the line feed after it give no call, nor does the line feed after the last tag.
  // Entities stay as written, in the attribute and in the text. "D \n  " after the table tag is
  // its line feed plus the indent of the next line, and the column "e" ends with "E 1" and has no
  // "S /column".
  const std::vector<std::string> expected = {
      "S brindor", "E 0", "D \n",
      "S table", "A name=a&amp;b", "E 0", "D \n  ",
      "S object", "E 0", "D \n    ",
      "S column", "A name=x", "E 0", "D 1 &lt; 2", "S /column", "E 0", "D \n    ",
      "S column", "A name=e", "E 1", "D \n  ",
      "S /object", "E 0", "D \n",
      "S /table", "E 0", "D \n",
      "S /brindor", "E 0"};
  EXPECT_EQ(expected, rec.calls);
}

// The blanks of the layout are not handed over; a column's text of blanks only is.
TEST(VelkXmlCtx, TextBlanksOnlyKeepsBlankTextsOfElements) {
  Recorder rec;
  velk::XmlContextPtr ctx =
      recordingContext(VELK_XML_FLAGS_KEEP_BLANKS | VELK_XML_FLAGS_KEEP_TEXT_BLANKS_ONLY, rec);
  const std::string doc = "<t>\n  <o>\n    <c n=\"x\">  </c>\n    <c n=\"e\"/>\n  </o>\n</t>\n";
  ASSERT_EQ(0, VELK_XMLContext_ReadFromString(ctx.get(), doc.data(), doc.size()));
  // The one data line is "D " plus the two blanks inside the first c; the line feeds and indents
  // between the tags leave no entry.
  const std::vector<std::string> expected = {"S t",  "E 0",  "S o", "E 0", "S c",  "A n=x", "E 0",  "D   ",
                                             "S /c", "E 0",  "S c", "A n=e", "E 1", "S /o", "E 0", "S /t",
                                             "E 0"};
  EXPECT_EQ(expected, rec.calls);
}

TEST(VelkXmlCtx, WithoutFlagsBlanksAreDroppedAndTextsDecoded) {
  Recorder rec;
  velk::XmlContextPtr ctx = recordingContext(0, rec);
  const std::string doc = "<a k=\"&quot;q&quot;\">\n  <!-- c -->\n  <b>x &amp; y</b>\n</a>";
  ASSERT_EQ(0, VELK_XMLContext_ReadFromString(ctx.get(), doc.data(), doc.size()));
  // The comment is skipped without a trace here, and the blanks on both sides of it are dropped
  // too.
  const std::vector<std::string> expected = {"S a", "A k=\"q\"", "E 0", "S b", "E 0",
                                             "D x & y", "S /b", "E 0", "S /a", "E 0"};
  EXPECT_EQ(expected, rec.calls);

  Recorder withComments;
  velk::XmlContextPtr commented = recordingContext(VELK_XML_FLAGS_HANDLE_COMMENTS, withComments);
  ASSERT_EQ(0, VELK_XMLContext_ReadFromString(commented.get(), doc.data(), doc.size()));
  // Entry 3 follows "S a", the attribute and "E 0". The comment keeps its own blanks, hence two of
  // them after the C.
  EXPECT_EQ("C  c ", withComments.calls.at(3));
}

TEST(VelkXmlCtx, LongTextArrivesInOneCall) {
  testsupport::TempDir dir;
  std::string text(300000, 'x');
  text[150000] = '&';
  // The replacement works on a copy, so text keeps the single decoded character and can serve as
  // the expected value, while the document carries the five characters of the entity.
  std::string doc = "<a>" + std::string(text).replace(150000, 1, "&amp;") + "</a>";
  testsupport::writeFile(dir.file("long.xml"), doc);
  Recorder rec;
  velk::XmlContextPtr ctx = recordingContext(0, rec);
  ASSERT_EQ(0, VELK_XMLContext_ReadFromFile(ctx.get(), dir.file("long.xml").c_str()));
  // Start, end of tag, text, closing tag, end of tag. Text handed over in pieces, at a buffer's
  // end or at the entity, would give more than five.
  ASSERT_EQ(5u, rec.calls.size());
  EXPECT_EQ("D " + text, rec.calls[2]);
}

TEST(VelkXmlCtx, FirstNegativeCallbackResultStopsReading) {
  Recorder rec;
  rec.failOn = "S object";
  velk::XmlContextPtr ctx = recordingContext(0xB9, rec);
  EXPECT_EQ(VELK_ERROR_BAD_DATA, VELK_XMLContext_ReadFromString(ctx.get(), kDump.data(), kDump.size()));
  // Nothing follows the refused call, not even the "E 0" of the same tag.
  EXPECT_EQ("S object", rec.calls.back());
}

TEST(VelkXmlCtx, BrokenAndUnsafeInputFails) {
  const std::vector<std::string> documents = {
      "<brindor><table></brindor>",
      "<brindor>",
      "<!DOCTYPE b [<!ENTITY e \"expanded\">]><brindor>&e;</brindor>",
      "<!DOCTYPE b SYSTEM \"http://example.invalid/x.dtd\"><brindor/>",
  };
  for (const std::string &doc : documents) {
    SCOPED_TRACE(doc);
    Recorder rec;
    velk::XmlContextPtr ctx = recordingContext(0xB9, rec);
    EXPECT_LT(VELK_XMLContext_ReadFromString(ctx.get(), doc.data(), doc.size()), 0);
    // Calls made before the failure are already recorded, so they are searched for the entity's
    // text as well.
    for (const std::string &call : rec.calls) EXPECT_EQ(std::string::npos, call.find("expanded"));
  }
  Recorder rec;
  velk::XmlContextPtr ctx = recordingContext(0xB9, rec);
  EXPECT_LT(VELK_XMLContext_ReadFromFile(ctx.get(), "/nonexistent/dir/dump.xml"), 0);
}

// A global because countRelease ignores its arguments; the test sets it back to 0 first.
int releases = 0;
void countRelease(void *, void *) { releases++; }

TEST(VelkXmlCtx, ReferencesAndDepthCounter) {
  releases = 0;
  VELK_XML_CONTEXT *ctx = VELK_XmlCtx_new(0xB9);
  EXPECT_EQ(0xB9u, VELK_XmlCtx_GetFlags(ctx));
  VELK_XML_CONTEXT__INHERIT_SETDATA(ctx, "owner", VELK_Inherit_MakeId("owner"), nullptr, countRelease);
  // Takes a second reference: the first free below merely gives one back, and the second destroys
  // the context and runs countRelease, although the attached data is null.
  VELK_XmlCtx_Attach(ctx);
  VELK_XmlCtx_IncDepth(ctx);
  VELK_XmlCtx_IncDepth(ctx);
  VELK_XmlCtx_DecDepth(ctx);
  EXPECT_EQ(1, VELK_XmlCtx_GetDepth(ctx));
  VELK_XmlCtx_free(ctx);
  EXPECT_EQ(0, releases);
  VELK_XmlCtx_free(ctx);
  EXPECT_EQ(1, releases);
}

TEST(VelkXmlCtx, SettersReturnThePreviousFunction) {
  velk::XmlContextPtr ctx(VELK_XmlCtx_new(0));
  EXPECT_EQ(nullptr, VELK_XmlCtx_SetStartTagFn(ctx.get(), onStart));
  EXPECT_EQ(onStart, VELK_XmlCtx_SetStartTagFn(ctx.get(), nullptr));
  EXPECT_EQ(nullptr, VELK_XmlCtx_SetAddAttrFn(ctx.get(), onAttr));
  EXPECT_EQ(onAttr, VELK_XmlCtx_SetAddAttrFn(ctx.get(), onAttr));
}

// A callback set on no context is a programming error reported at the setter.
TEST(VelkXmlCtx, SettingACallbackOnNoContextFailsTheAssertionAtTheSetter) {
  // The statement runs in a child process, and the pattern is looked for in what that process
  // writes to its error output, so the message has to name the setter.
  EXPECT_DEATH(VELK_XmlCtx_SetEndTagFn(nullptr, nullptr), "VELK_XmlCtx_SetEndTagFn");
}

// The reader tells the line where the event handed over begins, counted in the document
// itself: line feeds in multi-line tags, comments and the prolog count, "&#10;" in a text
// does not, CR and CR LF end lines as LF does; in UTF-8 and in other encodings alike.
TEST(VelkXmlCtx, CurrentLineIsTheReadersOwn) {
  const std::string longComment = "<!--" + std::string(200000, 'c') + "\n\n-->";
  const struct {
    const char *name;
    std::string doc;
    const char *failOn;
    int line;
  } cases[] = {
      {"multi-line start tag", "<a\n x='1'\n>\n<b\n\n/><mark/></a>", "S mark", 6},
      {"text after a multi-line tag", "<a\n x='1'>\n<b>bad</b></a>", "D bad", 3},
      {"escaped line feeds", "<a><b>x&#10;&#10;y</b>\n<c>bad</c></a>", "D bad", 2},
      {"CR line ends", "<a>\r<b/>\r\r<c>bad</c></a>", "D bad", 4},
      {"CR LF line ends", "<a>\r\n<b/>\r\n<mark/></a>", "S mark", 3},
      // Lines long enough to be counted many bytes at a time, with line ends at every place.
      {"long lines", "<a first='0123456789abcdef'\n second='01234567'\n\n\n third='0123456789abcdef0'>\n<mark/></a>",
       "S mark", 6},
      {"CR in long lines", "<a x='0123456789abcdef'\r\n y='01234567'\r z='0123456789abcdef'\n\r\n>\r\n<mark/></a>",
       "S mark", 6},
      {"text of several lines", "<a>\n<c>\nbad\n</c></a>", "D \nbad\n", 2},
      {"end tag", "<a>\n<c>\n</c\n></a>", "S /c", 3},
      {"long prolog comment", "<?xml version='1.0'?>\n" + longComment + "\n<a>\n<mark/></a>", "S mark", 6},
      {"Latin-1", "<?xml version='1.0' encoding='ISO-8859-1'?>\n<a\n>\xE4\n<mark/></a>", "S mark", 4},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    for (const bool fromFile : {false, true}) {
      Recorder rec;
      rec.failOn = c.failOn;
      velk::XmlContextPtr ctx = recordingContext(VELK_XML_FLAGS_KEEP_BLANKS, rec);
      // Before any reading the line is 0, a value that no line of a document has.
      EXPECT_EQ(0, VELK_XmlCtx_GetCurrentLine(ctx.get()));
      int rv;
      if (fromFile) {
        testsupport::TempDir dir;
        testsupport::writeFile(dir.file("doc.xml"), c.doc);
        rv = VELK_XMLContext_ReadFromFile(ctx.get(), dir.file("doc.xml").c_str());
      } else {
        rv = VELK_XMLContext_ReadFromString(ctx.get(), c.doc.data(), static_cast<uint32_t>(c.doc.size()));
      }
      // The refusing callback stops the reader at the event in question, so the line can still be
      // asked for after the call has returned.
      EXPECT_EQ(VELK_ERROR_BAD_DATA, rv);
      ASSERT_FALSE(rec.calls.empty());
      EXPECT_EQ(c.failOn, rec.calls.back());
      EXPECT_EQ(c.line, VELK_XmlCtx_GetCurrentLine(ctx.get())) << (fromFile ? "file" : "string");
    }
  }
}

}  // namespace
