#pragma once
// Base of every tab page of a module tab book. A page reloads only while it is shown: a
// hidden page notes that it must reload and does so when it is shown next.
#include <fx.h>
#include <velkano/dbnode.h>
#include <widgora/foxclass.h>

#include <modules/ff_tabevents.h>

typedef struct BE_BOOK BE_BOOK;
class FF_Module;
class FF_ModuleManager;
class FF_ModTabBook;

class FF_ModTabPage : public FXHorizontalFrame {
  FXX_DECLARE(FF_ModTabPage)
public:
  FF_ModTabPage(const FXString &name, FF_ModTabBook *book, FXuint opts = 0);

  // The book's events (ff_tabevents.h): nothing here, but that bookOpened and activate
  // reload as said above and deactivate notes the page hidden.
  FF_TAB_EVENTS(virtual, );
  // Rebuilds the page's contents from the book.
  virtual void reload();
  // Whether the page holds so many records that their memory goes back to the system when it
  // closes: the tab book gives it back once the page and its widgets are gone
  // (app/ff_memoryrelease.h). A page of few records leaves it for the next read.
  virtual bool holdsManyRecords() const { return false; }

  const FXString &getName() const { return name; }
  bool isCloseable() const { return closeable; }
  void setCloseable(bool b) { closeable = b; }
  FF_ModTabBook *getTabBookOwner() const { return tabBook; }
  FF_Module *getModule() const;
  FF_ModuleManager *getModuleManager() const;

protected:
  FF_ModTabBook *tabBook = nullptr;
  FXString name;
  bool closeable = true;
  bool needsReload = true;
  bool active = false;
};
