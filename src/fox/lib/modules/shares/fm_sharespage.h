#pragma once
// The page of the shares module: one fixed tab "Shares" with the share groups, the depot
// overview and the import buttons; it opens no further tabs.
#include <widgora/foxclass.h>

#include <modules/shell/fm_shellpage.h>

class FM_SharesMainTab;

class FM_SharesPage : public FM_ShellPage {
  FXX_DECLARE(FM_SharesPage)
public:
  FM_SharesPage(FF_Module *module, FXComposite *parent, FXuint opts = 0);

  FM_SharesMainTab *getMainTab() const { return mainTab; }

private:
  FM_SharesMainTab *mainTab = nullptr;
};
