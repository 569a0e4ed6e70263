#pragma once
// A set of 64-bit integers that costs little for the ids of a table, however many: the integers
// are kept in blocks of 65,536 neighbours, a block of few as the sorted list of their low 16 bits
// (2 bytes each), a block of more than 4,096 as a bitmap of 8 KiB. A run such as the ids 1 to
// 2,000,000 thus takes a bit each (256 KiB), where a sorted vector of them would take 8 bytes
// each; ids that share a block take at most 2 bytes each, one alone in its block the block's
// head (about 100 bytes).
#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

namespace velk {

class IntegerSet {
public:
  // Adds value → true when the set did not hold it yet.
  bool insert(int64_t value);
  bool contains(int64_t value) const;
  // The number of integers held.
  uint64_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  void clear() {
    blocks_.clear();
    size_ = 0;
  }

  // Calls fn(value) for every integer held in ascending order, until fn returns false.
  template <typename Fn>
  void forEach(Fn fn) const {
    for (const auto &[key, block] : blocks_) {
      const uint64_t base = static_cast<uint64_t>(key) << kLowBits;
      if (block.bits.empty()) {
        for (uint16_t low : block.sorted)
          if (!fn(static_cast<int64_t>(base | low))) return;
        continue;
      }
      for (size_t word = 0; word < block.bits.size(); word++)
        for (uint64_t bits = block.bits[word]; bits != 0; bits &= bits - 1)
          if (!fn(static_cast<int64_t>(base | (word * 64 + static_cast<uint64_t>(__builtin_ctzll(bits)))))) return;
    }
  }

private:
  static constexpr int kLowBits = 16;
  // The integers of one block: a sorted list while it holds at most 4,096, then a bitmap.
  struct Block {
    std::vector<uint16_t> sorted;
    std::vector<uint64_t> bits;
    bool has(uint16_t low) const;
    bool add(uint16_t low);  // → true when new
  };
  std::map<int64_t, Block> blocks_;  // by the integer's bits above the low 16
  uint64_t size_ = 0;
};

}  // namespace velk
