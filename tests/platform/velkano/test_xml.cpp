#include <gtest/gtest.h>
#include <sys/stat.h>
#include <velkano/buffer.h>
#include <velkano/error.h>
#include <velkano/stringlist.h>
#include <velkano/xml.h>
#include <velkano/xml_tree_reader.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <string>
#include <vector>
#include <velkano/holders.h>

#include "testsupport.h"

namespace {

velk::XmlNodePtr element(const char *name) { return velk::XmlNodePtr(VELK_XMLNode_new(VELK_XMLNodeTypeTag, name)); }

std::string xmlToText(const VELK_XMLNODE *n, uint32_t flags) {
  velk::BufferPtr buf(VELK_Buffer_new(nullptr, 256, 0, 1));
  EXPECT_EQ(0, VELK_XMLNode_toBuffer(n, buf.get(), flags));
  return std::string(VELK_Buffer_GetStart(buf.get()), VELK_Buffer_GetUsedBytes(buf.get()));
}

velk::XmlNodePtr parse(const std::string &text, uint32_t flags = 0x83) {
  return velk::XmlNodePtr(VELK_XMLNode_fromString(text.data(), static_cast<uint32_t>(text.size()), flags));
}

// Elements below a node as "name" lines, data as "=text", to compare whole trees.
void describe(const VELK_XMLNODE *n, std::string &out, int level) {
  for (const VELK_XMLNODE *c = VELK_XMLNode_GetChild(n); c; c = VELK_XMLNode_Next(c)) {
    out += std::string(level, ' ');
    switch (VELK_XMLNode_GetType(c)) {
      case VELK_XMLNodeTypeTag: out += "<"; break;
      case VELK_XMLNodeTypeData: out += "="; break;
      case VELK_XMLNodeTypeComment: out += "#"; break;
      default: out += "?"; break;
    }
    out += VELK_XMLNode_GetData(c);
    out += "\n";
    describe(c, out, level + 1);
  }
}

std::string describe(const VELK_XMLNODE *n) {
  std::string out;
  describe(n, out, 0);
  return out;
}

const std::vector<std::string> kTexts = {
    "plain",
    "a < b & c > d",
    "quotes \" and ' apostrophes",
    "Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC 100",
    " blanks around ",
    "line one\nline two\r\nthird\twith tab",
    "&amp; already escaped &#60;",
    "<tag attr=\"x\"/>",
};

TEST(VelkXml, TextsAndAttributesReadBackUnchanged) {
  for (const std::string &text : kTexts) {
    SCOPED_TRACE(text);
    velk::XmlNodePtr root = element("root");
    velk::XmlNodePtr report = element("report");
    VELK_XMLNode_SetProperty(report.get(), "name", text.c_str());
    ASSERT_EQ(0, VELK_XMLNode_SetCharValue(report.get(), "label", text.c_str()));
    VELK_XMLNode_AddChild(root.get(), report.release());

    std::string written = xmlToText(root.get(), 0xC3);
    velk::XmlNodePtr back = parse(written);
    ASSERT_TRUE(back) << written;
    VELK_XMLNODE *r = VELK_XMLNode_FindFirstTag(back.get(), "report", nullptr, nullptr);
    ASSERT_NE(nullptr, r);
    EXPECT_EQ(text, VELK_XMLNode_GetProperty(r, "name", ""));
    EXPECT_EQ(text, VELK_XMLNode_GetCharValue(r, "label", ""));
  }
}

TEST(VelkXml, IntegersAreSigned32BitDecimal) {
  struct Case {
    int value;
    const char *text;
  };
  const Case cases[] = {{0, "0"},
                        {1, "1"},
                        {-1, "-1"},
                        {INT_MAX, "2147483647"},
                        {static_cast<int>(0x80000000u), "-2147483648"},
                        {static_cast<int>(0xFFFFFFFEu), "-2"}};
  for (const Case &c : cases) {
    velk::XmlNodePtr root = element("root");
    ASSERT_EQ(0, VELK_XMLNode_SetIntValue(root.get(), "n", c.value));
    std::string written = xmlToText(root.get(), 0x83);
    EXPECT_EQ(std::string("<n>") + c.text + "</n>", written);
    velk::XmlNodePtr back = parse(written);
    ASSERT_TRUE(back);
    EXPECT_EQ(c.value, VELK_XMLNode_GetIntValue(back.get(), "n", 77));
  }
}

TEST(VelkXml, IntegerReadingFallsBackToDefault) {
  struct Case {
    const char *document;
    int expected;
  };
  const Case cases[] = {{"<r/>", 42},
                        {"<r><n/></r>", 42},
                        {"<r><n>abc</n></r>", 42},
                        {"<r><n>12x</n></r>", 42},
                        {"<r><n>99999999999</n></r>", 42},
                        {"<r><n>4294967295</n></r>", -1},
                        {"<r><n> 17 </n></r>", 17}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.document);
    velk::XmlNodePtr doc = parse(c.document);
    ASSERT_TRUE(doc);
    VELK_XMLNODE *r = VELK_XMLNode_FindFirstTag(doc.get(), "r", nullptr, nullptr);
    EXPECT_EQ(c.expected, VELK_XMLNode_GetIntValue(r, "n", 42));
  }
}

