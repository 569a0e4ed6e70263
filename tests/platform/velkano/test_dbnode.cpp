/*
 * Exercises an in-memory tree in which groups hold child groups and named variables, and a
 * variable holds an ordered list of text, integer or binary values. Each test builds its own root
 * with newGroup(), fills it through path-based setters and checks it through getters, counts and
 * sibling walks. Flags decide whether a path step is found, created, emptied or refused. The
 * DbNodePtr holds the root, while pointers to inner groups and variables are borrowed from that
 * tree and are not released separately, except where freeing a child is itself under test. The
 * last test carries string lists into a variable and back.
 */
#include <gtest/gtest.h>
#include "dbnode_testing.h"
#include <velkano/dbnode.h>
#include <velkano/error.h>
#include <velkano/stringlist.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>
#include <velkano/holders.h>

namespace {

// Returns names in sibling order, copied into strings, so the result stays usable after the tree
// changes.
std::vector<std::string> childGroupNames(VELK_DB_NODE *node) {
  std::vector<std::string> names;
  for (VELK_DB_NODE *g = VELK_DB_GetFirstGroup(node); g; g = VELK_DB_GetNextGroup(g))
    names.push_back(VELK_DB_GroupName(g));
  return names;
}

// One row of the flag table. The last two fields are compared only when a group comes back, so
// they say nothing in the row that expects none.
struct GetGroupCase {
  const char *label;
  uint32_t flags;
  bool preexisting;   // a group "sub" holding a variable exists before the call
  bool expectGroup;   // the call returns a group
  int groupsAfter;    // child groups of the root afterwards
  bool varKept;       // the returned group still holds the variable
  bool sameAsBefore;  // the returned group is the one that existed
};

class DbGetGroupFlags : public ::testing::TestWithParam<GetGroupCase> {};

TEST_P(DbGetGroupFlags, ActsAsTheFlagsSay) {
  const GetGroupCase &c = GetParam();
  velk::DbNodePtr root = newGroup();
  // Stays null when nothing existed, so a newly created group can never count as the same one.
  VELK_DB_NODE *before = nullptr;
  if (c.preexisting) {
    before = VELK_DB_GetGroup(root.get(), VELK_DB_FLAGS_DEFAULT, "sub");
    ASSERT_EQ(0, VELK_DB_SetIntValue(before, 0, "v", 1));
  }
  // Asks for "SUB" although the group was made as "sub", so the rows that find it also depend on
  // names matching without regard to case.
  VELK_DB_NODE *got = VELK_DB_GetGroup(root.get(), c.flags, "SUB");
  ASSERT_EQ(c.expectGroup, got != nullptr);
  // Counted before the early return, so the row that gets no group still proves that none was left
  // behind.
  EXPECT_EQ(c.groupsAfter, VELK_DB_Groups_Count(root.get()));
  if (!got) return;
  // The default of 0 makes an emptied or new group, which has no "v", compare as not kept.
  EXPECT_EQ(c.varKept, VELK_DB_GetIntValue(got, "v", 0, 0) == 1);
  EXPECT_EQ(c.sameAsBefore, got == before);
}

// The rows separate three outcomes for an existing group: it is returned as it is, a second one of
// the same name is added beside it, or it is emptied while its node stays the same. The label
// becomes part of the test name, so it must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, DbGetGroupFlags,
    ::testing::Values(
        GetGroupCase{"DefaultGets", VELK_DB_FLAGS_DEFAULT, true, true, 1, true, true},
        GetGroupCase{"DefaultCreates", VELK_DB_FLAGS_DEFAULT, false, true, 1, false, false},
        GetGroupCase{"ZeroGets", 0, true, true, 1, true, true},
        GetGroupCase{"MustExistFinds", VELK_DB_FLAGS_PATHMUSTEXIST, true, true, 1, true, true},
        GetGroupCase{"MustExistNeverCreates", VELK_DB_FLAGS_PATHMUSTEXIST, false, false, 0, false,
                     false},
        GetGroupCase{"CreateAlwaysAdds", VELK_DB_FLAGS_CREATE_GROUP, true, true, 2, false, false},
        GetGroupCase{"CreateOnEmpty", VELK_DB_FLAGS_CREATE_GROUP, false, true, 1, false, false},
        GetGroupCase{"OverwriteEmptiesInPlace", VELK_DB_FLAGS_OVERWRITE_GROUPS, true, true, 1,
                     false, true},
        GetGroupCase{"OverwriteCreates", VELK_DB_FLAGS_OVERWRITE_GROUPS, false, true, 1, false,
                     false}),
    [](const auto &info) { return std::string(info.param.label); });

