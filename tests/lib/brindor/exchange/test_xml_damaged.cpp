// Dumps the reader must refuse as a whole, and the older forms it still reads.
#include <cctype>
#include <engine/lib/exchange/xml/be_dbgroup.h>
#include <engine/lib/exchange/xml/be_dbxmlctx.h>
#include <engine/lib/exchange/xml/be_xml.h>
#include <strovia/strovia.h>
#include <velkano/error.h>
#include <velkano/holders.h>
#include <velkano/stringlist.h>
#include <velkano/xml.h>

#include "exchange_test_support.h"

using namespace xchgtest;
using testsupport::readFile;
using testsupport::writeFile;

namespace {

std::vector<std::string> splitLines(const std::string &text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(text.substr(start, end - start));
  if (start < text.size())
    lines.push_back(text.substr(start));
  return lines;
}

std::string joinLines(const std::vector<std::string> &lines) {
  std::string text;
  for (const auto &line : lines)
    text += line + "\n";
  return text;
}

// Index of the first line containing part (the test fails when there is none).
size_t findLine(const std::vector<std::string> &lines, const std::string &part) {
  for (size_t i = 0; i < lines.size(); i++)
    if (lines[i].find(part) != std::string::npos)
      return i;
  ADD_FAILURE() << "no line holds " << part;
  return 0;
}

void replaceIn(std::string &line, const std::string &from, const std::string &to) {
  size_t pos = line.find(from);
  ASSERT_NE(std::string::npos, pos) << from;
  line.replace(pos, from.size(), to);
}

// A damage done to a good dump; it returns the 1-based line the reader must name. A text
// that does not read as its column's type gives VELK_ERROR_BAD_DATA; other damages any negative code.
struct Damage {
  const char *name;
  int (*apply)(std::vector<std::string> &lines);
  int code = 0;
};

int replaceValue(std::vector<std::string> &lines, const char *value, const char *bad) {
  size_t i = findLine(lines, std::string(">") + value + "</column>");
  replaceIn(lines[i], std::string(">") + value + "<", std::string(">") + bad + "<");
  return static_cast<int>(i) + 1;
}

// Replaces from by to in the first line holding part.
int replaceOnLine(std::vector<std::string> &lines, const char *part, const char *from, const char *to) {
  size_t i = findLine(lines, part);
  replaceIn(lines[i], from, to);
  return static_cast<int>(i) + 1;
}

int insertAfter(std::vector<std::string> &lines, const char *after, const char *line) {
  size_t i = findLine(lines, after);
  lines.insert(lines.begin() + static_cast<long>(i) + 1, line);
  return static_cast<int>(i) + 2;
}

const Damage kDamages[] = {
    {"BadInteger", [](auto &l) { return replaceValue(l, "3234567890", "-12345x"); }, VELK_ERROR_BAD_DATA},
    {"IntegerWithBlank", [](auto &l) { return replaceValue(l, "3234567890", " 12"); }, VELK_ERROR_BAD_DATA},
    {"IntegerBeyondRange", [](auto &l) { return replaceValue(l, "3234567890", "9223372036854775808"); }, VELK_ERROR_BAD_DATA},
    {"IntegerBelowRange", [](auto &l) { return replaceValue(l, "3234567890", "-9223372036854775809"); }, VELK_ERROR_BAD_DATA},
    {"IntegerFarBeyondRange", [](auto &l) { return replaceValue(l, "3234567890", "92233720368547758070"); }, VELK_ERROR_BAD_DATA},
    {"IntegerSignOnly", [](auto &l) { return replaceValue(l, "3234567890", "-"); }, VELK_ERROR_BAD_DATA},
    {"BadDate", [](auto &l) { return replaceValue(l, "20240229", "20230229"); }, VELK_ERROR_BAD_DATA},
    {"BadValue", [](auto &l) { return replaceValue(l, "1/3", "1..3"); }, VELK_ERROR_BAD_DATA},
    {"BadHex", [](auto &l) { return replaceValue(l, "61 62 63", "61 62 6"); }, VELK_ERROR_BAD_DATA},
    {"HexBlankInsideAByte", [](auto &l) { return replaceValue(l, "61 62 63", "6 162 63"); }, VELK_ERROR_BAD_DATA},
    {"HexOddDigitRun", [](auto &l) { return replaceValue(l, "61 62 63", "616 263"); }, VELK_ERROR_BAD_DATA},
    {"HexDoubledBlank", [](auto &l) { return replaceValue(l, "61 62 63", "61  62 63"); }, VELK_ERROR_BAD_DATA},
    {"HexTrailingBlank", [](auto &l) { return replaceValue(l, "61 62 63", "61 62 63 "); }, VELK_ERROR_BAD_DATA},
    {"HexTab", [](auto &l) { return replaceValue(l, "61 62 63", "61\t62 63"); }, VELK_ERROR_BAD_DATA},
    // Only the writer's form: upper-case digit pairs parted by single blanks.
    {"HexWithoutBlanks", [](auto &l) { return replaceValue(l, "61 62 63", "616263"); }, VELK_ERROR_BAD_DATA},
    {"HexInLowerCase", [](auto &l) { return replaceValue(l, "61 62 63", "6a 62 63"); }, VELK_ERROR_BAD_DATA},
    // A column holds text only: markup inside it is refused, not dropped.
    {"ElementInsideColumn", [](auto &l) { return replaceValue(l, "3234567890", "-12<b/>34"); }, VELK_ERROR_BAD_DATA},
    {"CommentInsideColumn", [](auto &l) { return replaceValue(l, "3234567890", "-12<!-- x -->34"); }, VELK_ERROR_BAD_DATA},
    // Attribute names are XML's, matched exactly: "NAME" is no second spelling of "name".
    {"AttributeNameInAnotherCase",
     [](auto &l) { return replaceOnLine(l, ">3234567890</column>", "<column name=", "<column NAME=\"code\" name="); },
     VELK_ERROR_BAD_DATA},
    {"ObjectIdInAnotherCase",
     [](auto &l) { return replaceOnLine(l, "<object id=\"4\">", "id=\"4\"", "Id=\"4\""); },
     VELK_ERROR_BAD_DATA},
    {"EncodingOfANumber",
     [](auto &l) { return replaceOnLine(l, ">1/3</column>", "\">1/3<", "\" encoding=\"hex\">1/3<"); },
     VELK_ERROR_BAD_DATA},
    {"ColumnWithoutName", [](auto &l) { return insertAfter(l, "<object id=\"1\">", "    <column>1</column>"); },
     VELK_ERROR_BAD_DATA},
    {"ForeignElementInTable", [](auto &l) { return insertAfter(l, "<table name=", "  <row>1</row>"); }, VELK_ERROR_BAD_DATA},
    {"TextMarkedHexThatIsNone",
     [](auto &l) { return replaceOnLine(l, ">plain</column>", "\">plain<", "\" encoding=\"hex\">plain<"); },
     VELK_ERROR_BAD_DATA},
    {"ForeignElementInObject", [](auto &l) { return insertAfter(l, "<object id=\"4\">", "    <note>hello</note>"); }},
    {"ForeignElementInRoot", [](auto &l) { return insertAfter(l, "<brindor>", "<view name=\"x\">"); }},
    {"UnknownColumn",
     [](auto &l) { return insertAfter(l, "<object id=\"1\">", "    <column name=\"nosuch\">1</column>"); }},
    {"UnknownTable", [](auto &l) { return insertAfter(l, "<brindor>", "<table name=\"nosuch\">"); }},
    {"TableWithoutName", [](auto &l) { return insertAfter(l, "<brindor>", "<table>"); }},
    {"StrayText", [](auto &l) { return insertAfter(l, "<object id=\"3\">", "    stray text"); }},
    {"BadObjectId",
     [](auto &l) { return replaceOnLine(l, "<object id=\"4\">", "id=\"4\"", "id=\"four\""); }},
    {"DuplicateObjectId",
     [](auto &l) { return replaceOnLine(l, "<object id=\"4\">", "id=\"4\"", "id=\"1\""); }},
    {"WrongRoot",
     [](auto &l) {
       l[1] = "<book>";
       l.back() = "</book>";
       return 2;
     }},
    // The line is the XML reader's own: line ends inside tags, in long prolog comments,
    // lone CRs count; "&#10;" in a text does not.
    {"BadValueAfterMultiLineRootTag",
     [](auto &l) {
       int line = replaceValue(l, "3234567890", "-12345x");
       l[1] = "<brindor\n\n>";
       return line + 2;
     },
     VELK_ERROR_BAD_DATA},
    {"BadValueAfterMultiLineColumnTag",
     [](auto &l) {
       int line = replaceValue(l, "1/3", "1..3");
       size_t i = findLine(l, "<column name=");
       replaceIn(l[i], "<column name=", "<column\n      name=");
       return line + 1;
     },
     VELK_ERROR_BAD_DATA},
    {"BadValueAfterLongPrologComment",
     [](auto &l) {
       int line = replaceValue(l, "1/3", "1..3");
       l.insert(l.begin() + 1, "<!-- " + std::string(6000, 'x') + "\n\n\n-->");
       return line + 4;
     },
     VELK_ERROR_BAD_DATA},
    {"BadValueAfterLoneCr",
     [](auto &l) {
       int line = replaceValue(l, "1/3", "1..3");
       l.insert(l.begin() + 2, "<!-- a -->\r<!-- b -->");  // two lines: CR ends one
       return line + 2;
     },
     VELK_ERROR_BAD_DATA},
    {"EntityDeclaration",
     [](auto &l) {
       l.insert(l.begin() + 1, "<!DOCTYPE brindor [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>");
       return 2;
     }},
};

class DamagedDumpTest : public ExchangeTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedDumpTest, RestoresNothingAndNamesTheLine) {
  Book source = createFullBook("src");
  fillEveryTable(source.get());
  ASSERT_EQ(0, BE_Book_WriteXml(source.get(), file("good.xml").c_str(), 0));
  std::vector<std::string> lines = splitLines(readFile(file("good.xml")));
  int line = GetParam().apply(lines);
  writeFile(file("bad.xml"), joinLines(lines));

