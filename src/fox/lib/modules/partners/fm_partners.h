#pragma once
// The partners module: the book's business partners in their groups on one page. The view's
// column settings live in the settings group "modules"/"partners".
#include <modules/ff_pagemodule.h>

class FM_PartnerPage;

class FM_Partners : public FF_PageModule<FM_PartnerPage> {
public:
  explicit FM_Partners(FF_ModuleManager *manager);
};
