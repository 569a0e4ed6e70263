#pragma once
// An allocator for large buffers that worker threads fill and another thread frees: a buffer
// of 64 KiB or more is mapped from the system and unmapped when it goes, so its memory never
// stays behind in the heap of a thread that has ended (the C library gives back the free top
// of a thread's heap only now and then, and malloc_trim not at all). Smaller buffers come from
// the heap as usual.
#include <cstddef>
#include <new>

namespace velk {

constexpr std::size_t kMappedBufferFrom = std::size_t{64} << 10;

// A private, zero-filled mapping of bytes, or nullptr; unmapBuffer gives it back.
void *mapBuffer(std::size_t bytes);
void unmapBuffer(void *buffer, std::size_t bytes);

template <typename T>
struct MappedAllocator {
  using value_type = T;
  MappedAllocator() = default;
  template <typename U>
  MappedAllocator(const MappedAllocator<U> &) {}

  T *allocate(std::size_t n) {
    const std::size_t bytes = n * sizeof(T);
    if (bytes < kMappedBufferFrom) return static_cast<T *>(::operator new(bytes));
    void *buffer = mapBuffer(bytes);
    if (buffer == nullptr) throw std::bad_alloc();
    return static_cast<T *>(buffer);
  }
  void deallocate(T *p, std::size_t n) {
    const std::size_t bytes = n * sizeof(T);
    if (bytes < kMappedBufferFrom)
      ::operator delete(p);
    else
      unmapBuffer(p, bytes);
  }
  template <typename U>
  bool operator==(const MappedAllocator<U> &) const {
    return true;
  }
};

}  // namespace velk
