#pragma once
// The accounts module: the chart of accounts of the open book in a tab book. Its page's
// settings live in the settings group "modules"/"accounts".
#include <modules/ff_pagemodule.h>

class FM_AccountPage;

class FM_Accounts : public FF_PageModule<FM_AccountPage> {
public:
  explicit FM_Accounts(FF_ModuleManager *manager);

  void beforeOnlineSession() override;
};
