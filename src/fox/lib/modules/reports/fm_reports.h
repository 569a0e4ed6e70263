#pragma once
// The reports module: the stored graph-report profiles of the book, one tab per kind, and
// the rendered reports in closeable tabs. Its settings live in the settings group
// "modules"/"reports".
#include <modules/ff_pagemodule.h>

class FM_ReportsPage;

class FM_Reports : public FF_PageModule<FM_ReportsPage> {
public:
  explicit FM_Reports(FF_ModuleManager *manager);
};
