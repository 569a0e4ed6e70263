/*
 * Hands out anonymous memory aligned to a huge page, can fault it in ahead of use, and gives it
 * back. Since the surplus is unmapped at once, the caller needs only the block and its original
 * size for the release.
 */
#include <velkano/hugeblock.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace velk {

void *reserveHugePageBlock(std::size_t bytes) { return reserveAlignedBlock(bytes, true); }

void *reserveAlignedBlock(std::size_t bytes, bool hugePages) {
  // Reserve one huge page more than asked, keep the aligned part and give back the rest.
  const std::size_t reserved = bytes + kHugePageBytes;
  void *raw = mmap(nullptr, reserved, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (raw == MAP_FAILED)
    return nullptr;
  const auto start = reinterpret_cast<std::uintptr_t>(raw);
  // Rounds up to the next boundary. With a huge page of 8 units and a start of 13, (13 + 7) & ~7
  // is 16: 3 units go back in front and 5 behind.
  const std::uintptr_t aligned = (start + kHugePageBytes - 1) & ~(kHugePageBytes - 1);
  if (aligned > start)
    munmap(raw, aligned - start);
  const std::uintptr_t end = aligned + bytes;
  if (start + reserved > end)
    munmap(reinterpret_cast<void *>(end), start + reserved - end);
  void *block = reinterpret_cast<void *>(aligned);
  if (hugePages)
    madvise(block, bytes, MADV_HUGEPAGE);
  return block;
}

void populatePages(void *start, std::size_t bytes) {
#ifdef MADV_POPULATE_WRITE
  static const std::uintptr_t page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  const std::uintptr_t from = reinterpret_cast<std::uintptr_t>(start) & ~(page - 1);
  // Rounded outwards, so partly covered pages at both ends are included.
  const std::uintptr_t to = (reinterpret_cast<std::uintptr_t>(start) + bytes + page - 1) & ~(page - 1);
  if (bytes > 0)
    madvise(reinterpret_cast<void *>(from), to - from, MADV_POPULATE_WRITE);  // a hint: failure leaves faults
#else
  (void)start;
  (void)bytes;
#endif
}

void releaseHugePageBlock(void *block, std::size_t bytes) {
  if (block != nullptr)
    munmap(block, bytes);
}

}  // namespace velk
