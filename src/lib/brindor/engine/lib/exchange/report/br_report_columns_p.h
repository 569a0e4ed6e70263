#pragma once
// Builds the report column lists of the records from tables of column descriptions; not
// part of the engine's interface.
#include <engine/lib/exchange/report/br_report_cfg_column.h>
#include <velkano/i18n.h>

namespace be_accounting_detail {

// One report column: untranslated header key, variable of the report row, cell type
// (1 integer, 2 text, 4 date, 6 value).
struct ReportColumnSpec {
  const char *headerKey;
  const char *varName;
  int dataType;
};

// A new list with one column per entry, headers translated in the text domain "brindor".
template <size_t N>
BR_REPORT_CFG_COLUMN_LIST *makeReportColumnList(const ReportColumnSpec (&specs)[N]) {
  BR_REPORT_CFG_COLUMN_LIST *list = BR_Report_Cfg_Column_List_new();
  for (const ReportColumnSpec &spec : specs) {
    BR_REPORT_CFG_COLUMN *column = BR_Report_Cfg_Column_new();
    BR_Report_Cfg_Column_SetDataType(column, spec.dataType);
    BR_Report_Cfg_Column_SetHeader(column, VELK_I18N_Translate("brindor", spec.headerKey));
    BR_Report_Cfg_Column_SetVarName(column, spec.varName);
    BR_Report_Cfg_Column_List_Add(column, list);
  }
  return list;
}

}  // namespace be_accounting_detail
