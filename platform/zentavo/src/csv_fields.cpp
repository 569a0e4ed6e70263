// Column names of csv profiles, made from the transaction field table.
#include "csv_fields.h"

#include "common.h"

#include <vector>

namespace zv {
namespace {

CsvField special(const char *name, CsvFieldKind kind) {
  CsvField f{};
  f.name = name;
  f.kind = kind;
  f.importable = true;
  return f;
}

std::vector<CsvField> makeFields() {
  std::vector<CsvField> fields;
// One column per field of the transaction field lists, read and written through the
// field's getter and setter in the CsvField members get and set.
#define ZV_CSV_FIELD(Kind, get, set, Name, key)     \
  {                                                 \
    CsvField f = special(#key, CsvFieldKind::Kind); \
    f.get = ZV_Transaction_Get##Name;               \
    f.set = ZV_Transaction_Set##Name;               \
    fields.push_back(f);                            \
  }
#define ZV_CSV_TEXT(Name, key) ZV_CSV_FIELD(Text, getText, setText, Name, key)
#define ZV_CSV_INT(Name, key) ZV_CSV_FIELD(Int, getInt, setInt, Name, key)
#define ZV_CSV_UINT32(Name, key) ZV_CSV_FIELD(Uint32, getUint32, setUint32, Name, key)
#define ZV_CSV_DATE(Name, key) ZV_CSV_FIELD(Date, getDate, setDate, Name, key)
#define ZV_CSV_VALUE(Name, key) ZV_CSV_FIELD(Value, getValue, setValue, Name, key)
  ZV_TRANSACTION_TEXT_FIELDS(ZV_CSV_TEXT)
  ZV_TRANSACTION_INT_FIELDS(ZV_CSV_INT)
  ZV_TRANSACTION_UINT32_FIELDS(ZV_CSV_UINT32)
  ZV_TRANSACTION_DATE_FIELDS(ZV_CSV_DATE)
  ZV_TRANSACTION_VALUE_FIELDS(ZV_CSV_VALUE)
#undef ZV_CSV_TEXT
#undef ZV_CSV_INT
#undef ZV_CSV_UINT32
#undef ZV_CSV_DATE
#undef ZV_CSV_VALUE
#undef ZV_CSV_FIELD
  // The book's own transfer id links a bank result to a stored transfer; a file must not
  // be able to claim one, so it is never read from a file. Job bookkeeping fields neither.
  for (CsvField &f : fields) {
    std::string name = f.name;
    if (name == "idForApplication" || name == "uniqueId" || name == "uniqueAccountId" ||
        name == "sessionId" || name == "command")
      f.importable = false;
  }
  fields.push_back(special("", CsvFieldKind::Ignore));
  fields.push_back(special("-", CsvFieldKind::Ignore));
  fields.push_back(special("currency", CsvFieldKind::Currency));
  fields.push_back(special("bookedBalance", CsvFieldKind::BookedBalance));
  fields.push_back(special("notedBalance", CsvFieldKind::NotedBalance));
  fields.push_back(special("debitMark", CsvFieldKind::DebitMark));
  fields.push_back(special("debitValue", CsvFieldKind::DebitValue));
  fields.push_back(special("creditValue", CsvFieldKind::CreditValue));
  fields.push_back(special("payerName", CsvFieldKind::PayerName));
  fields.push_back(special("payeeName", CsvFieldKind::PayeeName));
  fields.push_back(special("bookingState", CsvFieldKind::BookingState));
  return fields;
}

}  // namespace

const CsvField *findCsvField(const std::string &name) {
  static const std::vector<CsvField> fields = makeFields();
  for (const CsvField &f : fields)
    if (equalsIgnoreCase(f.name, name))
      return &f;
  return nullptr;
}

}  // namespace zv
