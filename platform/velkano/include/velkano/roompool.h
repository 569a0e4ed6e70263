#pragma once
// Room for objects of one size made by the tens of thousands at once (records of a big
// selection, their dates, amounts and texts) taken from large blocks instead of one heap
// allocation each, and the room of a freed object reused by the next one of the pool.
// Pools may be used from several threads at once.
//
// Every pool of the process carves its rooms from slabs of shared blocks: a pool's first
// slab is one ordinary page, its later ones come from 2 MiB blocks marked for huge pages.
// Filling those costs a page fault per 2 MiB instead of one per 4 KiB of new heap, the pools
// of many types share the pages instead of starting a block each, and a process that makes
// few objects zeroes no huge page for them. Blocks stay with the process. Builds with AddressSanitizer take each room from the heap,
// so that its checks still see every object.
#include <atomic>
#include <cstddef>
#include <mutex>

namespace velk {

class RoomPool {
 public:
  enum class Mode { Blocks, Heap };
  // Blocks, except in builds with AddressSanitizer.
  static constexpr Mode defaultMode() {
#if defined(__SANITIZE_ADDRESS__)
    return Mode::Heap;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    return Mode::Heap;
#else
    return Mode::Blocks;
#endif
#else
    return Mode::Blocks;
#endif
  }
  // The largest room a pool gives.
  static constexpr std::size_t kMaxRoom = std::size_t(64) << 10;

  constexpr explicit RoomPool(Mode mode = defaultMode()) : mode_(mode) {}
  RoomPool(const RoomPool &) = delete;
  RoomPool &operator=(const RoomPool &) = delete;

  // Room for one object of size bytes (the same size at every call, at most kMaxRoom),
  // aligned for any type; throws std::bad_alloc when no memory is left.
  void *allocate(std::size_t size);
  // Gives back room from allocate (NULL is ignored).
  void release(void *room);

 private:
  // Each thread takes and gives back rooms through one stripe of the pool (its own while no
  // more threads than stripes run), so that threads making objects at once seldom wait on
  // each other. A stripe keeps the rooms given back in batches; one out of rooms takes a
  // batch of another stripe before it cuts new ones, so no stripe hoards what others need.
  static constexpr std::size_t kStripes = 16;
  struct alignas(64) Stripe {
    std::mutex mutex;
    std::atomic<std::size_t> freedCount{0};  // read without the mutex by stripes looking for rooms
    void *loose = nullptr;    // rooms given back, each holding the next one's address
    std::size_t looseCount = 0;
    void *batches = nullptr;  // full batches of loose rooms, linked through their first rooms
    char *next = nullptr;     // unused part of the stripe's current slab
    char *end = nullptr;
  };
  // Gives stripe (locked, without rooms) a batch of another stripe's → whether it got one.
  bool takeBatchOfOthers(std::size_t stripe);

  const Mode mode_;
  Stripe stripes_[kStripes];
};

}  // namespace velk
