#include <modules/reports/fm_graphicsreportstab.h>

#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_book_families.h>
#include <engine/lib/book/be_book_replace.h>
#include <engine/lib/book/be_data10k.h>
#include <engine/lib/book/be_group.h>
#include <report2/br_report2_settings.h>
#include <report2/br_report2_settings_fns.h>
#include <velkano/error.h>
#include <velkano/logger.h>

#include <app/ff_app.h>
#include <app/ff_dialogconfig.h>
#include <app/ff_errorbox.h>
#include <app/ff_tr.h>
#include <modules/ff_modulesettings.h>
#include <modules/ff_popupmenu.h>
#include <modules/reports/fm_reportkinds.h>
#include <modules/reports/fm_reportspage.h>
#include <views/ff_editstore.h>
#include <views/ff_objectview.h>
#include <views/ff_report2settingstree.h>

namespace {

// One sub-group for all three tabs: the tab stored last decides what all restore.
constexpr const char *kGraphicsReportsSettingsGroup = "graphReportsPage";

FF_App *ffApp(FXWindow *w) { return dynamic_cast<FF_App *>(w->getApp()); }

BE_BOOK *openBook(FXWindow *w) {
  FF_App *app = ffApp(w);
  return app ? app->getBook() : nullptr;
}

}  // namespace

FF_IMPLEMENT_MESSAGES(FM_GraphicsReportsTab, FF_ModTabPage, FM_GRAPHICSREPORTSTAB_MESSAGES);

FM_GraphicsReportsTab::FM_GraphicsReportsTab(int groupTable, int settingsTable, const FXString &name,
                                             FM_ReportsPage *page, FXuint opts)
    : FF_ModTabPage(name, page, opts), groupTable(groupTable), settingsTable(settingsTable), reportsPage(page) {
  setCloseable(false);
  tree = new FF_Report2SettingsTree(this, this, ID_TREE,
                                    FOLDINGLIST_SHOWS_LINES | FOLDINGLIST_SHOWS_BOXES | FOLDINGLIST_ROOT_BOXES |
                                        FRAME_SUNKEN | FRAME_THICK | LAYOUT_FILL_X | LAYOUT_FILL_Y | LAYOUT_SIDE_LEFT);
  // Until settings say otherwise: room for a profile's name and a line of description.
  tree->setHeaderSize(FF_Report2SettingsTree::COLUMN_NAME, 220);
  tree->setHeaderSize(FF_Report2SettingsTree::COLUMN_DESCRIPTION, 320);
  if (auto *app = ffApp(this)) {
    if (FXIcon *open = app->getIcon("minifolderopen")) tree->setOpenIcon(open);
    if (FXIcon *closed = app->getIcon("minifolder")) tree->setClosedIcon(closed);
  }
}

FM_GraphicsReportsTab::~FM_GraphicsReportsTab() = default;

const FM_ReportKind *FM_GraphicsReportsTab::kind() const {
  const FM_ReportKind *k = fmReportKind(settingsTable);
  if (k == nullptr) VELK_LOG_ERROR(FF_LOG_DOMAIN, "Unexpected table type %d", settingsTable);
  return k;
}

void FM_GraphicsReportsTab::restoreSettings(VELK_DB_NODE *db) {
  ffRestorePageLayout(tree, db, kGraphicsReportsSettingsGroup);
}

void FM_GraphicsReportsTab::storeSettings(VELK_DB_NODE *db) {
  ffStorePageLayout(tree, db, kGraphicsReportsSettingsGroup);
}

void FM_GraphicsReportsTab::bookOpened(BE_BOOK *) { reloadTree(); }

void FM_GraphicsReportsTab::bookClosing() { tree->clearItems(); }

void FM_GraphicsReportsTab::tableChanged(int tableType) {
  if (tableType == 0 || tableType == groupTable || tableType == settingsTable) reloadTree();
}

