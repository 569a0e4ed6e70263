/*
 * Shows the book's partners under a filter field and returns the one the user picks. Each change
 * of the filter runs reloadList(), which reads the partners again, drops those that do not match,
 * and moves the rest into the view. ffPartnerOfFilter() then decides whether the text singles out
 * one partner, which becomes the current row. Records edited in the view come back through the
 * store hooks, which pass them to ffStorePartnerWithAccounts() with or without an earlier version
 * to compare against.
 */
#include <dialogs/business/ff_selectpartner.h>

#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_partner.h>
#include <engine/lib/book/be_partner_fns.h>
#include <velkano/error.h>

#include <app/ff_app.h>
#include <views/ff_partnerstore.h>
#include <views/ff_partnertree.h>
#include <views/ff_partnerview.h>

// The text field sends SEL_CHANGED while the user types, so the list follows the text without
// Return being pressed.
FXDEFMAP(FF_SelectPartner) FF_SelectPartnerMap[] = {
    FXMAPFUNC(SEL_CHANGED, FF_SelectPartner::ID_FILTER, FF_SelectPartner::onFilterChanged),
};
FXIMPLEMENT(FF_SelectPartner, FF_ObjectPicker, FF_SelectPartnerMap, ARRAYNUMBER(FF_SelectPartnerMap))

void ffFilterPartners(BE_PARTNER_LIST *list, const FXString &text) {
  // simplify() changes the string it is called on, so it works on a copy of the caller's text. A
  // text of blanks becomes empty and filters nothing.
  const FXString filter = FXString(text).simplify();
  if (filter.empty()) return;
  BE_Partner_List_SelectMatching(list, filter.text());
  for (BE_PARTNER *p = BE_Partner_List_First(list); p;) {
    // The successor is fetched first, because p may be unlinked and freed before the loop moves
    // on.
    BE_PARTNER *next = BE_Partner_List_Next(p);
    if (!(BE_Partner_GetRuntimeFlags(p) & BE_PARTNER_RTFLAGS_MATCHES)) {
      BE_Partner_List_Del(p);
      BE_Partner_free(p);
    }
    p = next;
  }
}

uint32_t ffPartnerOfFilter(BE_PARTNER_LIST *list, const FXString &text) {
  const FXString filter = FXString(text).simplify();
  if (filter.empty()) return 0;
  // The name in full, either way round, or the last name alone: one partner so named wins.
  uint32_t named = 0;
  // Counting tells a unique name from a shared one. For "smith", a list of Anna Smith and Bob
  // Smithson gives Anna's id, as only her last name is equal; with Anna Smith and Carl Smith the
  // count is 2 and neither wins by name.
  int namedCount = 0;
  for (BE_PARTNER *p = BE_Partner_List_First(list); p; p = BE_Partner_List_Next(p)) {
    // A missing name is compared as an empty string. It cannot match by itself, since the filter
    // is not empty at this point.
    const FXString first = BE_Partner_GetFirstName(p) ? BE_Partner_GetFirstName(p) : "";
    const FXString last = BE_Partner_GetLastName(p) ? BE_Partner_GetLastName(p) : "";
    if (comparecase(filter, last) == 0 || comparecase(filter, first + " " + last) == 0 ||
        comparecase(filter, last + ", " + first) == 0) {
      named = BE_Partner_GetId(p);
      namedCount++;
    }
  }
  if (namedCount == 1) return named;
  BE_PARTNER *only = BE_Partner_List_First(list);
  // This also covers a partner found by title or note, whose name differs from the filter: it is
  // chosen if it is the only one left.
  return only && BE_Partner_List_Next(only) == nullptr ? BE_Partner_GetId(only) : 0;
}

FF_SelectPartner::FF_SelectPartner(FF_App *app, FXWindow *owner, const FXString &title, FXuint opts)
    : FF_ObjectPicker(app, owner, title, opts, "FF_SelectPartner", "partnerView") {
  ffExplanation(getFrame(), FF_Tr("Please select the business partner from the list below"));
  auto *row = new FXHorizontalFrame(getFrame(), LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 0, 0);
  new FXLabel(row, FF_Tr("Filter"), nullptr, LABEL_NORMAL | JUSTIFY_LEFT);
  filterField = new FXTextField(row, 64, this, ID_FILTER, FXuint(TEXTFIELD_NORMAL) | FRAME_SUNKEN | FRAME_THICK, 0, 0,
                                0, 0, 2, 2, 2, 2);
  partnerView = new FF_PartnerView(getFrame(), LAYOUT_FILL_X | LAYOUT_FILL_Y);
  setView(partnerView);
}

