#include <velkano/roompool.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <cstdint>
#include <new>
#include <vector>

#include <velkano/hugeblock.h>

namespace velk {

namespace {

constexpr std::size_t kAlign = alignof(std::max_align_t);
// A pool takes room a slab at a time: its first slab one page, so that a process that makes
// few objects touches few pages; later ones large enough that taking a slab is rare and
// small enough that the pools of many types share one block.
constexpr std::size_t kFirstSlab = std::size_t(4) << 10;
constexpr std::size_t kSlab = std::size_t(64) << 10;
constexpr std::size_t kRoomsPerLargeSlab = 16;
// Every block is this large and starts on a multiple of it, so that a room's block is found
// from its address alone. Its first bytes hold the count of its rooms in use.
constexpr std::size_t kBlock = kHugePageBytes;
constexpr std::size_t kHeadBytes = 64;
static_assert(RoomPool::kMaxRoom * kRoomsPerLargeSlab <= kBlock - kHeadBytes, "a slab fits a block");
// While the process holds fewer blocks than this, a new one is of ordinary pages: a huge page
// would be zeroed whole for a little work.
constexpr std::size_t kPlainBlocks = 2;

// A new block comes zero-filled from the system, which is a head with no room in use: it is
// not written when the block is taken, so that the page under it (a huge page, zeroed whole)
// is first touched by the thread that fills the block, not under the blocks' mutex.
struct BlockHead {
  long inUse;  // rooms in use, less what the stripes noted and did not add yet (atomic access)
  bool empty;  // marked to go back
};
static_assert(sizeof(BlockHead) <= kHeadBytes, "the head fits");

BlockHead *headOf(const void *at) {
  return reinterpret_cast<BlockHead *>(reinterpret_cast<std::uintptr_t>(at) & ~(kBlock - 1));
}
void addInUse(const void *at, long change) { __atomic_fetch_add(&headOf(at)->inUse, change, __ATOMIC_RELAXED); }
bool sameBlock(const void *a, const void *b) {
  return (reinterpret_cast<std::uintptr_t>(a) ^ reinterpret_cast<std::uintptr_t>(b)) < kBlock;
}

// The last stripe is shared by the threads that found every other one held.
constexpr std::size_t kOwnStripes = 15;
constexpr std::size_t kSharedStripe = kOwnStripes;

// Which stripes threads hold, one bit each; the same in every pool.
std::atomic<unsigned> heldStripes{0};

// The stripe of the calling thread: the lowest stripe no running thread holds, held until the
// thread ends (its rooms and slab stay in the stripe for the next thread to hold it), or the
// shared one. The index is a plain value, readable while other thread-local objects are
// destroyed at the thread's end; the holder below gives the stripe up.
// The library is linked to the program, never loaded later: the index lies in the block of
// thread-local data the program's threads start with, read without a call.
__attribute__((tls_model("initial-exec"))) thread_local std::size_t ownStripe = kOwnStripes + 1;  // not yet chosen

struct StripeHolder {
  ~StripeHolder() {
    if (ownStripe < kOwnStripes) heldStripes.fetch_and(~(1u << ownStripe), std::memory_order_release);
    ownStripe = kSharedStripe;  // pools used later in the thread's end share
  }
};

std::size_t threadStripe() {
  if (ownStripe <= kOwnStripes) return ownStripe;
  ownStripe = kSharedStripe;
  for (std::size_t i = 0; i < kOwnStripes; i++) {
    const unsigned bit = 1u << i;
    if (!(heldStripes.fetch_or(bit, std::memory_order_acquire) & bit)) {
      ownStripe = i;
      thread_local StripeHolder holder;
      (void)holder;
      break;
    }
  }
  return ownStripe;
}

// Rooms given back go into batches of this many.
constexpr std::size_t kBatch = 64;
// A stripe's rooms given back go on the list others may take this many at once.
constexpr std::size_t kGiven = 8;
// A stripe out of rooms takes at most this many batches of another at once.
constexpr std::size_t kBatchesTaken = 16;

// A room given back holds the next one's address and the length of the list from it on; the
// first room of a full batch holds the next batch's address in place of the length.
void *nextRoom(void *room) { return __atomic_load_n(&static_cast<void **>(room)[0], __ATOMIC_RELAXED); }
std::size_t &listLength(void *room) { return reinterpret_cast<std::size_t *>(room)[1]; }
void *&nextBatch(void *room) { return static_cast<void **>(room)[1]; }

}  // namespace

// The blocks every pool's slabs come from, and the pools that cut slabs. A block goes back to
// the system only in releaseEmptyBlocks, when no room in it is in use.
class RoomPool::Blocks {
 public:
  static Blocks &source() {
    static Blocks *blocks = new Blocks();  // never destroyed: pools outlive static destruction
    return *blocks;
  }

