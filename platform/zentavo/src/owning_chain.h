#pragma once
// An owning list whose members point to their successor (member "next"), so that a member
// alone leads on to the following one, as the layer's _List_Next functions need.
#include <memory>
#include <vector>

#include <velkano/holders.h>

namespace zv {

template <typename T, auto Free>
class OwningChain {
public:
  // Takes item over and links it after the last member → item.
  T *append(T *item) {
    item->next = nullptr;
    if (!entries_.empty())
      entries_.back()->next = item;
    entries_.emplace_back(item);
    return item;
  }
  // Moves every member of other to the end of this chain; other is left empty.
  void takeAll(OwningChain &other) {
    for (auto &entry : other.entries_)
      append(entry.release());
    other.entries_.clear();
  }
  T *first() const { return entries_.empty() ? nullptr : entries_.front().get(); }
  unsigned int count() const { return unsigned(entries_.size()); }
  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }

private:
  std::vector<velk::Owned<T, Free>> entries_;
};

}  // namespace zv
