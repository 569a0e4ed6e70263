#include "views/ff_partnertree.h"

#include <iterator>

#include <app/ff_tr.h>
#include "views/ff_columnsorts.h"
#include "views/ff_treecells.h"

namespace {

struct PartnerRows {
  using Item = FF_PartnerTreeItem;
  static BE_PARTNER *record(const Item *i) { return i->getPartner(); }
  static uint32_t id(const BE_PARTNER *p) { return BE_Partner_GetId(p); }
  static constexpr auto dup = BE_Partner_dup;
  static constexpr auto attach = BE_Partner_Attach;
};

constexpr FXint (*kColumnCompares[])(const FF_PartnerTreeItem *, const FF_PartnerTreeItem *) = {
    ffCompareTextField<PartnerRows, BE_Partner_GetLastName>,
    ffCompareTextField<PartnerRows, BE_Partner_GetFirstName>,
};
static_assert(std::size(kColumnCompares) == FF_PartnerTree::COLUMN_COUNT);
using ColumnSorts = FF_ColumnSorts<kColumnCompares>;

constexpr const char *kHeaders[] = {FF_N_("Last Name"), FF_N_("First Name")};
static_assert(std::size(kHeaders) == FF_PartnerTree::COLUMN_COUNT);

constexpr FF_PlacementLines kPlacement = {.missingGroup = "Group for partner not found, reassigning to root",
                                          .noGroup = "Partner has no gid"};

}  // namespace

FXIMPLEMENT(FF_PartnerTreeItem, FF_GroupTreeItem, nullptr, 0)

FF_PartnerTreeItem::FF_PartnerTreeItem(BE_PARTNER *p, FXIcon *oi, FXIcon *ci, void *data)
    : FF_GroupTreeItem(oi, ci, data), partner(p) {
  updateText();
}

FF_PartnerTreeItem::~FF_PartnerTreeItem() = default;

void FF_PartnerTreeItem::updateText() {
  setText(ffValueRowText({BE_Partner_GetLastName(partner.get()), BE_Partner_GetFirstName(partner.get())}));
}

FXIMPLEMENT(FF_PartnerTree, FF_GroupTree, nullptr, 0)

FF_PartnerTree::FF_PartnerTree(FXComposite *p, FXObject *tgt, FXSelector sel, FXuint opts, FXint x, FXint y, FXint w,
                               FXint h)
    : FF_GroupTree(p, tgt, sel, opts, x, y, w, h) {
  appendHeaders(kHeaders);
}

FF_PartnerTree::~FF_PartnerTree() = default;

void FF_PartnerTree::create() { FF_GroupTree::create(); }

void FF_PartnerTree::addPartner(BE_PARTNER *p) {
  appendUnderGroup(new FF_PartnerTreeItem(p, nullptr, nullptr, nullptr), BE_Partner_GetGroupId(p), kPlacement);
}

void FF_PartnerTree::addPartner(const BE_PARTNER *p) { addPartner(BE_Partner_dup(p)); }

FF_PartnerTreeItem *FF_PartnerTree::findPartnerItemById(int id) const {
  return findObjectItemById<PartnerRows>(this, id);
}

FF_PartnerTreeItem *FF_PartnerTree::findPartnerItemByPtr(const BE_PARTNER *p) const {
  return findObjectItemByPtr<PartnerRows>(this, p);
}

BE_PARTNER *FF_PartnerTree::getCurrentPartner() const { return currentObject<PartnerRows>(this); }

BE_PARTNER *FF_PartnerTree::getFirstSelectedPartner() const { return firstSelectedObject<PartnerRows>(this); }

void FF_PartnerTree::getSelectedPartners(BE_PARTNER_LIST2 *list) const {
  forEachObject<PartnerRows>(this, true, [list](BE_PARTNER *p) { BE_Partner_List2_PushBack(list, p); });
}

void FF_PartnerTree::getPartners(BE_PARTNER_LIST2 *list, int mode) const {
  handOutObjects<PartnerRows>(this, false, mode, FF_LIST_REFERENCES,
                              [list](BE_PARTNER *p) { BE_Partner_List2_PushBack(list, p); });
}

void FF_PartnerTree::selectPartner(int id, FXbool on) { selectObject<PartnerRows>(this, id, on); }

void FF_PartnerTree::selectPartnerByPtr(const BE_PARTNER *p, FXbool on) { selectObjectByPtr<PartnerRows>(this, p, on); }

void FF_PartnerTree::makePartnerVisible(int id) { makeObjectVisible<PartnerRows>(this, id); }

void FF_PartnerTree::sortByColumn(FXint col, FXbool up) { sortWith(this, ColumnSorts::get(col, up), col, up, nullptr); }
