#include "views/ff_taxview.h"

#include <engine/lib/book/be_book_tabletypes.h>

#include <app/ff_dialogentries.h>
#include "views/ff_objectviewops.h"

namespace {

struct TaxRows
    : FF_RecordRows<BE_TAX, BE_TAX_LIST, be::TaxPtr, BE_Tax_new, BE_Tax_Attach, BE_Tax_dup, BE_Tax_GetId,
                    BE_Tax_GetGroupId, BE_Tax_SetGroupId, BE_Tax_List_First, BE_Tax_List_Next, BE_Tax_List_Add> {
  using Tree = FF_TaxTree;
  using Item = FF_TaxTreeItem;
  static BE_TAX *record(const Item *i) { return i->getTax(); }
  static void add(Tree *t, BE_TAX *r) { t->addTax(r); }
  // An item for r (taken over) to append under its group.
  static Item *makeItem(BE_TAX *r) { return new FF_TaxTreeItem(r, nullptr, nullptr, nullptr); }
  static Item *find(const Tree *t, const BE_TAX *r) { return t->findTaxItemByPtr(r); }
  static bool edit(FF_ObjectView *v, const FXString &title, BE_TAX *r) {
    return ffDialogs().editTax(v->ffApp(), v, title, r);
  }
};

constexpr FF_ObjectViewKind kTaxKind = {
    .addObjectText = FF_N_("Add Tax"),
    .editObjectText = FF_N_("Edit Tax"),
    .deleteObjectText = FF_N_("Delete Tax"),
    .addTitle = FF_N_("Add Tax"),
    .editTitle = FF_N_("Edit Tax"),
    .modifiedLog = "Modified tax",
    .groupTable = BE_BOOK_TABLE_TYPE_TAXGROUP,
    .addGroupTitle = FF_N_("Add Tax Group"),
    .editGroupTitle = FF_N_("Edit Tax Group"),
    .groupWriteFailedLog = "Unable to write group (%d)",
    .deleteTable = BE_BOOK_TABLE_TYPE_TAX,
    .deletesGroups = true,
};

FF_GroupTree *makeTree(FXComposite *p, FXObject *tgt, FXSelector sel, FXuint opts) {
  return new FF_TaxTree(p, tgt, sel, opts);
}

}  // namespace

FXDEFMAP(FF_TaxView) FF_TaxViewMap[] = {
    FF_OBJECTVIEW_OBJECT_ENTRIES(FF_TaxView, onCmdAddTax, onCmdEditTax, onCmdDeleteTax),
    FF_OBJECTVIEW_GROUP_ENTRIES(FF_TaxView),
    FXMAPFUNC(SEL_CHANGED, FF_OBJECTVIEW_ID_TREE, FF_TaxView::onChgTree),
};

FXIMPLEMENT(FF_TaxView, FXHorizontalFrame, FF_TaxViewMap, ARRAYNUMBER(FF_TaxViewMap))

FF_TaxView::FF_TaxView(FXComposite *p, FXuint opts, FXint x, FXint y, FXint w, FXint h)
    : FF_ObjectView(kTaxKind, makeTree, p, opts, x, y, w, h, kTreeOptions) {}

void FF_TaxView::setTaxes(const BE_TAX_LIST *list) { ffSetObjects<TaxRows>(this, list); }

void FF_TaxView::getTaxes(BE_TAX_LIST *list) const { ffGetObjects<TaxRows>(this, list); }

FF_TaxTree *FF_TaxView::getTaxTree() const { return ffViewTree<TaxRows>(this); }

long FF_TaxView::onCmdAddTax(FXObject *, FXSelector, void *) { return ffAddObject<TaxRows>(this); }

long FF_TaxView::onCmdEditTax(FXObject *, FXSelector, void *) { return ffEditObject<TaxRows>(this); }

long FF_TaxView::onCmdDeleteTax(FXObject *, FXSelector, void *) { return ffDeleteObject<TaxRows>(this); }
