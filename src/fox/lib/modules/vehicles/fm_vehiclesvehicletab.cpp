#include <modules/vehicles/fm_vehiclesvehicletab.h>

#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_book_families.h>
#include <velkano/logger.h>

#include <app/ff_app.h>
#include <app/ff_dialogentries.h>
#include <app/ff_errorbox.h>
#include <app/ff_tr.h>
#include <modules/shell/fm_shellrebuild.h>
#include <modules/vehicles/fm_vehiclespage.h>
#include <views/ff_vehicletree.h>

namespace {

struct VehicleTabRows {
  using Tree = FF_VehicleTree;
  using Record = BE_VEHICLE;
  using ListPtr = be::VehicleListPtr;
  static constexpr int groupTable = BE_BOOK_TABLE_TYPE_VEHICLEGROUP;
  static BE_VEHICLE_LIST *newList() { return BE_Vehicle_List_new(); }
  static int read(BE_BOOK *book, const char *, BE_VEHICLE_LIST *list) {
    return BE_Book_ReadVehicleList(book, BE_BOOK_TABLE_TYPE_VEHICLE, list);
  }
  static BE_VEHICLE *first(BE_VEHICLE_LIST *list) { return BE_Vehicle_List_First(list); }
  static void take(BE_VEHICLE *v) { BE_Vehicle_List_Del(v); }
  static uint32_t id(const BE_VEHICLE *v) { return BE_Vehicle_GetId(v); }
  static BE_VEHICLE *current(Tree *tree) { return tree->getCurrentVehicle(); }
  static void add(Tree *tree, BE_VEHICLE *v) { tree->addVehicle(v, FALSE, 0); }
  static FXFoldingItem *find(Tree *tree, int id) { return tree->findVehicleItemById(id); }
};

// The columns of the tab, in order.
constexpr int kColumns[] = {FF_VehicleTree::COLUMN_NAME,     FF_VehicleTree::COLUMN_MAKE,
                            FF_VehicleTree::COLUMN_MODEL,    FF_VehicleTree::COLUMN_LICENSE_PLATE,
                            FF_VehicleTree::COLUMN_MEMO,     FF_VehicleTree::COLUMN_FUEL_CAPACITY,
                            FF_VehicleTree::COLUMN_FUEL_TYPE};

}  // namespace

FXDEFMAP(FM_VehiclesVehicleTab) FM_VehiclesVehicleTabMap[] = {
    FXMAPFUNC(SEL_COMMAND, FM_VehiclesVehicleTab::ID_ADD_GROUP, FM_VehiclesVehicleTab::onCmdAddGroup),
    FXMAPFUNC(SEL_COMMAND, FM_VehiclesVehicleTab::ID_EDIT_GROUP, FM_VehiclesVehicleTab::onCmdEditGroup),
    FXMAPFUNC(SEL_COMMAND, FM_VehiclesVehicleTab::ID_DELETE_GROUP, FM_VehiclesVehicleTab::onCmdDeleteGroup),
    FXMAPFUNC(SEL_COMMAND, FM_VehiclesVehicleTab::ID_ADD_VEHICLE, FM_VehiclesVehicleTab::onCmdAddVehicle),
    FXMAPFUNC(SEL_COMMAND, FM_VehiclesVehicleTab::ID_EDIT_VEHICLE, FM_VehiclesVehicleTab::onCmdEditVehicle),
    FXMAPFUNC(SEL_COMMAND, FM_VehiclesVehicleTab::ID_DELETE_VEHICLE, FM_VehiclesVehicleTab::onCmdDeleteVehicle),
    FXMAPFUNC(SEL_CHANGED, FM_VehiclesVehicleTab::ID_TREE, FM_VehiclesVehicleTab::onTreeChanged),
    FXMAPFUNC(SEL_DOUBLECLICKED, FM_VehiclesVehicleTab::ID_TREE, FM_VehiclesVehicleTab::onTreeDoubleClicked),
    FXMAPFUNC(SEL_RIGHTBUTTONPRESS, FM_VehiclesVehicleTab::ID_TREE, FM_VehiclesVehicleTab::onTreeRightButtonPress),
};

FXIMPLEMENT(FM_VehiclesVehicleTab, FM_ShellTab, FM_VehiclesVehicleTabMap, ARRAYNUMBER(FM_VehiclesVehicleTabMap))

FM_VehiclesVehicleTab::FM_VehiclesVehicleTab(const FXString &name, FM_VehiclesPage *book)
    : FM_ShellTab(name, book, "vehiclePage", false) {
  tree = new FF_VehicleTree(this, this, ID_TREE, ffShellTreeOptions());
  setTree(tree);
}

void FM_VehiclesVehicleTab::addColumns() {
  for (int type : kColumns) tree->addColumn(type, 100);
}

