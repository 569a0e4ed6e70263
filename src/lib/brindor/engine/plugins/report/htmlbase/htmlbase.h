#pragma once
// The HTML table report builder: a table with a header row and one row per report row,
// optionally inside a complete XHTML document with the report's titles above it.
typedef struct BR_REPORT_DATA BR_REPORT_DATA;
typedef struct BR_REPORT_CFG_HTMLBASE BR_REPORT_CFG_HTMLBASE;
typedef struct VELK_SYNCIO VELK_SYNCIO;

// Option bits of BR_Report_Cfg_HtmlBase.
#define BR_REPORT_HTMLBASE_FLAGS_LOCALNUMBERS 0x01
#define BR_REPORT_HTMLBASE_FLAGS_TITLES 0x02
#define BR_REPORT_HTMLBASE_FLAGS_DOCUMENT 0x10
#define BR_REPORT_HTMLBASE_FLAGS_NEGATIVERED 0x20
// Amounts with their thousands grouped by no-break spaces ("1\u00a0234.50").
#define BR_REPORT_HTMLBASE_FLAGS_GROUPDIGITS 0x40

// Writes the mark-up into an open stream → 0, or the first negative code of writing. Every
// text from the report is escaped for HTML.
int BR_Report_Builder_HtmlBase_toSio(VELK_SYNCIO *sio, BR_REPORT_DATA *reportData,
                                     const BR_REPORT_CFG_HTMLBASE *options);
// The same into fileName, which appears only when written whole → 0 or a negative code.
int BR_Report_Builder_HtmlBase(const char *fileName, BR_REPORT_DATA *reportData,
                               const BR_REPORT_CFG_HTMLBASE *options);

// text with &, <, >, " and ' turned into entities.
#ifdef __cplusplus
#include <string>
std::string BR_Report_HtmlEscape(const char *text);
#endif