TEST(VelkXml, CharValueOfMissingOrEmptyElementIsDefault) {
  velk::XmlNodePtr root = element("root");
  VELK_XMLNode_SetCharValue(root.get(), "none", nullptr);
  VELK_XMLNode_SetCharValue(root.get(), "empty", "");
  EXPECT_STREQ("dflt", VELK_XMLNode_GetCharValue(root.get(), "none", "dflt"));
  EXPECT_STREQ("dflt", VELK_XMLNode_GetCharValue(root.get(), "empty", "dflt"));
  EXPECT_STREQ("dflt", VELK_XMLNode_GetCharValue(root.get(), "missing", "dflt"));
  EXPECT_EQ("<none/><empty/>", xmlToText(root.get(), 0x83));
}

TEST(VelkXml, IndentedDocumentWithHeaderIsExactAndStable) {
  velk::XmlNodePtr root = element("accounts");
  VELK_XMLNode_AddHeader(root.get(), VELK_XMLNode_new(VELK_XMLNodeTypeHeader, "xml"));
  VELK_XMLNODE *account = VELK_XMLNode_new(VELK_XMLNodeTypeTag, "account");
  VELK_XMLNode_SetProperty(account, "name", "Bank");
  VELK_XMLNode_SetIntValue(account, "id", 3);
  VELK_XMLNODE *sub = VELK_XMLNode_new(VELK_XMLNodeTypeTag, "account");
  VELK_XMLNode_SetCharValue(sub, "name", "Savings & more");
  VELK_XMLNode_AddChild(account, sub);
  VELK_XMLNode_AddChild(root.get(), account);

  const std::string expected =
      "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
      "<account name=\"Bank\">\n"
      "  <id>3</id>\n"
      "  <account>\n"
      "    <name>Savings &amp; more</name>\n"
      "  </account>\n"
      "</account>\n";
  std::string written = xmlToText(root.get(), 0xC3);
  EXPECT_EQ(expected, written);

  velk::XmlNodePtr back = parse(written, 0x83);
  ASSERT_TRUE(back);
  EXPECT_EQ(describe(root.get()), describe(back.get()));
  EXPECT_EQ(expected, xmlToText(back.get(), 0xC3));
  // Without the header flag no header is written.
  EXPECT_EQ(0u, xmlToText(root.get(), 0x42).find("<account"));
}

TEST(VelkXml, FindTagsByNameAndAttribute) {
  velk::XmlNodePtr doc = parse(
      "<root><table name=\"a\"/><other/><table/><table name=\"b\"/><table name=\"a\" n=\"2\"/></root>");
  ASSERT_TRUE(doc);
  VELK_XMLNODE *root = VELK_XMLNode_FindFirstTag(doc.get(), "root", nullptr, nullptr);
  ASSERT_NE(nullptr, root);
  auto count = [&](const char *name, const char *attr, const char *value) {
    int n = 0;
    for (VELK_XMLNODE *t = VELK_XMLNode_FindFirstTag(root, name, attr, value); t;
         t = VELK_XMLNode_FindNextTag(t, name, attr, value))
      n++;
    return n;
  };
  EXPECT_EQ(4, count("table", nullptr, nullptr));
  EXPECT_EQ(3, count("table", "name", nullptr));
  EXPECT_EQ(2, count("table", "name", "a"));
  EXPECT_EQ(1, count("table", "name", "b"));
  EXPECT_EQ(0, count("table", "name", "c"));
  EXPECT_EQ(0, count("Table", nullptr, nullptr));
  EXPECT_EQ(5, count(nullptr, nullptr, nullptr));
  VELK_XMLNODE *second = VELK_XMLNode_FindNextTag(
      VELK_XMLNode_FindFirstTag(root, "table", "name", "a"), "table", "name", "a");
  EXPECT_STREQ("2", VELK_XMLNode_GetProperty(second, "n", nullptr));
}

