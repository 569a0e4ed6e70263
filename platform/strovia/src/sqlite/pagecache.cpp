// SQLite's page cache in one block of its own. A read that walks many pages otherwise fills
// the cache with one heap allocation per page, and each new page of the heap costs a page
// fault; the block is marked for huge pages, so where the system offers them a whole query's
// pages cost a fault or two. The block is reserved address space: memory is used only as
// pages are cached, and pages beyond it come from the heap as before.
#include "sqlite/pagecache.h"

#include <sqlite3.h>

#include <cstddef>

#include <velkano/hugeblock.h>

namespace stv {

namespace {

// Database pages as strovia creates them.
constexpr size_t kPageBytes = 4096;
// About two connections' worth of SQLite's default cache (2,000 KiB each).
constexpr size_t kSlots = 1024;

}  // namespace

void configurePageCache() {
  int header = 0;
  if (sqlite3_config(SQLITE_CONFIG_PCACHE_HDRSZ, &header) != SQLITE_OK || header <= 0)
    return;
  const size_t slot = (kPageBytes + static_cast<size_t>(header) + 15) & ~size_t{15};
  const size_t bytes = slot * kSlots;
  void *block = velk::reserveHugePageBlock(bytes);
  if (block == nullptr)
    return;
  // Refused once SQLite is initialised (by another user in the process): it then keeps
  // its own page memory.
  if (sqlite3_config(SQLITE_CONFIG_PAGECACHE, block, static_cast<int>(slot), static_cast<int>(kSlots)) != SQLITE_OK)
    velk::releaseHugePageBlock(block, bytes);
}

}  // namespace stv