  Book target = createFullBook("dst");
  LogRecorder log;
  const int rv = restore(target.get(), file("bad.xml"));
  EXPECT_LT(rv, 0);
  if (GetParam().code != 0) {
    EXPECT_EQ(GetParam().code, rv);
  }
  EXPECT_EQ(0, countObjects(target.get()));
  EXPECT_TRUE(log.namesLine(line)) << "line " << line << ":\n" << log.errors();
}

INSTANTIATE_TEST_SUITE_P(Damages, DamagedDumpTest, ::testing::ValuesIn(kDamages),
                         [](const auto &info) { return std::string(info.param.name); });

class DumpReaderTest : public ExchangeTest {
protected:
  // A good dump of a filled book, as text.
  std::string goodDump() {
    Book source = createFullBook("src");
    fillEveryTable(source.get());
    EXPECT_EQ(0, BE_Book_WriteXml(source.get(), file("good.xml").c_str(), 0));
    return readFile(file("good.xml"));
  }

  // A column text of the good dump replaced by another: the restore's result, and a text
  // that reads is written back as it stands (or in its one stored form).
  struct Edge {
    const char *stored;  // the text in the good dump
    const char *edge;
    int result;
    const char *writtenBack = nullptr;  // the text written again (nullptr: edge)
  };
  void expectEdgesReadBack(const std::vector<Edge> &cases) {
    const std::string dump = goodDump();
    int n = 0;
    for (const Edge &c : cases) {
      SCOPED_TRACE(std::string(c.stored) + " -> " + c.edge);
      std::vector<std::string> lines = splitLines(dump);
      replaceValue(lines, c.stored, c.edge);
      writeFile(file("edge.xml"), joinLines(lines));
      Book target = createFullBook("dst" + std::to_string(n++));
      ASSERT_EQ(c.result, restore(target.get(), file("edge.xml")));
      if (c.result != 0) continue;
      ASSERT_EQ(0, BE_Book_WriteXml(target.get(), file("again.xml").c_str(), 0));
      const std::string written = c.writtenBack ? c.writtenBack : c.edge;
      EXPECT_NE(std::string::npos, readFile(file("again.xml")).find(">" + written + "</column>"));
    }
  }
};

