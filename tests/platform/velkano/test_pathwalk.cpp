/*
 * Checks how VELK_Path_HandleWithIdx cuts a slash-separated path into elements and hands them in
 * order to a handler. recordStep is that handler: it appends its arguments to the Walk passed as
 * opaque state and returns the new step's address. The tests then compare the recorded steps and
 * the pointer that the walk returns.
 */
#include <gtest/gtest.h>
#include <velkano/directory.h>

#include <string>
#include <vector>

namespace {

struct Step {
  std::string element;
  int index;
  uint32_t flags;
  bool operator==(const Step &) const = default;
};

struct Walk {
  std::vector<Step> steps;
  std::string failAt;  // a step on this element returns NULL
};

void *recordStep(const char *element, void *state, int index, uint32_t flags) {
  auto *walk = static_cast<Walk *>(state);
  walk->steps.push_back({element, index, flags});
  if (walk->failAt == element) return nullptr;
  // A later push_back may move the steps, so only the address from the last call can be compared
  // after the walk.
  return &walk->steps.back();
}

void PrintTo(const Step &s, std::ostream *os) {
  *os << "{" << s.element << ", " << s.index << ", 0x" << std::hex << s.flags << "}";
}

}  // namespace

TEST(VelkPathWalk, CutsPathsIntoElementsWithIndexAndRootFlag) {
  // The first element after a leading slash gets 0x8000 added to the caller's flags, so 0x1000
  // becomes 0x9000. Brackets give an index only after a name and around digits that fit an int;
  // otherwise they stay in the name, with index 0.
  const struct {
    const char *path;
    uint32_t flags;
    std::vector<Step> expected;
  } cases[] = {
      {"a/b/c", 8, {{"a", 0, 8}, {"b", 0, 8}, {"c", 0, 8}}},
      {"/a/b", 0x1000, {{"a", 0, 0x9000}, {"b", 0, 0x1000}}},
      {"//a//b/", 0, {{"a", 0, 0x8000}, {"b", 0, 0}}},
      {"Income/Salary", 0, {{"Income", 0, 0}, {"Salary", 0, 0}}},
      {"acc[2]/x[10]", 0x1000, {{"acc", 2, 0x1000}, {"x", 10, 0x1000}}},
      {"x[]/y[a]/z[-1]/[3]", 0, {{"x[]", 0, 0}, {"y[a]", 0, 0}, {"z[-1]", 0, 0}, {"[3]", 0, 0}}},
      {"w[99999999999]", 0, {{"w[99999999999]", 0, 0}}},
      {"expense:Food [x]", 0xff, {{"expense:Food [x]", 0, 0xff}}},
  };
  for (const auto &c : cases) {
    Walk walk;
    void *result = VELK_Path_HandleWithIdx(c.path, &walk, c.flags, recordStep);
    EXPECT_EQ(c.expected, walk.steps) << c.path;
    ASSERT_FALSE(walk.steps.empty());
    EXPECT_EQ(&walk.steps.back(), result) << "the last step's result is returned";
  }
}

TEST(VelkPathWalk, PathsWithoutElementsCallNoStep) {
  for (const char *path : {"", "/", "///"}) {
    Walk walk;
    EXPECT_EQ(nullptr, VELK_Path_HandleWithIdx(path, &walk, 0, recordStep)) << path;
    EXPECT_TRUE(walk.steps.empty());
  }
  Walk walk;
  EXPECT_EQ(nullptr, VELK_Path_HandleWithIdx(nullptr, &walk, 0, recordStep));
  EXPECT_EQ(nullptr, VELK_Path_HandleWithIdx("a", &walk, 0, nullptr));
}

TEST(VelkPathWalk, AStepReturningNullStopsTheWalk) {
  Walk walk;
  walk.failAt = "b";
  EXPECT_EQ(nullptr, VELK_Path_HandleWithIdx("a/b/c", &walk, 0, recordStep));
  ASSERT_EQ(2u, walk.steps.size());
  EXPECT_EQ("b", walk.steps.back().element);
}
