#pragma once
// The page of the partners module: a filter above the partner view, which runs the partner
// and group dialogs itself. The page stores the partners the view added or edited, each in
// one edit with its addresses, bank accounts and rules and, for a customer or vendor without
// one, its receivable or payable account. It reloads at once when the book opens and when
// partners or partner groups change, except while the view's own dialog is open.
#include <fx.h>
#include <velkano/dbnode.h>
#include <widgora/foxclass.h>

#include <engine/lib/book/be_partner.h>

#include <modules/ff_messages.h>

typedef struct BE_BOOK BE_BOOK;
class FF_App;
class FF_PartnerView;

class FM_PartnerPage : public FXVerticalFrame {
  FXX_DECLARE(FM_PartnerPage)
public:
  enum { ID_VIEW = FXVerticalFrame::ID_LAST, ID_FILTER, ID_LAST };
  // The page's message numbers are fixed.
  static_assert(ID_VIEW == 54 && ID_FILTER == 55, "message ids of the partners page");

  // The messages handled and their handlers (type, id, handler; modules/ff_messages.h).
  // clang-format off
#define FM_PARTNERPAGE_MESSAGES(on, also, range, call) \
  on(SEL_INSERTED, ID_VIEW, onPartnerInserted)         \
  on(SEL_REPLACED, ID_VIEW, onPartnerReplaced)         \
  on(SEL_OPENED, ID_VIEW, onPartnerOpened)             \
  on(SEL_CHANGED, ID_FILTER, onFilterChanged)
  // clang-format on
  FF_DECLARE_MESSAGES(FM_PartnerPage, FM_PARTNERPAGE_MESSAGES);

  FM_PartnerPage(FXComposite *parent, FXuint opts = 0);

  // The view's column settings, directly in the module's group; storing replaces the
  // group's content.
  void restoreSettings(VELK_DB_NODE *db);
  void storeSettings(VELK_DB_NODE *db);
  // Rebuilds the view from the book, keeping the partners that match the filter text.
  void reload();
  void tableChanged(int tableType);
  void bookOpened(BE_BOOK *book);
  void bookClosing();
  void bookClosed();
  void spareEvent();
  void activate() {}
  void deactivate() {}

  FF_PartnerView *getView() const { return view; }
  FXTextField *getFilterField() const { return filterField; }

private:
  FF_App *getFFApp() const;
  // A partner the view added or edited (ptr), stored, then the partner table broadcast →
  // the view's store answer (a failure shown).
  long storeFromView(void *ptr, bool isNew);

  FF_PartnerView *view = nullptr;
  FXTextField *filterField = nullptr;
};
