/*
 * Fits the general object view to partners. PartnerViewRows tells the shared templates how a
 * partner enters the tree and which dialog edits it, kPartnerKind supplies texts, tables and
 * switches, and the handler macro at the end joins the rows to the three commands.
 */
#include "views/ff_partnerview.h"

#include <engine/lib/book/be_book_tabletypes.h>

#include <app/ff_app.h>
#include <app/ff_dialogentries.h>
#include "views/ff_objectviewops.h"

namespace {

struct PartnerViewRows : FF_OBJECTVIEW_ROWS(FF_PartnerTree, BE_PARTNER_LIST, be::PartnerPtr, BE_Partner) {
  // The pointer is not const, so the overload that takes the partner over is chosen and the tree
  // owns p afterwards.
  static void add(Tree *t, BE_PARTNER *p) { t->addPartner(p); }
  static bool edit(FF_ObjectView *v, const FXString &title, BE_PARTNER *p) {
    return ffDialogs().editPartner(v->ffApp(), v, title, p);
  }
};

constexpr FF_ObjectViewKind kPartnerKind = {
    .addObjectText = FF_N_("Add Partner"),
    .editObjectText = FF_N_("Edit Partner"),
    .deleteObjectText = FF_N_("Delete Partner"),
    .modifiedLog = "Modified partner",
    .groupTable = BE_BOOK_TABLE_TYPE_PARTNERGROUP,
    .groupWriteFailedLog = "Unable to edit group (%d)",
    .newInCurrentGroup = true,
    .objectSignals = {BE_BOOK_TABLE_TYPE_PARTNER},
    .deleteTable = BE_BOOK_TABLE_TYPE_PARTNER,
    .deletesGroups = true,
    .buttonsFollowSelection = true,
};

}  // namespace

FXDEFMAP(FF_PartnerView) FF_PartnerViewMap[] = {
    FF_OBJECTVIEW_ENTRIES(FF_PartnerView, onCmdAddPartner, onCmdEditPartner, onCmdDeletePartner),
    FF_OBJECTVIEW_GROUP_ENTRIES(FF_PartnerView),
};

// The base named here is FXHorizontalFrame, so a message without an entry in this map goes
// straight to the frame's handling; entries for FF_ObjectView's handlers have to be listed above.
FXIMPLEMENT(FF_PartnerView, FXHorizontalFrame, FF_PartnerViewMap, ARRAYNUMBER(FF_PartnerViewMap))

FF_PartnerView::FF_PartnerView(FXComposite *p, FXuint opts, FXint x, FXint y, FXint w, FXint h)
    : FF_ObjectView(kPartnerKind, ffMakeTree<FF_PartnerTree>, p, opts, x, y, w, h, kTreeOptions) {}

void FF_PartnerView::setPartners(const BE_PARTNER_LIST *list) { ffSetObjects<PartnerViewRows>(this, list); }

void FF_PartnerView::takePartners(BE_PARTNER_LIST *list) {
  ffFillObjects<PartnerViewRows>(this, list, [](BE_PARTNER *p) {
    // Unlinked before the tree takes it, so that list and row never both own the partner.
    BE_Partner_List_Del(p);
    return p;
  });
}

FF_OBJECTVIEW_DEFINE_HANDLERS(FF_PartnerView, PartnerViewRows, onCmdAddPartner, onCmdEditPartner, onCmdDeletePartner)