TEST(DbNode, PathsCreateIntermediateGroupsAndMustExistChecksEveryStep) {
  velk::DbNodePtr root = newGroup();
  // A failed lookup must not leave part of the path behind, hence the count of 0 that follows.
  EXPECT_EQ(nullptr, VELK_DB_GetGroup(root.get(), VELK_DB_FLAGS_PATHMUSTEXIST, "a/b/c"));
  EXPECT_EQ(0, VELK_DB_Groups_Count(root.get()));
  VELK_DB_NODE *c = VELK_DB_GetGroup(root.get(), VELK_DB_FLAGS_DEFAULT, "a/b/c");
  ASSERT_NE(nullptr, c);
  // Leading, doubled and trailing slashes add no path steps, and each step ignores case.
  EXPECT_EQ(c, VELK_DB_GetGroup(root.get(), VELK_DB_FLAGS_PATHMUSTEXIST, "/A//B/C/"));
  // With "always add" only the last element is new.
  VELK_DB_GetGroup(root.get(), VELK_DB_FLAGS_CREATE_GROUP, "a/b/c");
  // "a" was reused, and the count on b below shows two groups named "c": the one from the default
  // call and the one just added.
  EXPECT_EQ(1, VELK_DB_Groups_Count(root.get()));
  VELK_DB_NODE *b = VELK_DB_GetGroup(root.get(), VELK_DB_FLAGS_PATHMUSTEXIST, "a/b");
  EXPECT_EQ(2, VELK_DB_Groups_Count(b));
  // A null path stands for the starting group itself.
  EXPECT_EQ(root.get(), VELK_DB_GetGroup(root.get(), 0, nullptr));
}

TEST(DbNode, NamesMatchIgnoringAsciiCaseAndKeepTheirSpelling) {
  velk::DbNodePtr root = newGroup();
  // This call creates both the group and the variable, and the spelling used here is the one that
  // must be reported later, whatever case the lookups use.
  ASSERT_EQ(0, VELK_DB_SetCharValue(root.get(), 0, "Job/Code", "X1"));
  EXPECT_STREQ("X1", VELK_DB_GetCharValue(root.get(), "job/CODE", 0, nullptr));
  EXPECT_STREQ("X1", VELK_DB_GetCharValue(root.get(), "JOB/code", 0, nullptr));
  VELK_DB_NODE *job = VELK_DB_FindFirstGroup(root.get(), "jOb");
  ASSERT_NE(nullptr, job);
  EXPECT_STREQ("Job", VELK_DB_GroupName(job));
  EXPECT_STREQ("Code", VELK_DB_VariableName(VELK_DB_GetFirstVar(job)));
  // Only ASCII letters fold: non-ASCII bytes must match exactly.
  ASSERT_EQ(0, VELK_DB_SetIntValue(root.get(), 0, "\xc3\x84rger", 1));
  // The two spellings differ only in their second byte, 84 against a4. That gap is 0x20, the same
  // as between ASCII upper and lower case, so folding every byte would wrongly find the variable.
  EXPECT_EQ(-1, VELK_DB_GetIntValue(root.get(), "\xc3\xa4rger", 0, -1));
  // The leading bytes are the same as stored and only the ASCII letters change case, so this
  // lookup succeeds.
  EXPECT_EQ(1, VELK_DB_GetIntValue(root.get(), "\xc3\x84RGER", 0, -1));
}

