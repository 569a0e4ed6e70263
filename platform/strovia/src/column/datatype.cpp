/*
 * Translates between column type names and STV_DataType codes through one table, scanned from the
 * top in both directions, so the order of its entries matters.
 */
#include "asciitext.h"

#include <strovia/column.h>

namespace {

struct TypeName {
  const char *name;
  int type;
};

// The first name of each type is the one STV_DataType_toString gives.
const TypeName kTypeNames[] = {
    {"int", STV_DataType_Int},         {"char", STV_DataType_String},
    {"bin", STV_DataType_Binary},      {"date", STV_DataType_Date},
    {"time", STV_DataType_Timestamp},  {"value", STV_DataType_Value},
    {"integer", STV_DataType_Int},     {"string", STV_DataType_String},
    {"binary", STV_DataType_Binary},   {"timestamp", STV_DataType_Timestamp},
    {"decimal", STV_DataType_Value},
};

}  // namespace

int STV_DataType_fromString(const char *name) {
  if (!name)
    return -1;
  // Case is ignored: "INTEGER" and "int" both give STV_DataType_Int.
  for (const TypeName &entry : kTypeNames)
    if (stv::equalsNoCase(entry.name, name))
      return entry.type;
  return -1;
}

// Aliases do not survive a round trip: "decimal" gives STV_DataType_Value, which comes back as
// "value".
const char *STV_DataType_toString(int type) {
  for (const TypeName &entry : kTypeNames)
    if (entry.type == type)
      return entry.name;
  return "unknown";
}
