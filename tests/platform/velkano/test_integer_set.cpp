/*
 * Compares the integer set with a std::set fed the same values in the same order: insert results,
 * size, walk order and membership must agree. A fixed random seed repeats the same input on each
 * run. A second test covers the empty set, a walk stopped early and reuse after clearing.
 */
#include <gtest/gtest.h>
#include <velkano/integer_set.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <set>
#include <vector>

namespace {

// Returning true keeps the walk going; values stay in the order forEach gives them, so comparing
// with a sorted vector checks ascending order too.
std::vector<int64_t> held(const velk::IntegerSet &set) {
  std::vector<int64_t> out;
  set.forEach([&](int64_t value) {
    out.push_back(value);
    return true;
  });
  return out;
}

}  // namespace

// The set answers as a std::set of the same integers, whichever way its blocks keep them: runs
// that fill blocks past their sorted list, scattered integers, integers again, in any order,
// below 0 and far beyond 32 bits.
TEST(VelkIntegerSet, HoldsWhatAnOrderedSetHolds) {
  std::vector<int64_t> values;
  for (int64_t v = 1; v <= 200000; v++) values.push_back(v);  // a run over four blocks
  for (int64_t v = 1; v <= 200000; v += 3) values.push_back(v);
  for (int64_t v = -70000; v < 0; v += 7) values.push_back(v);
  std::mt19937_64 random(7);
  for (int i = 0; i < 30000; i++) values.push_back(static_cast<int64_t>(random() % 5000000) + (INT64_C(1) << 40));
  for (int64_t v : {INT64_MIN, INT64_MAX, int64_t{0}, int64_t{65535}, int64_t{65536}, INT64_C(0xffffffff)})
    values.push_back(v);
  const size_t ordered = values.size();
  values.insert(values.end(), values.begin(), values.begin() + static_cast<std::ptrdiff_t>(ordered));
  // The first half of the original values stays in place, so 1 to 153336 arrive as an ascending
  // run and the rest arrive mixed.
  std::shuffle(values.begin() + static_cast<std::ptrdiff_t>(ordered / 2), values.end(), random);

  velk::IntegerSet set;
  std::set<int64_t> expected;
  for (int64_t v : values) ASSERT_EQ(expected.insert(v).second, set.insert(v)) << v;
  EXPECT_EQ(expected.size(), set.size());
  EXPECT_EQ(std::vector<int64_t>(expected.begin(), expected.end()), held(set));
  // 200001, -69999 and -1 lie just beside held values but were never inserted.
  for (int64_t v : {int64_t{2}, int64_t{200001}, int64_t{-7}, int64_t{-70000}, int64_t{-69999}, INT64_MIN,
                    int64_t{65536}, int64_t{131072}, int64_t{-1}})
    EXPECT_EQ(expected.count(v) == 1, set.contains(v)) << v;
}

TEST(VelkIntegerSet, EmptyClearedAndAWalkThatStops) {
  velk::IntegerSet set;
  EXPECT_TRUE(set.empty());
  EXPECT_FALSE(set.contains(0));
  EXPECT_TRUE(held(set).empty());
  for (int64_t v : {9, 5, 100000, 7}) set.insert(v);
  std::vector<int64_t> first;
  // Returning false ends the walk: of 5, 7, 9 and 100000 only the first two are seen.
  set.forEach([&](int64_t value) {
    first.push_back(value);
    return first.size() < 2;
  });
  EXPECT_EQ((std::vector<int64_t>{5, 7}), first);
  set.clear();
  EXPECT_TRUE(set.empty());
  EXPECT_FALSE(set.contains(5));
  EXPECT_TRUE(set.insert(5));
  EXPECT_EQ(1u, set.size());
}
