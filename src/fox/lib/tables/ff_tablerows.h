#pragma once
// The row store every editable table keeps: one owned record per row, in an array of at least
// 256 entries that keeps one spare, and the list transfer modes by which records enter and leave a
// table. The table keeps the base's row count in step (ffAppendRow, ffRemoveRow).
#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include <widgora/table.h>

// The records of a table's rows. Holder owns one record (a generated holder such as
// be::StatementPtr, or a std::unique_ptr of a row record); an entry may be empty.
template <class Holder>
class FF_TableRows {
public:
  using Record = typename Holder::element_type;
  static constexpr int kGrowStep = 256;

  int getCount() const { return count; }
  int getCapacity() const { return capacity; }
  // The record of a row, still owned by the store; NULL outside 0 to count-1 and for an empty row.
  Record *get(int row) const { return row >= 0 && row < count ? rows[row].get() : nullptr; }

  // Stores the record at the end; at least one entry stays spare. The array starts with 256
  // entries and then grows by its own size (256 to 512, 1024 ...), so that a table filled
  // record by record copies each entry about once.
  void append(Holder record) {
    if (!rows) grow(kGrowStep);
    while (count + 1 >= capacity) grow(std::max(kGrowStep, capacity));
    rows[count++] = std::move(record);
  }
  // Makes room for n records (and the spare entry) at once, before many are appended.
  void reserve(int n) {
    if (!rows)
      grow(std::max(kGrowStep, n + 1));
    else if (capacity < n + 1)
      grow(n + 1 - capacity);
  }
  // Makes room for n entries, frees the records of rows n and above and sets count to n
  // (rows added this way are empty).
  void resize(int n) {
    n = std::max(n, 0);
    if (!rows)
      grow(n);
    else if (capacity < n)
      grow(n - capacity);
    for (int r = n; r < count; r++) rows[r].reset();
    count = n;
  }
  // Frees the record of a row and moves the following rows up → false for a row out of range.
  bool remove(int row) {
    if (row < 0 || row >= count) return false;
    std::move(rows.get() + row + 1, rows.get() + count, rows.get() + row);
    rows[--count].reset();
    return true;
  }
  // Puts record in place of the row's, which is freed; nothing for a row out of range.
  void replace(int row, Holder record) {
    if (row >= 0 && row < count) rows[row] = std::move(record);
  }
  // Moves the record of row from to row to; the rows between shift by one towards from.
  void move(int from, int to) {
    if (from < 0 || from >= count || to < 0 || to >= count || from == to) return;
    Holder *base = rows.get();
    if (from < to)
      std::rotate(base + from, base + from + 1, base + to + 1);
    else
      std::rotate(base + to, base + from, base + from + 1);
  }
  // Reorders the used rows (not stably) by less over the records.
  template <class Less>
  void sort(Less less) {
    std::sort(rows.get(), rows.get() + count,
              [&less](const Holder &a, const Holder &b) { return less(a.get(), b.get()); });
  }

  // Puts the used rows in the order given, a permutation of 0 to count-1: row i takes the
  // record that row order[i] held.
  void reorder(const std::vector<int> &order) {
    std::unique_ptr<Holder[]> moved(new Holder[capacity]);
    for (int row = 0; row < count; row++) moved[row] = std::move(rows[order[static_cast<size_t>(row)]]);
    rows = std::move(moved);
  }

private:
  void grow(int n) {
    std::unique_ptr<Holder[]> bigger(new Holder[capacity + n]);
    std::move(rows.get(), rows.get() + count, bigger.get());
    rows = std::move(bigger);
    capacity += n;
  }

  std::unique_ptr<Holder[]> rows;
  int capacity = 0;
  int count = 0;
};

// Raises the base table's row count to the store's when it is lower.
template <class Holder>
void ffRaiseRowCount(FXXTable *table, const FF_TableRows<Holder> &rows) {
  if (table->getNumberOfRows() < rows.getCount()) table->FXXTable::setNumberOfRows(rows.getCount());
}

// Appends a record and raises the base table's row count.
template <class Holder>
void ffAppendRow(FXXTable *table, FF_TableRows<Holder> &rows, Holder record) {
  rows.append(std::move(record));
  ffRaiseRowCount(table, rows);
}

// Removes a row (nothing for one out of range) and sets the table's rows to the rest through
// its own setNumberOfRows.
template <class Holder>
void ffRemoveRow(FXXTable *table, FF_TableRows<Holder> &rows, int row) {
  if (rows.remove(row)) table->setNumberOfRows(rows.getCount());
}

// A table's setNumberOfRows: the store makes room for n rows and frees those cut off, and the
// base table gets the row count.
template <class Holder>
void ffSetNumberOfRows(FXXTable *table, FF_TableRows<Holder> &rows, int n) {
  rows.resize(n);
  table->FXXTable::setNumberOfRows(n);
}

// A record handed in or out by list transfer mode: 1 a copy (Dup), which the receiver owns;
// 2 the record with one more reference (Attach), which the receiver drops; any other mode the
// record itself.
template <auto Dup, auto Attach, class Record>
Record *ffTransferRecord(Record *record, int mode) {
  if (mode == 1) return Dup(record);
  if (mode == 2) Attach(record);
  return record;
}

// visit(record) for every record of a generated pointer list, in list order, through the
// list's own ForEach.
template <class List2, class Record, class Visit>
void ffForEachInList(List2 *list, Record *(*forEach)(List2 *, Record *(*)(Record *, void *), void *), Visit visit) {
  forEach(
      list,
      [](Record *r, void *user) -> Record * {
        (*static_cast<Visit *>(user))(r);
        return nullptr;
      },
      &visit);
}

// Appends the rows visit hands to the function it gets (at most size of them), with room
// made once and the base table's row count raised once.
template <class Holder, class Visit>
void ffAppendEach(FXXTable *table, FF_TableRows<Holder> &rows, uint32_t size, Visit visit) {
  rows.reserve(rows.getCount() + static_cast<int>(size));
  visit([&rows](Holder row) { rows.append(std::move(row)); });
  ffRaiseRowCount(table, rows);
}

// Appends the records of a generated pointer list (size of them), each as take(record)
// hands it over.
template <class Holder, class List2, class Record, class Take>
void ffAppendList(FXXTable *table, FF_TableRows<Holder> &rows, List2 *list, uint32_t size,
                  Record *(*forEach)(List2 *, Record *(*)(Record *, void *), void *), Take take) {
  ffAppendEach(table, rows, size,
               [&](auto append) { ffForEachInList(list, forEach, [&](Record *r) { append(take(r)); }); });
}

// visit(row) for every row of every selection range of the table, in range order, that is
// below count.
template <class Visit>
void ffForEachSelectedRow(const FXXTable *table, int count, Visit visit) {
  for (const FXXTable::Selection::Range *r = table->getSelection().getFirstRange(); r; r = r->getNext())
    for (int row = r->getFirstRow(); row <= r->getLastRow() && row < count; row++) visit(row);
}
