// SQLite's page cache in one block of its own. A read that walks many pages otherwise fills
// the cache with one heap allocation per page, and each new page of the heap costs a page
// fault; the block is marked for huge pages, so where the system offers them a whole query's
// pages cost a fault or two. The block is reserved address space: memory is used only as
// pages are cached, and pages beyond it come from the heap as before.
#include "sqlite/pagecache.h"

#include <sqlite3.h>
#include <sys/mman.h>

#include <cstddef>
#include <cstdint>

namespace stv {

namespace {

// Database pages as strovia creates them.
constexpr size_t kPageBytes = 4096;
// About two connections' worth of SQLite's default cache (2,000 KiB each).
constexpr size_t kSlots = 1024;
constexpr size_t kHugePage = size_t{2} << 20;

// The block, aligned to a huge page; nullptr when none could be reserved.
void *reserveBlock(size_t bytes) {
  const size_t reserved = bytes + kHugePage;
  void *raw = mmap(nullptr, reserved, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (raw == MAP_FAILED)
    return nullptr;
  const uintptr_t start = reinterpret_cast<uintptr_t>(raw);
  const uintptr_t aligned = (start + kHugePage - 1) & ~(kHugePage - 1);
  // The unaligned head and the tail beyond the block go back at once.
  if (aligned > start)
    munmap(raw, aligned - start);
  const uintptr_t end = aligned + bytes;
  if (start + reserved > end)
    munmap(reinterpret_cast<void *>(end), start + reserved - end);
  void *block = reinterpret_cast<void *>(aligned);
  // Only advice: without huge pages the block is ordinary memory.
  madvise(block, bytes, MADV_HUGEPAGE);
  return block;
}

}  // namespace

void configurePageCache() {
  int header = 0;
  if (sqlite3_config(SQLITE_CONFIG_PCACHE_HDRSZ, &header) != SQLITE_OK || header <= 0)
    return;
  const size_t slot = (kPageBytes + static_cast<size_t>(header) + 15) & ~size_t{15};
  const size_t bytes = slot * kSlots;
  void *block = reserveBlock(bytes);
  if (block == nullptr)
    return;
  // Refused once SQLite is initialised (by another user in the process): it then keeps
  // its own page memory.
  if (sqlite3_config(SQLITE_CONFIG_PAGECACHE, block, static_cast<int>(slot), static_cast<int>(kSlots)) != SQLITE_OK)
    munmap(block, bytes);
}

}  // namespace stv
