#pragma once
// The business module's page: a tab book with the "Buys" (incoming) and "Sells" (outgoing)
// task pages. Book and table events reach both pages; activation only the page of the
// current tab.
#include <array>

#include <fx.h>
#include <widgora/foxclass.h>

#include <modules/ff_messages.h>
#include <modules/ff_tabevents.h>

typedef struct BE_BOOK BE_BOOK;
typedef struct VELK_DB_NODE VELK_DB_NODE;
class FM_BusinessTaskPage;

class FM_BusinessPage : public FXHorizontalFrame {
  FXX_DECLARE(FM_BusinessPage)
public:
  enum { ID_TABBOOK = FXHorizontalFrame::ID_LAST, ID_LAST };

  // The messages handled and their handlers (type, id, handler; modules/ff_messages.h).
  // clang-format off
#define FM_BUSINESSPAGE_MESSAGES(on, also, range, call) \
  on(SEL_COMMAND, ID_TABBOOK, onCmdTabChanged)
  // clang-format on
  FF_DECLARE_MESSAGES(FM_BusinessPage, FM_BUSINESSPAGE_MESSAGES);

  FM_BusinessPage(FXComposite *parent, FXuint opts = 0);

  // The module's events (ff_tabevents.h), passed as said above.
  FF_PAGE_EVENTS(, );

  FXTabBook *getTabBook() const { return tabBook; }
  FM_BusinessTaskPage *getBuysPage() const { return buysPage; }
  FM_BusinessTaskPage *getSellsPage() const { return sellsPage; }
  // -1 until the first tab switch.
  int getCurrentTab() const { return currentTab; }

private:
  // The task page of a tab index, NULL for any other index.
  FM_BusinessTaskPage *pageOfTab(int index) const;
  std::array<FM_BusinessTaskPage *, 2> bothPages() const { return {buysPage, sellsPage}; }

  FXTabBook *tabBook = nullptr;
  int currentTab = -1;
  FM_BusinessTaskPage *buysPage = nullptr;
  FM_BusinessTaskPage *sellsPage = nullptr;
};
