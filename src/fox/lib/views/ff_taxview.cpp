/*
 * Gives the shared object view what is special to taxes: how a tax enters the tree, which dialog
 * edits it, and the button texts and tables. The message map sends commands to handlers that the
 * macro on the last line defines with TaxViewRows, so a change to the add, edit or delete steps
 * themselves belongs in the shared code.
 */
#include "views/ff_taxview.h"

#include <engine/lib/book/be_book_tabletypes.h>

#include <app/ff_dialogentries.h>
#include "views/ff_objectviewops.h"

namespace {

struct TaxViewRows : FF_OBJECTVIEW_ROWS(FF_TaxTree, BE_TAX_LIST, be::TaxPtr, BE_Tax) {
  // r is non-const, so this picks the addTax that takes ownership: the tree's item owns r from
  // here on.
  static void add(Tree *t, BE_TAX *r) { t->addTax(r); }
  static bool edit(FF_ObjectView *v, const FXString &title, BE_TAX *r) {
    return ffDialogs().editTax(v->ffApp(), v, title, r);
  }
};

// Designated initialisers must follow the order in which the struct declares its members, and
// members left out take their defaults.
constexpr FF_ObjectViewKind kTaxKind = {
    .addObjectText = FF_N_("Add Tax"),
    .editObjectText = FF_N_("Edit Tax"),
    .deleteObjectText = FF_N_("Delete Tax"),
    .modifiedLog = "Modified tax",
    .groupTable = BE_BOOK_TABLE_TYPE_TAXGROUP,
    .deleteTable = BE_BOOK_TABLE_TYPE_TAX,
    .deletesGroups = true,
    .buttonsFollowSelection = true,
};

}  // namespace

// The handlers are named in the order add, edit, delete, here as in the macro that defines them;
// both lists must agree.
FXDEFMAP(FF_TaxView) FF_TaxViewMap[] = {
    FF_OBJECTVIEW_ENTRIES(FF_TaxView, onCmdAddTax, onCmdEditTax, onCmdDeleteTax),
    FF_OBJECTVIEW_GROUP_ENTRIES(FF_TaxView),
};

FXIMPLEMENT(FF_TaxView, FXHorizontalFrame, FF_TaxViewMap, ARRAYNUMBER(FF_TaxViewMap))

FF_TaxView::FF_TaxView(FXComposite *p, FXuint opts, FXint x, FXint y, FXint w, FXint h)
    : FF_ObjectView(kTaxKind, ffMakeTree<FF_TaxTree>, p, opts, x, y, w, h, kTreeOptions) {}

void FF_TaxView::setTaxes(const BE_TAX_LIST *list) { ffSetObjects<TaxViewRows>(this, list); }

FF_OBJECTVIEW_DEFINE_HANDLERS(FF_TaxView, TaxViewRows, onCmdAddTax, onCmdEditTax, onCmdDeleteTax)
