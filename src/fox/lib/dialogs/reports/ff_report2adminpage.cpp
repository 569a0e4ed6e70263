/*
 * Lets the user edit a report profile's name, description and group, and moves these between the
 * widgets and a BR_REPORT2_SETTINGS. A kind record supplies the title texts and the group table;
 * the three classes at the end each bind one such record to the shared page. toGui fills the
 * widgets and fromGui reads them back, while init and fini deal only with the group view's stored
 * layout.
 */
#include <dialogs/reports/ff_report2adminpage.h>

#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_group.h>

#include <app/ff_tr.h>
#include <dialogs/reports/ff_report2fields.h>
#include <views/ff_grouptree.h>
#include <views/ff_groupview.h>

namespace {

constexpr const char *kGroupViewConfig = "groupView";

const FF_Report2AdminKind kAccountKind = {"FF_View_Report2Db|", BE_BOOK_TABLE_TYPE_GRAPHICREPORTGROUP};
const FF_Report2AdminKind kCounterKind = {"FF_View_Report2CounterDb|", BE_BOOK_TABLE_TYPE_CNTGRAPHICREPORTGRP};
const FF_Report2AdminKind kCategoryKind = {"FF_View_Report2CategoryDb|", BE_BOOK_TABLE_TYPE_CATGRAPHICREPORTGRP};

// Joins prefix and text into one lookup key: the prefix already ends in the bar, so "Name" for the
// account kind becomes "FF_View_Report2Db|Name".
FXString key(const FF_Report2AdminKind &kind, const char *text) {
  return FF_Tr((FXString(kind.keyPrefix) + text).text());
}

}  // namespace

// The page adds no message handlers of its own, so edits take effect only when fromGui reads the
// widgets.
FXIMPLEMENT(FF_Report2AdminPage, FXHorizontalFrame, nullptr, 0)

FF_Report2AdminPage::FF_Report2AdminPage(const FF_Report2AdminKind &kind, FXComposite *p, FXuint opts, FXint x, FXint y,
                                         FXint w, FXint h)
    : FXHorizontalFrame(p, opts, x, y, w, h, 4, 4, 4, 4, 4, 4) {
  auto *frame = new FXVerticalFrame(this, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 4, 4, 4, 4, 4, 4);
  auto *nameBox = new FXGroupBox(frame, key(kind, "Name"), GROUPBOX_TITLE_LEFT | FRAME_GROOVE | LAYOUT_FILL_X);
  auto *m = new FXMatrix(nameBox, 2, MATRIX_BY_COLUMNS | LAYOUT_FILL_X);
  new FXLabel(m, FF_Tr("Name"), nullptr, LABEL_NORMAL | LAYOUT_CENTER_Y);
  nameField = new FXTextField(m, 1, this, ID_NAME,
                              TEXTFIELD_ENTER_ONLY | FRAME_SUNKEN | FRAME_THICK | LAYOUT_FILL_X | LAYOUT_FILL_COLUMN);
  new FXLabel(m, FF_Tr("Description"), nullptr, LABEL_NORMAL | LAYOUT_CENTER_Y);
  descriptionField =
      new FXTextField(m, 1, this, ID_DESCRIPTION,
                      TEXTFIELD_ENTER_ONLY | FRAME_SUNKEN | FRAME_THICK | LAYOUT_FILL_X | LAYOUT_FILL_COLUMN);
  auto *groupBox =
      new FXGroupBox(frame, key(kind, "Group"), GROUPBOX_TITLE_LEFT | FRAME_GROOVE | LAYOUT_FILL_X | LAYOUT_FILL_Y);
  auto *hf = new FXHorizontalFrame(groupBox, LAYOUT_FILL_X | LAYOUT_FILL_Y);
  groupView = new FF_GroupView(kind.groupTable, hf, LAYOUT_FILL_X | LAYOUT_FILL_Y);
  groupView->setTarget(this);
  groupView->setSelector(ID_GROUPVIEW);
  // Group names are read whole on a first run; a stored layout replaces this width.
  groupView->getGroupTree()->setHeaderSize(0, 240);
}

void FF_Report2AdminPage::init(VELK_DB_NODE *db) {
  // Without a db the column width set in the constructor stays.
  if (db) groupView->readConfig(VELK_DB_GetGroup(db, VELK_DB_FLAGS_PATHMUSTEXIST, kGroupViewConfig));
}

void FF_Report2AdminPage::fini(VELK_DB_NODE *db) {
  if (db) groupView->writeConfig(VELK_DB_GetGroup(db, VELK_DB_FLAGS_OVERWRITE_GROUPS, kGroupViewConfig));
}

void FF_Report2AdminPage::toGui(const BR_REPORT2_SETTINGS *s) {
  // The groups must be loaded before the stored one can be selected below.
  groupView->reloadGroups();
  if (const char *name = BR_Report2_Settings_GetName(s)) nameField->setText(name);
  if (const char *description = BR_Report2_Settings_GetDescription(s)) descriptionField->setText(description);
  // Id 0 stands for no group, so nothing is selected then; fromGui writes the same 0 when no group
  // is selected.
  if (const int groupId = (int)BR_Report2_Settings_GetGroupId(s)) {
    groupView->selectGroup(groupId, TRUE);
    groupView->makeGroupVisible(groupId);
  }
}

bool FF_Report2AdminPage::fromGui(BR_REPORT2_SETTINGS *s) {
  // The simplified text is held in a local because ffTextOrUnset returns a pointer into it, which
  // must stay valid during the setter call.
  const FXString name = ffSimplifiedText(nameField);
  BR_Report2_Settings_SetName(s, ffTextOrUnset(name));
  const FXString description = ffSimplifiedText(descriptionField);
  BR_Report2_Settings_SetDescription(s, ffTextOrUnset(description));
  const BE_GROUP *group = groupView->getFirstSelectedGroup();
  BR_Report2_Settings_SetGroupId(s, group ? BE_Group_GetId(group) : 0);
  return true;
}

// Each use defines a metaclass and a constructor that passes its kind record on to the shared
// page.
FF_REPORT2_KIND_PAGE_IMPLEMENT(FF_View_Report2Db, FF_Report2AdminPage, kAccountKind)

FF_REPORT2_KIND_PAGE_IMPLEMENT(FF_View_Report2CounterDb, FF_Report2AdminPage, kCounterKind)

FF_REPORT2_KIND_PAGE_IMPLEMENT(FF_View_Report2CategoryDb, FF_Report2AdminPage, kCategoryKind)
