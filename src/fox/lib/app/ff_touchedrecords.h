#pragma once
// The records a change of the book touched, as far as the one who made it knows them (a
// rollback is told every object it takes back): a page that shows few of them may follow those
// alone instead of reading its tables again.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <set>

typedef struct BE_BOOK BE_BOOK;

class FF_TouchedRecords {
public:
  // Notes the objects first..last of the database table tableId of book.
  void note(const BE_BOOK *book, uint32_t tableId, uint32_t first, uint32_t last);
  // Whether every table the change touched is of one of these BE_BOOK_TABLE_TYPE types.
  bool onlyTables(std::initializer_list<int> types) const;
  // Whether every touched transaction and split is named: false after more than kMostNamed.
  bool named() const { return allNamed; }
  const std::set<uint32_t> &transactionIds() const { return transactions; }
  const std::set<uint32_t> &splitIds() const { return splits; }

  // More touched records than a page would follow one by one.
  static constexpr std::size_t kMostNamed = 4096;

private:
  // The book's table types touched; 0 for a table the book does not name.
  std::set<int> tableTypes;
  std::set<uint32_t> transactions;
  std::set<uint32_t> splits;
  bool allNamed = true;
};