TEST_F(DumpReaderTest, DumpCutInTheMiddle) {
  std::string dump = goodDump();
  std::string cut = dump.substr(0, dump.size() / 2);
  writeFile(file("cut.xml"), cut);
  int lastLine = static_cast<int>(std::count(cut.begin(), cut.end(), '\n')) + 1;

  Book target = createFullBook("dst");
  LogRecorder log;
  EXPECT_EQ(VELK_ERROR_BAD_DATA, restore(target.get(), file("cut.xml")));
  EXPECT_EQ(0, countObjects(target.get()));
  EXPECT_TRUE(log.namesLine(lastLine)) << lastLine << ":\n" << log.errors();
}

// The command-line restore lets the reader create the tables: a failure leaves none.
TEST_F(DumpReaderTest, FailureWhileCreatingTablesLeavesNoTable) {
  std::string dump = goodDump();
  std::vector<std::string> lines = splitLines(dump);
  replaceValue(lines, "1/3", "1..3");
  writeFile(file("bad.xml"), joinLines(lines));

  Book target = createBareBook("dst");
  EXPECT_EQ(VELK_ERROR_BAD_DATA, restore(target.get(), file("bad.xml"), 1));
  velk::StringListPtr names(VELK_StringList_new());
  ASSERT_EQ(0, STV_DB_GetTableNameList(BE_Book_GetDataBase(target.get()), names.get()));
  EXPECT_EQ(0u, VELK_StringList_Count(names.get()));
  const int *types = BE_Book_GetTableIdList(target.get());
  for (int i = 0; types[i] != BE_BOOK_TABLE_TYPE_END; i++)
    EXPECT_EQ(0u, BE_Book_GetTableId(target.get(), types[i])) << "left open: " << types[i];
}

