#pragma once
// Hand-written functions of BE_Split: the report row (its columns: br_report_record_columns.h).
#include <engine/lib/book/be_split.h>

typedef struct VELK_DB_NODE VELK_DB_NODE;

// Writes the split as one report row: its own variables, then the subgroups "commodity" and
// "transaction" and the variable "account/path" from its links where set. 0, or the code of
// writing the split's own variables.
int BE_Split_toReportDb(const BE_SPLIT *split, VELK_DB_NODE *db);