long FF_SelectPartner::onFilterChanged(FXObject *, FXSelector, void *) {
  reloadList();
  return 1;
}

void FF_SelectPartner::reloadList() {
  // The view is cleared before the read, so a failed read leaves it empty rather than showing rows
  // of the previous filter.
  partnerView->clearItems();
  be::PartnerListPtr list =
      readList<be::PartnerListPtr>(BE_Partner_List_new, BE_Book_ReadPartnerList, BE_BOOK_TABLE_TYPE_PARTNER);
  if (!list) return;
  ffFilterPartners(list.get(), filterField->getText());
  // This has to be asked before takePartners(), which moves the partners out of the list.
  const uint32_t chosen = ffPartnerOfFilter(list.get(), filterField->getText());
  // The list was read for the view alone: its partners move there, uncopied.
  partnerView->takePartners(list.get());
  partnerView->sort();
  // What the filter names alone is chosen, so that Return takes what the user searched for.
  // The list makes its first row current when filled: a filter that leaves several chooses
  // none of them for the user.
  FF_PartnerTree *tree = partnerView->getPartnerTree();
  // The row is looked up again because an id alone does not prove that the tree has an item for
  // it.
  if (chosen != 0 && tree->findPartnerItemById((int)chosen)) {
    tree->killSelection(false);
    tree->selectPartner((int)chosen, true);
    tree->makePartnerVisible((int)chosen);
    tree->setCurrentItem(tree->findPartnerItemById((int)chosen), false);
  } else if (!filterField->getText().simplify().empty()) {
    tree->killSelection(false);
    tree->setCurrentItem(nullptr, false);
  }
}

BE_PARTNER *FF_SelectPartner::getCurrentPartner() const { return partnerView->getPartnerTree()->getCurrentPartner(); }

// No earlier version is passed, as a newly added partner has none.
int FF_SelectPartner::storeInserted(void *record, const char **stepText) {
  return ffStorePartnerWithAccounts(app, this, static_cast<BE_PARTNER *>(record), nullptr, stepText);
}

int FF_SelectPartner::storeReplaced(void *record, const char **stepText) {
  // Against the version the editor started from, so that what the user removed is deleted
  // and what another program added since stays.
  auto *base = static_cast<const BE_PARTNER *>(getView()->getEditBase());
  *stepText = "Unable to write partner (%d)";
  // Without a base nothing is written. The step text is set before this test, so the caller has a
  // message for this failure too.
  if (base == nullptr) return VELK_ERROR_INVALID;
  return ffStorePartnerWithAccounts(app, this, static_cast<BE_PARTNER *>(record), base, stepText);
}

void FF_SelectPartner::opened(void *record) {
  VELK_LOG_DEBUG(FF_LOG_DOMAIN, "Partner opened");
  // The list rows are read without relying on accounts and addresses being present; they are added
  // to the record here. A failure is logged and does not stop the opening.
  if (int rv = BE_Book_ReadPartnerSubObjects(app->getBook(), static_cast<BE_PARTNER *>(record)); rv < 0)
    VELK_LOG_ERROR(FF_LOG_DOMAIN, "Unable to read the accounts and addresses of the partner (%d)", rv);
}

BE_PARTNER *FF_SelectPartner::selectPartner(FF_App *app, FXWindow *owner, const FXString &title, FXuint opts) {
  FF_SelectPartner picker(app, ffDialogOwner(owner), title, opts);
  // The picker and its view end with this function, so the partner must be attached before it is
  // returned to the caller.
  return ffRunPicker<BE_PARTNER, FF_SelectPartner>(
      picker, [](const FF_SelectPartner &p) { return p.getCurrentPartner(); }, BE_Partner_GetId, BE_Partner_Attach);
}