// Without the overwrite flag each setter appends a value, so one variable can hold several, even
// of different types: "date", "amount" and 7 sit at indexes 0, 1 and 2. An index past the end or
// below 0 gives the caller's default.
TEST(DbNode, SettersAppendOrOverwriteValues) {
  velk::DbNodePtr root = newGroup();
  ASSERT_EQ(0, VELK_DB_SetCharValue(root.get(), VELK_DB_FLAGS_DEFAULT, "columns", "date"));
  ASSERT_EQ(0, VELK_DB_SetCharValue(root.get(), VELK_DB_FLAGS_DEFAULT, "columns", "amount"));
  ASSERT_EQ(0, VELK_DB_SetIntValue(root.get(), 0, "columns", 7));
  EXPECT_EQ(3, VELK_DB_ValueCount(root.get(), "columns"));
  EXPECT_STREQ("date", VELK_DB_GetCharValue(root.get(), "columns", 0, nullptr));
  EXPECT_STREQ("amount", VELK_DB_GetCharValue(root.get(), "columns", 1, nullptr));
  EXPECT_EQ(7, VELK_DB_GetIntValue(root.get(), "columns", 2, 0));
  EXPECT_STREQ("none", VELK_DB_GetCharValue(root.get(), "columns", 3, "none"));
  EXPECT_STREQ("none", VELK_DB_GetCharValue(root.get(), "columns", -1, "none"));

  // Overwriting drops all three earlier values, not just the first, and keeps a single variable.
  ASSERT_EQ(0, VELK_DB_SetCharValue(root.get(), VELK_DB_FLAGS_OVERWRITE_VARS, "columns", "x"));
  EXPECT_EQ(1, VELK_DB_ValueCount(root.get(), "columns"));
  EXPECT_STREQ("x", VELK_DB_GetCharValue(root.get(), "columns", 0, nullptr));
  EXPECT_EQ(1, VELK_DB_Variables_Count(root.get()));

  // Null text and an empty variable name are refused with the same code.
  EXPECT_EQ(VELK_ERROR_INVALID, VELK_DB_SetCharValue(root.get(), 0, "t", nullptr));
  EXPECT_EQ(VELK_ERROR_INVALID, VELK_DB_SetCharValue(root.get(), 0, "", "x"));
  // PATHMUSTEXIST: a setter creates no group.
  EXPECT_GT(0, VELK_DB_SetIntValue(root.get(), VELK_DB_FLAGS_PATHMUSTEXIST, "nogroup/v", 1));
  EXPECT_EQ(0, VELK_DB_Groups_Count(root.get()));
}

// The default -99 is not the value of any row, so getting it back means the text was refused.
struct IntCoercionCase {
  const char *text;
  int expected;  // with default -99
};

class DbIntFromText : public ::testing::TestWithParam<IntCoercionCase> {};

TEST_P(DbIntFromText, TextReadsAsIntOnlyWhenItIsADecimalInteger) {
  velk::DbNodePtr root = newGroup();
  ASSERT_EQ(0, VELK_DB_SetCharValue(root.get(), 0, "v", GetParam().text));
  EXPECT_EQ(GetParam().expected, VELK_DB_GetIntValue(root.get(), "v", 0, -99));
}

// The whole text must be a number that fits an int: 2147483647 is accepted and one more is not. A
// leading sign or zeros are fine, but a leading space, a lone sign, trailing characters and empty
// text give the default.
INSTANTIATE_TEST_SUITE_P(Table, DbIntFromText,
                         ::testing::Values(IntCoercionCase{"42", 42}, IntCoercionCase{"-7", -7},
                                           IntCoercionCase{"+5", 5}, IntCoercionCase{"007", 7},
                                           IntCoercionCase{"2147483647", 2147483647},
                                           IntCoercionCase{"2147483648", -99},
                                           IntCoercionCase{"4x", -99}, IntCoercionCase{"", -99},
                                           IntCoercionCase{" 5", -99}, IntCoercionCase{"-", -99},
                                           IntCoercionCase{"1.5", -99}));

TEST(DbNode, IntegersReadAsDecimalTextAndKeepTheirType) {
  velk::DbNodePtr root = newGroup();
  ASSERT_EQ(0, VELK_DB_SetIntValue(root.get(), 0, "page", -123));
  ASSERT_EQ(0, VELK_DB_SetCharValue(root.get(), 0, "text", "-123"));
  EXPECT_STREQ("-123", VELK_DB_GetCharValue(root.get(), "page", 0, nullptr));
  // Checked after the value was read as text, so that reading must not turn the stored integer
  // into a text value.
  EXPECT_EQ(VELK_DB_NodeType_ValueInt, VELK_DB_GetValueType(root.get(), "page", 0));
  EXPECT_EQ(VELK_DB_NodeType_ValueChar, VELK_DB_GetValueType(root.get(), "text", 0));
  // Index 1 is past the only value, and it gives the same answer as a variable that does not
  // exist.
  EXPECT_EQ(VELK_DB_NodeType_Unknown, VELK_DB_GetValueType(root.get(), "page", 1));
  EXPECT_EQ(VELK_DB_NodeType_Unknown, VELK_DB_GetValueType(root.get(), "missing", 0));
}