TEST(VelkXml, MalformedAndUnsafeDocumentsAreRefused) {
  const std::vector<std::string> documents = {
      "",
      "just text",
      "<a>",
      "<a></b>",
      "<a x=\"1\" x=\"2\"/>",
      "<a/><b/>",
      "<a>&undefined;</a>",
      "<a>\xFF\xFE</a>",
      "<a>&#0;</a>",
      "<!DOCTYPE a [<!ENTITY x \"boom\">]><a>&x;</a>",
      "<!DOCTYPE a SYSTEM \"file:///etc/passwd\"><a/>",
      "<?xml version=\"1.0\"?><!DOCTYPE a [<!ENTITY ext SYSTEM \"file:///etc/hostname\">]><a>&ext;</a>",
      "<!DOCTYPE lolz [<!ENTITY lol \"lol\"><!ENTITY lol2 \"&lol;&lol;&lol;&lol;&lol;&lol;\">"
      "<!ENTITY lol3 \"&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;\">]><lolz>&lol3;</lolz>",
  };
  for (const std::string &doc : documents) {
    SCOPED_TRACE(doc);
    EXPECT_FALSE(parse(doc));
  }
}

TEST(VelkXml, NestingDepthIsBounded) {
  auto nested = [](int depth) {
    std::string s;
    for (int i = 0; i < depth; i++) s += "<e>";
    for (int i = 0; i < depth; i++) s += "</e>";
    return s;
  };
  EXPECT_TRUE(parse(nested(VELK_XML_MAX_DEPTH)));
  EXPECT_FALSE(parse(nested(VELK_XML_MAX_DEPTH + 1)));
}

TEST(VelkXml, BareAndFullDeclarationsAreAccepted) {
  const std::vector<std::string> documents = {
      "<?xml ?>\n<a>x</a>",
      "<?xml?><a>x</a>",
      "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<a>x</a>",
      "<?xml encoding=\"UTF-8\"?><a>x</a>",
      "\xEF\xBB\xBF<?xml ?><a>x</a>",
  };
  for (const std::string &doc : documents) {
    SCOPED_TRACE(doc);
    velk::XmlNodePtr n = parse(doc);
    ASSERT_TRUE(n);
    EXPECT_STREQ("x", VELK_XMLNode_GetCharValue(n.get(), "a", nullptr));
    EXPECT_EQ("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<a>x</a>", xmlToText(n.get(), 0x01));
  }
}

TEST(VelkXml, DocumentInOtherEncodingIsHeldAsUtf8) {
  velk::XmlNodePtr n = parse("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>\xE4</a>");
  ASSERT_TRUE(n);
  EXPECT_STREQ("\xC3\xA4", VELK_XMLNode_GetCharValue(n.get(), "a", nullptr));
  EXPECT_EQ("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<a>\xC3\xA4</a>", xmlToText(n.get(), 0x01));
}

// A Latin-1 document may carry ª, µ and º in its names; the tree holds them, but written
// in UTF-8 no reader would take them back, so the writer refuses the tree.
TEST(VelkXml, Latin1NamesOutsideTheXmlNameRulesAreNotWritten) {
  for (const char *name : {"a\xAA", "\xB5", "x\xBA"}) {
    SCOPED_TRACE(name);
    const std::string doc = std::string("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><") + name + ">t</" +
                            name + ">";
    velk::XmlNodePtr n = parse(doc);
    ASSERT_TRUE(n);
    velk::BufferPtr buf(VELK_Buffer_new(nullptr, 64, 0, 1));
    EXPECT_EQ(VELK_ERROR_BAD_DATA, VELK_XMLNode_toBuffer(n.get(), buf.get(), 0xC3));
  }
  // Letters, the middle dot and combining marks are name characters and written.
  velk::XmlNodePtr n = parse("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><\xE4\xB7>t</\xE4\xB7>");
  ASSERT_TRUE(n);
  EXPECT_EQ("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<\xC3\xA4\xC2\xB7>t</\xC3\xA4\xC2\xB7>", xmlToText(n.get(), 0x01));
}

