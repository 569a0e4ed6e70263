#include <velkano/roompool.h>

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <new>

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

// The blocks every pool's slabs come from. Kept for the life of the process. Each new block is
// as large as all before it together (at least kFirstBlock), so that a process that makes
// few objects touches few pages; from kHugePageBytes on, blocks are huge-page blocks.
class SlabSource {
 public:
  // A slab of bytes (a multiple of kAlign, at most one huge page) → its start; throws
  // std::bad_alloc when the system gives no block.
  char *take(std::size_t bytes) {
    std::lock_guard<std::mutex> hold(mutex_);
    if (next_ == nullptr || static_cast<std::size_t>(end_ - next_) < bytes) {
      std::size_t size = std::min(kHugePageBytes, std::max(kFirstBlock, reserved_));
      while (size < bytes) size *= 2;
      const bool huge = size >= kHugePageBytes;
      char *block = static_cast<char *>(huge ? reserveHugePageBlock(size) : reservePlainBlock(size));
      if (block == nullptr)
        throw std::bad_alloc();
      next_ = block;
      end_ = block + size;
      reserved_ += size;
    }
    char *slab = next_;
    next_ += bytes;
    return slab;
  }

 private:
  std::mutex mutex_;
  char *next_ = nullptr;
  char *end_ = nullptr;
  std::size_t reserved_ = 0;
};

SlabSource &slabSource() {
  static SlabSource *source = new SlabSource();  // never destroyed: pools outlive static destruction
  return *source;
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

void *RoomPool::allocateOn(std::size_t stripe, std::size_t size) {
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
  const std::size_t room = (std::max(size, 2 * sizeof(void *)) + kAlign - 1) & ~(kAlign - 1);
  if (own.next == nullptr || static_cast<std::size_t>(own.end - own.next) < room) {
    const std::size_t slab = own.next == nullptr && room <= kFirstSlab / 4
                                 ? kFirstSlab
                                 : std::max(kSlab, room * kRoomsPerLargeSlab);
    own.next = slabSource().take(slab);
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

void *RoomPool::allocate(std::size_t size) {
  if (mode_ == Mode::Heap) return ::operator new(size);
  if (size > kMaxRoom) throw std::bad_alloc();
  const std::size_t stripe = threadStripe();
  if (stripe != kSharedStripe) return allocateOn(stripe, size);
  std::lock_guard<std::mutex> hold(sharedUse_);
  return allocateOn(stripe, size);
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

}  // namespace velk