void FM_GraphicsReportsTab::reloadTree() {
  const BE_GROUP *currentGroup = tree->getCurrentGroup();
  const BR_REPORT2_SETTINGS *currentSettings = tree->getCurrentSettings();
  const int groupId = currentGroup ? (int)BE_Group_GetId(currentGroup) : 0;
  const int settingsId = currentSettings ? (int)BR_Report2_Settings_GetId(currentSettings) : 0;
  tree->clearItems();

  if (BE_BOOK *book = openBook(this)) {
    be::GroupTreePtr groups(BE_Group_Tree_new());
    int rv = BE_Book_ReadGroupTree(book, groupTable, groups.get());
    if (rv < 0 && rv != VELK_ERROR_NOT_FOUND)
      VELK_LOG_ERROR(FF_LOG_DOMAIN, "Unable to read the report groups (%d)", rv);
    else
      tree->addGroupTree(groups.get(), 0);

    be::Data10kListPtr records(BE_Data10k_List_new());
    rv = BE_Book_ReadData10kList(book, settingsTable, records.get());
    if (rv < 0 && rv != VELK_ERROR_NOT_FOUND)
      VELK_LOG_ERROR(FF_LOG_DOMAIN, "Unable to read the stored report settings (%d)", rv);
    for (BE_DATA10K *r = BE_Data10k_List_First(records.get()); rv >= 0 && r; r = BE_Data10k_List_Next(r)) {
      BR_REPORT2_SETTINGS *s = nullptr;
      if (int crv = BR_Report2_Settings_fromData10k(r, &s); crv < 0)
        VELK_LOG_ERROR(FF_LOG_DOMAIN, "Unable to read report settings from their stored block (%d)", crv);
      else
        tree->addSettings(s);
    }

    // The first column with a sort arrow orders the rows.
    FXint column = 0;
    bool up = true;
    if (ffSortArrow(tree, column, up)) tree->sortByColumn(column, up);
    tree->expandAll();
    // A column narrower than what it now holds (a kept width, a new profile's name under its
    // group) grows, so that no row shows a blank name.
    tree->growColumnsToContents();
  }

  FXFoldingItem *item = nullptr;
  if (settingsId != 0)
    item = tree->findSettingsItemById(settingsId);
  else if (groupId != 0)
    item = tree->findGroupItemById(groupId);
  else
    return;
  ffShowRememberedItem(tree, item);
}

int FM_GraphicsReportsTab::storeProfile(const BR_REPORT2_SETTINGS *s, const BE_DATA10K *base) {
  FF_App *app = ffApp(this);
  const bool adding = base == nullptr;
  be::Data10kPtr record(BE_Data10k_new());
  int rv = BR_Report2_Settings_toData10k(s, record.get());
  if (rv < 0) {
    VELK_LOG_ERROR(FF_LOG_DOMAIN, "Unable to translate settings to data10k object (%d)", rv);
    FF_ShowDatabaseError(app, this, "Unable to translate settings to data10k object (%d)", rv);
    return rv;
  }
  BE_BOOK *book = app->getBook();
  rv = BE_Book_ReplaceData10k(book, settingsTable, record.get(), base, 1);
  if (rv == STV_ERROR_CHANGED) return rv;  // the caller offers the input again
  if (rv < 0) {
    if (adding) {
      VELK_LOG_ERROR(FF_LOG_DOMAIN, "Unable to add settings (%d)", rv);
      FF_ShowDatabaseError(app, this, "Unable to add settings (%d)", rv);
    } else {
      VELK_LOG_ERROR(FF_LOG_DOMAIN, "Unable to write settings back (%d)", rv);
      FF_ShowDatabaseError(app, this, "Unable to write settings back (%d)", rv);
    }
  }
  return rv;
}

long FM_GraphicsReportsTab::storedProfileAnswer(int rv) {
  // storeProfile showed every failure but another program's change; each keeps the input.
  return ffShownStoreAnswer(getApp(), this, "Unable to write settings back (%d)", rv);
}