TEST(DbNode, BinaryValuesKeepEveryByte) {
  velk::DbNodePtr root = newGroup();
  // Zeros in the middle and at the end show that the length comes from the size argument: a C
  // string copy would stop after the first byte.
  const char bytes[] = {'a', 0, '\xff', '\n', 0};
  ASSERT_EQ(0, VELK_DB_SetBinValue(root.get(), 0, "data", bytes, sizeof bytes));
  // Null data is valid with size 0 and stores an empty value, whereas null with size 4 is refused
  // at the end of this test.
  ASSERT_EQ(0, VELK_DB_SetBinValue(root.get(), 0, "data", nullptr, 0));
  // Starts at a wrong value, so a getter that fails to write the size is noticed.
  uint32_t size = 99;
  const void *got = VELK_DB_GetBinValue(root.get(), "data", 0, nullptr, 0, &size);
  ASSERT_EQ(sizeof bytes, size);
  EXPECT_EQ(0, memcmp(bytes, got, sizeof bytes));
  // An empty value must give a non-null pointer, since null is the default passed here and would
  // mean that no value was found.
  ASSERT_NE(nullptr, VELK_DB_GetBinValue(root.get(), "data", 1, nullptr, 0, &size));
  EXPECT_EQ(0u, size);
  EXPECT_EQ(VELK_DB_NodeType_ValueBin, VELK_DB_GetValueType(root.get(), "data", 0));
  // A binary value is neither a text nor an integer.
  EXPECT_STREQ("dflt", VELK_DB_GetCharValue(root.get(), "data", 0, "dflt"));
  EXPECT_EQ(5, VELK_DB_GetIntValue(root.get(), "data", 0, 5));

  const char fallback[] = "fb";
  // Compares addresses, not contents: the caller's own default pointer comes back, and size
  // becomes the default's size.
  EXPECT_EQ(fallback, VELK_DB_GetBinValue(root.get(), "missing", 0, fallback, 2, &size));
  EXPECT_EQ(2u, size);
  ASSERT_EQ(0, VELK_DB_SetIntValue(root.get(), 0, "n", 3));
  // An integer does not read as binary, but text does, with its length not counting the
  // terminator: "abc" gives 3.
  EXPECT_EQ(fallback, VELK_DB_GetBinValue(root.get(), "n", 0, fallback, 2, &size));
  ASSERT_EQ(0, VELK_DB_SetCharValue(root.get(), 0, "t", "abc"));
  EXPECT_EQ(0, memcmp("abc", VELK_DB_GetBinValue(root.get(), "t", 0, nullptr, 0, &size), 3));
  EXPECT_EQ(3u, size);
  EXPECT_EQ(VELK_ERROR_INVALID, VELK_DB_SetBinValue(root.get(), 0, "x", nullptr, 4));
}

TEST(DbNode, DeleteVarRemovesAndIgnoresMissing) {
  velk::DbNodePtr root = newGroup();
  ASSERT_EQ(0, VELK_DB_SetCharValue(root.get(), 0, "a/name", "x"));
  EXPECT_EQ(0, VELK_DB_DeleteVar(root.get(), "A/NAME"));
  EXPECT_EQ(nullptr, VELK_DB_GetCharValue(root.get(), "a/name", 0, nullptr));
  // Deleting what is already gone counts as success, and so does a path through a group that does
  // not exist, which must not be created on the way.
  EXPECT_EQ(0, VELK_DB_DeleteVar(root.get(), "a/name"));
  EXPECT_EQ(0, VELK_DB_DeleteVar(root.get(), "nogroup/name"));
  EXPECT_EQ(1, VELK_DB_Groups_Count(root.get()));  // the group stays
}

