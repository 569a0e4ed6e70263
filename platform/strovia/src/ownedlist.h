// An ordered list that owns its elements and lets an element find its successor, the
// shape of every list type the library hands out (columns, sessions, users, groups).
#ifndef STROVIA_OWNEDLIST_H
#define STROVIA_OWNEDLIST_H

#include <cstddef>
#include <memory>
#include <vector>

namespace stv {

// Elements derive from ListLink<T> so that next and unlink work from the element alone.
template <typename T> struct ListLink {
  std::vector<std::unique_ptr<T>> *owner = nullptr;
  size_t pos = 0;
};

template <typename T> class OwnedList {
public:
  void add(std::unique_ptr<T> element) {
    element->owner = &items_;
    element->pos = items_.size();
    items_.push_back(std::move(element));
  }
  T *first() const { return items_.empty() ? nullptr : items_.front().get(); }
  int count() const { return static_cast<int>(items_.size()); }
  const std::vector<std::unique_ptr<T>> &items() const { return items_; }

  static T *next(const T *element) {
    if (!element || !element->owner || element->pos + 1 >= element->owner->size())
      return nullptr;
    return (*element->owner)[element->pos + 1].get();
  }
  // Takes element out of its list; the caller owns it afterwards.
  static T *unlink(T *element) {
    if (!element || !element->owner)
      return element;
    auto &items = *element->owner;
    std::unique_ptr<T> held = std::move(items[element->pos]);
    items.erase(items.begin() + static_cast<std::ptrdiff_t>(element->pos));
    for (size_t i = element->pos; i < items.size(); ++i)
      items[i]->pos = i;
    element->owner = nullptr;
    element->pos = 0;
    return held.release();
  }

private:
  std::vector<std::unique_ptr<T>> items_;
};

}  // namespace stv

#endif
