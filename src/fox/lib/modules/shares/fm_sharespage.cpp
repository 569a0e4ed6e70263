#include <modules/shares/fm_sharespage.h>

#include <app/ff_tr.h>
#include <modules/shares/fm_sharesmaintab.h>

FXIMPLEMENT(FM_SharesPage, FM_ShellPage, nullptr, 0)

FM_SharesPage::FM_SharesPage(FF_Module *module, FXComposite *parent, FXuint opts, FXint x, FXint y, FXint w, FXint h)
    : FM_ShellPage(module, parent, opts, x, y, w, h) {
  createTabItem(FF_Tr("Shares"), false);
  mainTab = new FM_SharesMainTab("sharesPage", this);
  addFirstTab(mainTab);
}