// Groups and variables are created in turn, so each walk has to step over nodes of the other kind.
TEST(DbNode, IterationFollowsInsertionOrderAndSkipsTheOtherKind) {
  velk::DbNodePtr root = newGroup();
  VELK_DB_GetGroup(root.get(), VELK_DB_FLAGS_CREATE_GROUP, "element");
  ASSERT_EQ(0, VELK_DB_SetIntValue(root.get(), 0, "v1", 1));
  VELK_DB_GetGroup(root.get(), VELK_DB_FLAGS_CREATE_GROUP, "other");
  ASSERT_EQ(0, VELK_DB_SetCharValue(root.get(), 0, "v2", "x"));
  // Adds a second value to the existing v2, so the variable walk and count still see two
  // variables.
  ASSERT_EQ(0, VELK_DB_SetCharValue(root.get(), 0, "v2", "y"));
  VELK_DB_GetGroup(root.get(), VELK_DB_FLAGS_CREATE_GROUP, "Element");

  EXPECT_EQ((std::vector<std::string>{"element", "other", "Element"}), childGroupNames(root.get()));
  int elements = 0;
  // Finds "element" and "Element" but not "other". First and next are given different spellings on
  // purpose, as case must not matter in either.
  for (VELK_DB_NODE *g = VELK_DB_FindFirstGroup(root.get(), "ELEMENT"); g;
       g = VELK_DB_FindNextGroup(g, "element"))
    ++elements;
  EXPECT_EQ(2, elements);

  std::vector<std::string> vars;
  for (VELK_DB_NODE *v = VELK_DB_GetFirstVar(root.get()); v; v = VELK_DB_GetNextVar(v)) {
    vars.push_back(VELK_DB_VariableName(v));
    // Given a variable node instead of a group, a null name refers to that variable itself. The
    // checks on v2 below use the same rule, and there an empty name works as null does.
    EXPECT_TRUE(VELK_DB_VariableExists(v, nullptr));
  }
  EXPECT_EQ((std::vector<std::string>{"v1", "v2"}), vars);
  VELK_DB_NODE *v2 = VELK_DB_GetNextVar(VELK_DB_GetFirstVar(root.get()));
  EXPECT_EQ(2, VELK_DB_ValueCount(v2, nullptr));
  EXPECT_STREQ("y", VELK_DB_GetCharValue(v2, nullptr, 1, nullptr));
  EXPECT_EQ(VELK_DB_NodeType_ValueChar, VELK_DB_GetValueType(v2, "", 0));
  EXPECT_EQ(3, VELK_DB_Groups_Count(root.get()));
  EXPECT_EQ(2, VELK_DB_Variables_Count(root.get()));
}

TEST(DbNode, ClearGroupEmptiesTheGroupAtThePath) {
  velk::DbNodePtr root = newGroup();
  ASSERT_EQ(0, VELK_DB_SetIntValue(root.get(), 0, "a/b/v", 1));
  ASSERT_EQ(0, VELK_DB_SetIntValue(root.get(), 0, "a/w", 1));
  // The group itself has to survive and lose both its child group and its variable, so the lookup
  // after this must still find it.
  EXPECT_EQ(0, VELK_DB_ClearGroup(root.get(), "A"));
  VELK_DB_NODE *a = VELK_DB_GetGroup(root.get(), VELK_DB_FLAGS_PATHMUSTEXIST, "a");
  ASSERT_NE(nullptr, a);
  EXPECT_EQ(0, VELK_DB_Groups_Count(a) + VELK_DB_Variables_Count(a));
  // Clearing does not create a missing group, it reports that nothing was found.
  EXPECT_EQ(VELK_ERROR_NOT_FOUND, VELK_DB_ClearGroup(root.get(), "missing"));
  // With a null path the root itself is emptied, which also removes "a", and any pointer to it
  // held from before must not be used again.
  EXPECT_EQ(0, VELK_DB_ClearGroup(root.get(), nullptr));
  EXPECT_EQ(0, VELK_DB_Groups_Count(root.get()));
}

TEST(DbNode, DupIsDeepAndIndependent) {
  velk::DbNodePtr root = newGroup("orig");
  ASSERT_EQ(0, VELK_DB_SetCharValue(root.get(), 0, "g/h/v", "x"));
  velk::DbNodePtr copy(VELK_DB_Group_dup(root.get()));
  // Changes the original after copying, two groups down, so a copy that shared nested nodes would
  // show "changed".
  ASSERT_EQ(0, VELK_DB_SetCharValue(root.get(), VELK_DB_FLAGS_OVERWRITE_VARS, "g/h/v", "changed"));
  EXPECT_STREQ("x", VELK_DB_GetCharValue(copy.get(), "g/h/v", 0, nullptr));
  EXPECT_STREQ("orig", VELK_DB_GroupName(copy.get()));
}

