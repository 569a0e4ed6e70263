/*
 * Works out the positions of stored fields, counted from 0 in column order, for reads that take
 * field indexes.
 */
#include <modules/fm_fieldread.h>

#include <cstring>

#include <strovia/holders.h>

std::vector<int> fmStoredFields(STV_COLUMN_LIST *columnList) {
  stv::ColumnListPtr columns(columnList);
  std::vector<int> fields(static_cast<size_t>(STV_Column_List_GetCount(columns.get())));
  for (size_t i = 0; i < fields.size(); i++) fields[i] = static_cast<int>(i);
  return fields;
}

int fmStoredFieldIndex(STV_COLUMN_LIST *columnList, const char *name) {
  stv::ColumnListPtr columns(columnList);
  int i = 0;
  // i moves in step with c, so a match in the third column gives 2.
  for (const STV_COLUMN *c = STV_Column_List_First(columns.get()); c; c = STV_Column_List_Next(c), i++)
    if (const char *n = STV_Column_GetName(c); n && std::strcmp(n, name) == 0) return i;
  return -1;
}