long FM_GraphicsReportsTab::onCmdAddGroup(FXObject *, FXSelector, void *) {
  FF_App *app = ffApp(this);
  BE_BOOK *book = openBook(this);
  if (book == nullptr) return 1;
  be::GroupPtr added(BE_Group_new());
  const BE_GROUP *parent = tree->getFirstSelectedGroup();
  BE_Group_SetParentId(added.get(), parent ? BE_Group_GetId(parent) : 0);
  // A refused add offers the dialog again with what was typed; only a stored group is shown.
  const long answer = ffAddGroupUntilStored(
      app, this, book, groupTable, added.get(), "Unable to write object to database: %d",
      [&] { return ffDialogs().editGroup(app, this, FF_Tr("Add Graphics Report Group"), groupTable, added.get()); });
  if (answer == FF_VIEW_STORE_KEEP_INPUT) return 1;
  if (answer == FF_VIEW_STORED) {
    BE_GROUP *group = added.release();
    tree->addGroup(group);  // the tree owns it now
    if (FXFoldingItem *item = tree->findGroupItemByPtr(group)) {
      tree->makeItemVisible(item);
      tree->deselectAll();
      tree->selectItem(item, false);
      tree->setCurrentItem(item, true);
    }
  }
  app->signalTableChanged(groupTable);
  return 1;
}

long FM_GraphicsReportsTab::onCmdEditGroup(FXObject *, FXSelector, void *) {
  FF_App *app = ffApp(this);
  BE_BOOK *book = openBook(this);
  const BE_GROUP *shown = tree->getFirstSelectedGroup();
  if (book == nullptr || shown == nullptr) return 1;
  // The dialog edits a copy (a reload while it is open frees the tree's records), stored
  // against the version shown.
  be::GroupPtr group(BE_Group_dup(shown));
  const long answer = ffEditStoredGroup(
      app, this, book, groupTable, group.get(), "Unable to write object to database: %d",
      [&] { return ffDialogs().editGroup(app, this, FF_Tr("Edit Graphics Report Group"), groupTable, group.get()); });
  if (answer == FF_VIEW_STORE_KEEP_INPUT) return 1;
  app->signalTableChanged(groupTable);
  return 1;
}

long FM_GraphicsReportsTab::onCmdDeleteGroup(FXObject *, FXSelector, void *) {
  const BE_GROUP *group = tree->getCurrentGroup();
  if (openBook(this) != nullptr && group != nullptr)
    ffApp(this)->askAndDeleteRecord(this, groupTable, BE_Group_GetId(group));
  return 1;
}

long FM_GraphicsReportsTab::onCmdAddSettings(FXObject *, FXSelector, void *) {
  const FM_ReportKind *k = kind();
  if (openBook(this) == nullptr || k == nullptr) return 1;
  br::Report2SettingsPtr s(BR_Report2_Settings_new());
  BR_Report2_Settings_SetDefaults(s.get());
  const BE_GROUP *group = tree->getFirstSelectedGroup();
  BR_Report2_Settings_SetGroupId(s.get(), group ? BE_Group_GetId(group) : 0);
  // A refused store brings the dialog back with what was typed.
  const long answer = ffEditUntilStored([&] { return fmAddReportSettings(*k, this, s.get()); },
                                        [&] { return storedProfileAnswer(storeProfile(s.get(), nullptr)); });
  if (answer == FF_VIEW_STORE_KEEP_INPUT) return 1;
  // Also after a failure: the tree then shows what the book holds.
  ffApp(this)->signalTableChanged(settingsTable);
  return 1;
}

long FM_GraphicsReportsTab::onCmdEditSettings(FXObject *, FXSelector, void *) {
  const FM_ReportKind *k = kind();
  const BR_REPORT2_SETTINGS *shown = tree->getFirstSelectedSettings();
  if (openBook(this) == nullptr || shown == nullptr || k == nullptr) return 1;
  // The dialog edits a copy (a reload while it is open frees the tree's records); the store
  // goes against the stored profile as read before the dialog, so that one another program
  // changed meanwhile is refused in words and the input offered again.
  br::Report2SettingsPtr s(BR_Report2_Settings_dup(shown));
  BE_DATA10K *raw = nullptr;
  const int readRv = BE_Book_ReadData10k(openBook(this), settingsTable, BR_Report2_Settings_GetId(shown), &raw);
  be::Data10kPtr base(raw);
  if (readRv < 0) {
    FF_ShowDatabaseError(ffApp(this), this, "Unable to read settings (%d)", readRv);
    ffApp(this)->signalTableChanged(settingsTable);
    return 1;
  }
  const long answer =
      ffEditUntilStored([&] { return fmEditReportSettings(*k, this, FF_Tr("Edit Report Profile"), s.get()); },
                        [&] { return storedProfileAnswer(storeProfile(s.get(), base.get())); });
  if (answer == FF_VIEW_STORE_KEEP_INPUT) return 1;
  ffApp(this)->signalTableChanged(settingsTable);
  return 1;
}

