#include <gtest/gtest.h>
#include <velkano/error.h>
#include <velkano/stringlist.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>
#include <velkano/holders.h>

namespace {

std::vector<std::string> stringlistEntriesOf(const VELK_STRINGLIST *sl) {
  std::vector<std::string> out;
  for (auto *e = VELK_StringList_FirstEntry(sl); e; e = VELK_StringListEntry_Next(e))
    out.push_back(VELK_StringListEntry_Data(e));
  return out;
}

std::vector<std::string> stringlistTextsOf(const VELK_STRINGLIST2 *sl2) {
  std::vector<std::string> out;
  auto *it = VELK_StringList2_First(sl2);
  for (const char *t = it ? VELK_StringList2Iterator_Data(it) : nullptr; t;
       t = VELK_StringList2Iterator_Next(it))
    out.push_back(t);
  VELK_StringList2Iterator_free(it);
  return out;
}

using Texts = std::vector<std::string>;

}  // namespace

TEST(VelkStringList, AppendReportsAddedAndSkippedDuplicates) {
  velk::StringListPtr sl(VELK_StringList_new());
  EXPECT_EQ(nullptr, VELK_StringList_FirstString(sl.get()));
  EXPECT_EQ(1, VELK_StringList_AppendString(sl.get(), "a", 0, 1));
  EXPECT_EQ(0, VELK_StringList_AppendString(sl.get(), "a", 0, 1));
  EXPECT_EQ(1, VELK_StringList_AppendString(sl.get(), "a", 0, 0));
  EXPECT_EQ(1, VELK_StringList_AppendString(sl.get(), strdup("b"), 1, 1));
  EXPECT_EQ(0, VELK_StringList_AppendString(sl.get(), strdup("b"), 1, 1));  // freed though skipped
  EXPECT_EQ(VELK_ERROR_INVALID, VELK_StringList_AppendString(sl.get(), nullptr, 0, 0));
  EXPECT_EQ((Texts{"a", "a", "b"}), stringlistEntriesOf(sl.get()));
  EXPECT_EQ(3u, VELK_StringList_Count(sl.get()));
  EXPECT_STREQ("a", VELK_StringList_FirstString(sl.get()));
}

TEST(VelkStringList, SplitsAtAnyDelimiter) {
  const struct {
    const char *text;
    const char *delimiters;
    int checkDouble;
    Texts expected;
  } cases[] = {
      {"a;b,c", ";,", 0, {"a", "b", "c"}},
      {"a;;b;", ";", 0, {"a", "", "b", ""}},
      {" a ; b ", ";", 0, {" a ", " b "}},
      {"x;y;x;y;z", ";", 1, {"x", "y", "z"}},
      {"x;y;x", ";", 0, {"x", "y", "x"}},
      {"name=value", "=", 1, {"name", "value"}},
      {"abc", ";", 0, {"abc"}},
      {"", ";", 0, {}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.text);
    velk::StringListPtr sl(VELK_StringList_fromString(c.text, c.delimiters, c.checkDouble));
    ASSERT_TRUE(sl);
    EXPECT_EQ(c.expected, stringlistEntriesOf(sl.get()));
  }
  EXPECT_EQ(nullptr, VELK_StringList_fromString(nullptr, ";", 0));
}

TEST(VelkStringList, SortsByBytesAscendingOrDescending) {
  const std::pair<int, Texts> cases[] = {
      {1, {"10", "9", "B", "a", "c"}},
      {0, {"c", "a", "B", "9", "10"}},
  };
  for (const auto &[ascending, expected] : cases) {
    velk::StringListPtr sl(VELK_StringList_fromString("c,a,B,10,9", ",", 0));
    VELK_StringList_Sort(sl.get(), ascending, VELK_StringList_SortModeBytes);
    EXPECT_EQ(expected, stringlistEntriesOf(sl.get())) << "ascending " << ascending;
  }
}

TEST(VelkStringList2, AppendInsertModeIndexAndCopy) {
  velk::StringList2Ptr sl2(VELK_StringList2_new());
  EXPECT_EQ(nullptr, VELK_StringList2_First(sl2.get()));
  ASSERT_EQ(0, VELK_StringList2_AppendString(sl2.get(), "Income", 0, 1));
  const char *first = VELK_StringList2_GetStringAt(sl2.get(), 0);
  ASSERT_EQ(0, VELK_StringList2_AppendString(sl2.get(), "Income", 0, 1));
  ASSERT_EQ(0, VELK_StringList2_AppendString(sl2.get(), strdup("Expense"), 1, 0));
  ASSERT_EQ(0, VELK_StringList2_AppendString(sl2.get(), "Expense", 0, 0));
  for (int i = 0; i < 100; ++i) VELK_StringList2_AppendString(sl2.get(), "more", 0, 1);
  EXPECT_EQ(first, VELK_StringList2_GetStringAt(sl2.get(), 0));  // texts stay put as the list grows
  EXPECT_EQ((Texts{"Income", "Expense", "Expense", "more"}), stringlistTextsOf(sl2.get()));
  EXPECT_EQ(4u, VELK_StringList2_GetCount(sl2.get()));
  EXPECT_EQ(nullptr, VELK_StringList2_GetStringAt(sl2.get(), 4));
  velk::StringList2Ptr copy(VELK_StringList2_dup(sl2.get()));
  sl2.reset();
  EXPECT_EQ((Texts{"Income", "Expense", "Expense", "more"}), stringlistTextsOf(copy.get()));
}
