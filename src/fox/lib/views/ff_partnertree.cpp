/*
 * Turns partners into rows of a group tree, each placed by its group id, and sorts those rows by
 * last or first name. The compares, the header texts, the Column enum and the cells joined in
 * updateText share one column order, so a new column has to go into all four.
 */
#include "views/ff_partnertree.h"

#include <iterator>

#include <app/ff_tr.h>
#include "views/ff_columnsorts.h"
#include "views/ff_treecells.h"

namespace {

// The tree's Rows, local: the compares below are then internal, their addresses constants.
struct PartnerRows : FF_PartnerTree::Rows {};

constexpr FXint (*kPartnerColumnCompares[])(const FF_PartnerTreeItem *, const FF_PartnerTreeItem *) = {
    ffCompareTextField<PartnerRows, BE_Partner_GetLastName>,
    ffCompareTextField<PartnerRows, BE_Partner_GetFirstName>,
};
// Checks the count only: two swapped compares would still build, and column 0 would then sort by
// first name.
static_assert(std::size(kPartnerColumnCompares) == FF_PartnerTree::COLUMN_COUNT);
using PartnerColumnSorts = FF_ColumnSorts<kPartnerColumnCompares>;

constexpr const char *kPartnerHeaders[] = {FF_N_("Last Name"), FF_N_("First Name")};
static_assert(std::size(kPartnerHeaders) == FF_PartnerTree::COLUMN_COUNT);

constexpr FF_PlacementLines kPartnerPlacement = {.missingGroup = "Group for partner not found, reassigning to root",
                                                 .noGroup = "Partner has no gid"};

}  // namespace

FXIMPLEMENT(FF_PartnerTreeItem, FF_GroupTreeItem, nullptr, 0)

void FF_PartnerTreeItem::updateText() {
  setText(ffValueRowText({BE_Partner_GetLastName(getPartner()), BE_Partner_GetFirstName(getPartner())}));
}

FXIMPLEMENT(FF_PartnerTree, FF_GroupTree, nullptr, 0)

FF_PartnerTree::FF_PartnerTree(FXComposite *p, FXObject *tgt, FXSelector sel, FXuint opts, FXint x, FXint y, FXint w,
                               FXint h)
    : FF_GroupTree(p, tgt, sel, opts, x, y, w, h) {
  appendHeaders(kPartnerHeaders);
}

// Group rows must be in the tree first: a partner added before its group's item lands at the root.
void FF_PartnerTree::addPartner(BE_PARTNER *p) {
  appendUnderGroup(new FF_PartnerTreeItem(p, nullptr, nullptr, nullptr), BE_Partner_GetGroupId(p), kPartnerPlacement);
}

// The copy is not const, so this calls the overload above, which takes it over.
void FF_PartnerTree::addPartner(const BE_PARTNER *p) { addPartner(BE_Partner_dup(p)); }

void FF_PartnerTree::sortByColumn(FXint col, FXbool up) {
  sortWith(this, PartnerColumnSorts::get(col, up), col, up, nullptr);
}
