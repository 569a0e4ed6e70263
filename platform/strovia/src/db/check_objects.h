// The database check's look at each stored object of a table: every field reads as its
// column's type, no record id ("id" column) held by two objects. Fed one object at a time,
// by the check's own read of the table or by a read that goes over the objects anyway (a
// dump's writer), so that a table is read once.
#ifndef STROVIA_DB_CHECK_OBJECTS_H
#define STROVIA_DB_CHECK_OBJECTS_H

#include "db/db_internal.h"

#include <velkano/holders.h>
#include <velkano/integer_set.h>

#include <cstdint>
#include <string>
#include <vector>

namespace stv {

// What the look at a table's objects found: the faults, each a text after the table's label.
struct ObjectFindings {
  std::vector<std::string> faults;
  int64_t objects = 0;
};

class TableObjectCheck {
public:
  explicit TableObjectCheck(const TableDef &def);
  void take(const STV_OBJECT *object);
  // The findings once every object was taken; the ids' fault, when there is one, stands
  // alone: the fields of a table whose ids are shared are not judged.
  ObjectFindings finish() const;

private:
  struct BadColumn {
    int64_t count = 0, first = 0;
  };
  const TableDef &def_;
  int idIndex_ = -1;
  // The integer ids seen, and those seen again: a few bytes for a table of millions.
  velk::IntegerSet intIds_, sharedIntIds_;
  std::vector<std::string> otherIds_;  // ids stored as text or bytes, as the database compares them
  std::vector<BadColumn> bad_;
  int64_t objects_ = 0;
  velk::BufferPtr text_;  // room for a field's text, reused
};

// "1 object", "2 objects": a count with its noun in the right number.
std::string counted(int64_t n, const char *noun);

// Reads the table's objects in id order and looks at each → 0, or negative when they cannot
// be read.
int checkTableObjects(sqlite3 *conn, const TableDef &def, ObjectFindings &found);

}  // namespace stv

#endif
