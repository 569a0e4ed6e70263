#pragma once
// The versions of records that a table's rows showed before their first in-place change the
// owner has not stored yet. The owner stores a change against that version, never against one
// read at store time, so that a record another program changed meanwhile is refused in words
// instead of overwritten.
#include <algorithm>
#include <vector>

// Holder owns one record; Fns::transfer(r, 1) copies it, Fns::transfer(r, 2) adds a reference
// (FF_RecordListFns, tables/ff_recordtable.h).
template <class Holder, class Fns>
class FF_ShownVersions {
public:
  using Record = typename Holder::element_type;

  // Keeps a copy of r as it is now, unless one is kept already (r was changed before and the
  // change is not stored yet).
  void keep(Record *r) {
    if (r == nullptr || of(r) != nullptr) return;
    entries.push_back(Entry{Holder(Fns::transfer(r, 2)), Holder(Fns::transfer(r, 1))});
  }
  // The version r showed before its change, NULL when none is kept.
  const Record *of(const Record *r) const {
    for (const Entry &e : entries)
      if (e.record.get() == r) return e.shown.get();
    return nullptr;
  }
  // r's change was stored (or dropped): its next change starts from what it is then.
  void forget(const Record *r) {
    entries.erase(std::remove_if(entries.begin(), entries.end(), [r](const Entry &e) { return e.record.get() == r; }),
                  entries.end());
  }
  void clear() { entries.clear(); }

private:
  struct Entry {
    // A reference of its own, so that the address names no other record while kept.
    Holder record;
    Holder shown;
  };
  std::vector<Entry> entries;
};

// What a table whose rows are no plain records keeps instead: nothing.
struct FF_NoShownVersions {
  void clear() {}
};
