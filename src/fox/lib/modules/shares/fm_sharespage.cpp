/*
 * Builds the page's one tab in a fixed order: the tab item, then its content, then the
 * registration as first tab.
 */
#include <modules/shares/fm_sharespage.h>

#include <app/ff_tr.h>
#include <modules/shares/fm_sharesmaintab.h>

FXIMPLEMENT(FM_SharesPage, FM_ShellPage, nullptr, 0)

FM_SharesPage::FM_SharesPage(FF_Module *module, FXComposite *parent, FXuint opts) : FM_ShellPage(module, parent, opts) {
  createTabItem(FF_Tr("Shares"), false);
  mainTab = new FM_SharesMainTab("sharesPage", this);
  addFirstTab(mainTab);
}
