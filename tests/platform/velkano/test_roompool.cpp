// The pools that pooled records, dates, amounts and texts take their room from, in block mode
// (builds with AddressSanitizer give heap room, so the other tests see that mode), used by one
// thread or by several at once.
#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <functional>
#include <mutex>
#include <new>
#include <set>
#include <thread>
#include <utility>
#include <vector>

#include <velkano/hugeblock.h>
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
  // The tests that count blocks may run after this one in the same process.
  for (unsigned char *room : rooms) pool.release(room);
  velk::RoomPool::releaseEmptyBlocks();
}

TEST(PopulatePages, PagesOfTheRangeArePresentAndKeepTheirZeros) {
  const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  auto *block = static_cast<unsigned char *>(velk::reserveAlignedBlock(velk::kHugePageBytes, false));
  ASSERT_NE(nullptr, block);
  // A range that starts and ends inside pages: the pages it touches are made present.
  velk::populatePages(block + page + 100, 5 * page);
  std::vector<unsigned char> present(16);
  ASSERT_EQ(0, mincore(block, 16 * page, present.data()));
  // Kernels without the request leave every page to its first fault.
  if (present[1] & 1) {
    for (std::size_t i = 1; i <= 6; i++) EXPECT_TRUE(present[i] & 1) << "page " << i;
    EXPECT_FALSE(present[0] & 1);
    EXPECT_FALSE(present[8] & 1);
  }
  for (std::size_t i = 0; i < 16 * page; i++) ASSERT_EQ(0, block[i]) << i;
  velk::populatePages(block, 0);  // nothing to do
  velk::releaseHugePageBlock(block, velk::kHugePageBytes);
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

// Rooms taken on several threads at once and given back on another while those go on
// taking: the thread that gives back gathers rooms on a list of its own and hands them on
// in groups, which the takers take whole at the same time. No room is held twice, and none
// is overwritten while held.
TEST(RoomPool, RoomsTakenOnThreadsAndGivenBackOnAnotherWhileTheyTakeMore) {
  velk::RoomPool pool(velk::RoomPool::Mode::Blocks);
  constexpr int kTakers = 8, kRounds = 6, kPerRound = 3000;
  std::mutex mutex;
  std::condition_variable handed;
  std::vector<std::pair<int, std::vector<unsigned char *>>> toGiveBack;
  std::set<unsigned char *> held;
  bool shared = false, overwritten = false;
  int takersDone = 0;
  std::vector<std::thread> takers;
  for (int t = 0; t < kTakers; t++)
    takers.emplace_back([&, t] {
      for (int round = 0; round < kRounds; round++) {
        std::vector<unsigned char *> rooms;
        for (int i = 0; i < kPerRound; i++) {
          auto *room = static_cast<unsigned char *>(pool.allocate(kRoom));
          std::memset(room, t + 1, kRoom);
          rooms.push_back(room);
        }
        std::lock_guard<std::mutex> hold(mutex);
        for (unsigned char *room : rooms) shared = shared || !held.insert(room).second;
        toGiveBack.emplace_back(t + 1, std::move(rooms));
        handed.notify_one();
      }
      std::lock_guard<std::mutex> hold(mutex);
      takersDone++;
      handed.notify_one();
    });
  // This thread gives every room back, each after checking it kept its taker's mark.
  for (;;) {
    std::unique_lock<std::mutex> hold(mutex);
    handed.wait(hold, [&] { return !toGiveBack.empty() || takersDone == kTakers; });
    if (toGiveBack.empty()) break;
    auto [mark, rooms] = std::move(toGiveBack.back());
    toGiveBack.pop_back();
    for (unsigned char *room : rooms) {
      overwritten = overwritten || room[0] != mark || room[kRoom - 1] != mark;
      held.erase(room);
    }
    hold.unlock();
    for (unsigned char *room : rooms) pool.release(room);
  }
  for (std::thread &taker : takers) taker.join();
  EXPECT_FALSE(shared);
  EXPECT_FALSE(overwritten);
  EXPECT_TRUE(held.empty());
  velk::RoomPool::releaseEmptyBlocks();  // the tests after this one count the blocks held
}

// Fewer rooms than a group given back on one thread are taken first by the same thread, in
// the reverse order of their giving back.
TEST(RoomPool, FewRoomsGivenBackAreTakenAgainLastFirst) {
  velk::RoomPool pool(velk::RoomPool::Mode::Blocks);
  std::vector<void *> rooms;
  for (int i = 0; i < 3; i++) rooms.push_back(pool.allocate(kRoom));
  for (void *room : rooms) pool.release(room);
  for (int i = 2; i >= 0; i--) EXPECT_EQ(rooms[static_cast<std::size_t>(i)], pool.allocate(kRoom));
  for (void *room : rooms) pool.release(room);
  velk::RoomPool::releaseEmptyBlocks();
}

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

// Blocks no pool has a room in use in go back to the system; rooms still in use keep theirs.
constexpr std::size_t kMiB = std::size_t(1) << 20;
constexpr int kFill = 40000;  // about 9 MiB of rooms: several blocks

// Takes rooms of the pool, each filled with its number's low byte.
std::vector<unsigned char *> fill(velk::RoomPool &pool, std::size_t size, int count) {
  std::vector<unsigned char *> rooms;
  for (int i = 0; i < count; i++) {
    auto *room = static_cast<unsigned char *>(pool.allocate(size));
    std::memset(room, i & 0xff, size);
    rooms.push_back(room);
  }
  return rooms;
}

// Where the rooms are taken and given back: on the calling thread, on a thread that then
// ends, or taken there and given back here.
struct ReleaseCase {
  const char *name;
  bool takenElsewhere;
  bool givenBackElsewhere;
};

class RoomPoolRelease : public ::testing::TestWithParam<ReleaseCase> {};

TEST_P(RoomPoolRelease, EmptyBlocksGoBackAndThePoolGoesOn) {
  const ReleaseCase c = GetParam();
  auto on = [](bool elsewhere, const std::function<void()> &work) {
    if (elsewhere)
      std::thread(work).join();
    else
      work();
  };
  velk::RoomPool pool(velk::RoomPool::Mode::Blocks);
  const std::size_t before = velk::RoomPool::reservedBytes();
  std::vector<unsigned char *> rooms;
  on(c.takenElsewhere, [&] { rooms = fill(pool, kRoom, kFill); });
  EXPECT_GE(velk::RoomPool::reservedBytes(), before + 8 * kMiB);
  on(c.givenBackElsewhere, [&] {
    for (unsigned char *room : rooms) pool.release(room);
  });
  EXPECT_GE(velk::RoomPool::releaseEmptyBlocks(), 8 * kMiB);
  EXPECT_LE(velk::RoomPool::reservedBytes(), before);
  // Nothing left to give back.
  EXPECT_EQ(0u, velk::RoomPool::releaseEmptyBlocks());
  // The pool cuts new rooms, which keep what is written into them.
  rooms = fill(pool, kRoom, kFill);
  for (int i = 0; i < kFill; i++) ASSERT_EQ(i & 0xff, rooms[i][kRoom - 1]);
  std::vector<unsigned char *> sorted = rooms;
  std::sort(sorted.begin(), sorted.end());
  for (size_t i = 1; i < sorted.size(); i++) ASSERT_GE(static_cast<size_t>(sorted[i] - sorted[i - 1]), kRoom);
  for (unsigned char *room : rooms) pool.release(room);
  velk::RoomPool::releaseEmptyBlocks();
  EXPECT_LE(velk::RoomPool::reservedBytes(), before);
}

// A reserve of empty blocks stays with its rooms: the next records of about its size take
// them without a new block; a release without reserve gives them back.
TEST(RoomPool, AReserveOfEmptyBlocksStaysForTheNextRecords) {
  velk::RoomPool pool(velk::RoomPool::Mode::Blocks);
  const std::size_t before = velk::RoomPool::reservedBytes();
  std::vector<unsigned char *> rooms = fill(pool, kRoom, kFill);
  const std::size_t filled = velk::RoomPool::reservedBytes();
  for (unsigned char *room : rooms) pool.release(room);
  const std::size_t keep = 4 * kMiB;
  EXPECT_GE(velk::RoomPool::releaseEmptyBlocks(keep), filled - before - keep - 2 * kMiB);
  const std::size_t kept = velk::RoomPool::reservedBytes();
  EXPECT_GE(kept, before + keep - 2 * kMiB);
  EXPECT_LE(kept, before + keep);
  rooms = fill(pool, kRoom, kFill / 4);  // about 2 MiB
  EXPECT_EQ(kept, velk::RoomPool::reservedBytes());
  for (unsigned char *room : rooms) pool.release(room);
  velk::RoomPool::releaseEmptyBlocks();
  EXPECT_LE(velk::RoomPool::reservedBytes(), before);
}

INSTANTIATE_TEST_SUITE_P(RoomPool, RoomPoolRelease,
                         ::testing::Values(ReleaseCase{"here", false, false},
                                           ReleaseCase{"onAnEndedThread", true, true},
                                           ReleaseCase{"takenThereGivenBackHere", true, false}),
                         [](const ::testing::TestParamInfo<ReleaseCase> &info) { return info.param.name; });

// A room in use keeps its block, with the rooms other pools gave back in it: those stay
// in their pools' lists and are taken again, beside the rooms in use, never over them.
TEST(RoomPool, RoomInUseKeepsItsBlock) {
  constexpr std::size_t kSmall = 48;
  velk::RoomPool kept(velk::RoomPool::Mode::Blocks), freed(velk::RoomPool::Mode::Blocks);
  const std::size_t before = velk::RoomPool::reservedBytes();
  std::vector<unsigned char *> keptRooms, freedRooms;
  for (int i = 0; i < kFill; i++) {
    keptRooms.push_back(static_cast<unsigned char *>(kept.allocate(kRoom)));
    std::memset(keptRooms.back(), i & 0xff, kRoom);
    freedRooms.push_back(static_cast<unsigned char *>(freed.allocate(kSmall)));
  }
  std::vector<unsigned char *> inUse;
  for (int i = 0; i < kFill; i++)
    if (i % 5000 == 0)
      inUse.push_back(keptRooms[i]);
    else
      kept.release(keptRooms[i]);
  for (unsigned char *room : freedRooms) freed.release(room);
  EXPECT_GT(velk::RoomPool::releaseEmptyBlocks(), 0u);
  const std::size_t held = velk::RoomPool::reservedBytes();
  EXPECT_GT(held, before);
  EXPECT_LE(held, before + inUse.size() * velk::kHugePageBytes);
  for (size_t n = 0; n < inUse.size(); n++) ASSERT_EQ((n * 5000) & 0xff, inUse[n][kRoom - 1]);
  // The rooms given back in the kept blocks are taken before new blocks are cut.
  std::vector<unsigned char *> again = fill(freed, kSmall, kFill / 8), moreKept = fill(kept, kRoom, kFill / 8);
  EXPECT_EQ(held, velk::RoomPool::reservedBytes());
  std::vector<std::pair<unsigned char *, std::size_t>> all;
  for (unsigned char *room : again) all.emplace_back(room, kSmall);
  for (unsigned char *room : moreKept) all.emplace_back(room, kRoom);
  for (unsigned char *room : inUse) all.emplace_back(room, kRoom);
  std::sort(all.begin(), all.end());
  for (size_t i = 1; i < all.size(); i++)
    ASSERT_GE(static_cast<size_t>(all[i].first - all[i - 1].first), all[i - 1].second);
  for (size_t n = 0; n < inUse.size(); n++) ASSERT_EQ((n * 5000) & 0xff, inUse[n][kRoom - 1]);
  for (unsigned char *room : again) freed.release(room);
  for (unsigned char *room : moreKept) kept.release(room);
  for (unsigned char *room : inUse) kept.release(room);
  velk::RoomPool::releaseEmptyBlocks();
  EXPECT_LE(velk::RoomPool::reservedBytes(), before);
}

// While another thread that used a pool runs, nothing goes back: it could be taking a room
// from a block that looks empty. Once it ended, the blocks go.
TEST(RoomPool, NothingGoesBackWhileAnotherThreadUsesAPool) {
  velk::RoomPool pool(velk::RoomPool::Mode::Blocks);
  std::mutex mutex;
  std::condition_variable changed;
  bool started = false, done = false;
  std::thread other([&] {
    pool.release(pool.allocate(kRoom));
    std::unique_lock<std::mutex> hold(mutex);
    started = true;
    changed.notify_all();
    changed.wait(hold, [&] { return done; });
  });
  {
    std::unique_lock<std::mutex> hold(mutex);
    changed.wait(hold, [&] { return started; });
  }
  std::vector<unsigned char *> rooms = fill(pool, kRoom, kFill);
  for (unsigned char *room : rooms) pool.release(room);
  const std::size_t held = velk::RoomPool::reservedBytes();
  EXPECT_EQ(0u, velk::RoomPool::releaseEmptyBlocks());
  EXPECT_EQ(held, velk::RoomPool::reservedBytes());
  {
    std::lock_guard<std::mutex> hold(mutex);
    done = true;
  }
  changed.notify_all();
  other.join();
  EXPECT_GE(velk::RoomPool::releaseEmptyBlocks(), 8 * kMiB);
}

// Rooms given back in an order that crosses blocks at every room (from both ends of what
// was taken in turn): the blocks in which no room is in use go back, rooms in use stay where
// they are, and the rooms given back in the kept blocks are taken again before new ones.
TEST(RoomPool, RoomsGivenBackAcrossBlocksStillLetEmptyBlocksGo) {
  velk::RoomPool first(velk::RoomPool::Mode::Blocks);
  const std::size_t before = velk::RoomPool::reservedBytes();
  std::vector<unsigned char *> a = fill(first, kRoom, kFill);
  std::vector<int> inUse;  // indices into a
  for (int i = 0; i < kFill / 2; i++)
    for (int n : {i, kFill - 1 - i}) {
      if (n == 0 || n == kFill - 1)
        inUse.push_back(n);
      else
        first.release(a[n]);
    }
  EXPECT_GE(velk::RoomPool::releaseEmptyBlocks(), 4 * kMiB);
  const std::size_t held = velk::RoomPool::reservedBytes();
  EXPECT_LE(held, before + inUse.size() * velk::kHugePageBytes);
  std::vector<unsigned char *> again = fill(first, kRoom, kFill / 100);
  EXPECT_EQ(held, velk::RoomPool::reservedBytes());
  for (int n : inUse)
    for (unsigned char *other : again) ASSERT_GE(other > a[n] ? other - a[n] : a[n] - other, long(kRoom));
  for (int n : inUse) ASSERT_EQ(n & 0xff, a[n][kRoom - 1]);
  for (unsigned char *room : again) first.release(room);
  for (int n : inUse) first.release(a[n]);
  velk::RoomPool::releaseEmptyBlocks();
  EXPECT_LE(velk::RoomPool::reservedBytes(), before);
}

// A pool that is gone with all its rooms given back holds no block: its blocks go back with
// the next call, as those of a living pool do.
TEST(RoomPool, GonePoolLeavesItsBlocksToGoBack) {
  const std::size_t before = velk::RoomPool::reservedBytes();
  {
    velk::RoomPool pool(velk::RoomPool::Mode::Blocks);
    for (unsigned char *room : fill(pool, kRoom, kFill)) pool.release(room);
  }
  EXPECT_GE(velk::RoomPool::releaseEmptyBlocks(), 8 * kMiB);
  EXPECT_LE(velk::RoomPool::reservedBytes(), before);
}

}  // namespace
