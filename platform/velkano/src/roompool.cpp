#include <velkano/roompool.h>

#include <sys/mman.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <cstdint>
#include <new>
#include <unordered_map>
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
// The first block holds the pools' first slabs in ordinary pages: a huge page would be
// zeroed whole for them. Slabs past it come from blocks marked for huge pages.
constexpr std::size_t kFirstBlock = std::size_t(64) << 10;

void *reservePlainBlock(std::size_t bytes) {
  void *block = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  return block == MAP_FAILED ? nullptr : block;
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
thread_local std::size_t ownStripe = kOwnStripes + 1;  // not yet chosen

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

// A room given back holds the next one's address and the length of the list from it on; the
// first room of a full batch holds the next batch's address in place of the length.
void *nextRoom(void *room) { return __atomic_load_n(&static_cast<void **>(room)[0], __ATOMIC_RELAXED); }
std::size_t &listLength(void *room) { return reinterpret_cast<std::size_t *>(room)[1]; }
void *&nextBatch(void *room) { return static_cast<void **>(room)[1]; }

}  // namespace

// The blocks every pool's slabs come from, and the pools that cut slabs. Each new block is as
// large as all the blocks held together (at least kFirstBlock), so that a process that makes
// few objects touches few pages; from kHugePageBytes on, blocks are huge-page blocks. A block
// goes back to the system only in releaseEmptyBlocks, when all it held is unused.
class RoomPool::Blocks {
 public:
  static Blocks &source() {
    static Blocks *blocks = new Blocks();  // never destroyed: pools outlive static destruction
    return *blocks;
  }

  // A slab of bytes (a multiple of kAlign, at most one huge page) → its start; throws
  // std::bad_alloc when the system gives no block.
  char *take(std::size_t bytes) {
    std::lock_guard<std::mutex> hold(mutex);
    if (next_ == nullptr || static_cast<std::size_t>(end_ - next_) < bytes) {
      std::size_t size = std::min(kHugePageBytes, std::max(kFirstBlock, reserved_));
      while (size < bytes) size *= 2;
      const bool huge = size >= kHugePageBytes;
      char *start = static_cast<char *>(huge ? reserveHugePageBlock(size) : reservePlainBlock(size));
      if (start == nullptr)
        throw std::bad_alloc();
      const Block block{address(start), size, 0, 0, huge, false};
      blocks_.insert(std::upper_bound(blocks_.begin(), blocks_.end(), block.start, startsAfter), block);
      next_ = start;
      end_ = start + size;
      reserved_ += size;
    }
    char *slab = next_;
    next_ += bytes;
    blockOf(slab)->carved += bytes;
    return slab;
  }

  std::size_t reserved() {
    std::lock_guard<std::mutex> hold(mutex);
    return reserved_;
  }

  // Counting unused bytes, under mutex: begins with what no slab took of each block.
  void beginCount() {
    listBlocks.clear();
    for (Block &block : blocks_) {
      block.unused = block.size - block.carved;
      block.empty = false;
    }
  }
  void countUnused(const void *at, std::size_t bytes) {
    if (Block *block = blockOf(at)) block->unused += bytes;
  }
  // A list's rooms counted unused, noting the blocks they lie in (those of a list freed in
  // one go lie in few), so that a list wholly in empty blocks is dropped without a second walk.
  struct ListBlocks {
    std::vector<std::uintptr_t> starts;
    bool many = false;  // too many runs to note: walked again
  };
  void countList(void *list, std::size_t room, ListBlocks &seen) {
    for (void *r = list; r; r = nextRoom(r)) {
      Block *block = blockOf(r);
      if (block == nullptr) continue;
      block->unused += room;
      if (seen.many || (!seen.starts.empty() && seen.starts.back() == block->start)) continue;
      seen.starts.push_back(block->start);
      seen.many = seen.starts.size() > kMaxListRuns;
    }
  }
  bool wholeInEmpty(const ListBlocks &seen) {
    return !seen.many && std::all_of(seen.starts.begin(), seen.starts.end(), [this](std::uintptr_t start) {
      return inEmpty(reinterpret_cast<const void *>(start));
    });
  }
  // The blocks of each stripe's lists (by the stripe's address), while counting.
  std::unordered_map<const void *, ListBlocks> listBlocks;
  // Marks the blocks all of whose bytes were counted unused → whether there is one.
  bool markEmpty() {
    bool any = false;
    for (Block &block : blocks_) any |= block.empty = block.unused == block.size;
    return any;
  }
  // Whether at lies in a block marked empty.
  bool inEmpty(const void *at) {
    const Block *block = blockOf(at);
    return block && block->empty;
  }
  // Gives the blocks marked empty back to the system → their bytes.
  std::size_t releaseEmpty() {
    if (next_ != nullptr && inEmpty(next_ == end_ ? next_ - 1 : next_))
      next_ = end_ = nullptr;
    std::size_t given = 0;
    for (const Block &block : blocks_) {
      if (!block.empty) continue;
      void *start = reinterpret_cast<void *>(block.start);
      if (block.huge)
        releaseHugePageBlock(start, block.size);
      else
        munmap(start, block.size);
      given += block.size;
    }
    blocks_.erase(std::remove_if(blocks_.begin(), blocks_.end(), [](const Block &block) { return block.empty; }),
                  blocks_.end());
    lastHit_ = 0;
    listBlocks.clear();
    reserved_ -= given;
    return given;
  }