TEST(VelkXml, CommentsAndBlanksFollowTheFlags) {
  const std::string doc = "<a>\n  <!-- note -->\n  <b> </b>\n  <c>t</c>\n</a>";
  velk::XmlNodePtr plain = parse(doc, 0x83);
  ASSERT_TRUE(plain);
  EXPECT_EQ("<a\n # note \n <b\n  = \n <c\n  =t\n", describe(plain.get()));
  velk::XmlNodePtr blanks = parse(doc, 0x93);
  ASSERT_TRUE(blanks);
  EXPECT_EQ("<a\n =\n  \n # note \n =\n  \n <b\n  = \n =\n  \n <c\n  =t\n =\n\n",
            describe(blanks.get()));
  velk::XmlNodePtr noComments = parse(doc, 0x81);
  ASSERT_TRUE(noComments);
  EXPECT_EQ("<a\n <b\n  = \n <c\n  =t\n", describe(noComments.get()));
  EXPECT_EQ("<a><!-- note --><b> </b><c>t</c></a>", xmlToText(plain.get(), 0x83));
  EXPECT_EQ("<a><b> </b><c>t</c></a>", xmlToText(plain.get(), 0x81));
}

TEST(VelkXml, TextsXmlCannotCarryAreRefusedOnWriting) {
  struct Case {
    const char *name;
    const char *text;
  };
  const Case cases[] = {{"ok", "control \x01 byte"},
                        {"ok", "broken \xC3 utf-8"},
                        {"a b", "bad name"},
                        {"1x", "bad name"},
                        {"", "empty name"},
                        {"a\xC2\xAA", "feminine ordinal sign, no name character"},
                        {"\xC2\xB5", "micro sign, no name character"},
                        {"x\xC2\xBA", "masculine ordinal sign, no name character"}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    velk::XmlNodePtr root = element("root");
    VELK_XMLNODE *e = VELK_XMLNode_new(VELK_XMLNodeTypeTag, c.name);
    VELK_XMLNode_AddChild(e, VELK_XMLNode_new(VELK_XMLNodeTypeData, c.text));
    VELK_XMLNode_AddChild(root.get(), e);
    velk::BufferPtr buf(VELK_Buffer_new(nullptr, 64, 0, 1));
    EXPECT_EQ(VELK_ERROR_BAD_DATA, VELK_XMLNode_toBuffer(root.get(), buf.get(), 0xC3));
    EXPECT_EQ(0u, VELK_Buffer_GetUsedBytes(buf.get()));
  }
  velk::XmlNodePtr root = element("root");
  VELK_XMLNode_AddChild(root.get(), VELK_XMLNode_new(VELK_XMLNodeTypeComment, "a -- b"));
  velk::BufferPtr buf(VELK_Buffer_new(nullptr, 64, 0, 1));
  EXPECT_EQ(VELK_ERROR_BAD_DATA, VELK_XMLNode_toBuffer(root.get(), buf.get(), 0xC3));
}

