// The vehicles module on a small fixture book: the vehicle tab with its groups, the
// refueling tabs opened by a double click, their titles and their closing with the book,
// the kept column layout, the group and vehicle commands (with the dialogs answered by
// stubs in the dialog table) and the selection kept by a rebuild.
#include <gtest/gtest.h>

#include <fxkeys.h>

#include <string>
#include <utility>
#include <vector>

#include <engine/be_utils.h>
#include <engine/lib/book/be_account.h>
#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_book_families.h>
#include <engine/lib/book/be_group.h>
#include <modules/ff_modulemanager.h>
#include <strovia/value.h>
#include <velkano/dbnode.h>

#include <app/ff_dialogentries.h>
#include <dialogs/vehicles/ff_editrefueling.h>
#include <editors/ff_dateedit.h>
#include <modules/vehicles/fm_vehicles.h>
#include <modules/vehicles/fm_vehiclespage.h>
#include <modules/vehicles/fm_vehiclesrefuelingtab.h>
#include <modules/vehicles/fm_vehiclesvehicletab.h>
#include <views/ff_refuelingtree.h>
#include <views/ff_vehicletree.h>

#include "../../dialogs/user_steps.h"
#include "../page_user_steps.h"
#include "module_fixture.h"

namespace {

class VehiclesModuleTest : public foxtest::ModuleTest<FM_Vehicles> {
protected:
  VehiclesModuleTest() : ModuleTest("vehicles", 800, 500) {}
  void SetUp() override {
    ModuleTest::SetUp();
    cars_ = addGroup("Cars");
    golf_ = addVehicle("Golf", "B-AB 123", nullptr, cars_, 8);
    addVehicle(nullptr, "M-XY 9", nullptr, 0, 5);
    addVehicle(nullptr, nullptr, "WVW123", 0, 5);
    addVehicle(nullptr, nullptr, nullptr, 0, 5);
    addRefueling(golf_, "2024-03-01");
  }
  void TearDown() override {
    if (manager_) module_->fini();
    ModuleTest::TearDown();
  }
  void start() {
    startModule();
    guitest::showWindow(window_);
    page_ = static_cast<FM_VehiclesPage *>(module_->getPage());
    ASSERT_NE(nullptr, page_);
    tab_ = page_->getVehicleTab();
    module_->bookOpened(book_.get());
  }
  uint32_t addGroup(const char *name) { return storeGroup(BE_BOOK_TABLE_TYPE_VEHICLEGROUP, name); }
  uint32_t addVehicle(const char *name, const char *plate, const char *vin, uint32_t group, int fuelType) {
    be::VehiclePtr v(BE_Vehicle_new());
    BE_Vehicle_SetName(v.get(), name);
    BE_Vehicle_SetLicensePlate(v.get(), plate);
    BE_Vehicle_SetIdentificationNumber(v.get(), vin);
    BE_Vehicle_SetGroupId(v.get(), group);
    BE_Vehicle_SetFuelType(v.get(), fuelType);
    EXPECT_EQ(0, BE_Book_AddVehicle(book_.get(), BE_BOOK_TABLE_TYPE_VEHICLE, v.get(), 1));
    return BE_Vehicle_GetId(v.get());
  }
  void addRefueling(uint32_t vehicle, const char *station) {
    be::RefuelingPtr r(BE_Refueling_new());
    BE_Refueling_SetVehicleId(r.get(), vehicle);
    BE_Refueling_SetPetrolStation(r.get(), station);
    EXPECT_EQ(0, BE_Book_AddRefueling(book_.get(), BE_BOOK_TABLE_TYPE_REFUELING, r.get(), 1));
  }
  // Double-clicks the vehicle's row in the vehicle tab, as a user opens its refuelings.
  void doubleClick(uint32_t vehicleId) {
    if (page_->getCurrentPage() != tab_) ASSERT_TRUE(pagesteps::clickTab(tab_));
    ASSERT_TRUE(usersteps::clickRow(tab_->getTree(), tab_->getTree()->findVehicleItemById((int)vehicleId), 2));
  }
  // Chooses the entry of the vehicle tab's menu that sends id, at the current row.
  bool choose(FXSelector id) { return pagesteps::chooseCommand(tab_->getTree(), tab_, id); }
  // The tree's rows depth first: group names, vehicle names, children indented.
  std::vector<std::string> rows() {
    return foxtest::treeLines(tab_->getTree(), [](FXFoldingItem *item) {
      auto *g = dynamic_cast<FF_GroupTreeItem *>(item);
      auto *v = dynamic_cast<FF_VehicleTreeItem *>(item);
      const char *name =
          v ? BE_Vehicle_GetName(v->getVehicle()) : (g && g->getGroup() ? BE_Group_GetName(g->getGroup()) : "?");
      return std::string(name ? name : "-");
    });
  }
  std::vector<std::string> tabTitles() { return foxtest::tabTitles(page_->getTabBook()); }
  size_t refuelingCount() {
    be::RefuelingListPtr list(BE_Refueling_List_new());
    BE_Book_ReadRefuelingList(book_.get(), BE_BOOK_TABLE_TYPE_REFUELING, list.get());
    return BE_Refueling_List_GetCount(list.get());
  }
  std::vector<uint32_t> vehicleIds() {
    std::vector<uint32_t> ids;
    be::VehicleListPtr list(BE_Vehicle_List_new());
    BE_Book_ReadVehicleList(book_.get(), BE_BOOK_TABLE_TYPE_VEHICLE, list.get());
    for (BE_VEHICLE *v = BE_Vehicle_List_First(list.get()); v; v = BE_Vehicle_List_Next(v))
      ids.push_back(BE_Vehicle_GetId(v));
    return ids;
  }

