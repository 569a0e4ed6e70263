#pragma once
// The business module's page: a tab book with the "Buys" (incoming) and "Sells" (outgoing)
// task pages. Book and table events reach both pages; activation only the page of the
// current tab.
#include <fx.h>
#include <widgora/foxclass.h>

typedef struct BE_BOOK BE_BOOK;
typedef struct VELK_DB_NODE VELK_DB_NODE;
class FM_BusinessTaskPage;

class FM_BusinessPage : public FXHorizontalFrame {
  FXX_DECLARE(FM_BusinessPage)
public:
  enum { ID_TABBOOK = FXHorizontalFrame::ID_LAST, ID_LAST };

  FM_BusinessPage(FXComposite *parent, FXuint opts = 0, FXint x = 0, FXint y = 0, FXint w = 0, FXint h = 0);

  void restoreSettings(VELK_DB_NODE *db);
  void storeSettings(VELK_DB_NODE *db);
  void bookOpened(BE_BOOK *book);
  void bookClosing();
  void bookClosed();
  void tableChanged(int tableType);
  void spareEvent();
  void activate();
  void deactivate();

  FXTabBook *getTabBook() const { return tabBook; }
  FM_BusinessTaskPage *getBuysPage() const { return buysPage; }
  FM_BusinessTaskPage *getSellsPage() const { return sellsPage; }
  // -1 until the first tab switch.
  int getCurrentTab() const { return currentTab; }

  long onCmdTabChanged(FXObject *, FXSelector, void *);

private:
  // The task page of a tab index, NULL for any other index.
  FM_BusinessTaskPage *pageOfTab(int index) const;
  template <class Fn>
  void forBoth(Fn fn) {
    fn(buysPage);
    fn(sellsPage);
  }

  FXTabBook *tabBook = nullptr;
  int currentTab = -1;
  FM_BusinessTaskPage *buysPage = nullptr;
  FM_BusinessTaskPage *sellsPage = nullptr;
};
