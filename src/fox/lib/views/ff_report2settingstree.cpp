#include "views/ff_report2settingstree.h"

#include <iterator>

#include <app/ff_tr.h>
#include "views/ff_columnsorts.h"
#include "views/ff_treecells.h"

namespace {

struct SettingsRows {
  using Item = FF_Report2SettingsTreeItem;
  static BR_REPORT2_SETTINGS *record(const Item *i) { return i->getSettings(); }
  static uint32_t id(const BR_REPORT2_SETTINGS *s) { return BR_Report2_Settings_GetId(s); }
  static constexpr auto dup = BR_Report2_Settings_dup;
  static constexpr auto attach = BR_Report2_Settings_Attach;
};

constexpr FXint (*kColumnCompares[])(const FF_Report2SettingsTreeItem *, const FF_Report2SettingsTreeItem *) = {
    ffCompareTextField<SettingsRows, BR_Report2_Settings_GetName>,
    ffCompareTextField<SettingsRows, BR_Report2_Settings_GetDescription>,
};
static_assert(std::size(kColumnCompares) == FF_Report2SettingsTree::COLUMN_COUNT);
using ColumnSorts = FF_ColumnSorts<kColumnCompares>;

constexpr const char *kHeaders[] = {FF_N_("Name"), FF_N_("Description")};
static_assert(std::size(kHeaders) == FF_Report2SettingsTree::COLUMN_COUNT);

constexpr FF_PlacementLines kPlacement = {.missingGroup = "Group for settings not found, reassigning to root",
                                          .noGroup = "Settings has no gid"};

}  // namespace

FXIMPLEMENT(FF_Report2SettingsTreeItem, FF_GroupTreeItem, nullptr, 0)

FF_Report2SettingsTreeItem::FF_Report2SettingsTreeItem(BR_REPORT2_SETTINGS *s, FXIcon *oi, FXIcon *ci, void *data)
    : FF_GroupTreeItem(oi, ci, data), settings(s) {
  updateText();
}

FF_Report2SettingsTreeItem::~FF_Report2SettingsTreeItem() = default;

void FF_Report2SettingsTreeItem::updateText() {
  setText(ffValueRowText(
      {BR_Report2_Settings_GetName(settings.get()), BR_Report2_Settings_GetDescription(settings.get())}));
}

FXIMPLEMENT(FF_Report2SettingsTree, FF_GroupTree, nullptr, 0)

FF_Report2SettingsTree::FF_Report2SettingsTree(FXComposite *p, FXObject *tgt, FXSelector sel, FXuint opts, FXint x,
                                               FXint y, FXint w, FXint h)
    : FF_GroupTree(p, tgt, sel, opts, x, y, w, h) {
  appendHeaders(kHeaders);
}

FF_Report2SettingsTree::~FF_Report2SettingsTree() = default;

void FF_Report2SettingsTree::create() { FF_GroupTree::create(); }

void FF_Report2SettingsTree::addSettings(BR_REPORT2_SETTINGS *s) {
  appendUnderGroup(new FF_Report2SettingsTreeItem(s, nullptr, nullptr, nullptr), BR_Report2_Settings_GetGroupId(s),
                   kPlacement);
}

void FF_Report2SettingsTree::addSettings(const BR_REPORT2_SETTINGS *s) { addSettings(BR_Report2_Settings_dup(s)); }

FF_Report2SettingsTreeItem *FF_Report2SettingsTree::findSettingsItemById(int id) const {
  return findObjectItemById<SettingsRows>(this, id);
}

FF_Report2SettingsTreeItem *FF_Report2SettingsTree::findSettingsItemByName(const char *name) const {
  return findObjectItemByName<SettingsRows, BR_Report2_Settings_GetName>(this, name);
}

FF_Report2SettingsTreeItem *FF_Report2SettingsTree::findSettingsItemByPtr(const BR_REPORT2_SETTINGS *s) const {
  return findObjectItemByPtr<SettingsRows>(this, s);
}

BR_REPORT2_SETTINGS *FF_Report2SettingsTree::getCurrentSettings() const { return currentObject<SettingsRows>(this); }

BR_REPORT2_SETTINGS *FF_Report2SettingsTree::getFirstSelectedSettings() const {
  return firstSelectedObject<SettingsRows>(this);
}

void FF_Report2SettingsTree::getSelectedSettings(BR_REPORT2_SETTINGS_LIST2 *list) const {
  forEachObject<SettingsRows>(this, true,
                              [list](BR_REPORT2_SETTINGS *s) { BR_Report2_Settings_List2_PushBack(list, s); });
}

void FF_Report2SettingsTree::getSettings(BR_REPORT2_SETTINGS_LIST2 *list, int mode) const {
  handOutObjects<SettingsRows>(this, false, mode, FF_LIST_REFERENCES,
                               [list](BR_REPORT2_SETTINGS *s) { BR_Report2_Settings_List2_PushBack(list, s); });
}

void FF_Report2SettingsTree::selectSettingsByName(const char *name, FXbool on) {
  if (FF_Report2SettingsTreeItem *item = findSettingsItemByName(name)) item->setSelected(on);
}

void FF_Report2SettingsTree::selectSettingsByPtr(const BR_REPORT2_SETTINGS *s, FXbool on) {
  selectObjectByPtr<SettingsRows>(this, s, on);
}

void FF_Report2SettingsTree::makeSettingsVisibleByName(const char *name) {
  if (FF_Report2SettingsTreeItem *item = findSettingsItemByName(name)) makeItemVisible(item);
}

void FF_Report2SettingsTree::sortByColumn(FXint col, FXbool up) {
  sortWith(this, ColumnSorts::get(col, up), col, up, nullptr);
}