  // Expects the tree's row of the refueling to show each text, in the order given.
  static void expectRowShows(FF_RefuelingTree *tree, const FXFoldingItem *item, std::vector<std::string> texts) {
    ASSERT_NE(nullptr, item);
    const std::string row = static_cast<const FF_RefuelingTreeItem *>(item)->getItemText(tree).text();
    size_t at = 0;
    for (const std::string &t : texts) {
      at = row.find(t, at);
      EXPECT_NE(std::string::npos, at) << t << " in " << row;
      if (at == std::string::npos) return;
    }
  }
  // A book whose main currency is the euro and whose Golf holds its fuel in litres → the
  // code of litres, with the euro's id in *eur.
  int golfInLitresInABookOfEuros(uint32_t *eur) {
    *eur = addCurrency("EUR", "€");
    addAccountWith({.name = "Car", .type = BE_AccountType_Expense, .commodity = *eur});
    STV_VALUE *one = nullptr;
    int liters = 0;
    EXPECT_EQ(0, BE_Utils_ValueAndUnitsFromString("1 L", &one, &liters));
    STV_Value_free(one);
    BE_VEHICLE *raw = nullptr;
    EXPECT_EQ(0, BE_Book_ReadVehicle(book_.get(), BE_BOOK_TABLE_TYPE_VEHICLE, golf_, &raw));
    be::VehiclePtr golf(raw);
    BE_Vehicle_SetFuelCapacityUnits(golf.get(), liters);
    EXPECT_EQ(0, BE_Book_WriteVehicle(book_.get(), BE_BOOK_TABLE_TYPE_VEHICLE, golf.get(), 1));
    return liters;
  }

