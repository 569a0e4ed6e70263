#pragma once
// Hand-written functions of BR_Report_DataPair: the look-up of one cell.
typedef struct BR_REPORT_DATAPAIR BR_REPORT_DATAPAIR;
typedef struct BR_REPORT_DATAFIELD BR_REPORT_DATAFIELD;

// The cell at position idx (from 0), or NULL when the row has fewer cells or idx < 0.
BR_REPORT_DATAFIELD *BR_Report_DataPair_GetDataField(const BR_REPORT_DATAPAIR *dp, int idx);
