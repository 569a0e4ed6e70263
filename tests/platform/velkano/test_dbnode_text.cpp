/*
 * Exercises the text form of a node tree: trees are built through the setters, written to a buffer
 * or file, read back and compared by text and by value. toText and readText wrap the two
 * directions, and roundTrip chains them into a fresh group, so it also shows that writing what was
 * read gives the same text. Refused input is table-driven and checks the error code, the reported
 * line and that the target tree kept its content. LogCapture puts itself in as the logger's hook
 * for a scope, which is how reported lines and dump output reach the assertions.
 */
#include <gtest/gtest.h>
#include "dbnode_testing.h"
#include <testsupport.h>
#include <velkano/buffer.h>
#include <velkano/dbnode.h>
#include <velkano/error.h>
#include <velkano/holders.h>
#include <velkano/logger.h>

#include <dirent.h>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <vector>
#include <velkano/holders.h>

namespace {

// Builds the result from start and byte count, not as a C string, so a zero byte in the output
// would show up in comparisons.
std::string toText(VELK_DB_NODE *node, uint32_t flags = VELK_DB_FLAGS_DEFAULT) {
  velk::BufferPtr buf(VELK_Buffer_new(nullptr, 256, 0, 1));
  EXPECT_EQ(0, VELK_DB_WriteToBuffer(node, buf.get(), flags));
  return std::string(VELK_Buffer_GetStart(buf.get()), VELK_Buffer_GetUsedBytes(buf.get()));
}

// Hands over the size, so a text with a zero byte inside reaches the reader whole.
int readText(VELK_DB_NODE *node, const std::string &text, uint32_t flags = VELK_DB_FLAGS_DEFAULT) {
  return VELK_DB_ReadFromString(node, text.data(), uint32_t(text.size()), flags);
}

// Writes the tree, reads it back into a fresh group and expects the same text again.
velk::DbNodePtr roundTrip(VELK_DB_NODE *node) {
  const std::string text = toText(node);
  velk::DbNodePtr back = newGroup();
  EXPECT_EQ(0, readText(back.get(), text)) << text;
  // Equal texts show that write, read, write is stable, not that the values are right; tests that
  // care check those on the returned tree.
  EXPECT_EQ(text, toText(back.get()));
  return back;
}

// Collects what the logger hands to its hook while alive.
class LogCapture {
public:
  LogCapture() { previous_ = VELK_Logger_SetHookFn(&LogCapture::hook); }
  ~LogCapture() {
    VELK_Logger_SetHookFn(previous_);
    // The list is static and outlives this object, so messages left in it would show up in the
    // next capture. Two captures alive at once would share it.
    messages().clear();
  }
  // The hook receives no pointer to the capturing object, so the messages sit in a static that
  // both the hook and joined() can reach.
  static std::vector<std::string> &messages() {
    static std::vector<std::string> all;
    return all;
  }
  std::string joined() const {
    std::string all;
    for (const std::string &m : messages()) all += m + "\n";
    return all;
  }

private:
  static void hook(const char *, int, const char *text) { messages().push_back(text); }
  VELK_LOGGER_HOOK_FN previous_;
};

// Each entry serves as a value, as a group name and as a variable name. It may hold no slash,
// which separates path parts, and no zero byte, where c_str() would end.
class DbHostileText : public ::testing::TestWithParam<std::string> {};

TEST_P(DbHostileText, TextsAndNamesReadBackByteForByte) {
  const std::string &hostile = GetParam();
  velk::DbNodePtr root = newGroup();
  ASSERT_EQ(0, VELK_DB_SetCharValue(root.get(), 0, "value", hostile.c_str()));
  // A second value behind the hostile one shows that its end is found, even after a trailing
  // backslash or quote.
  ASSERT_EQ(0, VELK_DB_SetCharValue(root.get(), 0, "value", "second"));
  ASSERT_EQ(0, VELK_DB_SetCharValue(root.get(), 0, (hostile + "/inner").c_str(), hostile.c_str()));
  ASSERT_EQ(0, VELK_DB_SetIntValue(root.get(), 0, hostile.c_str(), 5));
  velk::DbNodePtr back = roundTrip(root.get());
  EXPECT_EQ(hostile, VELK_DB_GetCharValue(back.get(), "value", 0, ""));
  EXPECT_STREQ("second", VELK_DB_GetCharValue(back.get(), "value", 1, ""));
  EXPECT_EQ(hostile, VELK_DB_GetCharValue(back.get(), (hostile + "/inner").c_str(), 0, ""));
  EXPECT_EQ(5, VELK_DB_GetIntValue(back.get(), hostile.c_str(), 0, 0));
}

// The texts imitate parts of the format, such as quotes, escapes, line ends, binary literals,
// comments, braces, lists and numbers, or hold control bytes and invalid UTF-8. The last is 5002
// bytes long, far beyond the 256 given to the buffer in toText.
INSTANTIATE_TEST_SUITE_P(
    Table, DbHostileText,
    ::testing::Values(std::string("say \"hi\""), std::string("C:\\dir\\"), std::string("\\\""),
                      std::string("two\nlines\r\n"), std::string("tab\there"),
                      std::string("ctl\x01\x1f\x7f"), std::string("\xc3\xa4\xc3\xb6\xe2\x82\xac"),
                      std::string("bad utf8 \xff\xfe\x80"), std::string("bin:\"00\""),
                      std::string("# not a comment"), std::string("} {"), std::string("a = b"),
                      std::string("()"), std::string("12"), std::string("-"), std::string(" "),
                      std::string(5000, 'x').append("\"\\")));

TEST(DbText, IntegerAndTextValuesStayApart) {
  velk::DbNodePtr root = newGroup();
  ASSERT_EQ(0, VELK_DB_SetIntValue(root.get(), 0, "n", 12));
  ASSERT_EQ(0, VELK_DB_SetCharValue(root.get(), 0, "n", "12"));
  // Written as a subtraction because 2147483648 does not fit a 32-bit int and the minus sign would
  // be applied only afterwards. This is the lowest such value.
  ASSERT_EQ(0, VELK_DB_SetIntValue(root.get(), 0, "n", -2147483647 - 1));
  velk::DbNodePtr back = roundTrip(root.get());
  EXPECT_EQ(VELK_DB_NodeType_ValueInt, VELK_DB_GetValueType(back.get(), "n", 0));
  EXPECT_EQ(VELK_DB_NodeType_ValueChar, VELK_DB_GetValueType(back.get(), "n", 1));
  EXPECT_EQ(-2147483647 - 1, VELK_DB_GetIntValue(back.get(), "n", 2, 0));
}

TEST(DbText, BinaryValuesAndEmptyVariablesReadBack) {
  velk::DbNodePtr root = newGroup();
  std::string all;
  for (int i = 0; i < 256; ++i) all += char(i);
  ASSERT_EQ(0, VELK_DB_SetBinValue(root.get(), 0, "data", all.data(), uint32_t(all.size())));
  // A binary value of length zero is still a value with a type, unlike the variable below, which
  // exists but has a value count of 0.
  ASSERT_EQ(0, VELK_DB_SetBinValue(root.get(), 0, "data", "", 0));
  ASSERT_EQ(0, VELK_DB_SetEmptyVar(root.get(), 0, "nothing"));
  velk::DbNodePtr back = roundTrip(root.get());
  uint32_t size = 0;
  const void *bytes = VELK_DB_GetBinValue(back.get(), "data", 0, nullptr, 0, &size);
  ASSERT_EQ(256u, size);
  EXPECT_EQ(all, std::string(static_cast<const char *>(bytes), size));
  EXPECT_EQ(VELK_DB_NodeType_ValueBin, VELK_DB_GetValueType(back.get(), "data", 1));
  EXPECT_TRUE(VELK_DB_VariableExists(back.get(), "nothing"));
  EXPECT_EQ(0, VELK_DB_ValueCount(back.get(), "nothing"));
}

TEST(DbText, NestedAndRepeatedGroupsKeepTheirOrder) {
  velk::DbNodePtr root = newGroup("doc");
  ASSERT_EQ(0, VELK_DB_SetIntValue(root.get(), 0, "id", 0));
  VELK_DB_NODE *pages = VELK_DB_GetGroup(root.get(), VELK_DB_FLAGS_OVERWRITE_GROUPS, "printPages");
  for (int i = 1; i <= 3; ++i) {
    // The create flag adds another element on each pass although one already exists; the loop
    // below needs three separate siblings.
    VELK_DB_NODE *page = VELK_DB_GetGroup(pages, VELK_DB_FLAGS_CREATE_GROUP, "element");
    ASSERT_EQ(0, VELK_DB_SetIntValue(page, 0, "id", i));
    ASSERT_EQ(0, VELK_DB_SetIntValue(page, 0, "printBoxes/element/x", i * 10));
  }
  ASSERT_EQ(0, VELK_DB_SetCharValue(root.get(), 0, "name", "after the groups"));
  velk::DbNodePtr back = roundTrip(root.get());
  pages = VELK_DB_GetGroup(back.get(), VELK_DB_FLAGS_PATHMUSTEXIST, "printPages");
  ASSERT_NE(nullptr, pages);
  int expected = 1;
  for (VELK_DB_NODE *p = VELK_DB_FindFirstGroup(pages, "element"); p;
       p = VELK_DB_FindNextGroup(p, "element"), ++expected) {
    EXPECT_EQ(expected, VELK_DB_GetIntValue(p, "id", 0, 0));
    EXPECT_EQ(expected * 10, VELK_DB_GetIntValue(p, "printBoxes/element/x", 0, 0));
  }
  // Three elements leave the counter at 1 + 3 = 4. Without this check a tree with no elements
  // would pass, as the loop body would not run.
  EXPECT_EQ(4, expected);
  // The variable written after the group comes after it again.
  EXPECT_STREQ("name", VELK_DB_VariableName(VELK_DB_GetNextVar(VELK_DB_GetFirstVar(back.get()))));
}

TEST(DbText, HandWrittenTextWithCommentsAndLayout) {
  const std::string text =
      "# PIN file\n"
      "PIN_12345678_user = \"0815\"   # trailing comment\n"
      "\"odd name\"{ inner=1,2 ,\n  3 }\n"
      "flags=\"a\" , \"b\"\r\n"
      "x = -5 y = bin:\"0A0b\"\n";
  velk::DbNodePtr root = newGroup();
  ASSERT_EQ(0, readText(root.get(), text));
  // Names match without regard to case, and the quotes keep 0815 a text with its leading zero.
  EXPECT_STREQ("0815", VELK_DB_GetCharValue(root.get(), "pin_12345678_USER", 0, nullptr));
  EXPECT_EQ(3, VELK_DB_ValueCount(root.get(), "odd name/inner"));
  EXPECT_EQ(3, VELK_DB_GetIntValue(root.get(), "odd name/inner", 2, 0));
  EXPECT_STREQ("b", VELK_DB_GetCharValue(root.get(), "flags", 1, nullptr));
  EXPECT_EQ(-5, VELK_DB_GetIntValue(root.get(), "x", 0, 0));  // a value, not an error code
  uint32_t size = 0;
  const void *bytes = VELK_DB_GetBinValue(root.get(), "y", 0, nullptr, 0, &size);
  EXPECT_EQ(std::string("\x0a\x0b"), std::string(static_cast<const char *>(bytes), size));
  EXPECT_EQ(0, readText(root.get(), ""));
  EXPECT_EQ(0, VELK_DB_ReadFromString(root.get(), nullptr, 0, 0));
}

struct MalformedCase {
  // Becomes the last part of the test name, so it must be unique in the table and hold only
  // letters, digits or underscores.
  const char *label;
  // A std::string because the NulByte case holds a zero byte; its length of 9 is given there, as
  // the literal would otherwise end at the zero.
  std::string text;
  // Line, counted from 1, on which the reader notices the fault, which need not be the line where
  // the assignment began.
  int line;
};

class DbMalformedText : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(DbMalformedText, IsRefusedWithItsLineAndLeavesTheNodeAlone) {
  const MalformedCase &c = GetParam();
  velk::DbNodePtr root = newGroup();
  ASSERT_EQ(0, VELK_DB_SetCharValue(root.get(), 0, "kept", "yes"));
  ASSERT_EQ(0, VELK_DB_SetIntValue(root.get(), 0, "g/v", 1));
  const std::string before = toText(root.get());
  LogCapture log;
  EXPECT_EQ(VELK_ERROR_BAD_DATA, readText(root.get(), c.text));
  EXPECT_EQ(before, toText(root.get()));
  EXPECT_NE(std::string::npos, log.joined().find("line " + std::to_string(c.line) + ":"))
      << log.joined();
}

// Puts each opening brace on a line of its own, so the group at depth n opens on line n. Depth 2
// gives five lines, with v = 1 on the third.
std::string nestedGroups(int depth) {
  std::string text;
  for (int i = 0; i < depth; ++i) text += "g {\n";
  text += "v = 1\n";
  for (int i = 0; i < depth; ++i) text += "}\n";
  return text;
}

INSTANTIATE_TEST_SUITE_P(
    Table, DbMalformedText,
    ::testing::Values(
        MalformedCase{"UnterminatedText", "a = 1\nb = \"open", 2},
        MalformedCase{"LineFeedInText", "a = \"one\ntwo\"", 1},
        MalformedCase{"MissingValue", "a = 1\n\nb =\n", 4},
        MalformedCase{"TrailingComma", "a = 1,\n", 2},
        MalformedCase{"BareWord", "# c\na = word", 2},
        MalformedCase{"LeadingZero", "a = 007", 1},
        MalformedCase{"MinusZero", "a = -0", 1},
        MalformedCase{"PlusSign", "a = +4", 1},
        MalformedCase{"IntOverflow", "a = 2147483648", 1},
        MalformedCase{"NumberWithSuffix", "a = 12px", 1},
        MalformedCase{"UnknownEscape", "a = \"x\\q\"", 1},
        MalformedCase{"ShortHexEscape", "a = \"x\\x4\"", 1},
        MalformedCase{"NulEscape", "a = \"x\\x00\"", 1},
        MalformedCase{"NulByte", std::string("a = \"x\0y\"", 9), 1},
        MalformedCase{"OddBinary", "a = bin:\"abc\"", 1},
        MalformedCase{"BadBinary", "a = bin:\"zz\"", 1},
        MalformedCase{"BinaryWithoutQuote", "a = bin:00", 1},
        MalformedCase{"NoAssignment", "a \"x\"", 1},
        MalformedCase{"NameOnlyAtEnd", "a\n", 2},
        MalformedCase{"EmptyName", "\"\" = 1", 1},
        MalformedCase{"SlashInName", "\"a/b\" = 1", 1},
        MalformedCase{"StrayBrace", "a = 1\n}\n", 2},
        MalformedCase{"UnclosedGroup", "g {\n a = 1\n", 3},
        MalformedCase{"UnclosedEmptyList", "a = (\n", 2},
        MalformedCase{"TooDeep", nestedGroups(VELK_DB_MAX_DEPTH + 1), VELK_DB_MAX_DEPTH + 1}),
    [](const auto &info) { return std::string(info.param.label); });

TEST(DbText, NestingUpToTheLimitIsAccepted) {
  velk::DbNodePtr root = newGroup();
  ASSERT_EQ(0, readText(root.get(), nestedGroups(VELK_DB_MAX_DEPTH)));
  roundTrip(root.get());
  // A tree built deeper than the reader accepts is not written.
  std::string path;
  for (int i = 0; i <= VELK_DB_MAX_DEPTH; ++i) path += "g/";
  ASSERT_EQ(0, VELK_DB_SetIntValue(root.get(), 0, (path + "v").c_str(), 1));
  velk::BufferPtr buf(VELK_Buffer_new(nullptr, 64, 0, 1));
  EXPECT_GT(0, VELK_DB_WriteToBuffer(root.get(), buf.get(), VELK_DB_FLAGS_DEFAULT));
  EXPECT_EQ(0u, VELK_Buffer_GetUsedBytes(buf.get()));
}

TEST(DbText, ReadingMergesOrAddsAsTheFlagsSay) {
  const std::string text = "v = \"file\"\ng { a = 1 }\ng { b = 2 }\n";
  velk::DbNodePtr merged = newGroup();
  ASSERT_EQ(0, VELK_DB_SetCharValue(merged.get(), 0, "V", "own"));
  ASSERT_EQ(0, VELK_DB_SetIntValue(merged.get(), 0, "G/own", 0));
  ASSERT_EQ(0, readText(merged.get(), text, VELK_DB_FLAGS_DEFAULT));
  // The first file group merges into the existing one; the file's second stays apart.
  EXPECT_EQ(2, VELK_DB_Groups_Count(merged.get()));
  VELK_DB_NODE *first = VELK_DB_GetFirstGroup(merged.get());
  EXPECT_EQ(2, VELK_DB_Variables_Count(first));
  EXPECT_EQ(2, VELK_DB_GetIntValue(VELK_DB_GetNextGroup(first), "b", 0, 0));
  // Without an overwrite flag the file's value joins the existing one, so both own and file are
  // held.
  EXPECT_EQ(2, VELK_DB_ValueCount(merged.get(), "v"));

  velk::DbNodePtr added = newGroup();
  ASSERT_EQ(0, VELK_DB_SetCharValue(added.get(), 0, "v", "own"));
  VELK_DB_GetGroup(added.get(), 0, "g");
  // With the create flag neither file group merges, so the group already there and the two from
  // the file make 3. The overwrite flag replaces the value own.
  ASSERT_EQ(0, readText(added.get(), text,
                        VELK_DB_FLAGS_DEFAULT | VELK_DB_FLAGS_CREATE_GROUP |
                            VELK_DB_FLAGS_OVERWRITE_VARS));
  EXPECT_EQ(3, VELK_DB_Groups_Count(added.get()));
  EXPECT_EQ(1, VELK_DB_ValueCount(added.get(), "v"));
  EXPECT_STREQ("file", VELK_DB_GetCharValue(added.get(), "v", 0, nullptr));
}

TEST(DbText, WriteFlagsShapeTheText) {
  velk::DbNodePtr root = newGroup();
  ASSERT_EQ(0, VELK_DB_SetIntValue(root.get(), 0, "top", 1));
  ASSERT_EQ(0, VELK_DB_SetIntValue(root.get(), 0, "g/inner", 2));
  EXPECT_EQ("top = 1\ng {\n  inner = 2\n}\n\n", toText(root.get()));
  // Flags replace the default set as a whole: naming just these two drops the indentation and the
  // blank line after the group.
  EXPECT_EQ("top = 1\ng {\ninner = 2\n}\n",
            toText(root.get(), VELK_DB_FLAGS_WRITE_SUBGROUPS | VELK_DB_FLAGS_QUOTE_VALUES));
  EXPECT_EQ("top = 1\n", toText(root.get(), 0));
}

std::vector<std::string> folderEntries(const std::string &folder) {
  std::vector<std::string> names;
  velk::DirPtr dir(opendir(folder.c_str()));
  while (dirent *e = readdir(dir.get()))
    if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") names.push_back(e->d_name);
  return names;
}

TEST(DbText, FilesAreWrittenPrivatelyAndReplacedWithoutLeftovers) {
  testsupport::TempDir dir;
  const std::string path = dir.file("doc.db");
  velk::DbNodePtr root = newGroup("doc");
  ASSERT_EQ(0, VELK_DB_SetCharValue(root.get(), 0, "name", "Invoice \"A\""));
  ASSERT_EQ(0, VELK_DB_WriteFile(root.get(), path.c_str(), VELK_DB_FLAGS_DEFAULT));
  ASSERT_EQ(0, VELK_DB_SetCharValue(root.get(), VELK_DB_FLAGS_OVERWRITE_VARS, "name", "B"));
  ASSERT_EQ(0, VELK_DB_WriteFile(root.get(), path.c_str(), VELK_DB_FLAGS_DEFAULT));
  struct stat st {};
  ASSERT_EQ(0, stat(path.c_str(), &st));
  EXPECT_EQ(0600u, st.st_mode & 0777);
  // A helper file left over from either write would appear as a second entry.
  EXPECT_EQ(std::vector<std::string>{"doc.db"}, folderEntries(dir.path()));

  velk::DbNodePtr back = newGroup("doc");
  ASSERT_EQ(0, VELK_DB_ReadFile(back.get(), path.c_str(),
                               VELK_DB_FLAGS_DEFAULT | VELK_DB_FLAGS_CREATE_GROUP));
  EXPECT_STREQ("B", VELK_DB_GetCharValue(back.get(), "name", 0, nullptr));

  LogCapture log;
  EXPECT_EQ(VELK_ERROR_NOT_FOUND, VELK_DB_ReadFile(back.get(), dir.file("missing").c_str(), 0));
  testsupport::writeFile(dir.file("bad.db"), "ok = 1\nbroken = \n");
  EXPECT_EQ(VELK_ERROR_BAD_DATA, VELK_DB_ReadFile(back.get(), dir.file("bad.db").c_str(), 0));
  EXPECT_NE(std::string::npos, log.joined().find("bad.db: line 3:")) << log.joined();
  EXPECT_GT(0, VELK_DB_WriteFile(root.get(), dir.file("nofolder/x.db").c_str(), 0));
}

TEST(DbText, DumpWritesEveryLineToTheLog) {
  velk::DbNodePtr root = newGroup();
  ASSERT_EQ(0, VELK_DB_SetIntValue(root.get(), 0, "tanMethodId", 4));
  ASSERT_EQ(0, VELK_DB_SetBinValue(root.get(), 0, "g/imageData", "\x01", 1));
  LogCapture log;
  VELK_DB_Dump(root.get(), 2);
  const std::string all = log.joined();
  EXPECT_NE(std::string::npos, all.find("  tanMethodId = 4\n"));
  // Two blanks come from the indent passed in and two more from the depth of the group.
  EXPECT_NE(std::string::npos, all.find("    imageData = bin:\"01\"\n"));
}

}  // namespace
