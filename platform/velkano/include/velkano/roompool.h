#pragma once
// Room for objects of one size made by the tens of thousands at once (records of a big
// selection, their dates, amounts and texts) taken from large blocks instead of one heap
// allocation each, and the room of a freed object reused by the next one of the pool.
// Pools may be used from several threads at once; a thread takes and gives back rooms
// without a lock.
//
// Every pool of the process carves its rooms from slabs of shared blocks of 2 MiB on 2 MiB
// boundaries: a pool's first slab is one ordinary page, its later ones larger. The first blocks
// of a process are ordinary pages, of which only those touched are zeroed, so that a process
// that makes few objects pays little for them; later ones are marked for huge pages, whose
// filling costs a page fault per 2 MiB instead of one per 4 KiB. Each block counts the rooms
// in use in it (every stripe notes its takes and gives back for the block it last used and
// adds them up once it moves to another), and every list of rooms given back lies in one
// block, so that releaseEmptyBlocks finds the blocks in which no pool has a room in use
// and drops their rooms from the lists without walking the rooms: it gives those blocks back
// to the system. A program calls it once after it let go of a large set of records, never
// per record. Builds with AddressSanitizer take each room from the heap, so that its checks
// still see every object.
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

  // Gives back to the system every block in which no room is in use, and drops the rooms in
  // those blocks from the pools' lists of rooms given back → the bytes given back. Its work
  // grows with the blocks and the batches of rooms given back (one in kBatch rooms), never
  // with every room. Gives back nothing (→ 0) while another thread that used a pool runs:
  // only the calling thread may use the pools meanwhile. A thread started during the call
  // uses the shared stripe.
  // With keepBytes, blocks of up to that many bytes in which no room is in use stay, with
  // their rooms, for the records of the next large read: their pages are not cleared again.
  static std::size_t releaseEmptyBlocks(std::size_t keepBytes = 0);
  // The bytes of the blocks the pools of the process hold from the system.
  static std::size_t reservedBytes();

 private:
  // Each thread takes and gives back rooms through a stripe of the pool. A thread holds one
  // stripe of every pool to itself while it runs (the same index in every pool), so that it
  // takes and gives back rooms there without a lock; threads beyond the stripes share the
  // last one under its mutex. Rooms given back gather on a list of the stripe's own (no
  // atomic step per room) and go, kGiven at a time, to the stripe's list that other stripes
  // may take whole, of up to kBatch rooms; full lists go to the stripe's batches (under its
  // mutex, once per batch). A stripe takes its rooms from its own lists first and takes its
  // list others see whole, with one atomic step, before it uses its batches. A stripe out of
  // rooms takes batches of another stripe (half of them, up to 16 at once), or at the end of
  // its slab another stripe's whole list, before it cuts more rooms, so that no stripe hoards
  // what others need; only the last few rooms given back (fewer than kGiven) wait for the
  // stripe's next use. A list holds rooms of one block only: a room of another block given
  // back makes the list a batch of its own first.
  static constexpr std::size_t kStripes = 16;
  struct alignas(64) Stripe {
    // Rooms given back: each holds the next one's address and the length of the list from
    // it on. Pushed and popped by the stripe's own thread, taken whole by others.
    std::atomic<void *> loose{nullptr};
    std::mutex mutex;                        // guards batches
    void *batches = nullptr;                 // full lists, linked through their first rooms
    std::atomic<std::size_t> batchCount{0};  // read without the mutex by stripes looking for rooms
    void *given = nullptr;                   // rooms given back not yet on loose (own thread)
    std::size_t givenCount = 0;
    void *taken = nullptr;  // rest of a list the stripe took to itself (own thread)
    char *next = nullptr;   // unused part of the stripe's current slab (own thread)
    char *end = nullptr;
    // Rooms taken less rooms given back in the block of counted, not yet added to the block's
    // count (own thread).
    char *counted = nullptr;
    long change = 0;
  };
  // Room of the pool's size (roomBytes_) on the stripe.
  void *allocateOn(std::size_t stripe);
  // Takes the stripe's list others see to itself → its first room, or NULL when it is empty.
  void *takeLoose(Stripe &own);
  // Puts the rooms given back on the stripe's list others see.
  void publishGiven(Stripe &own);
  void releaseOn(std::size_t stripe, void *room);
  // Gives the stripe, out of rooms, batches of another stripe, or with wholeLists the list of
  // another stripe → whether it got any.
  bool takeFromOthers(std::size_t stripe, bool wholeLists);
  // Enters the pool in the list releaseEmptyBlocks walks, with the size of its rooms.
  void enlist(std::size_t room);
  // Moves the stripe's list to its batches, unless another stripe took it meanwhile.
  void closeList(Stripe &stripe);
  // The blocks of the process (defined with them).
  class Blocks;
  // Adds what the pool's stripes noted to their blocks' counts; once the empty blocks are
  // known, drops what lies in them from the pool. Only while releaseEmptyBlocks has the pools
  // to itself, or the pool is going.
  void addCounts();
  void dropRoomsOfEmptyBlocks();

  const Mode mode_;
  std::atomic<std::size_t> roomBytes_{0};  // the size of the pool's rooms; 0 until enlisted
  // Batches in all stripes; on a line of its own, since every stripe writes it, while the
  // mode and the size above are read at every room.
  alignas(64) std::atomic<std::size_t> spareBatches_{0};
  Stripe stripes_[kStripes];
  std::mutex sharedUse_;  // held by a thread using the shared stripe
};

// Gives back to the system what the process holds free once it let go of a large set of
// records: the record pools' empty blocks (RoomPool::releaseEmptyBlocks) but for keepBytes of
// them, and the free pages of the heap. Once per such set, never per record.
void releaseFreeMemory(std::size_t keepBytes = 0);

}  // namespace velk
