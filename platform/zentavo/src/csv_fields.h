#pragma once
// The transaction fields a csv profile can name as a column, with their accessors, plus the
// special columns of the csv importer (currency, balances, debit/credit marks and amounts).
#include <zentavo/transaction.h>

#include <cstdint>
#include <string>

namespace zv {

enum class CsvFieldKind {
  Ignore,         // "" or "-": the column is skipped
  Text,
  Int,
  Uint32,
  Date,
  Value,
  Currency,       // currency of the row's amounts
  BookedBalance,  // balance after the row, type 2, dated with the row
  NotedBalance,   // type 1
  DebitMark,      // marks whether "value" is a debit or a credit
  DebitValue,     // the amount of a debit (written without sign)
  CreditValue,    // the amount of a credit
  PayerName,      // the other party's name when the row is a credit (the payer)
  PayeeName,      // the other party's name when the row is a debit (the payee)
  BookingState    // booked or pending: a row in a pending state is left out
};

struct CsvField {
  const char *name;
  CsvFieldKind kind;
  bool importable;  // false: the field may be exported but never read from a file
  const char *(*getText)(const ZV_TRANSACTION *);
  void (*setText)(ZV_TRANSACTION *, const char *);
  int (*getInt)(const ZV_TRANSACTION *);
  void (*setInt)(ZV_TRANSACTION *, int);
  uint32_t (*getUint32)(const ZV_TRANSACTION *);
  void (*setUint32)(ZV_TRANSACTION *, uint32_t);
  const VELK_DATE *(*getDate)(const ZV_TRANSACTION *);
  void (*setDate)(ZV_TRANSACTION *, const VELK_DATE *);
  const ZV_VALUE *(*getValue)(const ZV_TRANSACTION *);
  void (*setValue)(ZV_TRANSACTION *, const ZV_VALUE *);
};

// The field of that name (case ignored), or NULL.
const CsvField *findCsvField(const std::string &name);

}  // namespace zv
