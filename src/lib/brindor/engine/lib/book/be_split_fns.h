#pragma once
// Hand-written functions of BE_Split: the report row and the report columns.
#include <engine/lib/book/be_split.h>

typedef struct VELK_DB_NODE VELK_DB_NODE;
typedef struct BR_REPORT_CFG_COLUMN_LIST BR_REPORT_CFG_COLUMN_LIST;

// Writes the split as one report row: its own variables, then the subgroups "commodity" and
// "transaction" and the variable "account/path" from its links where set. 0, or the code of
// writing the split's own variables.
int BE_Split_toReportDb(const BE_SPLIT *split, VELK_DB_NODE *db);
// A new list of the twelve report columns of splits; the caller frees it.
BR_REPORT_CFG_COLUMN_LIST *BE_Split_CreateReportColumnList(void);
