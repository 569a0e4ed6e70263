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

}  // namespace

void *RoomPool::allocate(std::size_t size) {
  if (mode_ == Mode::Heap)
    return ::operator new(size);
  if (size > kMaxRoom)
    throw std::bad_alloc();
  std::lock_guard<std::mutex> hold(mutex_);
  if (freed_) {
    void *room = freed_;
    freed_ = *static_cast<void **>(room);
    return room;
  }
  const std::size_t room = (std::max(size, sizeof(void *)) + kAlign - 1) & ~(kAlign - 1);
  if (next_ == nullptr || static_cast<std::size_t>(end_ - next_) < room) {
    const std::size_t slab = next_ == nullptr && room <= kFirstSlab / 4
                                 ? kFirstSlab
                                 : std::max(kSlab, room * kRoomsPerLargeSlab);
    next_ = slabSource().take(slab);
    end_ = next_ + slab;
  }
  void *taken = next_;
  next_ += room;
  return taken;
}

void RoomPool::release(void *room) {
  if (!room)
    return;
  if (mode_ == Mode::Heap) {
    ::operator delete(room);
    return;
  }
  std::lock_guard<std::mutex> hold(mutex_);
  *static_cast<void **>(room) = freed_;
  freed_ = room;
}

}  // namespace velk
