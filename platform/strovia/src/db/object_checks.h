// The database check's look at each object, fed by a read made before the check (a dump's
// writer): its findings per table, taken by STV_DB_CheckAfterRead instead of a read of its own.
#ifndef STROVIA_DB_OBJECT_CHECKS_H
#define STROVIA_DB_OBJECT_CHECKS_H

#include "db/check_objects.h"

#include <map>
#include <memory>
#include <vector>

struct STV_DB_OBJECT_CHECKS {
  std::vector<stv::TableDef> tables;                     // the catalogue as the read saw it
  std::unique_ptr<stv::TableObjectCheck> current;        // the table being read
  uint32_t currentId = 0;
  std::map<uint32_t, stv::ObjectFindings> found;         // by table id, tables read whole

  // The findings of the table of def when its objects were all handed over as def describes
  // them; NULL otherwise.
  const stv::ObjectFindings *find(const stv::TableDef &def) const;
  // Ends the table being read.
  void finishTable();
};

#endif
