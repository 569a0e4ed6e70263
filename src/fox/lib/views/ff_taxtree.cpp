/*
 * Lists taxes by code and name below their tax groups. A row's text is built from its record by
 * updateText and has to be rebuilt after the tax changes. The group is looked up at the moment of
 * adding, so the group items have to be in the tree before their taxes. Sorting picks a compare by
 * column number and works on the tax's fields.
 */
#include "views/ff_taxtree.h"

#include <iterator>

#include <app/ff_tr.h>
#include "views/ff_columnsorts.h"
#include "views/ff_treecells.h"

namespace {

// The tree's Rows, local: the compares below are then internal, their addresses constants.
struct TaxRows : FF_TaxTree::Rows {};

// The order must match Column and kTaxHeaders. The asserts check only the counts, so swapping two
// entries would build and sort the names under "Code".
constexpr FXint (*kTaxColumnCompares[])(const FF_TaxTreeItem *, const FF_TaxTreeItem *) = {
    ffCompareTextField<TaxRows, BE_Tax_GetCode>,
    ffCompareTextField<TaxRows, BE_Tax_GetName>,
};
static_assert(std::size(kTaxColumnCompares) == FF_TaxTree::COLUMN_COUNT);
using TaxColumnSorts = FF_ColumnSorts<kTaxColumnCompares>;

constexpr const char *kTaxHeaders[] = {FF_N_("Code"), FF_N_("Name")};
static_assert(std::size(kTaxHeaders) == FF_TaxTree::COLUMN_COUNT);

// The level and domain set here belong to the line for a tax without group id, which is logged at
// debug level only.
constexpr FF_PlacementLines kTaxPlacement = {.missingGroup = "Group for tax not found, reassigning to root",
                                             .noGroup = "Tax has no gid",
                                             .noGroupLevel = VELK_LoggerLevel_Debug,
                                             .noGroupDomain = nullptr};

}  // namespace

FXIMPLEMENT(FF_TaxTreeItem, FF_GroupTreeItem, nullptr, 0)

void FF_TaxTreeItem::updateText() { setText(ffValueRowText({BE_Tax_GetCode(getTax()), BE_Tax_GetName(getTax())})); }

FXIMPLEMENT(FF_TaxTree, FF_GroupTree, nullptr, 0)

FF_TaxTree::FF_TaxTree(FXComposite *p, FXObject *tgt, FXSelector sel, FXuint opts, FXint x, FXint y, FXint w, FXint h)
    : FF_GroupTree(p, tgt, sel, opts, x, y, w, h) {
  appendHeaders(kTaxHeaders);
}

void FF_TaxTree::addTax(BE_TAX *t) {
  // t stays valid after the item takes it over, so its group id can be read in the same call.
  appendUnderGroup(new FF_TaxTreeItem(t, nullptr, nullptr, nullptr), BE_Tax_GetGroupId(t), kTaxPlacement);
}

// The copy is non-const and so goes to the overload that takes ownership, leaving the caller's tax
// alone.
void FF_TaxTree::addTax(const BE_TAX *t) { addTax(BE_Tax_dup(t)); }

void FF_TaxTree::sortByColumn(FXint col, FXbool up) { sortWith(this, TaxColumnSorts::get(col, up), col, up, nullptr); }
