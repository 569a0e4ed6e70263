#pragma once
// A module tab book whose fixed first tab "Accounts" holds an overview of accounts, followed by
// one closeable tab per account the user opened. It keeps its own list of the opened pages
// and the index of the tab it has activated, passes every module event to the overview and
// to each opened page, keeps the pages' settings in a private copy of the module's settings
// group ("openAccounts" lists the ids of the opened accounts in tab order) and notes, before
// each online-banking session, the last id the book had given out in one table. How a
// closed tab picks the one shown next is the subclass's.
#include <cstdint>
#include <vector>

#include <modules/ff_messages.h>
#include <modules/ff_modtabbook.h>

class FF_AccountTabBook : public FF_ModTabBook {
  FXX_DECLARE_ABSTRACT(FF_AccountTabBook)
public:
  // Every event goes to the overview and each opened page. storeSettings replaces the content
  // of db by the pages' settings; "openAccounts" lists the account ids of the open tabs in
  // tab order (none open: absent).
  FF_TAB_EVENTS(, override);

  // Position of the account's page among the opened pages, -1 when none.
  int indexOfPage(uint32_t accountId) const;
  int getOpenCount() const { return (int)opened.size(); }
  // -1 before the first switch, 0 the overview, k the k-th opened page.
  int getCurrentIndex() const { return currentIndex; }

  // The messages handled and their handlers (type, id, handler; modules/ff_messages.h).
  // clang-format off
#define FF_ACCOUNTTABBOOK_MESSAGES(on, also, range, call)                                        \
  on(SEL_COMMAND, ID_TABBOOK, onCmdTabBook)                                                      \
  /* A press on the close icon of an opened account's tab closes it; any other press selects. */ \
  on(SEL_LEFTBUTTONPRESS, ID_TABITEM, onTabItemPress)
  // clang-format on
  FF_DECLARE_MESSAGES(FF_AccountTabBook, FF_ACCOUNTTABBOOK_MESSAGES);

protected:
  // lastIdTable: the book table whose last id beforeOnlineSession notes.
  FF_AccountTabBook(FF_Module *module, FXComposite *parent, int lastIdTable, FXuint opts);
  // The overview, built by the subclass right after this book, in the first tab.
  void setOverview(FF_ModTabPage *page);
  FF_ModTabPage *openedAt(int index) const;
  // The page of a tab index (0 the overview, k the k-th opened page), NULL past the end.
  FF_ModTabPage *pageOfTab(int index) const;
  // Shows the tab of the account when it has one.
  bool showOpened(uint32_t accountId);
  // Adds the account's page (built in its tab item), gives it its settings and shows it.
  void addOpened(uint32_t accountId, FXTabItem *item, FF_ModTabPage *page);
  // Closes the opened page at index, whose tab item is item: the subclass picks the tab shown
  // afterwards and keeps currentIndex and the active page in step, dropping the page with
  // dropOpened.
  virtual void closeOpened(FXTabItem *item, int index) = 0;
  // Stores the page's settings into the copy, then destroys the page and its tab item.
  void dropOpened(FXTabItem *item, int index);
  uint32_t getLastIdBeforeSession() const { return lastIdBeforeSession; }

  int currentIndex = -1;

private:
  struct Opened {
    uint32_t accountId;
    FF_ModTabPage *page;
  };
  // The overview, then the opened pages in tab order.
  std::vector<FF_ModTabPage *> allPages() const;

  FF_ModTabPage *overview = nullptr;
  std::vector<Opened> opened;
  int lastIdTable = 0;
  uint32_t lastIdBeforeSession = 0;
};
