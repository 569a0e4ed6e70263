#pragma once
// Hand-written functions of BR_Report_DataField: the cell's text and its typed views.
#include <cstdint>

typedef struct BR_REPORT_DATAFIELD BR_REPORT_DATAFIELD;
typedef struct STV_VALUE STV_VALUE;
typedef struct VELK_DATE VELK_DATE;

// Data types of report cells and axes.
#define BR_REPORT_DATATYPE_INT 1
#define BR_REPORT_DATATYPE_STRING 2
#define BR_REPORT_DATATYPE_DATE 4
#define BR_REPORT_DATATYPE_VALUE 6

// Stores a copy of text (NULL clears it) and drops the typed views.
void BR_Report_DataField_SetData(BR_REPORT_DATAFIELD *df, const char *text);
void BR_Report_DataField_SetDataAsInt(BR_REPORT_DATAFIELD *df, int v);
// The cached integer, else the text read as "%i" reads it; 0 when it does not read.
int BR_Report_DataField_GetDataAsInt(BR_REPORT_DATAFIELD *df);
// Text and cache from a copy of value; NULL clears both.
void BR_Report_DataField_SetDataAsValue(BR_REPORT_DATAFIELD *df, const STV_VALUE *value);
// The cell's own value (valid until the cell changes), or NULL when the text is no value.
const STV_VALUE *BR_Report_DataField_GetDataAsValue(BR_REPORT_DATAFIELD *df);
void BR_Report_DataField_SetDataAsDate(BR_REPORT_DATAFIELD *df, const VELK_DATE *date);
// The cell's own date (valid until the cell changes), or NULL when the text is no date.
const VELK_DATE *BR_Report_DataField_GetDataAsDate(BR_REPORT_DATAFIELD *df);
