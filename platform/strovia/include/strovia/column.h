#pragma once
// Column descriptions of stored tables and the names of the data types.

typedef struct STV_COLUMN STV_COLUMN;
typedef struct STV_COLUMN_LIST STV_COLUMN_LIST;

// Data types of columns.
enum {
  STV_DataType_Int = 1,        // 64-bit integer
  STV_DataType_String = 2,     // text (the size is its advised maximum length)
  STV_DataType_Binary = 3,     // byte block (the size is its maximum length)
  STV_DataType_Date = 4,       // calendar day "YYYYMMDD"
  STV_DataType_Timestamp = 5,  // point in time, stored in UTC
  STV_DataType_Value = 6       // exact decimal value
};

// New column or NULL for an unknown type. name may be NULL (a column without name).
STV_COLUMN *STV_Column_new(int type, const char *name, int size);
void STV_Column_free(STV_COLUMN *column);
STV_COLUMN *STV_Column_dup(const STV_COLUMN *column);
const char *STV_Column_GetName(const STV_COLUMN *column);
int STV_Column_GetType(const STV_COLUMN *column);
int STV_Column_GetMaxLen(const STV_COLUMN *column);
// 1 for every column made by STV_Column_new.
int STV_Column_GetIsMutable(const STV_COLUMN *column);

STV_COLUMN_LIST *STV_Column_List_new(void);
// Frees the list with its columns; NULL is ignored.
void STV_Column_List_free(STV_COLUMN_LIST *list);
// Appends column; the list takes it over.
void STV_Column_List_Add(STV_COLUMN *column, STV_COLUMN_LIST *list);
STV_COLUMN *STV_Column_List_First(const STV_COLUMN_LIST *list);
STV_COLUMN *STV_Column_List_Next(const STV_COLUMN *column);
int STV_Column_List_GetCount(const STV_COLUMN_LIST *list);

// "int", "char", "bin", "date", "time", "value" (also "integer", "string", "binary",
// "timestamp", "decimal"), any case → type code; -1 for other names.
int STV_DataType_fromString(const char *name);
// Type code → its name; "unknown" for other codes.
const char *STV_DataType_toString(int type);
