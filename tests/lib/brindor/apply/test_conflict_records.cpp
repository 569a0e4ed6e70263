// The conflict and solution records: the chosen solution, running empty function fields,
// copies without functions.
#include "apply_test_support.h"

using namespace applytest;

namespace {

// Shared by the tests of this file and not reset by a fixture, so a test that checks it sets it to
// 0 first.
int execCalls = 0;
int countingExec(BE_DBCONFLICTSOLUTION *, BE_DBCONFLICT *) {
  execCalls++;
  // Exec gives 0 when no function is set, so a value other than 0 shows that the function's own
  // result is passed on.
  return -7;
}
int appendingCheck(BE_DBCONFLICTSOLUTION *, BE_DBCONFLICT *, BE_DBCONFLICT_LIST *list) {
  BE_DbConflict_List_Add(BE_DbConflict_new(), list);
  return 0;
}

// A conflict with two solutions labelled "a" and "b".
Conflict twoSolutions() {
  // The order of adding fixes the numbering: "a" becomes solution 1 and "b" solution 2.
  Conflict c(BE_DbConflict_new());
  for (const char *label : {"a", "b"}) {
    BE_DBCONFLICTSOLUTION *s = BE_DbConflictSolution_new();
    BE_DbConflictSolution_SetText(s, label);
    BE_DbConflictSolution_List_Add(s, BE_DbConflict_GetSolutionList(c.get()));
  }
  return c;
}

}  // namespace

TEST(ConflictRecords, SelectedSolutionFollowsTheOneBasedIndex) {
  // 0 and -1 lie below the range and 3 lies one past the two solutions. Such an index must give no
  // solution, not the nearest one.
  struct Case {
    int index;
    const char *expected;  // nullptr: none
  } cases[] = {{0, nullptr}, {-1, nullptr}, {3, nullptr}, {1, "a"}, {2, "b"}};
  Conflict c = twoSolutions();
  for (const Case &k : cases) {
    BE_DbConflict_SetSelectedSolutionIndex(c.get(), k.index);
    BE_DBCONFLICTSOLUTION *s = BE_DbConflict_GetSelectedSolution(c.get());
    if (k.expected == nullptr) {
      EXPECT_EQ(nullptr, s) << k.index;
    } else {
      ASSERT_NE(nullptr, s) << k.index;
      EXPECT_STREQ(k.expected, BE_DbConflictSolution_GetText(s));
    }
  }
}

TEST(ConflictRecords, EmptyFunctionFieldsDoNothing) {
  Solution s(BE_DbConflictSolution_new());
  Conflict c(BE_DbConflict_new());
  ConflictList list(BE_DbConflict_List_new());
  EXPECT_EQ(0, BE_DbConflictSolution_Exec(s.get(), c.get()));
  EXPECT_EQ(0, BE_DbConflictSolution_CheckConflicts(s.get(), c.get(), list.get()));
  EXPECT_EQ(0u, BE_DbConflict_List_GetCount(list.get()));
}

TEST(ConflictRecords, FunctionsRunAndSettersReturnThePreviousOne) {
  Solution s(BE_DbConflictSolution_new());
  Conflict c(BE_DbConflict_new());
  ConflictList list(BE_DbConflict_List_new());
  EXPECT_EQ(nullptr, BE_DbConflictSolution_SetExecFn(s.get(), countingExec));
  // The first call found an empty field and returned null; this one finds the function stored just
  // before.
  EXPECT_EQ(countingExec, BE_DbConflictSolution_SetExecFn(s.get(), countingExec));
  EXPECT_EQ(nullptr, BE_DbConflictSolution_SetCheckConflictsFn(s.get(), appendingCheck));
  execCalls = 0;
  EXPECT_EQ(-7, BE_DbConflictSolution_Exec(s.get(), c.get()));
  EXPECT_EQ(1, execCalls);
  EXPECT_EQ(0, BE_DbConflictSolution_CheckConflicts(s.get(), c.get(), list.get()));
  // The one entry comes from appendingCheck, so the caller's own list was handed through.
  EXPECT_EQ(1u, BE_DbConflict_List_GetCount(list.get()));

  // A copy carries the data but no functions: running it does nothing.
  Solution copy(BE_DbConflictSolution_dup(s.get()));
  EXPECT_EQ(nullptr, BE_DbConflictSolution_GetExecFn(copy.get()));
  EXPECT_EQ(0, BE_DbConflictSolution_Exec(copy.get(), c.get()));
  // Still 1 from the original's run: the 0 above comes from the empty field, not from
  // countingExec, which would have given -7.
  EXPECT_EQ(1, execCalls);
}

TEST(ConflictRecords, FreeingAConflictReleasesSolutionsAndIds) {
  Conflict c = twoSolutions();
  VELK_IdList64_AddId(BE_DbConflict_GetIdList(c.get()), 5);
  // Both conflicts are freed at the end of the test, so the copy needs lists of its own; shared
  // ones would be freed twice.
  Conflict copy(BE_DbConflict_dup(c.get()));
  EXPECT_EQ(2u, BE_DbConflictSolution_List_GetCount(BE_DbConflict_GetSolutionList(copy.get())));
  EXPECT_EQ(1u, VELK_IdList64_GetEntryCount(BE_DbConflict_GetIdList(copy.get())));
  // Freeing null is allowed and must do nothing.
  BE_DbConflict_free(nullptr);
  BE_DbConflictSolution_free(nullptr);
}
