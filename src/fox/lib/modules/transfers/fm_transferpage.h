#pragma once
// The tab book of the transfers module: three fixed tabs for planned transfers, sent
// transfers and standing orders. It passes the module's events to the three pages and moves
// page activation with the tab switches.
#include <widgora/foxclass.h>

#include <modules/ff_modtabbook.h>

class FM_TransferPlannedPage;
class FM_TransferStmPage;
class FM_TransferStoPage;

class FM_TransferPage : public FF_ModTabBook {
  FXX_DECLARE(FM_TransferPage)
public:
  enum { TAB_PLANNED = 0, TAB_TRANSFERS, TAB_STANDING_ORDERS };

  FM_TransferPage(FF_Module *module, FXComposite *parent, FXuint opts = 0);
  ~FM_TransferPage() override;

  // The pages read and write their sub-groups of the module's group directly; no list of
  // open tabs is kept.
  void restoreSettings(VELK_DB_NODE *db) override;
  void storeSettings(VELK_DB_NODE *db) override;
  // Activates the page of the toolkit tab book's current tab (also before any tab switch).
  void activate() override;

  FM_TransferPlannedPage *getPlannedPage() const { return plannedPage; }
  FM_TransferStmPage *getTransferPage() const { return transferPage; }
  FM_TransferStoPage *getStandingOrderPage() const { return stoPage; }
  // The tab whose page the last switch activated; -1 before the first.
  int getCurrentTab() const { return getPageIndex(getCurrentPage()); }

private:
  FM_TransferPlannedPage *plannedPage = nullptr;
  FM_TransferStmPage *transferPage = nullptr;
  FM_TransferStoPage *stoPage = nullptr;
};
