#include <velkano/roompool.h>

#include <algorithm>
#include <cstdint>
#include <new>

#include <velkano/hugeblock.h>

namespace velk {

namespace {

constexpr std::size_t kAlign = alignof(std::max_align_t);
// A pool takes room a slab at a time: small enough that the pools of many types share one
// block, large enough that taking a slab is rare.
constexpr std::size_t kSlab = std::size_t(64) << 10;
constexpr std::size_t kRoomsPerLargeSlab = 16;

// The blocks every pool's slabs come from. Kept for the life of the process.
class SlabSource {
 public:
  // A slab of bytes (a multiple of kAlign, at most one block) → its start; throws
  // std::bad_alloc when the system gives no block.
  char *take(std::size_t bytes) {
    std::lock_guard<std::mutex> hold(mutex_);
    if (next_ == nullptr || static_cast<std::size_t>(end_ - next_) < bytes) {
      char *block = static_cast<char *>(reserveHugePageBlock(kHugePageBytes));
      if (block == nullptr)
        throw std::bad_alloc();
      next_ = block;
      end_ = block + kHugePageBytes;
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
    const std::size_t slab = std::max(kSlab, room * kRoomsPerLargeSlab);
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