  std::mutex mutex;               // guards the blocks; held while a slab is cut
  std::mutex listMutex;           // guards pools; taken before any pool's or the blocks' mutex
  std::vector<RoomPool *> pools;  // the living pools that took a slab

 private:
  struct Block {
    std::uintptr_t start;
    std::size_t size;
    std::size_t carved;  // bytes taken as slabs, from the start on
    std::size_t unused;  // while counting
    bool huge;
    bool empty;  // marked to go back
  };
  static constexpr std::size_t kMaxListRuns = 4096;
  static std::uintptr_t address(const void *at) { return reinterpret_cast<std::uintptr_t>(at); }
  static bool startsAfter(std::uintptr_t at, const Block &block) { return at < block.start; }

  // The block holding at, or NULL. Rooms walked one after another mostly lie in one block.
  Block *blockOf(const void *at) {
    const std::uintptr_t a = address(at);
    auto holds = [a](const Block &block) { return a >= block.start && a - block.start < block.size; };
    if (lastHit_ < blocks_.size() && holds(blocks_[lastHit_])) return &blocks_[lastHit_];
    auto it = std::upper_bound(blocks_.begin(), blocks_.end(), a, startsAfter);
    if (it == blocks_.begin() || !holds(*--it)) return nullptr;
    lastHit_ = static_cast<std::size_t>(it - blocks_.begin());
    return &*it;
  }

  std::vector<Block> blocks_;  // by address
  std::size_t lastHit_ = 0;
  char *next_ = nullptr;  // the unused part of the newest block
  char *end_ = nullptr;
  std::size_t reserved_ = 0;
};