// Every integer column of the book holds a 32-bit member, with sign or without: the reader
// takes each column's whole range and writes it back unchanged, and refuses what the column
// cannot hold.
TEST_F(DumpReaderTest, IntegersAtTheEdgesOfTheirColumnsRange) {
  expectEdgesReadBack({
      {"3234567890", "0", 0},
      {"3234567890", "4294967295", 0},
      {"3234567890", "4294967296", VELK_ERROR_BAD_DATA},
      {"3234567890", "-1", VELK_ERROR_BAD_DATA},
      {"3234567890", "1099511627777", VELK_ERROR_BAD_DATA},
      {"-1234567890", "-2147483648", 0},
      {"-1234567890", "2147483647", 0},
      // The same 32 bits in their unsigned form, as other programs' dumps write them: stored
      // and written again in the one form the writers give them.
      {"-1234567890", "4294967295", 0, "-1"},
      {"-1234567890", "2147483648", 0, "-2147483648"},
      {"-1234567890", "4294967296", VELK_ERROR_BAD_DATA},
      {"-1234567890", "-2147483649", VELK_ERROR_BAD_DATA},
  });
}

// Dates of years a book rarely holds (before 1900, after 2199) are read and written through
// the date type rather than as their stored text: they come back unchanged; a day that does
// not exist is refused, not moved to another.
TEST_F(DumpReaderTest, DatesBeyondTheUsualYearsReadBack) {
  expectEdgesReadBack({
      {"20240229", "18991231", 0},
      {"20240229", "22000101", 0},
      {"20240229", "20231301", VELK_ERROR_BAD_DATA},
      {"20240229", "18990229", VELK_ERROR_BAD_DATA},
  });
}

TEST_F(DumpReaderTest, DumpCutAtALineEnd) {
  std::string dump = goodDump();
  size_t end = dump.rfind("</table>");
  writeFile(file("cut.xml"), dump.substr(0, end));

  Book target = createFullBook("dst");
  EXPECT_EQ(VELK_ERROR_BAD_DATA, restore(target.get(), file("cut.xml")));
  EXPECT_EQ(0, countObjects(target.get()));
}

// Dumps of the older form start with a bare declaration, or none at all.
TEST_F(DumpReaderTest, OlderDeclarationsRead) {
  std::string dump = goodDump();
  std::string body = dump.substr(dump.find('\n') + 1);
  Book source = createFullBook("ref");
  fillEveryTable(source.get());
  std::vector<std::string> expected = listBook(source.get());

  for (const std::string &head : {std::string("<?xml ?>\n"), std::string()}) {
    SCOPED_TRACE("[" + head + "]");
    testsupport::TempDir dir;
    writeFile(dir.file("old.xml"), head + body);
    Book target = createFullBook("dst" + std::to_string(head.size()));
    ASSERT_EQ(0, restore(target.get(), dir.file("old.xml")));
    EXPECT_EQ(expected, listBook(target.get()));
  }
}

