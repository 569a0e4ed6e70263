/*
 * Checks that a list of 64-bit ids keeps insertion order and duplicates, and that a copy is not
 * affected by later deletions in its source. Contents are compared through one iterator helper,
 * which also checks the end of each walk.
 */
#include <gtest/gtest.h>
#include <velkano/error.h>
#include <velkano/idlist.h>

#include <memory>
#include <vector>
#include <velkano/holders.h>

namespace {

std::vector<uint64_t> walk(const VELK_IDLIST64 *idl) {
  std::vector<uint64_t> out;
  VELK_IDLIST64_ITERATOR *it = VELK_IdList64_Iterator_new(idl);
  // An id of 0 marks the end, so a list holding 0 would appear cut short there.
  for (uint64_t id = VELK_IdList64_Iterator_GetFirstId(it); id; id = VELK_IdList64_Iterator_GetNextId(it))
    out.push_back(id);
  // Past the end the walk keeps returning 0.
  EXPECT_EQ(0u, VELK_IdList64_Iterator_GetNextId(it));
  VELK_IdList64_Iterator_free(it);
  return out;
}

}  // namespace

TEST(VelkIdList, IteratorWalksIdsInInsertionOrder) {
  velk::IdList64Ptr idl(VELK_IdList64_new());
  EXPECT_TRUE(walk(idl.get()).empty());
  for (uint64_t id : {7ull, 3ull, 0xFFFFFFFFFFull, 3ull}) ASSERT_EQ(0, VELK_IdList64_AddId(idl.get(), id));
  EXPECT_EQ(4u, VELK_IdList64_GetEntryCount(idl.get()));
  EXPECT_EQ((std::vector<uint64_t>{7, 3, 0xFFFFFFFFFF, 3}), walk(idl.get()));
}

TEST(VelkIdList, HasDeleteAndCopy) {
  velk::IdList64Ptr idl(VELK_IdList64_new());
  for (uint64_t id : {1ull, 2ull, 1ull}) VELK_IdList64_AddId(idl.get(), id);
  velk::IdList64Ptr copy(VELK_IdList64_dup(idl.get()));
  EXPECT_TRUE(VELK_IdList64_HasId(idl.get(), 2));
  EXPECT_EQ(0, VELK_IdList64_DelId(idl.get(), 1));
  // One call deletes one occurrence, the first: 1, 2, 1 becomes 2, 1.
  EXPECT_EQ((std::vector<uint64_t>{2, 1}), walk(idl.get()));
  EXPECT_EQ(VELK_ERROR_NOT_FOUND, VELK_IdList64_DelId(idl.get(), 9));
  EXPECT_FALSE(VELK_IdList64_HasId(idl.get(), 9));
  EXPECT_EQ((std::vector<uint64_t>{1, 2, 1}), walk(copy.get()));
}