  FM_VehiclesPage *page_ = nullptr;
  FM_VehiclesVehicleTab *tab_ = nullptr;
  uint32_t cars_ = 0, golf_ = 0;
};

TEST_F(VehiclesModuleTest, TheVehicleTabShowsGroupsAndVehiclesWithItsColumns) {
  start();
  EXPECT_EQ((std::vector<std::string>{"Cars", "  Golf", "-", "-", "-"}), rows());
  FF_VehicleTree *tree = tab_->getTree();
  ASSERT_EQ(7, tree->getNumHeaders());
  for (int i = 0; i < 7; i++) EXPECT_EQ(100, tree->getHeaderSize(i));
  EXPECT_EQ((std::vector<std::string>{"Vehicles"}), tabTitles());
}

TEST_F(VehiclesModuleTest, DetailTabsOpenOnceWithTheirTitleAndCloseWithTheBook) {
  start();
  doubleClick(golf_);
  for (uint32_t id : vehicleIds())
    if (id != golf_) doubleClick(id);
  doubleClick(golf_);  // switches to the open tab
  EXPECT_EQ((std::vector<std::string>{"Vehicles", "Golf", "M-XY 9", "WVW123", ""}), tabTitles());
  auto *golfTab = dynamic_cast<FM_VehiclesRefuelingTab *>(page_->getCurrentPage());
  ASSERT_NE(nullptr, golfTab);
  EXPECT_EQ(golf_, BE_Vehicle_GetId(golfTab->getVehicle()));
  EXPECT_EQ(1, golfTab->getTree()->getNumItems());
  EXPECT_EQ(7, golfTab->getTree()->getNumHeaders());

  module_->bookClosing();
  EXPECT_EQ((std::vector<std::string>{"Vehicles"}), tabTitles());
  EXPECT_EQ(0, tab_->getTree()->getNumItems());
}

// (The vehicle tab's layout is tested over every module in test_module_layouts.cpp.) A
// refueling tab keeps its own layout under its vehicle's id.
TEST_F(VehiclesModuleTest, ARefuelingTabKeepsItsLayoutUnderItsVehicle) {
  start();
  doubleClick(golf_);
  auto *golfTab = dynamic_cast<FM_VehiclesRefuelingTab *>(page_->getCurrentPage());
  ASSERT_NE(nullptr, golfTab);
  golfTab->getTree()->setHeaderSize(0, 77);

  module_->fini();
  foxtest::app()->setListener(nullptr);
  manager_ = nullptr;
  velk::DbNodePtr stored(foxtest::app()->getConfigGroup("modules", "vehicles", true, true));
  ASSERT_NE(nullptr, stored);
  const std::string detail = "refuelingPage" + std::to_string(golf_);
  VELK_DB_NODE *detailGroup = VELK_DB_GetGroup(stored.get(), VELK_DB_FLAGS_PATHMUSTEXIST, detail.c_str());
  ASSERT_NE(nullptr, detailGroup);
  EXPECT_EQ(77, VELK_DB_GetIntValue(detailGroup, "columns", 0, 0));
  EXPECT_EQ(-1, VELK_DB_GetIntValue(detailGroup, "sortByColumn", 0, 0));
}

TEST_F(VehiclesModuleTest, GroupCommandsStoreAndAFailingStoreShowsTheBox) {
  start();
  FF_DialogEntriesScope scope;
  std::vector<std::string> titles;
  bool accept = true;  // a dialog that comes back after a failed store is cancelled
  ffDialogs().editGroup = [&](FF_App *, FXWindow *, const FXString &title, int table, BE_GROUP *g) {
    titles.emplace_back(title.text());
    EXPECT_EQ(BE_BOOK_TABLE_TYPE_VEHICLEGROUP, table);
    if (accept) BE_Group_SetName(g, "Trucks");
    return accept;
  };
  // Chosen below the rows, where no group is, the group is added at the top level.
  ASSERT_TRUE(pagesteps::chooseCommandBelowRows(tab_->getTree(), tab_, FM_VehiclesVehicleTab::ID_ADD_GROUP));
  EXPECT_EQ((std::vector<std::string>{"Cars", "  Golf", "Trucks", "-", "-", "-"}), rows());
  const BE_GROUP *current = tab_->getTree()->getCurrentGroup();
  ASSERT_NE(nullptr, current);
  EXPECT_STREQ("Trucks", BE_Group_GetName(current));

  ASSERT_TRUE(choose(FM_VehiclesVehicleTab::ID_EDIT_GROUP));
  EXPECT_EQ((std::vector<std::string>{"Add Vehicle Group", "Edit Vehicle Group"}), titles);

  foxtest::MessageBoxes boxes;
  boxes.answer("Delete Group", FXMessageBox::ID_CLICKED_YES);
  ASSERT_TRUE(usersteps::clickRow(tab_->getTree(), tab_->getTree()->findGroupItemByName("Trucks")));
  ASSERT_TRUE(choose(FM_VehiclesVehicleTab::ID_DELETE_GROUP));
  EXPECT_FALSE(boxes.any("Not Implemented"));
  EXPECT_EQ((std::vector<std::string>{"Cars", "  Golf", "-", "-", "-"}), rows());

  // The refused add shows the box and brings the dialog back with the input: the user then
  // cancels.
  boxes.answer("Database Error", FXMessageBox::ID_CLICKED_OK, [&accept] { accept = false; });
  ASSERT_EQ(0, BE_Book_CloseTable(book_.get(), BE_BOOK_TABLE_TYPE_VEHICLEGROUP, 0));
  titles.clear();
  ASSERT_TRUE(choose(FM_VehiclesVehicleTab::ID_ADD_GROUP));
  EXPECT_TRUE(boxes.any("Database Error"));
  EXPECT_EQ((std::vector<std::string>{"Add Vehicle Group", "Add Vehicle Group"}), titles);
}

// The user deletes from the menus: a refueling in the vehicle's tab, then the vehicle (its
// other refueling goes with it through the conflicts dialog), then its emptied group.
TEST_F(VehiclesModuleTest, TheUserDeletesARefuelingTheVehicleAndItsGroup) {
  addRefueling(golf_, "2024-04-01");
  start();
  std::vector<std::string> seen;
  usersteps::answerDeletion(true, &seen);
  // The vehicle's tab opened by a double click on its row.
  ASSERT_TRUE(usersteps::clickRow(tab_->getTree(), tab_->getTree()->findVehicleItemById((int)golf_), 2));
  auto *golfTab = dynamic_cast<FM_VehiclesRefuelingTab *>(page_->getCurrentPage());
  ASSERT_NE(nullptr, golfTab);
  guitest::flush();
  ASSERT_TRUE(usersteps::chooseFromMenu(golfTab->getTree(), golfTab->getTree()->getFirstItem(), "Delete Refueling"));
  EXPECT_EQ(1u, refuelingCount());

  ASSERT_TRUE(pagesteps::clickTab(tab_));
  ASSERT_TRUE(usersteps::chooseFromMenu(tab_->getTree(), tab_->getTree()->findVehicleItemById((int)golf_),
                                        "Delete Vehicle"));
  EXPECT_EQ(3u, vehicleIds().size());
  EXPECT_EQ(0u, refuelingCount());
  EXPECT_EQ((std::vector<std::string>{"Cars", "-", "-", "-"}), rows());

  ASSERT_TRUE(usersteps::chooseFromMenu(tab_->getTree(), tab_->getTree()->findGroupItemById((int)cars_),
                                        "Delete Group"));
  guitest::dropPendingActions();
  EXPECT_EQ((std::vector<std::string>{"Delete Refueling", "Delete Vehicle", "conflicts", "Delete Group"}), seen);
  EXPECT_EQ((std::vector<std::string>{"-", "-", "-"}), rows());
  be::GroupListPtr groups(BE_Group_List_new());
  BE_Book_ReadGroupList(book_.get(), BE_BOOK_TABLE_TYPE_VEHICLEGROUP, groups.get());
  EXPECT_EQ(0u, BE_Group_List_GetCount(groups.get()));
}

TEST_F(VehiclesModuleTest, VehiclesAreAddedToTheSelectedGroupAndTheSelectionSurvivesARebuild) {
  start();
  FF_DialogEntriesScope scope;
  int units = -5;
  ffDialogs().editVehicle = [&](FF_App *, FXWindow *, const FXString &, BE_VEHICLE *v) {
    units = BE_Vehicle_GetFuelCapacityUnits(v);
    BE_Vehicle_SetName(v, "Polo");
    return true;
  };
  FF_VehicleTree *tree = tab_->getTree();
  ASSERT_TRUE(usersteps::clickRow(tree, tree->findGroupItemById((int)cars_)));
  ASSERT_TRUE(choose(FM_VehiclesVehicleTab::ID_ADD_OBJECT));
  EXPECT_EQ(1, units);
  EXPECT_EQ((std::vector<std::string>{"Cars", "  Golf", "  Polo", "-", "-", "-"}), rows());

  ASSERT_TRUE(usersteps::clickRow(tree, tree->findVehicleItemById((int)golf_)));
  foxtest::app()->signalTableChanged(BE_BOOK_TABLE_TYPE_VEHICLE);
  ASSERT_NE(nullptr, tree->getCurrentVehicle());
  EXPECT_EQ(golf_, BE_Vehicle_GetId(tree->getCurrentVehicle()));

  foxtest::MessageBoxes boxes;
  // The refused store brings the dialog back with the input: the user then cancels.
  bool accept = true;
  boxes.answer("Database Error", FXMessageBox::ID_CLICKED_OK, [&accept] { accept = false; });
  ffDialogs().editVehicle = [&](FF_App *, FXWindow *, const FXString &, BE_VEHICLE *) { return accept; };
  ASSERT_EQ(0, BE_Book_CloseTable(book_.get(), BE_BOOK_TABLE_TYPE_VEHICLE, 0));
  ASSERT_TRUE(choose(FM_VehiclesVehicleTab::ID_EDIT_OBJECT));
  EXPECT_TRUE(boxes.any("Database Error"));
}

// By keyboard alone: Shift+F10 and the Menu key open the menu of the current vehicle, whose
// entries the arrows reach and Return runs.
TEST_F(VehiclesModuleTest, TheMenuKeysOpenTheMenuOfTheCurrentVehicle) {
  start();
  FF_DialogEntriesScope scope;
  std::string edited;
  ffDialogs().editVehicle = [&](FF_App *, FXWindow *, const FXString &, BE_VEHICLE *v) {
    edited = BE_Vehicle_GetName(v) ? BE_Vehicle_GetName(v) : "";
    return false;
  };
  FF_VehicleTree *tree = tab_->getTree();
  FXFoldingItem *golf = tree->findVehicleItemById((int)golf_);
  ASSERT_NE(nullptr, golf);
  manager_->show();
  manager_->selectModuleAt(0);
  tree->makeItemVisible(golf);
  window_->layout();
  guitest::flush();
  FXint y = -1;
  for (FXint py = 0; py < tree->getHeight() && y < 0; py++)
    if (tree->getItemAt(40, py) == golf) y = py + 2;
  ASSERT_GE(y, 0);
  for (const auto &[key, modifiers] : {std::pair<FXuint, FXuint>{KEY_F10, SHIFTMASK}, {KEY_Menu, 0}}) {
    edited.clear();
    guitest::user::click(tree, 40, y);
    guitest::later([] {
      auto *pane = guitest::user::waitForModal<FXMenuPane>();
      ASSERT_NE(nullptr, pane);
      auto focusedText = [pane] {
        auto *cmd = dynamic_cast<FXMenuCommand *>(pane->getFocus());
        return cmd ? std::string(cmd->getText().text()) : std::string();
      };
      for (int i = 0; i < 8 && focusedText() != "Edit Vehicle"; i++) guitest::user::key(KEY_Down);
      guitest::user::key(KEY_Return);
    });
    guitest::user::key(key, modifiers);
    EXPECT_EQ("Golf", edited) << key;
  }
}

TEST_F(VehiclesModuleTest, NewRefuelingsTakeTheVehicleAsTheTabOpenedIt) {
  start();
  doubleClick(golf_);
  auto *golfTab = dynamic_cast<FM_VehiclesRefuelingTab *>(page_->getCurrentPage());
  ASSERT_NE(nullptr, golfTab);
  // A later change of the vehicle does not reach the open tab.
  be::VehiclePtr changed(BE_Vehicle_dup(tab_->getTree()->findVehicleItemById((int)golf_)->getVehicle()));
  BE_Vehicle_SetFuelType(changed.get(), 2);
  ASSERT_EQ(0, BE_Book_WriteVehicle(book_.get(), BE_BOOK_TABLE_TYPE_VEHICLE, changed.get(), 1));
  FF_DialogEntriesScope scope;
  uint32_t vehicleId = 0;
  int fuelType = -1;
  ffDialogs().editRefuelings = [&](FF_App *, FXWindow *, const FXString &, const BE_REFUELING *tmpl) {
    vehicleId = BE_Refueling_GetVehicleId(tmpl);
    fuelType = BE_Refueling_GetFuelType(tmpl);
    return true;
  };
  ASSERT_TRUE(pagesteps::chooseCommand(golfTab->getTree(), golfTab, FM_VehiclesRefuelingTab::ID_ADD_RECORD));
  EXPECT_EQ(golf_, vehicleId);
  EXPECT_EQ(8, fuelType);
  // A change of the currencies reloads the tab; a new refueling shows.
  addRefueling(golf_, "2024-04-01");
  foxtest::app()->signalTableChanged(BE_BOOK_TABLE_TYPE_COMMODITY);
  EXPECT_EQ(2, golfTab->getTree()->getNumItems());
}

// A refueling typed without unit words is stored in the vehicle's unit and the book's
// currency, as an edited one keeps the unit and currency it has.
TEST_F(VehiclesModuleTest, ARefuelingTypedWithoutUnitsTakesTheVehiclesUnitAndTheBooksCurrency) {
  uint32_t eur = 0;
  const int liters = golfInLitresInABookOfEuros(&eur);
  ASSERT_GT(liters, 0);
  start();
  doubleClick(golf_);
  auto *golfTab = dynamic_cast<FM_VehiclesRefuelingTab *>(page_->getCurrentPage());
  ASSERT_NE(nullptr, golfTab);
  guitest::laterWithModal<FF_EditRefueling>([&](FF_EditRefueling *d) {
    d->getDateField()->setFxDate(FXDate(2024, 5, 2));
    usersteps::retype(d->getMileageField(), "12000");
    usersteps::retype(d->getFuelAmountField(), "45,5");
    usersteps::retype(d->getFuelPriceField(), "62,30");
    usersteps::ok(d);
    if (d->shown()) usersteps::cancel(d);
  });
  ASSERT_TRUE(pagesteps::chooseCommand(golfTab->getTree(), golfTab, FM_VehiclesRefuelingTab::ID_ADD_RECORD));
  be::RefuelingListPtr list(BE_Refueling_List_new());
  ASSERT_EQ(0, BE_Book_ReadRefuelingList(book_.get(), BE_BOOK_TABLE_TYPE_REFUELING, list.get()));
  const BE_REFUELING *typed = nullptr;
  for (BE_REFUELING *r = BE_Refueling_List_First(list.get()); r; r = BE_Refueling_List_Next(r))
    if (BE_Refueling_GetFuelPrice(r)) typed = r;
  ASSERT_NE(nullptr, typed);
  EXPECT_EQ(brindortest::valueText("45.5"), brindortest::text(BE_Refueling_GetFuelAmount(typed)));
  EXPECT_EQ(liters, BE_Refueling_GetFuelAmountUnits(typed));
  EXPECT_EQ(eur, BE_Refueling_GetCommodityId(typed));
}

// A refueling an earlier release stored without fuel unit and currency is shown in the
// vehicle's unit and the book's currency, and editing it stores them.
TEST_F(VehiclesModuleTest, ARefuelingStoredWithoutUnitsIsShownAndEditedInTheVehiclesUnitAndTheBooksCurrency) {
  uint32_t eur = 0;
  const int liters = golfInLitresInABookOfEuros(&eur);
  ASSERT_GT(liters, 0);
  be::RefuelingPtr old(BE_Refueling_new());
  BE_Refueling_SetVehicleId(old.get(), golf_);
  BE_Refueling_SetPetrolStation(old.get(), "Old");
  BE_Refueling_SetFuelAmount(old.get(), brindortest::value("45.5").get());
  BE_Refueling_SetFuelPrice(old.get(), brindortest::value("62.3").get());
  ASSERT_EQ(0, BE_Book_AddRefueling(book_.get(), BE_BOOK_TABLE_TYPE_REFUELING, old.get(), 1));
  const uint32_t oldId = BE_Refueling_GetId(old.get());
  start();
  doubleClick(golf_);
  auto *golfTab = dynamic_cast<FM_VehiclesRefuelingTab *>(page_->getCurrentPage());
  ASSERT_NE(nullptr, golfTab);
  FF_RefuelingTree *tree = golfTab->getTree();
  expectRowShows(tree, tree->findRefuelingItemById((int)oldId), {"45.50 L", "62.30 €"});
  std::string amountShown, priceShown;
  guitest::laterWithModal<FF_EditRefueling>([&](FF_EditRefueling *d) {
    amountShown = d->getFuelAmountField()->getText().text();
    priceShown = d->getFuelPriceField()->getText().text();
    usersteps::retype(d->getFuelAmountField(), "46");
    usersteps::ok(d);
    if (d->shown()) usersteps::cancel(d);
  });
  ASSERT_TRUE(usersteps::clickRow(tree, tree->findRefuelingItemById((int)oldId)));
  ASSERT_TRUE(pagesteps::chooseCommand(tree, golfTab, FM_VehiclesRefuelingTab::ID_EDIT_RECORD));
  EXPECT_EQ("45.50 L", amountShown);
  EXPECT_NE(std::string::npos, priceShown.find("62.3")) << priceShown;
  EXPECT_NE(std::string::npos, priceShown.find("€")) << priceShown;
  BE_REFUELING *raw = nullptr;
  ASSERT_EQ(0, BE_Book_ReadRefueling(book_.get(), BE_BOOK_TABLE_TYPE_REFUELING, oldId, &raw));
  be::RefuelingPtr stored(raw);
  EXPECT_EQ(brindortest::valueText("46"), brindortest::text(BE_Refueling_GetFuelAmount(stored.get())));
  EXPECT_EQ(liters, BE_Refueling_GetFuelAmountUnits(stored.get()));
  EXPECT_EQ(eur, BE_Refueling_GetCommodityId(stored.get()));
  expectRowShows(tree, tree->findRefuelingItemById((int)oldId), {"46.00 L", "62.30 €"});
}

}  // namespace