void FM_VehiclesVehicleTab::tableChanged(int tableType) {
  if (tableType == 0 || tableType == BE_BOOK_TABLE_TYPE_VEHICLE || tableType == BE_BOOK_TABLE_TYPE_VEHICLEGROUP)
    fmRebuildGroupTab<VehicleTabRows>(getOpenBook(), tree);
}

long FM_VehiclesVehicleTab::onCmdAddGroup(FXObject *, FXSelector, void *) {
  addGroup(tree, BE_BOOK_TABLE_TYPE_VEHICLEGROUP, FF_N_("Add Vehicle Group"));
  return 1;
}

long FM_VehiclesVehicleTab::onCmdEditGroup(FXObject *, FXSelector, void *) {
  editGroup(tree, BE_BOOK_TABLE_TYPE_VEHICLEGROUP, FF_N_("Edit Vehicle Group"));
  return 1;
}

long FM_VehiclesVehicleTab::onCmdDeleteGroup(FXObject *, FXSelector, void *) {
  deleteGroup(tree->getCurrentGroup(), BE_BOOK_TABLE_TYPE_VEHICLEGROUP);
  return 1;
}

long FM_VehiclesVehicleTab::onCmdAddVehicle(FXObject *, FXSelector, void *) {
  FF_App *app = getFFApp();
  BE_BOOK *book = getOpenBook();
  if (book == nullptr) return 1;
  be::VehiclePtr v(BE_Vehicle_new());
  BE_Vehicle_SetFuelCapacityUnits(v.get(), 1);  // liters
  const BE_GROUP *group = tree->getFirstSelectedGroup();
  BE_Vehicle_SetGroupId(v.get(), group ? BE_Group_GetId(group) : 0);
  if (!ffDialogs().editVehicle(app, this, FF_Tr("Add Vehicle"), v.get())) return 1;
  finishStore(BE_Book_AddVehicle(book, BE_BOOK_TABLE_TYPE_VEHICLE, v.get(), 1), BE_BOOK_TABLE_TYPE_VEHICLE,
              FF_N_("Unable to add vehicle (%d)"));
  return 1;
}

long FM_VehiclesVehicleTab::onCmdEditVehicle(FXObject *, FXSelector, void *) {
  FF_App *app = getFFApp();
  BE_BOOK *book = getOpenBook();
  BE_VEHICLE *v = tree->getFirstSelectedVehicle();
  if (book == nullptr || v == nullptr) return 1;
  if (!ffDialogs().editVehicle(app, this, FF_Tr("Edit Vehicle"), v)) return 1;
  finishStore(BE_Book_WriteVehicle(book, BE_BOOK_TABLE_TYPE_VEHICLE, v, 1), BE_BOOK_TABLE_TYPE_VEHICLE,
              FF_N_("Unable to write vehicle back (%d)"));
  return 1;
}

long FM_VehiclesVehicleTab::onCmdDeleteVehicle(FXObject *, FXSelector, void *) {
  if (const BE_VEHICLE *v = tree->getCurrentVehicle()) deleteRecord(BE_BOOK_TABLE_TYPE_VEHICLE, BE_Vehicle_GetId(v));
  return 1;
}

long FM_VehiclesVehicleTab::onTreeChanged(FXObject *, FXSelector, void *) { return 1; }

long FM_VehiclesVehicleTab::onTreeDoubleClicked(FXObject *, FXSelector, void *ptr) {
  auto *item = dynamic_cast<FF_VehicleTreeItem *>(static_cast<FXFoldingItem *>(ptr));
  if (item && item->isObjectItem() && item->getVehicle())
    static_cast<FM_VehiclesPage *>(getShellPage())->openRefuelingTab(item->getVehicle());
  return 1;
}

long FM_VehiclesVehicleTab::onTreeRightButtonPress(FXObject *, FXSelector, void *ptr) {
  const bool haveGroup = tree->getCurrentGroup() != nullptr;
  const bool haveVehicle = tree->getCurrentVehicle() != nullptr;
  runPopup(static_cast<FXEvent *>(ptr), {{FF_N_("Add Group"), ID_ADD_GROUP, true},
                                         {FF_N_("Add Vehicle"), ID_ADD_VEHICLE, true},
                                         {nullptr, 0, true},
                                         {FF_N_("Edit Group"), ID_EDIT_GROUP, haveGroup},
                                         {FF_N_("Delete Group"), ID_DELETE_GROUP, haveGroup},
                                         {nullptr, 0, true},
                                         {FF_N_("Edit Vehicle"), ID_EDIT_VEHICLE, haveVehicle},
                                         {FF_N_("Delete Vehicle"), ID_DELETE_VEHICLE, haveVehicle}});
  return 1;
}