bool RoomPool::takeFromOthers(std::size_t stripe) {
  Stripe &own = stripes_[stripe];
  for (int pass = 0; pass < 2; pass++) {
    for (std::size_t step = 1; step < kStripes; step++) {
      Stripe &other = stripes_[(stripe + step) % kStripes];
      if (pass == 0) {
        // A stripe busy at this moment is passed over: waiting for it could deadlock.
        if (other.batchCount.load(std::memory_order_relaxed) == 0 || !other.mutex.try_lock()) continue;
        void *batch = other.batches;
        if (batch) {
          other.batches = nextBatch(batch);
          other.batchCount.fetch_sub(1, std::memory_order_relaxed);
        }
        other.mutex.unlock();
        if (batch) {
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

// The first room of a stripe's list, taken off it → the room, or NULL when the list is empty.
void *popLoose(std::atomic<void *> &loose) {
  void *room = loose.load(std::memory_order_acquire);
  // Another stripe may take the whole list meanwhile: then the exchange fails.
  while (room &&
         !loose.compare_exchange_weak(room, nextRoom(room), std::memory_order_acquire, std::memory_order_acquire)) {
  }
  return room;
}

}  // namespace

void *RoomPool::allocateOn(std::size_t stripe) {
  Stripe &own = stripes_[stripe];
  if (void *room = popLoose(own.loose)) return room;
  if (own.batchCount.load(std::memory_order_relaxed) != 0) {
    void *batch = nullptr;
    {
      std::lock_guard<std::mutex> hold(own.mutex);
      batch = own.batches;
      if (batch) {
        own.batches = nextBatch(batch);
        own.batchCount.fetch_sub(1, std::memory_order_relaxed);
      }
    }
    if (batch) {
      own.loose.store(nextRoom(batch), std::memory_order_release);
      return batch;
    }
  }
  if (takeFromOthers(stripe))
    if (void *room = popLoose(own.loose)) return room;
  const std::size_t room = roomBytes_.load(std::memory_order_relaxed);
  if (own.next == nullptr || static_cast<std::size_t>(own.end - own.next) < room) {
    const std::size_t wanted = own.next == nullptr && room <= kFirstSlab / 4
                                   ? kFirstSlab
                                   : std::max(kSlab, room * kRoomsPerLargeSlab);
    // Whole rooms: a slab used up leaves no rest that would keep its block counted in use.
    const std::size_t slab = wanted / room * room;
    own.next = Blocks::source().take(slab);
    own.end = own.next + slab;
  }
  void *taken = own.next;
  own.next += room;
  return taken;
}

void RoomPool::releaseOn(std::size_t stripe, void *room) {
  Stripe &own = stripes_[stripe];
  void *head = own.loose.load(std::memory_order_relaxed);
  std::size_t length = 0;
  do {
    // Read before the room is on the list: another stripe may take it from there at once.
    length = head ? listLength(head) + 1 : 1;
    static_cast<void **>(room)[0] = head;
    listLength(room) = length;
  } while (!own.loose.compare_exchange_weak(head, room, std::memory_order_release, std::memory_order_relaxed));
  if (length < kBatch) return;
  // A full list becomes a batch, unless another stripe took it meanwhile.
  void *batch = own.loose.exchange(nullptr, std::memory_order_acquire);
  if (batch == nullptr) return;
  std::lock_guard<std::mutex> hold(own.mutex);
  nextBatch(batch) = own.batches;
  own.batches = batch;
  own.batchCount.fetch_add(1, std::memory_order_relaxed);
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

void RoomPool::countUnused(Blocks &blocks) const {
  const std::size_t room = roomBytes_.load(std::memory_order_relaxed);
  for (const Stripe &stripe : stripes_) {
    if (stripe.next != nullptr && stripe.next < stripe.end)
      blocks.countUnused(stripe.next, static_cast<std::size_t>(stripe.end - stripe.next));
    Blocks::ListBlocks &seen = blocks.listBlocks[&stripe];
    blocks.countList(stripe.loose.load(std::memory_order_relaxed), room, seen);
    for (void *batch = stripe.batches; batch; batch = nextBatch(batch)) blocks.countList(batch, room, seen);
  }
}

void RoomPool::dropRoomsOfEmptyBlocks(Blocks &blocks) {
  for (std::size_t i = 0; i < kStripes; i++) {
    Stripe &stripe = stripes_[i];
    if (stripe.next != nullptr && blocks.inEmpty(stripe.next == stripe.end ? stripe.next - 1 : stripe.next))
      stripe.next = stripe.end = nullptr;
    // The lists are taken apart and the rooms outside empty blocks given back again, which
    // builds the lists and batches anew.
    void *loose = stripe.loose.exchange(nullptr, std::memory_order_relaxed);
    void *batches = stripe.batches;
    stripe.batches = nullptr;
    stripe.batchCount.store(0, std::memory_order_relaxed);
    auto seen = blocks.listBlocks.find(&stripe);
    if (seen != blocks.listBlocks.end() && blocks.wholeInEmpty(seen->second)) continue;  // all of it goes
    auto keep = [&](void *list) {
      for (void *r = list; r;) {
        void *next = nextRoom(r);
        if (!blocks.inEmpty(r)) releaseOn(i, r);
        r = next;
      }
    };
    keep(loose);
    for (void *batch = batches; batch;) {
      void *following = nextBatch(batch);
      keep(batch);
      batch = following;
    }
  }
}

std::size_t RoomPool::releaseEmptyBlocks() {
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
    blocks.beginCount();
    for (const RoomPool *pool : blocks.pools) pool->countUnused(blocks);
    if (blocks.markEmpty()) {
      for (RoomPool *pool : blocks.pools) pool->dropRoomsOfEmptyBlocks(blocks);
      given = blocks.releaseEmpty();
    }
  }
  shared.clear();
  heldStripes.fetch_and(~(kAllOwn & ~mine), std::memory_order_release);
  return given;
}

std::size_t RoomPool::reservedBytes() { return Blocks::source().reserved(); }

void releaseFreeMemory() {
  RoomPool::releaseEmptyBlocks();
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

}  // namespace velk
