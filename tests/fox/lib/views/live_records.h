#pragma once
// Whether records were destroyed, seen also without a sanitizer: a record leaves its intrusive
// list when it is destroyed, so the count of a list the records were put into is the number of
// them still alive. The watch frees none of them: those still alive when it ends are taken out
// of its list, not freed.
#include <cstdint>

namespace foxtest {

// The generated intrusive-list functions of a record family (FOXTEST_LIVE_FNS(BE_Partner)).
template <class Record, class List>
struct LiveRecordFns {
  List *(*newList)();
  void (*add)(Record *, List *);
  uint32_t (*count)(const List *);
  Record *(*first)(const List *);
  void (*unlink)(Record *);
  void (*freeList)(List *);
};

#define FOXTEST_LIVE_FNS(T) \
  foxtest::LiveRecordFns { T##_List_new, T##_List_Add, T##_List_GetCount, T##_List_First, T##_List_Del, T##_List_free }

template <class Record, class List>
class LiveRecords {
public:
  explicit LiveRecords(const LiveRecordFns<Record, List> &fns) : fns_(fns), list_(fns.newList()) {}
  ~LiveRecords() {
    while (Record *r = fns_.first(list_)) fns_.unlink(r);
    fns_.freeList(list_);
  }
  LiveRecords(const LiveRecords &) = delete;
  LiveRecords &operator=(const LiveRecords &) = delete;

  // Watches a record that is in no list; returns it.
  Record *watch(Record *r) {
    fns_.add(r, list_);
    return r;
  }
  // How many of the watched records are not destroyed.
  uint32_t alive() const { return fns_.count(list_); }

private:
  LiveRecordFns<Record, List> fns_;
  List *list_;
};

}  // namespace foxtest
