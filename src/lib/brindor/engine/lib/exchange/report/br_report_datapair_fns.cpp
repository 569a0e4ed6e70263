// Report rows: the look-up of one cell.
#include <engine/lib/exchange/report/br_report_datapair.h>

#include <engine/lib/exchange/report/br_report_datafield.h>
#include <velkano/init.h>

// Walks the row's cells from the first, counting idx down: idx 2 steps twice and returns the third
// cell, while running off the end leaves df NULL.
BR_REPORT_DATAFIELD *BR_Report_DataPair_GetDataField(const BR_REPORT_DATAPAIR *dp, int idx) {
  VELK_ASSERT(dp);
  if (idx < 0)
    return nullptr;
  BR_REPORT_DATAFIELD_LIST *cells = BR_Report_DataPair_GetDataFieldList(dp);
  if (cells == nullptr)
    return nullptr;
  BR_REPORT_DATAFIELD *df = BR_Report_DataField_List_First(cells);
  while (df && idx-- > 0)
    df = BR_Report_DataField_List_Next(df);
  return df;
}
