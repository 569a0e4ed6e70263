/*
 * Builds the tab book by making each tab item together with its page, passes settings on to the
 * pages in turn, and activates the page whose index equals that of the current tab.
 */
#include <modules/transfers/fm_transferpage.h>

#include <app/ff_tr.h>
#include <modules/transfers/fm_transferplannedpage.h>
#include <modules/transfers/fm_transfers.h>
#include <modules/transfers/fm_transferstmpage.h>
#include <modules/transfers/fm_transferstopage.h>

FXIMPLEMENT(FM_TransferPage, FF_ModTabBook, nullptr, 0)

FM_TransferPage::FM_TransferPage(FF_Module *module, FXComposite *parent, FXuint opts)
    : FF_ModTabBook(module, parent, opts) {
  // Tabs and pages are made in the order of the TAB_ values, so planned transfers are at 0 and
  // standing orders at 2. A page added out of turn would come up under another tab in activate().
  createTabItem(FF_Tr("Transfers|Planned"), false);
  plannedPage = new FM_TransferPlannedPage("plannedTransfersPage", this, LAYOUT_FILL_X | LAYOUT_FILL_Y);
  addPage(plannedPage, false);
  createTabItem(FF_Tr("Transfers|Transfers"), false);
  transferPage = new FM_TransferStmPage("transfersPage", this, LAYOUT_FILL_X | LAYOUT_FILL_Y);
  addPage(transferPage, false);
  createTabItem(FF_Tr("Transfers|Standing Orders"), false);
  stoPage = new FM_TransferStoPage("standingOrdersPage", this, LAYOUT_FILL_X | LAYOUT_FILL_Y);
  addPage(stoPage, false);
}

FM_TransferPage::~FM_TransferPage() = default;

void FM_TransferPage::restoreSettings(VELK_DB_NODE *db) {
  plannedPage->restoreSettings(db);
  transferPage->restoreSettings(db);
  stoPage->restoreSettings(db);
}

void FM_TransferPage::storeSettings(VELK_DB_NODE *db) {
  plannedPage->storeSettings(db);
  transferPage->storeSettings(db);
  stoPage->storeSettings(db);
}

void FM_TransferPage::activate() {
  if (FF_ModTabPage *page = getPageAt(getTabBook()->getCurrent())) setCurrentPage(page);
}
