#include "views/ff_partnerview.h"

#include <engine/lib/book/be_book_tabletypes.h>

#include <app/ff_app.h>
#include <app/ff_dialogentries.h>
#include "views/ff_objectviewops.h"

namespace {

struct PartnerRows : FF_RecordRows<BE_PARTNER, BE_PARTNER_LIST, be::PartnerPtr, BE_Partner_new, BE_Partner_Attach,
                                   BE_Partner_dup, BE_Partner_GetId, BE_Partner_GetGroupId, BE_Partner_SetGroupId,
                                   BE_Partner_List_First, BE_Partner_List_Next, BE_Partner_List_Add> {
  using Tree = FF_PartnerTree;
  using Item = FF_PartnerTreeItem;
  static BE_PARTNER *record(const Item *i) { return i->getPartner(); }
  static void add(Tree *t, BE_PARTNER *p) { t->addPartner(p); }
  // An item for r (taken over) to append under its group.
  static Item *makeItem(BE_PARTNER *r) { return new FF_PartnerTreeItem(r, nullptr, nullptr, nullptr); }
  static Item *find(const Tree *t, const BE_PARTNER *p) { return t->findPartnerItemByPtr(p); }
  static bool edit(FF_ObjectView *v, const FXString &title, BE_PARTNER *p) {
    return ffDialogs().editPartner(v->ffApp(), v, title, p);
  }
};

constexpr FF_ObjectViewKind kPartnerKind = {
    .addObjectText = FF_N_("Add Partner"),
    .editObjectText = FF_N_("Edit Partner"),
    .deleteObjectText = FF_N_("Delete Partner"),
    .addTitle = FF_N_("Add Partner"),
    .editTitle = FF_N_("Edit Partner"),
    .modifiedLog = "Modified partner",
    .groupTable = BE_BOOK_TABLE_TYPE_PARTNERGROUP,
    .addGroupTitle = FF_N_("Add Partner Group"),
    .editGroupTitle = FF_N_("Edit Partner Group"),
    .groupWriteFailedLog = "Unable to edit group (%d)",
    .newInCurrentGroup = true,
    .objectSignals = {BE_BOOK_TABLE_TYPE_PARTNER},
    .deleteTable = BE_BOOK_TABLE_TYPE_PARTNER,
    .deletesGroups = true,
};

FF_GroupTree *makeTree(FXComposite *p, FXObject *tgt, FXSelector sel, FXuint opts) {
  return new FF_PartnerTree(p, tgt, sel, opts);
}

}  // namespace

FXDEFMAP(FF_PartnerView) FF_PartnerViewMap[] = {
    FF_OBJECTVIEW_OBJECT_ENTRIES(FF_PartnerView, onCmdAddPartner, onCmdEditPartner, onCmdDeletePartner),
    FF_OBJECTVIEW_GROUP_ENTRIES(FF_PartnerView),
    FXMAPFUNC(SEL_CHANGED, FF_OBJECTVIEW_ID_TREE, FF_PartnerView::onChgTree),
};

FXIMPLEMENT(FF_PartnerView, FXHorizontalFrame, FF_PartnerViewMap, ARRAYNUMBER(FF_PartnerViewMap))

FF_PartnerView::FF_PartnerView(FXComposite *p, FXuint opts, FXint x, FXint y, FXint w, FXint h)
    : FF_ObjectView(kPartnerKind, makeTree, p, opts, x, y, w, h, kTreeOptions) {}

void FF_PartnerView::setPartners(const BE_PARTNER_LIST *list) { ffSetObjects<PartnerRows>(this, list); }

void FF_PartnerView::takePartners(BE_PARTNER_LIST *list) {
  ffFillObjects<PartnerRows>(this, list, [](BE_PARTNER *p) {
    BE_Partner_List_Del(p);
    return p;
  });
}

void FF_PartnerView::getPartners(BE_PARTNER_LIST *list) const { ffGetObjects<PartnerRows>(this, list); }

FF_PartnerTree *FF_PartnerView::getPartnerTree() const { return ffViewTree<PartnerRows>(this); }

long FF_PartnerView::onCmdAddPartner(FXObject *, FXSelector, void *) { return ffAddObject<PartnerRows>(this); }

long FF_PartnerView::onCmdEditPartner(FXObject *, FXSelector, void *) { return ffEditObject<PartnerRows>(this); }

long FF_PartnerView::onCmdDeletePartner(FXObject *, FXSelector, void *) { return ffDeleteObject<PartnerRows>(this); }
