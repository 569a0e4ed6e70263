/*
 * Makes, copies and reads column descriptions and gathers them in lists. A column is its creator's
 * to free until it is added to a list, which then takes ownership. Getters accept NULL and answer
 * NULL or 0.
 */
#include "column/column_internal.h"

#include <memory>

STV_COLUMN *STV_Column_new(int type, const char *name, int size) {
  if (!stv::isKnownDataType(type))
    return nullptr;
  auto column = std::make_unique<STV_COLUMN>();
  column->type = type;
  // Keeps a missing name apart from an empty one: NULL reads back as NULL, "" as "".
  column->hasName = name != nullptr;
  column->name = name ? name : "";
  column->size = size;
  return column.release();
}

void STV_Column_free(STV_COLUMN *column) { delete column; }

STV_COLUMN *STV_Column_dup(const STV_COLUMN *column) {
  if (!column)
    return nullptr;
  STV_COLUMN *copy = STV_Column_new(column->type, column->hasName ? column->name.c_str() : nullptr,
                                    column->size);
  // The constructor takes no mutability and leaves the default 1, so it is carried over here; list
  // membership is not copied.
  if (copy)
    copy->isMutable = column->isMutable;
  return copy;
}

const char *STV_Column_GetName(const STV_COLUMN *column) {
  return column && column->hasName ? column->name.c_str() : nullptr;
}
int STV_Column_GetType(const STV_COLUMN *column) { return column ? column->type : 0; }
int STV_Column_GetMaxLen(const STV_COLUMN *column) { return column ? column->size : 0; }
int STV_Column_GetIsMutable(const STV_COLUMN *column) { return column ? column->isMutable : 0; }

STV_COLUMN_LIST *STV_Column_List_new(void) { return new STV_COLUMN_LIST(); }
void STV_Column_List_free(STV_COLUMN_LIST *list) { delete list; }

void STV_Column_List_Add(STV_COLUMN *column, STV_COLUMN_LIST *list) {
  // With a NULL list the column is not taken over and stays the caller's to free.
  if (!column || !list)
    return;
  list->columns.add(std::unique_ptr<STV_COLUMN>(column));
}

STV_COLUMN *STV_Column_List_First(const STV_COLUMN_LIST *list) {
  return list ? list->columns.first() : nullptr;
}
STV_COLUMN *STV_Column_List_Next(const STV_COLUMN *column) {
  return stv::OwnedList<STV_COLUMN>::next(column);
}
int STV_Column_List_GetCount(const STV_COLUMN_LIST *list) { return list ? list->columns.count() : 0; }
