/*
 * Serves rooms from the freed list first, then by advancing next_ through the current block, with
 * one mutex guarding both. Heap mode bypasses all of this for operator new and delete.
 */
#include "recgen_pool.h"

#include <cstdint>
#include <new>

#include <velkano/hugeblock.h>

namespace {

constexpr std::size_t kBlock = velk::kHugePageBytes;
constexpr std::size_t kAlign = alignof(std::max_align_t);
constexpr std::size_t kMaxRoom = std::size_t(64) << 10;

}  // namespace

RecGenPool::Mode RecGenPool::defaultMode() {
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

void *RecGenPool::allocate(std::size_t size) {
  if (mode_ == Mode::Heap) return ::operator new(size);
  if (size > kMaxRoom) throw std::bad_alloc();
  std::lock_guard<std::mutex> hold(mutex_);
  // The start of a freed room stores the next one's address. Its size is not checked, hence the
  // single size per pool.
  if (freed_) {
    void *room = freed_;
    freed_ = *static_cast<void **>(room);
    return room;
  }
  // Rounds up to a multiple of kAlign so next_ stays aligned: with 16, a size of 40 takes 48.
  const std::size_t room = (size + kAlign - 1) & ~(kAlign - 1);
  if (next_ == nullptr || static_cast<std::size_t>(end_ - next_) < room) {
    char *block = static_cast<char *>(velk::reserveHugePageBlock(kBlock));
    if (!block) throw std::bad_alloc();
    next_ = block;
    end_ = block + kBlock;
  }
  void *taken = next_;
  next_ += room;
  return taken;
}

void RecGenPool::release(void *room) {
  if (!room) return;
  if (mode_ == Mode::Heap) {
    ::operator delete(room);
    return;
  }
  std::lock_guard<std::mutex> hold(mutex_);
  *static_cast<void **>(room) = freed_;
  freed_ = room;
}
