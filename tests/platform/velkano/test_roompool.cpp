// The pools that pooled records, dates, amounts and texts take their room from, in block mode
// (builds with AddressSanitizer give heap room, so the other tests see that mode), used by one
// thread or by several at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <new>
#include <set>
#include <thread>
#include <utility>
#include <vector>

#include <velkano/roompool.h>

namespace {

constexpr std::size_t kRoom = 232;  // not a multiple of the alignment

TEST(RoomPool, BlocksGiveAlignedRoomsThatNeverOverlap) {
  velk::RoomPool pool(velk::RoomPool::Mode::Blocks);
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

TEST(RoomPool, FreedRoomIsTakenBeforeNewRoom) {
  velk::RoomPool pool(velk::RoomPool::Mode::Blocks);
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

TEST(RoomPool, RoomLargerThanABlockShouldHoldIsRefused) {
  velk::RoomPool pool(velk::RoomPool::Mode::Blocks);
  EXPECT_THROW(pool.allocate(std::size_t(1) << 20), std::bad_alloc);
}

// Pools share the blocks their slabs come from: rooms of pools of different sizes, taken
// in turn past several slabs each, never overlap and keep what was written into them.
TEST(RoomPool, PoolsSharingBlocksNeverOverlap) {
  struct Sized {
    std::size_t size;
    velk::RoomPool pool{velk::RoomPool::Mode::Blocks};
  };
  Sized pools[] = {{24}, {32}, {kRoom}, {velk::RoomPool::kMaxRoom}};
  std::vector<std::pair<unsigned char *, std::size_t>> rooms;
  for (int i = 0; i < 3000; i++)
    for (Sized &p : pools) {
      if (p.size == velk::RoomPool::kMaxRoom && i >= 40)
        continue;
      auto *room = static_cast<unsigned char *>(p.pool.allocate(p.size));
      std::memset(room, static_cast<int>(rooms.size() & 0xff), p.size);
      rooms.emplace_back(room, p.size);
    }
  for (size_t i = 0; i < rooms.size(); i++) {
    ASSERT_EQ(i & 0xff, rooms[i].first[0]);
    ASSERT_EQ(i & 0xff, rooms[i].first[rooms[i].second - 1]);
  }
  std::sort(rooms.begin(), rooms.end());
  for (size_t i = 1; i < rooms.size(); i++)
    ASSERT_GE(static_cast<size_t>(rooms[i].first - rooms[i - 1].first), rooms[i - 1].second);
}

// Threads taking and giving back rooms of one pool at once never get a room another holds:
// a few threads, each on a stripe of its own, and more threads than stripes, some of which
// share one.
class RoomPoolThreads : public ::testing::TestWithParam<int> {};

TEST_P(RoomPoolThreads, ThreadsAtOnceNeverShareARoom) {
  velk::RoomPool pool(velk::RoomPool::Mode::Blocks);
  std::mutex mutex;
  std::set<unsigned char *> held;
  bool shared = false, overwritten = false;
  std::vector<std::thread> threads;
  for (int t = 0; t < GetParam(); t++)
    threads.emplace_back([&, t] {
      for (int round = 0; round < 4; round++) {
        std::vector<unsigned char *> rooms;
        for (int i = 0; i < 2000; i++) {
          auto *room = static_cast<unsigned char *>(pool.allocate(kRoom));
          std::memset(room, t, kRoom);
          rooms.push_back(room);
        }
        {
          std::lock_guard<std::mutex> hold(mutex);
          for (unsigned char *room : rooms) shared = shared || !held.insert(room).second;
        }
        std::lock_guard<std::mutex> hold(mutex);
        for (unsigned char *room : rooms) {
          overwritten = overwritten || room[0] != t || room[kRoom - 1] != t;
          held.erase(room);
          pool.release(room);
        }
      }
    });
  for (std::thread &thread : threads) thread.join();
  EXPECT_FALSE(shared);
  EXPECT_FALSE(overwritten);
}

INSTANTIATE_TEST_SUITE_P(RoomPool, RoomPoolThreads, ::testing::Values(8, 40));

// Threads that end give their stripes up: many threads one after another, each taking rooms
// while the others' rooms are held, never get a room another holds.
TEST(RoomPool, StripesOfEndedThreadsServeNewThreads) {
  velk::RoomPool pool(velk::RoomPool::Mode::Blocks);
  std::set<unsigned char *> held;
  bool shared = false;
  for (int t = 0; t < 100; t++)
    std::thread([&] {
      for (int i = 0; i < 100; i++) {
        auto *room = static_cast<unsigned char *>(pool.allocate(kRoom));
        shared = shared || !held.insert(room).second;
      }
      // Half of them given back, so that the next thread finds rooms in the stripe.
      for (int i = 0; i < 50; i++) {
        auto first = held.begin();
        pool.release(*first);
        held.erase(first);
      }
    }).join();
  EXPECT_FALSE(shared);
  EXPECT_EQ(5000u, held.size());
}

// Rooms one thread gives back are taken by another before new ones: a pool whose objects are
// made on some threads and freed on another does not grow.
TEST(RoomPool, RoomsGivenBackOnOneThreadAreTakenOnAnother) {
  velk::RoomPool pool(velk::RoomPool::Mode::Blocks);
  std::set<void *> freed;
  for (int i = 0; i < 1000; i++) freed.insert(pool.allocate(kRoom));
  for (void *room : freed) pool.release(room);
  std::set<void *> again;
  std::thread([&] {
    for (int i = 0; i < 1000; i++) again.insert(pool.allocate(kRoom));
  }).join();
  EXPECT_EQ(freed, again);
}

}  // namespace
