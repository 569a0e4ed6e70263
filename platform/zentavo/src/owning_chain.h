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

// Defines Prefix_new, Prefix_free and Prefix_dup (a member-wise copy that is in no list;
// NULL for NULL) for a record type that is copied as a whole.
#define ZV_DEFINE_CHAIN_RECORD(Prefix, Type)        \
  Type *Prefix##_new(void) { return new Type; }     \
  void Prefix##_free(Type *item) { delete item; }   \
  Type *Prefix##_dup(const Type *item) {            \
    if (item == nullptr)                            \
      return nullptr;                               \
    auto copy = new Type(*item);                    \
    copy->next = nullptr;                           \
    return copy;                                    \
  }

// Defines Prefix_List_GetByName: the listed item whose member key equals the value, or NULL
// (also for a NULL list).
#define ZV_DEFINE_CHAIN_LOOKUP(Prefix, Type, ListType, Name, T, key) \
  Type *Prefix##_List_GetBy##Name(const ListType *list, T value) {   \
    if (list == nullptr)                                             \
      return nullptr;                                                \
    for (const auto &item : list->entries)                           \
      if (item->key == value)                                        \
        return item.get();                                           \
    return nullptr;                                                  \
  }

// Defines Prefix_List_new, _free (with the items), _Add (takes the item over; NULL list or
// item ignored), _First, _Next and _GetCount for a list type that holds its items, each with
// a member "next", in an OwningChain member "entries".
#define ZV_DEFINE_CHAIN_LIST(Prefix, Type, ListType)                \
  ListType *Prefix##_List_new(void) {                               \
    return new ListType;                                            \
  }                                                                 \
  void Prefix##_List_free(ListType *list) {                         \
    delete list;                                                    \
  }                                                                 \
  void Prefix##_List_Add(ListType *list, Type *item) {              \
    if (list != nullptr && item != nullptr)                         \
      list->entries.append(item);                                   \
  }                                                                 \
  Type *Prefix##_List_First(const ListType *list) {                 \
    return list ? list->entries.first() : nullptr;                  \
  }                                                                 \
  Type *Prefix##_List_Next(const Type *item) {                      \
    return item ? item->next : nullptr;                             \
  }                                                                 \
  unsigned int Prefix##_List_GetCount(const ListType *list) {       \
    return list ? list->entries.count() : 0;                        \
  }
