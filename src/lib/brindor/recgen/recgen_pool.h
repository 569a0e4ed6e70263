#pragma once
// Room for the records of one type taken from large blocks instead of one heap allocation
// each, for types made by the tens of thousands at once (the nodes of a big tree). A block
// of 2 MiB is marked for huge pages, so that filling it costs one page fault instead of 512,
// and the room of a freed record is reused by the next record of the type. Blocks stay with
// the process. Builds with AddressSanitizer take each record from the heap, so that its
// checks still see every record.
#include <cstddef>
#include <mutex>

class RecGenPool {
 public:
  enum class Mode { Blocks, Heap };
  // Blocks, except in builds with AddressSanitizer.
  static Mode defaultMode();

  explicit RecGenPool(Mode mode = defaultMode()) : mode_(mode) {}
  RecGenPool(const RecGenPool &) = delete;
  RecGenPool &operator=(const RecGenPool &) = delete;

  // Room for one record of size bytes (the same size at every call, at most 64 KiB),
  // aligned for any type; throws std::bad_alloc when no memory is left.
  void *allocate(std::size_t size);
  // Gives back room from allocate (NULL is ignored).
  void release(void *room);

 private:
  std::mutex mutex_;
  const Mode mode_;
  void *freed_ = nullptr;  // rooms given back, each holding the next one's address
  char *next_ = nullptr;   // unused part of the current block
  char *end_ = nullptr;
};