TEST(VelkXml, FilesAreWrittenPrivatelyAndReadIntoAGivenRoot) {
  testsupport::TempDir dir;
  const std::string path = dir.file("plan.xml");
  velk::XmlNodePtr doc = element("root");
  VELK_XMLNODE *accounts = VELK_XMLNode_new(VELK_XMLNodeTypeTag, "accounts");
  VELK_XMLNode_SetProperty(accounts, "name", "Basic");
  VELK_XMLNode_SetCharValue(accounts, "account", "Cash");
  VELK_XMLNode_AddChild(doc.get(), accounts);
  VELK_XMLNode_AddHeader(doc.get(), VELK_XMLNode_new(VELK_XMLNodeTypeHeader, "xml"));
  ASSERT_EQ(0, VELK_XMLNode_WriteFile(doc.get(), path.c_str(), 0xC3));
  struct stat st {};
  ASSERT_EQ(0, stat(path.c_str(), &st));
  EXPECT_EQ(0600u, st.st_mode & 0777);
  EXPECT_EQ(xmlToText(doc.get(), 0xC3), testsupport::readFile(path));

  velk::XmlNodePtr root = element("root");
  VELK_XMLNode_SetCharValue(root.get(), "before", "kept");
  ASSERT_EQ(0, VELK_XML_ReadFile(root.get(), path.c_str(), 0x83));
  VELK_XMLNODE *plan = VELK_XMLNode_FindFirstTag(root.get(), "accounts", nullptr, nullptr);
  ASSERT_NE(nullptr, plan);
  EXPECT_STREQ("Basic", VELK_XMLNode_GetProperty(plan, "name", nullptr));
  EXPECT_STREQ("Cash", VELK_XMLNode_GetCharValue(plan, "account", nullptr));

  // A broken or missing file leaves the root as it was.
  std::string before = describe(root.get());
  testsupport::writeFile(dir.file("broken.xml"), "<accounts><account>");
  EXPECT_LT(VELK_XML_ReadFile(root.get(), dir.file("broken.xml").c_str(), 0x83), 0);
  EXPECT_LT(VELK_XML_ReadFile(root.get(), dir.file("missing.xml").c_str(), 0x83), 0);
  EXPECT_EQ(before, describe(root.get()));
  EXPECT_EQ(VELK_ERROR_IO, VELK_XMLNode_WriteFile(doc.get(), dir.file("no/such/dir.xml").c_str(), 0xC3));
}

TEST(VelkXml, UnlinkMovesAnElementToAnotherTree) {
  velk::XmlNodePtr doc = parse("<root><accounts name=\"p\"><account/></accounts><x/></root>");
  ASSERT_TRUE(doc);
  VELK_XMLNODE *root = VELK_XMLNode_FindFirstTag(doc.get(), "root", nullptr, nullptr);
  VELK_XMLNODE *accounts = VELK_XMLNode_FindFirstTag(root, "accounts", nullptr, nullptr);
  VELK_XMLNode_UnlinkChild(root, accounts);
  EXPECT_EQ(nullptr, VELK_XMLNode_GetParent(accounts));
  velk::XmlNodePtr planRoot = element("root");
  VELK_XMLNode_AddChild(planRoot.get(), accounts);
  EXPECT_EQ("<x/>", xmlToText(root, 0x83));
  EXPECT_EQ("<accounts name=\"p\"><account/></accounts>", xmlToText(planRoot.get(), 0x83));
  velk::XmlNodePtr copy(VELK_XMLNode_dup(planRoot.get()));
  EXPECT_EQ(xmlToText(planRoot.get(), 0x83), xmlToText(copy.get(), 0x83));
  // Freeing a node that still has a parent takes it out of the parent first.
  VELK_XMLNode_free(VELK_XMLNode_FindFirstTag(accounts, "account", nullptr, nullptr));
  EXPECT_EQ("<accounts name=\"p\"/>", xmlToText(planRoot.get(), 0x83));
}

TEST(VelkXml, StringList2ReadsBackFromItsXmlForm) {
  velk::StringList2Ptr list(VELK_StringList2_new());
  const std::vector<std::string> entries = {"income:salary", "", "a < b & \"c\"", "x"};
  for (const std::string &e : entries) VELK_StringList2_AppendString(list.get(), e.c_str(), 0, 0);
  velk::XmlNodePtr root = element("root");
  VELK_XMLNODE *field = VELK_XMLNode_new(VELK_XMLNodeTypeTag, "lines");
  VELK_XMLNode_AddChild(root.get(), field);
  ASSERT_EQ(0, VELK_StringList2_toXml(list.get(), field));

  velk::XmlNodePtr back = parse(xmlToText(root.get(), 0xC3));
  ASSERT_TRUE(back);
  velk::StringList2Ptr read(
      VELK_StringList2_fromXml(VELK_XMLNode_FindFirstTag(back.get(), "lines", nullptr, nullptr)));
  ASSERT_TRUE(read);
  ASSERT_EQ(entries.size(), VELK_StringList2_GetCount(read.get()));
  for (unsigned i = 0; i < entries.size(); i++)
    EXPECT_EQ(entries[i], VELK_StringList2_GetStringAt(read.get(), i));
}

}  // namespace

