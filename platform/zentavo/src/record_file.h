#pragma once
// The files of records that every application name shares under the layer's folder (banking
// users, account specs): one group per record with its "uniqueId", read and written under the
// file's lock, so that the GUI and the command-line tool can run at the same time. A record
// stored without an id gets the next one of its counter.
#include "banking_internal.h"

#include "common.h"

#include <velkano/dbnode.h>
#include <velkano/error.h>
#include <velkano/logger.h>

#include <cstdint>

namespace zv {

// One file of records R, listed in the lists that ListPtr holds; described by its names and
// the records' functions.
template <typename R, typename ListPtr>
struct RecordFile {
  using L = typename ListPtr::element_type;

  const char *fileName;   // below the layer's folder
  const char *group;      // the group of one record
  const char *counter;    // the counter variable that hands out ids
  const char *malformed;  // logged for a group that reads as no record
  R *(*fromDb)(VELK_DB_NODE *);
  int (*toDb)(const R *, VELK_DB_NODE *);
  R *(*dup)(const R *);
  uint32_t (*getId)(const R *);
  void (*setId)(R *, uint32_t);
  L *(*listNew)();
  void (*listAdd)(L *, R *);
  R *(*listById)(const L *, uint32_t);

  // Every record of the file into *list → 0, VELK_ERROR_INVALID, VELK_ERROR_NOT_OPEN,
  // VELK_ERROR_BAD_DATA for a malformed record, or the file's error.
  int readAll(const ZV_BANKING *banking, L **list) const {
    if (banking == nullptr || list == nullptr)
      return VELK_ERROR_INVALID;
    if (banking->initCount == 0)
      return VELK_ERROR_NOT_OPEN;
    ListPtr records(listNew());
    int rv = withLockedFile(banking, homeFile(banking, fileName), false, [&](VELK_DB_NODE *tree) {
      for (VELK_DB_NODE *g = VELK_DB_FindFirstGroup(tree, group); g; g = VELK_DB_FindNextGroup(g, group)) {
        R *record = fromDb(g);
        if (record == nullptr) {
          VELK_LOG_ERROR(ZV_LOGDOMAIN, "%s", malformed);
          return VELK_ERROR_BAD_DATA;
        }
        listAdd(records.get(), record);
      }
      return 0;
    });
    if (rv < 0)
      return rv;
    *list = records.release();
    return 0;
  }

  // A copy of the record with the id into *record → 0, VELK_ERROR_NOT_FOUND (also for id 0),
  // or readAll's errors.
  int readOne(const ZV_BANKING *banking, uint32_t uniqueId, R **record) const {
    if (record == nullptr)
      return VELK_ERROR_INVALID;
    L *list = nullptr;
    int rv = readAll(banking, &list);
    if (rv < 0)
      return rv;
    ListPtr owned(list);
    const R *found = uniqueId ? listById(list, uniqueId) : nullptr;
    if (found == nullptr)
      return VELK_ERROR_NOT_FOUND;
    *record = dup(found);
    return 0;
  }

  // Stores the record, replacing the one with its id; a record without id gets the next one.
  int store(ZV_BANKING *banking, R *record) const {
    if (banking == nullptr || record == nullptr)
      return VELK_ERROR_INVALID;
    if (banking->initCount == 0)
      return VELK_ERROR_NOT_OPEN;
    if (getId(record) == 0) {
      uint32_t id = nextCounter(banking, counter);
      if (id == 0)
        return VELK_ERROR_GENERIC;
      setId(record, id);
    } else {
      // An id the caller chose must not come out of the counter later for another record,
      // which would replace this one.
      int rv = raiseCounter(banking, counter, getId(record));
      if (rv < 0)
        return rv;
    }
    return withLockedFile(banking, homeFile(banking, fileName), true, [&](VELK_DB_NODE *tree) {
      VELK_DB_NODE *g = storedGroup(tree, group, getId(record));
      if (g != nullptr)
        VELK_DB_ClearGroup(g, nullptr);
      else
        g = VELK_DB_GetGroup(tree, VELK_DB_FLAGS_CREATE_GROUP, group);
      return g ? toDb(record, g) : VELK_ERROR_GENERIC;
    });
  }

  // Removes the record with the id → 0, VELK_ERROR_NOT_FOUND, or the file's error.
  int erase(ZV_BANKING *banking, uint32_t uniqueId) const {
    if (banking == nullptr)
      return VELK_ERROR_INVALID;
    if (banking->initCount == 0)
      return VELK_ERROR_NOT_OPEN;
    return withLockedFile(banking, homeFile(banking, fileName), true, [&](VELK_DB_NODE *tree) {
      VELK_DB_NODE *g = storedGroup(tree, group, uniqueId);
      if (g == nullptr)
        return VELK_ERROR_NOT_FOUND;
      VELK_DB_Group_free(g);
      return 0;
    });
  }
};

}  // namespace zv

// The RecordFile of the record family Prefix: Prefix_fromDb, Prefix_toDb, Prefix_dup,
// Prefix_GetUniqueId, Prefix_SetUniqueId, Prefix_List_new, Prefix_List_Add and
// Prefix_List_GetByUniqueId.
#define ZV_RECORD_FILE(R, ListPtr, Prefix, fileName, group, counter, malformed)                             \
  zv::RecordFile<R, ListPtr> {                                                                              \
    fileName, group, counter, malformed, Prefix##_fromDb, Prefix##_toDb, Prefix##_dup, Prefix##_GetUniqueId, \
        Prefix##_SetUniqueId, Prefix##_List_new, Prefix##_List_Add, Prefix##_List_GetByUniqueId              \
  }
