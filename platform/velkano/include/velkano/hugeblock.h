#pragma once
// Address space for memory filled by the page at high rates (record pools, SQLite's page
// cache): one block on a 2 MiB boundary, marked for huge pages, so that where the system
// offers them filling the block costs a page fault or two instead of one per 4 KiB. The
// advice is only a hint: without huge pages the block is ordinary memory.
#include <cstddef>

namespace velk {

// The size of a huge page, and the alignment of every block.
constexpr std::size_t kHugePageBytes = std::size_t{2} << 20;

// A new private, zero-filled block of the given size on a huge-page boundary; nullptr when
// the system gives none. Free it with releaseHugePageBlock (or keep it for the process).
void *reserveHugePageBlock(std::size_t bytes);
// The same block, in ordinary pages when hugePages is false: only the pages touched are
// zeroed, which costs less than a huge page where little of the block is used.
void *reserveAlignedBlock(std::size_t bytes, bool hugePages);
void releaseHugePageBlock(void *block, std::size_t bytes);
// Makes the pages of bytes from start (any alignment) present and writable at once, in one
// call instead of a page fault per 4 KiB page, for ordinary pages about to be filled. Where the
// system cannot (before Linux 5.14), nothing happens and the pages come one fault at a time.
void populatePages(void *start, std::size_t bytes);

}  // namespace velk