// Objects of dumps without object ids get ids the database chooses.
TEST_F(DumpReaderTest, ObjectsWithoutIdRead) {
  std::vector<std::string> lines = splitLines(goodDump());
  for (auto &line : lines)
    if (line.rfind("  <object id=", 0) == 0)
      line = "  <object>";
  writeFile(file("old.xml"), joinLines(lines));
  Book target = createFullBook("dst");
  ASSERT_EQ(0, restore(target.get(), file("old.xml")));
  // Three objects per table and the id counter of every table but the counters' own.
  EXPECT_EQ(50 * 3 + 49, countObjects(target.get()));
}

// Empty-element columns leave their fields unset; the root's name is matched ignoring case.
TEST_F(DumpReaderTest, EmptyElementsAndCaseOfNames) {
  std::string dump = goodDump();
  std::vector<std::string> lines = splitLines(dump);
  lines[1] = "<BRINDOR>";
  lines.back() = "</BRINDOR>";
  size_t i = findLine(lines, ">-12.5</column>");
  std::string name = lines[i].substr(lines[i].find('"') + 1);
  name = name.substr(0, name.find('"'));
  lines[i] = "    <COLUMN name=\"" + name + "\"/>";
  writeFile(file("edited.xml"), joinLines(lines));

  Book target = createFullBook("dst");
  ASSERT_EQ(0, restore(target.get(), file("edited.xml")));
  std::vector<std::string> listed = listBook(target.get());
  bool found = false;
  for (const auto &line : listed)
    found = found || line.find(name + "=<unset>") != std::string::npos;
  EXPECT_TRUE(found);
}

// Tag and column names are matched ignoring case wherever they stand (end tags as their
// start tags, as XML wants); attribute names stay as XML has them.
TEST_F(DumpReaderTest, NamesInAnotherCase) {
  std::string dump = goodDump();
  std::vector<std::string> lines = splitLines(dump);
  for (auto &line : lines) {
    // A text of several lines ends on a later line.
    if (line.find("</column>") != std::string::npos)
      replaceIn(line, "</column>", "</Column>");
    size_t open = line.find("<column name=\"");
    if (open == std::string::npos)
      continue;
    size_t first = open + 14;
    size_t last = line.find('"', first);
    for (size_t k = first; k < last; k++)
      line[k] = static_cast<char>(std::toupper(static_cast<unsigned char>(line[k])));
    replaceIn(line, "<column name=", "<Column name=");
  }
  for (auto &line : lines) {
    if (line.rfind("  <object id=", 0) == 0)
      replaceIn(line, "<object id=", "<OBJECT id=");
    else if (line == "  </object>")
      line = "  </OBJECT>";
  }
  writeFile(file("cased.xml"), joinLines(lines));

  Book source = createFullBook("ref");
  fillEveryTable(source.get());
  Book target = createFullBook("dst");
  ASSERT_EQ(0, restore(target.get(), file("cased.xml")));
  EXPECT_EQ(listBook(source.get()), listBook(target.get()));
}

// The reader context also works when the XML reader leaves the entities to it.
TEST_F(DumpReaderTest, ReaderContextDecodesEntitiesItself) {
  goodDump();
  Book source = createFullBook("ref");
  fillEveryTable(source.get());
  Book target = createFullBook("dst");
  ASSERT_EQ(0, BE_Book_BeginEdit(target.get(), 0));
  velk::XmlContextPtr ctx(BE_DbXmlCtx_new(0xB9, target.get(), 0));
  ASSERT_TRUE(VELK_XmlCtx_GetFlags(ctx.get()) & VELK_XML_FLAGS_NO_DECODE);
  EXPECT_EQ(0, VELK_XMLContext_ReadFromFile(ctx.get(), file("good.xml").c_str()));
  EXPECT_STREQ("DB_FILE", BE_DbGroup_GetGroupName(BE_DbXmlCtx_GetCurrentGroup(ctx.get())));
  ctx.reset();
  ASSERT_EQ(0, BE_Book_EndEdit(target.get(), 0));
  EXPECT_EQ(listBook(source.get()), listBook(target.get()));
}

TEST_F(DumpReaderTest, MissingFile) {
  Book target = createFullBook("dst");
  EXPECT_LT(restore(target.get(), file("none.xml")), 0);
}

}  // namespace
