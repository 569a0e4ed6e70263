// The pool that pooled record types take their room from, in its block mode (builds with
// AddressSanitizer give pooled records heap room, so the record tests see that mode).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <set>
#include <vector>

#include "recgen_pool.h"

namespace {

constexpr std::size_t kRoom = 232;  // not a multiple of the alignment

TEST(RecordPool, BlocksGiveAlignedRoomsThatNeverOverlap) {
  RecGenPool pool(RecGenPool::Mode::Blocks);
  // More rooms than one block holds.
  std::vector<unsigned char *> rooms;
  for (int i = 0; i < 20000; i++) {
    auto *room = static_cast<unsigned char *>(pool.allocate(kRoom));
    ASSERT_EQ(0u, reinterpret_cast<std::uintptr_t>(room) % alignof(std::max_align_t));
    std::memset(room, i & 0xff, kRoom);
    rooms.push_back(room);
  }
  for (int i = 0; i < 20000; i++) {
    ASSERT_EQ(i & 0xff, rooms[i][0]);
    ASSERT_EQ(i & 0xff, rooms[i][kRoom - 1]);
  }
  std::vector<unsigned char *> sorted = rooms;
  std::sort(sorted.begin(), sorted.end());
  for (size_t i = 1; i < sorted.size(); i++) ASSERT_GE(static_cast<size_t>(sorted[i] - sorted[i - 1]), kRoom);
}

TEST(RecordPool, FreedRoomIsTakenBeforeNewRoom) {
  RecGenPool pool(RecGenPool::Mode::Blocks);
  std::vector<void *> rooms;
  for (int i = 0; i < 100; i++) rooms.push_back(pool.allocate(kRoom));
  std::set<void *> freed;
  for (int i = 0; i < 100; i += 2) {
    pool.release(rooms[i]);
    freed.insert(rooms[i]);
  }
  pool.release(nullptr);
  std::set<void *> again;
  for (int i = 0; i < 50; i++) again.insert(pool.allocate(kRoom));
  EXPECT_EQ(freed, again);
  void *fresh = pool.allocate(kRoom);
  EXPECT_EQ(0u, freed.count(fresh));
  EXPECT_EQ(rooms.end(), std::find(rooms.begin(), rooms.end(), fresh));
}

TEST(RecordPool, RoomLargerThanABlockShouldHoldIsRefused) {
  RecGenPool pool(RecGenPool::Mode::Blocks);
  EXPECT_THROW(pool.allocate(std::size_t(1) << 20), std::bad_alloc);
}

}  // namespace
