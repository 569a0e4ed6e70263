// The database check's look at each stored object of a table (check_objects.h).
#include "db/check_objects.h"
#include "asciitext.h"
#include "object/object_internal.h"
#include "timetext.h"

#include <strovia/holders.h>
#include <strovia/value.h>
#include <velkano/buffer.h>
#include <velkano/date.h>
#include <velkano/error.h>
#include <velkano/holders.h>
#include <velkano/vtime.h>

#include <algorithm>

namespace stv {

namespace {

// Whether a stored text of a date, time or value column reads back as its type.
bool readsBack(int type, const char *text) {
  switch (type) {
  case STV_DataType_Date: return velk::DatePtr(VELK_Date_fromString(text)) != nullptr;
  case STV_DataType_Timestamp: return velk::TimePtr(timeFromUtcText(text)) != nullptr;
  case STV_DataType_Value: return stv::ValuePtr(STV_Value_fromString(text)) != nullptr;
  default: return true;
  }
}

const char *typeWord(int type) {
  switch (type) {
  case STV_DataType_Int: return "an integer";
  case STV_DataType_String: return "a text";
  case STV_DataType_Binary: return "a byte block";
  case STV_DataType_Date: return "a date";
  case STV_DataType_Timestamp: return "a time";
  default: return "a value";
  }
}

// The field's stored text as the database gives it (an integer in decimal).
std::string storedText(const Field &field) {
  return field.kind == Field::Int ? std::to_string(field.i) : std::string(field.bytes.c_str());
}

// Whether field index of object, stored in a column of type, can be written as its type's
// text, as an XML export writes it: an integer column holding "abc" or 1.5, a date column
// holding "soon" cannot.
bool fieldReadsAsType(const STV_OBJECT *object, int index, int type, VELK_BUFFER *text) {
  VELK_Buffer_Reset(text);
  return STV_Object_GetFieldAsStringByType(object, index, type, nullptr, text) >= 0 &&
         readsBack(type, storedText(object->fields[static_cast<size_t>(index)]).c_str());
}

// The number of values held more than once.
int64_t sharedValues(std::vector<std::string> values) {
  std::sort(values.begin(), values.end());
  int64_t shared = 0;
  for (size_t i = 1; i < values.size(); ++i)
    if (values[i] == values[i - 1] && (i == 1 || values[i - 1] != values[i - 2])) ++shared;
  return shared;
}

}  // namespace

std::string counted(int64_t n, const char *noun) { return std::to_string(n) + " " + noun + (n == 1 ? "" : "s"); }

TableObjectCheck::TableObjectCheck(const TableDef &def)
    : def_(def), bad_(def.columns.size()), text_(VELK_Buffer_new(nullptr, 64, 0, 1)) {
  for (size_t i = 0; i < def.columns.size(); ++i)
    if (def.columns[i].type == STV_DataType_Int && equalsNoCase(def.columns[i].name, "id")) {
      idIndex_ = static_cast<int>(i);
      break;
    }
}

void TableObjectCheck::take(const STV_OBJECT *object) {
  ++objects_;
  if (idIndex_ >= 0 && static_cast<size_t>(idIndex_) < object->fields.size()) {
    // As the database compares them: no id (NULL) and 0 are held by none.
    const Field &id = object->fields[static_cast<size_t>(idIndex_)];
    if (id.kind == Field::Int && id.i != 0) {
      if (!intIds_.insert(id.i)) sharedIntIds_.insert(id.i);
    } else if (id.kind == Field::Text || id.kind == Field::Blob) {
      otherIds_.push_back(id.bytes);
    }
  }
  for (size_t i = 0; i < def_.columns.size() && i < object->fields.size(); ++i) {
    if (object->fields[i].kind == Field::Unset) continue;
    if (fieldReadsAsType(object, static_cast<int>(i), def_.columns[i].type, text_.get())) continue;
    if (bad_[i].count++ == 0) bad_[i].first = object->objectId;
  }
}

ObjectFindings TableObjectCheck::finish() const {
  ObjectFindings found;
  found.objects = objects_;
  const int64_t shared = static_cast<int64_t>(sharedIntIds_.size()) + sharedValues(otherIds_);
  if (shared > 0) {
    found.faults.push_back(counted(shared, "record id") + (shared == 1 ? " is" : " are") +
                           " held by more than one object");
    return found;
  }
  for (size_t i = 0; i < def_.columns.size(); ++i) {
    if (bad_[i].count == 0) continue;
    found.faults.push_back(counted(bad_[i].count, "object") + (bad_[i].count == 1 ? " holds " : " hold ") +
                           typeWord(def_.columns[i].type) + " in column \"" + def_.columns[i].name +
                           "\" that cannot be read (first: object " + std::to_string(bad_[i].first) + ")");
  }
  return found;
}

int checkTableObjects(sqlite3 *conn, const TableDef &def, ObjectFindings &found) {
  std::string columns;
  for (size_t i = 0; i < def.columns.size(); ++i) columns += ", " + columnName(i);
  Statement stmt = prepare(conn, "SELECT oid" + columns + " FROM " + dataTableName(def.id) + " ORDER BY oid");
  if (!stmt) return VELK_ERROR_GENERIC;
  TableObjectCheck check(def);
  int step;
  while ((step = sqlite3_step(stmt.get())) == SQLITE_ROW) {
    stv::ObjectPtr row(objectFromRow(stmt.get(), 1, def.id, def.columns.size(),
                                     static_cast<uint32_t>(sqlite3_column_int64(stmt.get(), 0))));
    check.take(row.get());
  }
  if (step != SQLITE_DONE) return sqliteError(conn, step, "Checking the stored objects");
  found = check.finish();
  return 0;
}

}  // namespace stv
