#include "recgen_pool.h"

#include <sys/mman.h>

#include <cstdint>
#include <new>

namespace {

constexpr std::size_t kBlock = std::size_t(2) << 20;
constexpr std::size_t kAlign = alignof(std::max_align_t);
constexpr std::size_t kMaxRoom = std::size_t(64) << 10;

// A new block of kBlock bytes on a kBlock boundary (where huge pages can back it), NULL
// when the system gives none.
char *newBlock() {
  void *raw = mmap(nullptr, 2 * kBlock, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (raw == MAP_FAILED) return nullptr;
  const auto start = reinterpret_cast<std::uintptr_t>(raw);
  const std::uintptr_t aligned = (start + kBlock - 1) & ~(kBlock - 1);
  if (aligned > start) munmap(raw, aligned - start);
  if (const std::uintptr_t tail = start + 2 * kBlock - (aligned + kBlock))
    munmap(reinterpret_cast<void *>(aligned + kBlock), tail);
  char *block = reinterpret_cast<char *>(aligned);
  madvise(block, kBlock, MADV_HUGEPAGE);  // only a hint: without huge pages the block still works
  return block;
}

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
  if (freed_) {
    void *room = freed_;
    freed_ = *static_cast<void **>(room);
    return room;
  }
  const std::size_t room = (size + kAlign - 1) & ~(kAlign - 1);
  if (next_ == nullptr || static_cast<std::size_t>(end_ - next_) < room) {
    char *block = newBlock();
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
