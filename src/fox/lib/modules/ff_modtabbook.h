#pragma once
// The page of most modules: a tab book whose tabs are FF_ModTabPage pages. Passes the
// module's events on to the pages, opens and closes tabs and keeps the pages' settings in a
// private copy of the module's settings group.
#include <map>
#include <vector>

#include <fx.h>
#include <velkano/dbnode.h>
#include <velkano/holders.h>
#include <widgora/foxclass.h>

#include <modules/ff_messages.h>
#include <modules/ff_tabevents.h>

typedef struct BE_BOOK BE_BOOK;
class FF_Module;
class FF_ModTabPage;

class FF_ModTabBook : public FXHorizontalFrame {
  FXX_DECLARE(FF_ModTabBook)
public:
  enum { ID_TABBOOK = FXHorizontalFrame::ID_LAST, ID_TABITEM, ID_LAST };

  // The messages handled and their handlers (type, id, handler; modules/ff_messages.h).
  // clang-format off
#define FF_MODTABBOOK_MESSAGES(on, also, range, call)   \
  on(SEL_COMMAND, ID_TABBOOK, onTabSwitched)            \
  on(SEL_LEFTBUTTONPRESS, ID_TABITEM, onTabItemPressed)
  // clang-format on
  FF_DECLARE_MESSAGES(FF_ModTabBook, FF_MODTABBOOK_MESSAGES);

  FF_ModTabBook(FF_Module *module, FXComposite *parent, FXuint opts = 0);
  ~FF_ModTabBook() override;

  void create() override;

  // The module's events (ff_tabevents.h), passed to every page; activate and deactivate only
  // to the current one.
  FF_TAB_EVENTS(virtual, );

  // A tab item in the tab book; with the close icon at its right end when closeable.
  FXTabItem *createTabItem(const FXString &title, bool closeable);
  void addPage(FF_ModTabPage *page, bool closeable);
  FF_ModTabPage *findPageByName(const FXString &name) const;
  int getPageIndex(FF_ModTabPage *page) const;
  FF_ModTabPage *getPageAt(int index) const;
  void setCurrentPage(FF_ModTabPage *page);
  // Notes that page was opened from the page `from`: closing page, while it is current, shows
  // from again when it is still there.
  void setOpenedFrom(FF_ModTabPage *page, FF_ModTabPage *from);
  // Lets a closeable page store its settings into the settings copy, then destroys it and
  // its tab item; when the page was current, the page it was opened from becomes current,
  // else the next one. Other pages: nothing.
  void closePage(FF_ModTabPage *page);
  // The copy of the module's settings the pages keep their layout in (NULL before
  // restoreSettings and after storeSettings).
  VELK_DB_NODE *getSettingsCopy() const { return settingsCopy.get(); }
  FF_ModTabPage *getCurrentPage() const { return currentPage; }
  // The page the tab book shows, also before the first switch made one current.
  FF_ModTabPage *getShownPage() const;
  int getPageCount() const { return (int)pages.size(); }

  FF_Module *getModule() const { return module; }
  FXTabBook *getTabBook() const { return tabBook; }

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
  // Per page, the page it was opened from.
  std::map<FF_ModTabPage *, FF_ModTabPage *> openedFrom;
};
