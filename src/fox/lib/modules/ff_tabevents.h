#pragma once
// The events a module's tab book gets from its module and passes to its pages, declared in one
// line by the book (FF_ModTabBook), the pages' base (FF_ModTabPage) and every class that
// overrides them all (FF_AccountTabBook):
//   restoreSettings(db), storeSettings(db)   the layout in (a copy of) the module's settings
//   bookOpened(book), bookClosing(), bookClosed(), tableChanged(tableType), beforeOnlineSession()
//   activate(), deactivate()                 shown, hidden
//   spareEvent()                             the application is idle
// FF_TAB_EVENTS(virtual, ) declares them, FF_TAB_EVENTS(, override) overrides them.
// FF_PAGE_EVENTS(virt, over) declares them but beforeOnlineSession(), for a module page of one
// frame whose module hears no online session (FM_BusinessPage and its task pages).
#include <velkano/dbnode.h>

typedef struct BE_BOOK BE_BOOK;

#define FF_PAGE_EVENTS(virt, over)                  \
  virt void restoreSettings(VELK_DB_NODE *db) over; \
  virt void storeSettings(VELK_DB_NODE *db) over;   \
  virt void bookOpened(BE_BOOK *book) over;         \
  virt void bookClosing() over;                     \
  virt void bookClosed() over;                      \
  virt void tableChanged(int tableType) over;       \
  virt void activate() over;                        \
  virt void deactivate() over;                      \
  virt void spareEvent() over

#define FF_TAB_EVENTS(virt, over) \
  FF_PAGE_EVENTS(virt, over);     \
  virt void beforeOnlineSession() over

// The five a page over the book's tables overrides, in one line: restoreSettings(db),
// storeSettings(db), bookOpened(book), bookClosing() and tableChanged(tableType).
#define FF_BOOK_PAGE_EVENTS()                      \
  void restoreSettings(VELK_DB_NODE *db) override; \
  void storeSettings(VELK_DB_NODE *db) override;   \
  void bookOpened(BE_BOOK *book) override;         \
  void bookClosing() override;                     \
  void tableChanged(int tableType) override