  // A slab of bytes (a multiple of kAlign, at most kMaxRoom * kRoomsPerLargeSlab) → its
  // start, and in *plain whether its block is of ordinary pages; throws std::bad_alloc when
  // the system gives no block.
  char *take(std::size_t bytes, bool *plain) {
    std::lock_guard<std::mutex> hold(mutex);
    if (next_ == nullptr || static_cast<std::size_t>(end_ - next_) < bytes) {
      const bool hugePages = blocks_.size() >= kPlainBlocks;
      char *start = static_cast<char *>(reserveAlignedBlock(kBlock, hugePages));
      if (start == nullptr)
        throw std::bad_alloc();
      blocks_.push_back(start);
      next_ = start + kHeadBytes;
      end_ = start + kBlock;
      plain_ = !hugePages;
    }
    char *slab = next_;
    next_ += bytes;
    *plain = plain_;
    return slab;
  }

  std::size_t reserved() {
    std::lock_guard<std::mutex> hold(mutex);
    return blocks_.size() * kBlock;
  }

  // Marks the blocks in which no room is in use to go back, but for the first of them up to
  // keepBytes, which stay with their rooms for the next records → whether one is marked.
  // Under mutex, once the pools added what their stripes noted.
  bool markEmpty(std::size_t keepBytes) {
    bool any = false;
    std::size_t kept = 0;
    for (char *start : blocks_) {
      BlockHead *head = headOf(start);
      head->empty = __atomic_load_n(&head->inUse, __ATOMIC_RELAXED) == 0;
      if (head->empty && kept + kBlock <= keepBytes) {
        kept += kBlock;
        head->empty = false;
      }
      any |= head->empty;
    }
    return any;
  }
  // Gives the blocks marked empty back to the system → their bytes.
  std::size_t releaseEmpty() {
    if (next_ != nullptr && headOf(next_ - 1)->empty) next_ = end_ = nullptr;
    std::size_t given = 0;
    auto gone = [&given](char *start) {
      if (!headOf(start)->empty) return false;
      releaseHugePageBlock(start, kBlock);
      given += kBlock;
      return true;
    };
    blocks_.erase(std::remove_if(blocks_.begin(), blocks_.end(), gone), blocks_.end());
    return given;
  }

  std::mutex mutex;               // guards the blocks; held while a slab is cut
  std::mutex listMutex;           // guards pools; taken before any pool's or the blocks' mutex
  std::vector<RoomPool *> pools;  // the living pools that took a slab

