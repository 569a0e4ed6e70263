#pragma once
// The CSV report builder: semicolon-separated quoted cells, one header line, one line per row.
typedef struct BR_REPORT_DATA BR_REPORT_DATA;
typedef struct BR_REPORT_CFG_CSV BR_REPORT_CFG_CSV;

// Writes the report to fileName; the file appears only when it was written whole → 0 or a
// negative code. Quotes inside texts are doubled.
int BR_Report_Builder_Csv(const char *fileName, BR_REPORT_DATA *reportData,
                          const BR_REPORT_CFG_CSV *options);
