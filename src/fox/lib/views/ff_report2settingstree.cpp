/*
 * Shows report profiles as two-column rows whose text is built from the record by updateText, so a
 * changed profile needs that call before its row shows the change. addSettings places each row by
 * group id at the moment of adding, so the group folders have to be in the tree first, or the row
 * lands at the root. Sorting and the search by name read the profile's fields through SettingsRows
 * and do not parse the row text.
 */
#include "views/ff_report2settingstree.h"

#include <iterator>

#include <app/ff_tr.h>
#include "views/ff_columnsorts.h"
#include "views/ff_treecells.h"

namespace {

// The tree's Rows, local: the compares below are then internal, their addresses constants.
struct SettingsRows : FF_Report2SettingsTree::Rows {};

// Indexed directly by Column, with no unused slot at 0, so the entries must stand in the order of
// the enum and of the headers below.
constexpr FXint (*kReport2SettingsColumnCompares[])(const FF_Report2SettingsTreeItem *,
                                                    const FF_Report2SettingsTreeItem *) = {
    ffCompareTextField<SettingsRows, BR_Report2_Settings_GetName>,
    ffCompareTextField<SettingsRows, BR_Report2_Settings_GetDescription>,
};
static_assert(std::size(kReport2SettingsColumnCompares) == FF_Report2SettingsTree::COLUMN_COUNT);
using Report2SettingsColumnSorts = FF_ColumnSorts<kReport2SettingsColumnCompares>;

constexpr const char *kReport2SettingsHeaders[] = {FF_N_("Name"), FF_N_("Description")};
static_assert(std::size(kReport2SettingsHeaders) == FF_Report2SettingsTree::COLUMN_COUNT);

// The two log lines for rows that end at the root: a group id of 5 without a folder 5 uses the
// first, a group id of 0 the second.
constexpr FF_PlacementLines kReport2SettingsPlacement = {
    .missingGroup = "Group for settings not found, reassigning to root", .noGroup = "Settings has no gid"};

}  // namespace

FXIMPLEMENT(FF_Report2SettingsTreeItem, FF_GroupTreeItem, nullptr, 0)

void FF_Report2SettingsTreeItem::updateText() {
  setText(
      ffValueRowText({BR_Report2_Settings_GetName(getSettings()), BR_Report2_Settings_GetDescription(getSettings())}));
}

FXIMPLEMENT(FF_Report2SettingsTree, FF_GroupTree, nullptr, 0)

FF_Report2SettingsTree::FF_Report2SettingsTree(FXComposite *p, FXObject *tgt, FXSelector sel, FXuint opts, FXint x,
                                               FXint y, FXint w, FXint h)
    : FF_GroupTree(p, tgt, sel, opts, x, y, w, h) {
  appendHeaders(kReport2SettingsHeaders);
}

void FF_Report2SettingsTree::addSettings(BR_REPORT2_SETTINGS *s) {
  // The new item owns s but keeps it alive, so reading the group id from s in the same call is
  // valid whichever argument is evaluated first.
  appendUnderGroup(new FF_Report2SettingsTreeItem(s, nullptr, nullptr, nullptr), BR_Report2_Settings_GetGroupId(s),
                   kReport2SettingsPlacement);
}

// The copy is a non-const pointer, so this calls the overload that takes ownership and does not
// call itself. The constness of the caller's pointer thus decides whether the profile is copied or
// given away.
void FF_Report2SettingsTree::addSettings(const BR_REPORT2_SETTINGS *s) { addSettings(BR_Report2_Settings_dup(s)); }

FF_Report2SettingsTreeItem *FF_Report2SettingsTree::findSettingsItemByName(const char *name) const {
  return findObjectItemByName<SettingsRows, BR_Report2_Settings_GetName>(this, name);
}

void FF_Report2SettingsTree::selectSettingsByName(const char *name, FXbool on) {
  // Only the one item found is changed, so of two profiles with the same name the other keeps its
  // state. An unknown name does nothing.
  if (FF_Report2SettingsTreeItem *item = findSettingsItemByName(name)) item->setSelected(on);
}

void FF_Report2SettingsTree::makeSettingsVisibleByName(const char *name) {
  if (FF_Report2SettingsTreeItem *item = findSettingsItemByName(name)) makeItemVisible(item);
}

void FF_Report2SettingsTree::sortByColumn(FXint col, FXbool up) {
  sortWith(this, Report2SettingsColumnSorts::get(col, up), col, up, nullptr);
}
