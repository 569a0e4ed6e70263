// Layout of column descriptions and column lists.
#ifndef STROVIA_COLUMN_INTERNAL_H
#define STROVIA_COLUMN_INTERNAL_H

#include "ownedlist.h"

#include <strovia/column.h>

#include <string>

struct STV_COLUMN : stv::ListLink<STV_COLUMN> {
  int type = 0;
  bool hasName = false;
  std::string name;
  int size = 0;
  int isMutable = 1;
};

struct STV_COLUMN_LIST {
  stv::OwnedList<STV_COLUMN> columns;
};

namespace stv {
// True for the data types a column may have.
inline bool isKnownDataType(int type) { return type >= STV_DataType_Int && type <= STV_DataType_Value; }
}  // namespace stv

#endif
