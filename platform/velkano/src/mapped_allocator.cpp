#include <velkano/mapped_allocator.h>

#include <sys/mman.h>

#include <velkano/hugeblock.h>

namespace velk {

void *mapBuffer(std::size_t bytes) {
  // Huge pages where a buffer fills some: a fault per 2 MiB instead of per 4 KiB.
  if (bytes >= kHugePageBytes) return reserveAlignedBlock(bytes, true);
  void *buffer = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  return buffer == MAP_FAILED ? nullptr : buffer;
}

void unmapBuffer(void *buffer, std::size_t bytes) {
  if (buffer != nullptr) munmap(buffer, bytes);
}

}  // namespace velk