 private:
  std::vector<char *> blocks_;
  char *next_ = nullptr;  // the unused part of the newest block
  char *end_ = nullptr;
  bool plain_ = false;    // the newest block is of ordinary pages
};

namespace {

// Notes a room taken (+1) or given back (-1) on the stripe, for the block it lies in.
template <class Stripe>
void note(Stripe &stripe, void *room, long change) {
  if (!sameBlock(stripe.counted, room)) {
    if (stripe.change != 0) addInUse(stripe.counted, stripe.change);
    stripe.counted = static_cast<char *>(room);
    stripe.change = 0;
  }
  stripe.change += change;
}

}  // namespace

bool RoomPool::takeFromOthers(std::size_t stripe, bool wholeLists) {
  Stripe &own = stripes_[stripe];
  for (int pass = 0; pass < (wholeLists ? 2 : 1); pass++) {
    for (std::size_t step = 1; step < kStripes; step++) {
      Stripe &other = stripes_[(stripe + step) % kStripes];
      if (pass == 0) {
        // A stripe busy at this moment is passed over: waiting for it could deadlock.
        if (other.batchCount.load(std::memory_order_relaxed) == 0 || !other.mutex.try_lock()) continue;
        // Half of its batches (up to kBatchesTaken) at once: stripes that fill from the rooms
        // one thread gave back then meet at its mutex once per many rooms, not per batch.
        const std::size_t available = other.batchCount.load(std::memory_order_relaxed);
        const std::size_t wanted = std::min(kBatchesTaken, std::max<std::size_t>(1, available / 2));
        void *batch = other.batches, *last = nullptr;
        std::size_t taken = 0;
        for (void *at = batch; at && taken < wanted; at = nextBatch(at), taken++) last = at;
        if (batch) {
          other.batches = nextBatch(last);
          other.batchCount.fetch_sub(taken, std::memory_order_relaxed);
        }
        other.mutex.unlock();
        if (batch) {
          // The first becomes the stripe's list, the others its batches.
          if (taken > 1) {
            void *rest = nextBatch(batch);
            std::lock_guard<std::mutex> hold(own.mutex);
            nextBatch(last) = own.batches;
            own.batches = rest;
            own.batchCount.fetch_add(taken - 1, std::memory_order_relaxed);
          }
          spareBatches_.fetch_sub(1, std::memory_order_relaxed);
          listLength(batch) = nextRoom(batch) ? listLength(nextRoom(batch)) + 1 : 1;
          own.loose.store(batch, std::memory_order_release);
          return true;
        }
      } else if (other.loose.load(std::memory_order_relaxed) != nullptr) {
        // The other stripe's whole list, taken in one step its own thread sees.
        if (void *list = other.loose.exchange(nullptr, std::memory_order_acquire)) {
          own.loose.store(list, std::memory_order_release);
          return true;
        }
      }
    }
  }
  return false;
}

namespace {

// The first room of a list the stripe holds to itself, taken off it; the next one's line is
// fetched while the caller fills this one.
void *popOwn(void *&list) {
  void *room = list;
  if (room) {
    list = nextRoom(room);
    __builtin_prefetch(list, 1);
  }
  return room;
}

}  // namespace

void *RoomPool::takeLoose(Stripe &own) {
  if (own.loose.load(std::memory_order_relaxed) == nullptr) return nullptr;
  // The whole list in one step: another stripe may take it at the same time.
  own.taken = own.loose.exchange(nullptr, std::memory_order_acquire);
  return popOwn(own.taken);
}

void RoomPool::publishGiven(Stripe &own) {
  if (own.given == nullptr) return;
  void *head = own.loose.load(std::memory_order_relaxed);
  if (head != nullptr && !sameBlock(head, own.given)) {
    closeList(own);
    head = own.loose.load(std::memory_order_relaxed);
  }
  std::size_t length = 0;
  do {
    // Read before the rooms are on the list: another stripe may take it from there at once.
    const std::size_t below = head ? listLength(head) : 0;
    length = own.givenCount + below;
    void *last = own.given;
    listLength(last) = length;
    for (std::size_t i = 1; i < own.givenCount; i++) {
      last = nextRoom(last);
      listLength(last) = length - i;
    }
    __atomic_store_n(&static_cast<void **>(last)[0], head, __ATOMIC_RELAXED);
  } while (!own.loose.compare_exchange_weak(head, own.given, std::memory_order_release, std::memory_order_relaxed));
  own.given = nullptr;
  own.givenCount = 0;
  if (length >= kBatch) closeList(own);
}

void *RoomPool::allocateOn(std::size_t stripe) {
  Stripe &own = stripes_[stripe];
  void *room = popOwn(own.given);
  if (room) {
    own.givenCount--;
  } else if ((room = popOwn(own.taken)) == nullptr && (room = takeLoose(own)) == nullptr &&
             own.batchCount.load(std::memory_order_relaxed) != 0) {
    {
      std::lock_guard<std::mutex> hold(own.mutex);
      room = own.batches;
      if (room) {
        own.batches = nextBatch(room);
        own.batchCount.fetch_sub(1, std::memory_order_relaxed);
        spareBatches_.fetch_sub(1, std::memory_order_relaxed);
      }
    }
    if (room) own.taken = nextRoom(room);
  }
  const std::size_t size = roomBytes_.load(std::memory_order_relaxed);
  // Other stripes are looked at while one of them has a batch, or once the stripe's slab is
  // used up: looking at every room of a pool that has none given back would cost more than
  // the room.
  const bool slabUsedUp = own.next == nullptr || static_cast<std::size_t>(own.end - own.next) < size;
  if (room == nullptr && (slabUsedUp || spareBatches_.load(std::memory_order_relaxed) != 0) &&
      takeFromOthers(stripe, slabUsedUp))
    room = takeLoose(own);
  if (room == nullptr) {
    if (slabUsedUp) {
      const std::size_t wanted = own.next == nullptr && size <= kFirstSlab / 4
                                     ? kFirstSlab
                                     : std::max(kSlab, size * kRoomsPerLargeSlab);
      const std::size_t slab = wanted / size * size;
      bool plain = false;
      own.next = Blocks::source().take(slab, &plain);
      own.end = own.next + slab;
      // A large slab is taken once a pool has filled its first: its pages come in one call
      // rather than a fault each (a fault costs far more on a virtual machine). A huge page
      // is zeroed whole at its first fault anyway.
      if (plain && slab > kFirstSlab)
        populatePages(own.next, slab);
    }
    room = own.next;
    own.next += size;
  }
  note(own, room, 1);
  return room;
}

void RoomPool::closeList(Stripe &stripe) {
  void *list = stripe.loose.exchange(nullptr, std::memory_order_acquire);
  if (list == nullptr) return;
  std::lock_guard<std::mutex> hold(stripe.mutex);
  nextBatch(list) = stripe.batches;
  stripe.batches = list;
  stripe.batchCount.fetch_add(1, std::memory_order_relaxed);
  spareBatches_.fetch_add(1, std::memory_order_relaxed);
}

void RoomPool::releaseOn(std::size_t stripe, void *room) {
  Stripe &own = stripes_[stripe];
  note(own, room, -1);
  // The rooms given back gather on the stripe's own list, without an atomic step; every
  // kGiven rooms, or before a room of another block, they go on the list others may take.
  if (own.given != nullptr && !sameBlock(own.given, room)) publishGiven(own);
  __atomic_store_n(&static_cast<void **>(room)[0], own.given, __ATOMIC_RELAXED);
  own.given = room;
  if (++own.givenCount >= kGiven) publishGiven(own);
}

void RoomPool::enlist(std::size_t size) {
  Blocks &blocks = Blocks::source();
  std::lock_guard<std::mutex> listed(blocks.listMutex);
  if (roomBytes_.load(std::memory_order_relaxed) != 0) return;
  blocks.pools.push_back(this);
  roomBytes_.store((std::max(size, 2 * sizeof(void *)) + kAlign - 1) & ~(kAlign - 1), std::memory_order_release);
}

RoomPool::~RoomPool() {
  if (roomBytes_.load(std::memory_order_acquire) == 0) return;
  Blocks &blocks = Blocks::source();
  std::lock_guard<std::mutex> listed(blocks.listMutex);
  addCounts();
  blocks.pools.erase(std::remove(blocks.pools.begin(), blocks.pools.end(), this), blocks.pools.end());
}

void *RoomPool::allocate(std::size_t size) {
  if (mode_ == Mode::Heap) return ::operator new(size);
  if (size > kMaxRoom) throw std::bad_alloc();
  if (roomBytes_.load(std::memory_order_acquire) == 0) enlist(size);
  const std::size_t stripe = threadStripe();
  if (stripe != kSharedStripe) return allocateOn(stripe);
  std::lock_guard<std::mutex> hold(sharedUse_);
  return allocateOn(stripe);
}

void RoomPool::release(void *room) {
  if (!room)
    return;
  if (mode_ == Mode::Heap) {
    ::operator delete(room);
    return;
  }
  const std::size_t stripe = threadStripe();
  if (stripe != kSharedStripe) return releaseOn(stripe, room);
  std::lock_guard<std::mutex> hold(sharedUse_);
  releaseOn(stripe, room);
}

void RoomPool::addCounts() {
  for (Stripe &stripe : stripes_) {
    if (stripe.change != 0) addInUse(stripe.counted, stripe.change);
    stripe.counted = nullptr;
    stripe.change = 0;
  }
}

void RoomPool::dropRoomsOfEmptyBlocks() {
  std::size_t spare = 0;
  for (Stripe &stripe : stripes_) {
    if (stripe.next != nullptr && headOf(stripe.next - 1)->empty) stripe.next = stripe.end = nullptr;
    void *loose = stripe.loose.load(std::memory_order_relaxed);
    if (loose != nullptr && headOf(loose)->empty) stripe.loose.store(nullptr, std::memory_order_relaxed);
    if (stripe.taken != nullptr && headOf(stripe.taken)->empty) stripe.taken = nullptr;
    if (stripe.given != nullptr && headOf(stripe.given)->empty) {
      stripe.given = nullptr;
      stripe.givenCount = 0;
    }
    // Each batch lies in one block: those in empty blocks are unlinked.
    void *kept = nullptr;
    void **tail = &kept;
    std::size_t count = 0;
    for (void *batch = stripe.batches; batch;) {
      void *following = nextBatch(batch);
      if (!headOf(batch)->empty) {
        *tail = batch;
        tail = &nextBatch(batch);
        count++;
      }
      batch = following;
    }
    *tail = nullptr;
    stripe.batches = kept;
    stripe.batchCount.store(count, std::memory_order_relaxed);
    spare += count;
  }
  spareBatches_.store(spare, std::memory_order_relaxed);
}

std::size_t RoomPool::releaseEmptyBlocks(std::size_t keepBytes) {
  Blocks &blocks = Blocks::source();
  std::lock_guard<std::mutex> listed(blocks.listMutex);
  // Every own stripe held by the calling thread, or by none: then claiming them all keeps
  // other threads to the shared stripe, whose use waits for the pools' mutexes held below.
  const std::size_t caller = threadStripe();
  const unsigned mine = caller < kOwnStripes ? 1u << caller : 0u;
  constexpr unsigned kAllOwn = (1u << kOwnStripes) - 1;
  unsigned held = mine;
  if (!heldStripes.compare_exchange_strong(held, kAllOwn, std::memory_order_acq_rel)) return 0;
  std::vector<std::unique_lock<std::mutex>> shared;
  shared.reserve(blocks.pools.size());
  for (RoomPool *pool : blocks.pools) shared.emplace_back(pool->sharedUse_);
  std::size_t given = 0;
  {
    std::lock_guard<std::mutex> hold(blocks.mutex);
    for (RoomPool *pool : blocks.pools) pool->addCounts();
    if (blocks.markEmpty(keepBytes)) {
      for (RoomPool *pool : blocks.pools) pool->dropRoomsOfEmptyBlocks();
      given = blocks.releaseEmpty();
    }
  }
  shared.clear();
  heldStripes.fetch_and(~(kAllOwn & ~mine), std::memory_order_release);
  return given;
}

std::size_t RoomPool::reservedBytes() { return Blocks::source().reserved(); }

void releaseFreeMemory(std::size_t keepBytes) {
  RoomPool::releaseEmptyBlocks(keepBytes);
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

}  // namespace velk
