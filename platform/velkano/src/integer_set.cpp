// A compact set of 64-bit integers (integer_set.h).
#include <velkano/integer_set.h>

#include <algorithm>

namespace velk {

namespace {

// A block's sorted list becomes a bitmap beyond this many integers, where both take 8 KiB.
constexpr size_t kMostSorted = 4096;
constexpr size_t kBitWords = 65536 / 64;

}  // namespace

bool IntegerSet::Block::has(uint16_t low) const {
  if (!bits.empty()) return (bits[low / 64] >> (low % 64)) & 1;
  return std::binary_search(sorted.begin(), sorted.end(), low);
}

bool IntegerSet::Block::add(uint16_t low) {
  if (!bits.empty()) {
    uint64_t &word = bits[low / 64];
    const uint64_t bit = uint64_t{1} << (low % 64);
    if (word & bit) return false;
    word |= bit;
    return true;
  }
  // Mostly the integers come in ascending order: appended, no search.
  if (sorted.empty() || low > sorted.back()) {
    sorted.push_back(low);
  } else {
    const auto at = std::lower_bound(sorted.begin(), sorted.end(), low);
    if (*at == low) return false;
    sorted.insert(at, low);
  }
  if (sorted.size() > kMostSorted) {
    bits.assign(kBitWords, 0);
    for (uint16_t held : sorted) bits[held / 64] |= uint64_t{1} << (held % 64);
    std::vector<uint16_t>().swap(sorted);
  }
  return true;
}

bool IntegerSet::insert(int64_t value) {
  if (!blocks_[value >> kLowBits].add(static_cast<uint16_t>(value))) return false;
  size_++;
  return true;
}

bool IntegerSet::contains(int64_t value) const {
  const auto block = blocks_.find(value >> kLowBits);
  return block != blocks_.end() && block->second.has(static_cast<uint16_t>(value));
}

}  // namespace velk