namespace {

// What the caller saw: each ended element as "depth:name"; elements called drop are dropped.
struct Seen {
  std::vector<std::string> ended;
  static int onEnd(VELK_XMLNODE *element, int depth, void *user) {
    const std::string name = VELK_XMLNode_GetData(element);
    static_cast<Seen *>(user)->ended.push_back(std::to_string(depth) + ":" + name);
    if (name == "stop") return VELK_ERROR_USER_ABORTED;
    return name == "drop" ? 1 : 0;
  }
};

// The document read in pieces of pieceBytes → the reader's result, the tree in *tree.
int readInPieces(const std::string &text, size_t pieceBytes, uint32_t flags, Seen *seen, std::string *tree) {
  velk::XmlTreeReaderPtr reader(VELK_XMLTreeReader_new(flags, Seen::onEnd, seen));
  int rv = 0;
  for (size_t at = 0; rv == 0 && at < text.size(); at += pieceBytes)
    rv = VELK_XMLTreeReader_Feed(reader.get(), text.data() + at, std::min(pieceBytes, text.size() - at), 0);
  if (rv == 0) rv = VELK_XMLTreeReader_Feed(reader.get(), nullptr, 0, 1);
  *tree = describe(VELK_XMLTreeReader_GetRoot(reader.get()));
  return rv;
}

}  // namespace

// The piecewise tree reader: the tree VELK_XMLNode_fromString builds, from pieces of any size.
TEST(VelkXmlTreeReader, PiecesOfAnySizeBuildTheTreeOfTheWholeText) {
  const std::string text = "\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<a:doc xmlns:a=\"u\">\n  <b x=\"1\">T&amp;&#x20AC;"
                           "<![CDATA[<raw>]]></b>\n  <!-- note -->\n  <c>  </c><d/>\n</a:doc>\n";
  for (uint32_t flags : {0u, uint32_t(VELK_XML_FLAGS_HANDLE_COMMENTS | VELK_XML_FLAGS_KEEP_BLANKS)}) {
    velk::XmlNodePtr whole(VELK_XMLNode_fromString(text.data(), uint32_t(text.size()), flags));
    ASSERT_TRUE(whole);
    for (size_t piece : {1, 2, 5, 64}) {
      SCOPED_TRACE(std::to_string(flags) + "/" + std::to_string(piece));
      Seen seen;
      std::string tree;
      EXPECT_EQ(0, readInPieces(text, piece, flags, &seen, &tree));
      EXPECT_EQ(describe(whole.get()), tree);
      EXPECT_EQ((std::vector<std::string>{"2:b", "2:c", "2:d", "1:a:doc"}), seen.ended);
    }
  }
}

// Dropped elements leave no trace, not even the blanks between them; the element that held
// them keeps the rest. A malformed document and a stop by the caller end the reading.
TEST(VelkXmlTreeReader, DroppedElementsLeaveTheTreeAndFaultsEndTheReading) {
  Seen seen;
  std::string tree;
  EXPECT_EQ(0, readInPieces("<r><h>x</h>\n <drop><i/></drop>\n <drop/>\n <t>y</t>\n</r>", 3, 0, &seen, &tree));
  EXPECT_EQ("<r\n <h\n  =x\n <t\n  =y\n", tree);
  EXPECT_EQ((std::vector<std::string>{"2:h", "3:i", "2:drop", "2:drop", "2:t", "1:r"}), seen.ended);
  EXPECT_EQ(VELK_ERROR_BAD_DATA, readInPieces("<r><drop/><h>x</r>", 4, 0, &seen, &tree));
  seen.ended.clear();
  EXPECT_EQ(VELK_ERROR_USER_ABORTED, readInPieces("<r><stop/><h/></r>", 4, 0, &seen, &tree));
  EXPECT_EQ((std::vector<std::string>{"2:stop"}), seen.ended);
}
