#pragma once
// Room for objects of one size made by the tens of thousands at once (records of a big
// selection, their dates, amounts and texts) taken from large blocks instead of one heap
// allocation each, and the room of a freed object reused by the next one of the pool.
// Pools may be used from several threads at once; a thread takes and gives back rooms
// without a lock.
//
// Every pool of the process carves its rooms from slabs of shared blocks: a pool's first
// slab is one ordinary page, its later ones come from blocks that grow with what the process
// took (64 KiB, then twice as much each time) up to 2 MiB blocks marked for huge pages.
// Filling those costs a page fault per 2 MiB instead of one per 4 KiB of new heap, the pools
// of many types share the pages instead of starting a block each, and a process that makes
// few objects zeroes no huge page for them. A block in which no pool has a room in use goes
// back to the system when releaseEmptyBlocks is called, which a program does once after it let
// go of a large set of records, never per record. Builds with AddressSanitizer take each room
// from the heap, so that its checks still see every object.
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
  // A pool's rooms stay counted as in use once it is gone: give every room back before.
  ~RoomPool();
  RoomPool(const RoomPool &) = delete;
  RoomPool &operator=(const RoomPool &) = delete;

  // Room for one object of size bytes (the same size at every call, at most kMaxRoom),
  // aligned for any type; throws std::bad_alloc when no memory is left.
  void *allocate(std::size_t size);
  // Gives back room from allocate (NULL is ignored).
  void release(void *room);

  // Gives back to the system every block in which no living pool has a room in use, and drops
  // the rooms in those blocks from the pools' lists of rooms given back → the bytes given back.
  // Walks every room given back, so call it once after a large set of records was freed. Gives
  // back nothing (→ 0) while another thread that used a pool runs: only the calling thread
  // may use the pools meanwhile. A thread started during the call uses the shared stripe.
  static std::size_t releaseEmptyBlocks();
  // The bytes of the blocks the pools of the process hold from the system.
  static std::size_t reservedBytes();

 private:
  // Each thread takes and gives back rooms through a stripe of the pool. A thread holds one
  // stripe of every pool to itself while it runs (the same index in every pool), so that it
  // takes and gives back rooms there without a lock; threads beyond the stripes share the
  // last one under its mutex. A stripe's rooms given back form a list of up to kBatch rooms,
  // full lists go to the stripe's batches (under its mutex, once per batch). A stripe out of
  // rooms takes a batch of another stripe, or else another stripe's whole list, before it
  // cuts new ones, so that no stripe hoards what others need.
  static constexpr std::size_t kStripes = 16;
  struct alignas(64) Stripe {
    // Rooms given back: each holds the next one's address and the length of the list from
    // it on. Pushed and popped by the stripe's own thread, taken whole by others.
    std::atomic<void *> loose{nullptr};
    std::mutex mutex;                        // guards batches
    void *batches = nullptr;                 // full lists, linked through their first rooms
    std::atomic<std::size_t> batchCount{0};  // read without the mutex by stripes looking for rooms
    char *next = nullptr;                    // unused part of the stripe's current slab (own thread)
    char *end = nullptr;
  };
  // Room of the pool's size (roomBytes_) on the stripe.
  void *allocateOn(std::size_t stripe);
  void releaseOn(std::size_t stripe, void *room);
  // Gives the stripe, out of rooms, a batch or the list of another stripe → whether it got one.
  bool takeFromOthers(std::size_t stripe);
  // Enters the pool in the list releaseEmptyBlocks walks, with the size of its rooms.
  void enlist(std::size_t room);
  // The blocks of the process with the bytes in each that no pool uses (defined with them).
  class Blocks;
  // Counts the pool's rooms given back and the unused rest of its stripes' slabs as unused
  // in their blocks; then, once the empty blocks are known, drops what lies in them from the
  // pool. Only while releaseEmptyBlocks has the pools to itself.
  void countUnused(Blocks &blocks) const;
  void dropRoomsOfEmptyBlocks(Blocks &blocks);

  const Mode mode_;
  std::atomic<std::size_t> roomBytes_{0};  // the size of the pool's rooms; 0 until enlisted
  Stripe stripes_[kStripes];
  std::mutex sharedUse_;  // held by a thread using the shared stripe
};

// Gives back to the system what the process holds free once it let go of a large set of
// records: the record pools' empty blocks (RoomPool::releaseEmptyBlocks) and the free pages of
// the heap. Once per such set, never per record.
void releaseFreeMemory();

}  // namespace velk