long FM_GraphicsReportsTab::onCmdDeleteSettings(FXObject *, FXSelector, void *) {
  const BR_REPORT2_SETTINGS *s = tree->getCurrentSettings();
  if (openBook(this) != nullptr && s != nullptr)
    ffApp(this)->askAndDeleteRecord(this, settingsTable, BR_Report2_Settings_GetId(s));
  return 1;
}

long FM_GraphicsReportsTab::onCmdCreateReport(FXObject *, FXSelector, void *) {
  BR_REPORT2_SETTINGS *shown = tree->getFirstSelectedSettings();
  if (openBook(this) == nullptr || shown == nullptr) return 1;
  const FM_ReportKind *k = kind();
  // The tree's own profile is edited: nothing is stored, the next reload shows the book's.
  // The command holds a reference of its own, since a reload while the dialog is open frees
  // the tree's; the row shows the edit only while it is still in the tree.
  BR_Report2_Settings_Attach(shown);
  br::Report2SettingsPtr s(shown);
  if (k == nullptr || !fmEditReportSettings(*k, this, FF_Tr("Create Report from Profile"), s.get())) return 1;
  if (FF_Report2SettingsTreeItem *item = tree->findSettingsItemByPtr(s.get())) {
    item->updateText();
    tree->updateItem(item);
  }
  reportsPage->openReport(settingsTable, s.get());
  return 1;
}

long FM_GraphicsReportsTab::onTreeChanged(FXObject *, FXSelector, void *) { return 1; }

long FM_GraphicsReportsTab::onTreeDoubleClicked(FXObject *, FXSelector, void *ptr) {
  auto *item = dynamic_cast<FF_Report2SettingsTreeItem *>(static_cast<FXFoldingItem *>(ptr));
  if (item == nullptr || !item->isObjectItem() || item->getSettings() == nullptr) return 1;
  const FM_ReportKind *k = kind();
  if (k == nullptr) return 1;
  br::Report2SettingsPtr copy(BR_Report2_Settings_dup(item->getSettings()));
  if (fmEditReportSettings(*k, this, FF_Tr("Create Report from Profile"), copy.get()))
    reportsPage->openReport(settingsTable, copy.get());
  else
    VELK_LOG_INFO(FF_ENGINE_LOG_DOMAIN, "Aborted");
  return 1;
}

long FM_GraphicsReportsTab::onTreeRightButtonRelease(FXObject *, FXSelector, void *ptr) {
  auto *event = static_cast<FXEvent *>(ptr);
  if (event == nullptr || event->moved) return 1;
  const bool haveSettings = tree->getCurrentSettings() != nullptr;
  const bool haveGroup = tree->getCurrentGroup() != nullptr;
  ffRunPopup(this, this, event,
             {{"Create Report from Profile", ID_CREATE_REPORT, haveSettings},
              {nullptr, 0, false},
              {"Add Group", ID_ADD_GROUP, true},
              {"Add Profile", ID_ADD_SETTINGS, true},
              {nullptr, 0, false},
              {"Edit Group", ID_EDIT_GROUP, haveGroup},
              {"Delete Group", ID_DELETE_GROUP, haveGroup},
              {nullptr, 0, false},
              {"Edit Settings", ID_EDIT_SETTINGS, haveSettings},
              {"Delete Settings", ID_DELETE_SETTINGS, haveSettings}});
  return 1;
}
