#pragma once
// The page of most modules: a tab book whose tabs are FF_ModTabPage pages. Passes the
// module's events on to the pages, opens and closes tabs and keeps the pages' settings in a
// private copy of the module's settings group.
#include <vector>

#include <fx.h>
#include <velkano/dbnode.h>
#include <velkano/holders.h>
#include <widgora/foxclass.h>

typedef struct BE_BOOK BE_BOOK;
class FF_Module;
class FF_ModTabPage;

class FF_ModTabBook : public FXHorizontalFrame {
  FXX_DECLARE(FF_ModTabBook)
public:
  enum { ID_TABBOOK = FXHorizontalFrame::ID_LAST, ID_TABITEM, ID_LAST };

  FF_ModTabBook(FF_Module *module, FXComposite *parent, FXuint opts = 0, FXint x = 0, FXint y = 0, FXint w = 0,
                FXint h = 0);
  ~FF_ModTabBook() override;

  void create() override;

  virtual void restoreSettings(VELK_DB_NODE *db);
  virtual void storeSettings(VELK_DB_NODE *db);
  virtual void bookOpened(BE_BOOK *book);
  virtual void bookClosing();
  virtual void bookClosed();
  virtual void tableChanged(int tableType);
  virtual void beforeOnlineSession();
  virtual void activate();
  virtual void deactivate();
  virtual void spareEvent();

  // A tab item in the tab book; with the close icon at its right end when closeable.
  FXTabItem *createTabItem(const FXString &title, bool closeable);
  void addPage(FF_ModTabPage *page, bool closeable);
  FF_ModTabPage *findPageByName(const FXString &name) const;
  int getPageIndex(FF_ModTabPage *page) const;
  FF_ModTabPage *getPageAt(int index) const;
  void setCurrentPage(FF_ModTabPage *page);
  // Lets a closeable page store its settings into the settings copy, then destroys it and
  // its tab item; the next page becomes current when the page was. Other pages: nothing.
  void closePage(FF_ModTabPage *page);
  // The copy of the module's settings the pages keep their layout in (NULL before
  // restoreSettings and after storeSettings).
  VELK_DB_NODE *getSettingsCopy() const { return settingsCopy.get(); }
  FF_ModTabPage *getCurrentPage() const { return currentPage; }
  int getPageCount() const { return (int)pages.size(); }

  FF_Module *getModule() const { return module; }
  FXTabBook *getTabBook() const { return tabBook; }

  long onTabSwitched(FXObject *sender, FXSelector sel, void *ptr);
  long onTabItemPressed(FXObject *sender, FXSelector sel, void *ptr);

protected:
  // The tab item of a left-button press (sender, ptr the event) that hit the close icon at
  // the item's right end, else NULL.
  FXTabItem *closeIconItem(FXObject *sender, void *ptr) const;

  velk::DbNodePtr settingsCopy;

private:
  FF_Module *module = nullptr;
  FXTabBook *tabBook = nullptr;
  FF_ModTabPage *currentPage = nullptr;
  FXIcon *closeIcon = nullptr;
  std::vector<FF_ModTabPage *> pages;
};
