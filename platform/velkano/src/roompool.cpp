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

// The blocks every pool's slabs come from. Kept for the life of the process.
class SlabSource {
 public:
  // A slab of bytes (a multiple of kAlign, at most one huge page) → its start; throws
  // std::bad_alloc when the system gives no block.
  char *take(std::size_t bytes) {
    std::lock_guard<std::mutex> hold(mutex_);
    if (next_ == nullptr || static_cast<std::size_t>(end_ - next_) < bytes) {
      const bool first = next_ == nullptr && bytes <= kFirstBlock;
      const std::size_t size = first ? kFirstBlock : kHugePageBytes;
      char *block = static_cast<char *>(first ? reservePlainBlock(size) : reserveHugePageBlock(size));
      if (block == nullptr)
        throw std::bad_alloc();
      next_ = block;
      end_ = block + size;
    }
    char *slab = next_;
    next_ += bytes;
    return slab;
  }

 private:
  std::mutex mutex_;
  char *next_ = nullptr;
  char *end_ = nullptr;
};

SlabSource &slabSource() {
  static SlabSource *source = new SlabSource();  // never destroyed: pools outlive static destruction
  return *source;
}

// The stripe of the calling thread. The first thread to use a pool (the program's main
// thread) keeps the first stripe to itself; the others take the rest in turn, so that a few
// threads started together each have one of their own.
std::size_t threadStripe(std::size_t stripes) {
  static std::atomic<std::size_t> nextThread{0};
  thread_local const std::size_t thread = nextThread.fetch_add(1, std::memory_order_relaxed);
  return thread == 0 ? 0 : 1 + (thread - 1) % (stripes - 1);
}

// Rooms given back go into batches of this many.
constexpr std::size_t kBatch = 64;

// A room given back holds the next one's address; the first room of a full batch holds the
// next batch's address after it.
void *&nextRoom(void *room) { return static_cast<void **>(room)[0]; }
void *&nextBatch(void *room) { return static_cast<void **>(room)[1]; }

}  // namespace

bool RoomPool::takeBatchOfOthers(std::size_t stripe) {
  Stripe &own = stripes_[stripe];
  for (std::size_t step = 1; step < kStripes; step++) {
    Stripe &other = stripes_[(stripe + step) % kStripes];
    // A stripe busy at this moment is passed over: waiting for it could deadlock.
    if (other.freedCount.load(std::memory_order_relaxed) == 0 || !other.mutex.try_lock())
      continue;
    std::size_t taken = 0;
    if (other.batches) {
      own.loose = other.batches;
      other.batches = nextBatch(other.batches);
      taken = kBatch;
    } else if (other.loose) {
      own.loose = other.loose;
      taken = other.looseCount;
      other.loose = nullptr;
      other.looseCount = 0;
    }
    other.freedCount.store(other.freedCount.load(std::memory_order_relaxed) - taken, std::memory_order_relaxed);
    other.mutex.unlock();
    if (taken) {
      own.looseCount = taken;
      own.freedCount.store(taken, std::memory_order_relaxed);
      return true;
    }
  }
  return false;
}

void *RoomPool::allocate(std::size_t size) {
  if (mode_ == Mode::Heap)
    return ::operator new(size);
  if (size > kMaxRoom)
    throw std::bad_alloc();
  const std::size_t stripe = threadStripe(kStripes);
  Stripe &own = stripes_[stripe];
  std::lock_guard<std::mutex> hold(own.mutex);
  if (!own.loose && own.batches) {
    own.loose = own.batches;
    own.batches = nextBatch(own.batches);
    own.looseCount = kBatch;
  }
  if (own.loose || takeBatchOfOthers(stripe)) {
    void *room = own.loose;
    own.loose = nextRoom(room);
    own.looseCount--;
    own.freedCount.store(own.freedCount.load(std::memory_order_relaxed) - 1, std::memory_order_relaxed);
    return room;
  }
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

void RoomPool::release(void *room) {
  if (!room)
    return;
  if (mode_ == Mode::Heap) {
    ::operator delete(room);
    return;
  }
  Stripe &own = stripes_[threadStripe(kStripes)];
  std::lock_guard<std::mutex> hold(own.mutex);
  nextRoom(room) = own.loose;
  own.loose = room;
  if (++own.looseCount == kBatch) {
    nextBatch(room) = own.batches;
    own.batches = room;
    own.loose = nullptr;
    own.looseCount = 0;
  }
  own.freedCount.store(own.freedCount.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
}

}  // namespace velk
