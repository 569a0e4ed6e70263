#pragma once
// The counters module: meters (counter types) in groups and the readings of each meter
// with their differences and rates. Its page's settings live in "modules"/"counters".
#include <modules/shell/fm_shellmodule.h>

class FM_Counters : public FM_ShellModule {
public:
  explicit FM_Counters(FF_ModuleManager *manager);
};