TEST(DbNode, AddGroupChildrenCopiesAlsoIntoItself) {
  velk::DbNodePtr dst = newGroup();
  velk::DbNodePtr src = newGroup();
  ASSERT_EQ(0, VELK_DB_SetCharValue(dst.get(), 0, "name", "old"));
  ASSERT_EQ(0, VELK_DB_SetCharValue(dst.get(), 0, "keep", "k"));
  ASSERT_EQ(0, VELK_DB_SetCharValue(src.get(), 0, "NAME", "new"));
  ASSERT_EQ(0, VELK_DB_SetIntValue(src.get(), 0, "element/id", 1));
  // Variables replace those of the same name, ignoring case, so "NAME" leaves one value under
  // "name", and "keep" is untouched because src has no such variable.
  ASSERT_EQ(0, VELK_DB_AddGroupChildren(dst.get(), src.get()));
  EXPECT_EQ(1, VELK_DB_ValueCount(dst.get(), "name"));
  EXPECT_STREQ("new", VELK_DB_GetCharValue(dst.get(), "name", 0, nullptr));
  EXPECT_STREQ("k", VELK_DB_GetCharValue(dst.get(), "keep", 0, nullptr));
  EXPECT_EQ(1, VELK_DB_GetIntValue(dst.get(), "element/id", 0, 0));
  // src is unchanged and independent.
  ASSERT_EQ(0, VELK_DB_SetIntValue(src.get(), VELK_DB_FLAGS_OVERWRITE_VARS, "element/id", 2));
  EXPECT_EQ(1, VELK_DB_GetIntValue(dst.get(), "element/id", 0, 0));

  // Source and target are the same group, so the copying must end although it adds to the list it
  // reads from. The child group "element" is doubled, while the variables replace themselves and
  // stay at two.
  ASSERT_EQ(0, VELK_DB_AddGroupChildren(dst.get(), dst.get()));
  EXPECT_EQ(2, VELK_DB_Groups_Count(dst.get()));
  EXPECT_EQ(2, VELK_DB_Variables_Count(dst.get()));
}

TEST(DbNode, FreeingAChildUnlinksIt) {
  velk::DbNodePtr root = newGroup();
  VELK_DB_NODE *a = VELK_DB_GetGroup(root.get(), 0, "a");
  VELK_DB_GetGroup(root.get(), 0, "b");
  // The root must forget the child at once, otherwise the walk below and the later release of the
  // root would reach freed memory.
  VELK_DB_Group_free(a);
  EXPECT_EQ((std::vector<std::string>{"b"}), childGroupNames(root.get()));
  VELK_DB_Group_free(nullptr);
}

// Copies the strings in list order, so duplicates and their positions can be compared with a plain
// vector.
std::vector<std::string> listTexts(const VELK_STRINGLIST2 *sl) {
  std::vector<std::string> texts;
  for (unsigned int i = 0; i < VELK_StringList2_GetCount(sl); ++i)
    texts.push_back(VELK_StringList2_GetStringAt(sl, i));
  return texts;
}

TEST(DbStringList2, ListsRoundTripThroughOneVariable) {
  velk::DbNodePtr root = newGroup();
  velk::StringList2Ptr list(VELK_StringList2_new());
  // "Giro" appears twice because the list must keep duplicates and their order on the way through
  // the database.
  for (const char *t : {"Giro", "Savings", "Giro"})
    ASSERT_EQ(0, VELK_StringList2_AppendString(list.get(), t, 0, 0));
  // Puts an older value in place, so the count of 3 below proves that storing a list replaces the
  // variable's values instead of appending to them.
  ASSERT_EQ(0, VELK_DB_SetCharValue(root.get(), 0, "lines", "stale"));
  ASSERT_EQ(0, VELK_StringList2_toDb(list.get(), root.get(), "lines"));
  EXPECT_EQ(3, VELK_DB_ValueCount(root.get(), "lines"));
  velk::StringList2Ptr back(VELK_StringList2_fromDb(root.get(), "LINES"));
  ASSERT_NE(nullptr, back);
  EXPECT_EQ((std::vector<std::string>{"Giro", "Savings", "Giro"}), listTexts(back.get()));

  // An empty list stays an empty list; a missing variable gives none.
  velk::StringList2Ptr empty(VELK_StringList2_new());
  // Storing an empty list must still leave a trace of the variable, or reading it back could not
  // be told apart from a variable that was never set.
  ASSERT_EQ(0, VELK_StringList2_toDb(empty.get(), root.get(), "none"));
  velk::StringList2Ptr emptyBack(VELK_StringList2_fromDb(root.get(), "none"));
  ASSERT_NE(nullptr, emptyBack);
  EXPECT_EQ(0u, VELK_StringList2_GetCount(emptyBack.get()));
  EXPECT_EQ(nullptr, VELK_StringList2_fromDb(root.get(), "missing"));

  // Integers read as their text.
  ASSERT_EQ(0, VELK_DB_SetIntValue(root.get(), 0, "nums", 12));
  velk::StringList2Ptr nums(VELK_StringList2_fromDb(root.get(), "nums"));
  EXPECT_EQ((std::vector<std::string>{"12"}), listTexts(nums.get()));
}

}  // namespace
