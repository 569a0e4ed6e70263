#pragma once
// The vehicles module: a vehicle log with vehicles in groups and the refuelings of each
// vehicle. Its page's settings live in "modules"/"vehicles".
#include <modules/shell/fm_shellmodule.h>

class FM_Vehicles : public FM_ShellModule {
public:
  explicit FM_Vehicles(FF_ModuleManager *manager);
};
