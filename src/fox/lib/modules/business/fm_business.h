#pragma once
// The business module: the open buy and sell tasks with their jobs. Its page's settings live
// in the settings group "modules"/"business".
#include <modules/ff_pagemodule.h>

class FM_BusinessPage;

class FM_Business : public FF_PageModule<FM_BusinessPage> {
public:
  explicit FM_Business(FF_ModuleManager *manager);
};
