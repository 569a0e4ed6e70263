#include <modules/vehicles/fm_vehiclesrefuelingtab.h>

#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_book_families.h>
#include <velkano/logger.h>

#include <app/ff_app.h>
#include <app/ff_dialogentries.h>
#include <app/ff_errorbox.h>
#include <app/ff_tr.h>
#include <modules/shell/fm_shellrebuild.h>
#include <modules/vehicles/fm_vehiclespage.h>
#include <views/ff_refuelingtree.h>

namespace {

struct RefuelingTabRows {
  using Tree = FF_RefuelingTree;
  using Record = BE_REFUELING;
  using ListPtr = be::RefuelingListPtr;
  static BE_REFUELING_LIST *newList() { return BE_Refueling_List_new(); }
  static int read(BE_BOOK *book, const char *query, BE_REFUELING_LIST *list) {
    return BE_Book_QueryRefuelingList(book, BE_BOOK_TABLE_TYPE_REFUELING, 0, query, list);
  }
  static BE_REFUELING *first(BE_REFUELING_LIST *list) { return BE_Refueling_List_First(list); }
  static void take(BE_REFUELING *r) { BE_Refueling_List_Del(r); }
  static uint32_t id(const BE_REFUELING *r) { return BE_Refueling_GetId(r); }
  static BE_REFUELING *current(Tree *tree) { return tree->getCurrentRefueling(); }
  static void add(Tree *tree, BE_REFUELING *r) { tree->addRefueling(r, 0); }
  static FXFoldingItem *find(Tree *tree, int id) { return tree->findRefuelingItemById(id); }
};

constexpr int kColumns[] = {FF_RefuelingTree::COLUMN_DATE,        FF_RefuelingTree::COLUMN_MILEAGE,
                            FF_RefuelingTree::COLUMN_FUEL_AMOUNT, FF_RefuelingTree::COLUMN_FUEL_PRICE,
                            FF_RefuelingTree::COLUMN_FLAGS,       FF_RefuelingTree::COLUMN_PETROL_STATION,
                            FF_RefuelingTree::COLUMN_MEMO};

}  // namespace

FXDEFMAP(FM_VehiclesRefuelingTab) FM_VehiclesRefuelingTabMap[] = {
    FXMAPFUNC(SEL_COMMAND, FM_VehiclesRefuelingTab::ID_ADD_REFUELING, FM_VehiclesRefuelingTab::onCmdAddRefueling),
    FXMAPFUNC(SEL_COMMAND, FM_VehiclesRefuelingTab::ID_EDIT_REFUELING, FM_VehiclesRefuelingTab::onCmdEditRefueling),
    FXMAPFUNC(SEL_COMMAND, FM_VehiclesRefuelingTab::ID_DELETE_REFUELING, FM_VehiclesRefuelingTab::onCmdDeleteRefueling),
    FXMAPFUNC(SEL_CHANGED, FM_VehiclesRefuelingTab::ID_TREE, FM_VehiclesRefuelingTab::onTreeChanged),
    FXMAPFUNC(SEL_DOUBLECLICKED, FM_VehiclesRefuelingTab::ID_TREE, FM_VehiclesRefuelingTab::onTreeDoubleClicked),
    FXMAPFUNC(SEL_RIGHTBUTTONPRESS, FM_VehiclesRefuelingTab::ID_TREE, FM_VehiclesRefuelingTab::onTreeRightButtonPress),
};

FXIMPLEMENT(FM_VehiclesRefuelingTab, FM_ShellTab, FM_VehiclesRefuelingTabMap, ARRAYNUMBER(FM_VehiclesRefuelingTabMap))

FM_VehiclesRefuelingTab::FM_VehiclesRefuelingTab(const BE_VEHICLE *v, const FXString &name, FM_VehiclesPage *book)
    : FM_ShellTab(name, book, "refuelingPage" + name, true), vehicle(BE_Vehicle_dup(v)) {
  tree = new FF_RefuelingTree(this, this, ID_TREE, ffShellTreeOptions());
  setTree(tree);
}

void FM_VehiclesRefuelingTab::addColumns() {
  for (int type : kColumns) tree->addColumn(type, 100);
}

void FM_VehiclesRefuelingTab::tableChanged(int tableType) {
  if (tableType == 0 || tableType == BE_BOOK_TABLE_TYPE_REFUELING || tableType == BE_BOOK_TABLE_TYPE_COMMODITY)
    reload();
}

void FM_VehiclesRefuelingTab::reload() {
  tree->readCommodities();
  FXString query;
  query.format("$vehicleId==%lld", (long long)BE_Vehicle_GetId(vehicle.get()));
  fmReloadDetailTab<RefuelingTabRows>(getOpenBook(), tree, query.text(), [](BE_REFUELING_LIST *) {});
}

long FM_VehiclesRefuelingTab::onCmdAddRefueling(FXObject *, FXSelector, void *) {
  if (getOpenBook() == nullptr) return 1;
  be::RefuelingPtr tmpl(BE_Refueling_new());
  BE_Refueling_SetVehicleId(tmpl.get(), BE_Vehicle_GetId(vehicle.get()));
  BE_Refueling_SetFuelType(tmpl.get(), BE_Vehicle_GetFuelType(vehicle.get()));
  if (ffDialogs().editRefuelings(getFFApp(), this, FF_Tr("Add Refueling"), tmpl.get()))
    VELK_LOG_ERROR(FF_LOG_DOMAIN, "Added refueling(s)");
  return 1;
}

void FM_VehiclesRefuelingTab::editRefueling(BE_REFUELING *r) {
  FF_App *app = getFFApp();
  BE_BOOK *book = getOpenBook();
  if (book == nullptr || r == nullptr) return;
  if (!ffDialogs().editRefueling(app, this, FF_Tr("Edit Refueling"), r)) return;
  finishStore(BE_Book_WriteRefueling(book, BE_BOOK_TABLE_TYPE_REFUELING, r, 1), BE_BOOK_TABLE_TYPE_REFUELING,
              FF_N_("Unable to write refueling back (%d)"));
}

long FM_VehiclesRefuelingTab::onCmdEditRefueling(FXObject *, FXSelector, void *) {
  editRefueling(tree->getCurrentRefueling());
  return 1;
}

long FM_VehiclesRefuelingTab::onCmdDeleteRefueling(FXObject *, FXSelector, void *) {
  if (const BE_REFUELING *r = tree->getCurrentRefueling())
    deleteRecord(BE_BOOK_TABLE_TYPE_REFUELING, BE_Refueling_GetId(r));
  return 1;
}

long FM_VehiclesRefuelingTab::onTreeChanged(FXObject *, FXSelector, void *) { return 1; }

long FM_VehiclesRefuelingTab::onTreeDoubleClicked(FXObject *, FXSelector, void *ptr) {
  auto *item = dynamic_cast<FF_RefuelingTreeItem *>(static_cast<FXFoldingItem *>(ptr));
  if (item && item->isObjectItem()) editRefueling(item->getRefueling());
  return 1;
}

long FM_VehiclesRefuelingTab::onTreeRightButtonPress(FXObject *, FXSelector, void *ptr) {
  const bool haveRefueling = tree->getCurrentRefueling() != nullptr;
  runPopup(static_cast<FXEvent *>(ptr), {{FF_N_("Add Refueling"), ID_ADD_REFUELING, true},
                                         {nullptr, 0, true},
                                         {FF_N_("Edit Refueling"), ID_EDIT_REFUELING, haveRefueling},
                                         {FF_N_("Delete Refueling"), ID_DELETE_REFUELING, haveRefueling}});
  return 1;
}
