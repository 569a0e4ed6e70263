// The modules of the program in their fixed order, with and without the experimental ones.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <modules/ff_module.h>
#include <modules/ff_modulemanager.h>
#include <modules/shares/fm_shares.h>

#include "foxtest.h"
#include "module_table.h"

namespace {

// Builds the module table in a bare window once for each value of the bool parameter, then checks
// it from three sides: names and ids in order, one switcher child per module, and selection by id
// and by list position.
class ModuleTableTest : public foxtest::FoxTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ModuleTableTest, OrderAndIds) {
  FF_App *app = foxtest::app();
  // Set before registerModules runs, since the expected table depends on it.
  app->setEnableExperimentalModules(GetParam());
  FXMainWindow *window = guitest::newWindow("modules", 600, 400);
  auto *mm = new FF_ModuleManager(app, window, LAYOUT_FILL_X | LAYOUT_FILL_Y);
  registerModules(app, mm);
  std::vector<std::string> names;
  std::vector<int> ids;
  for (FF_Module *m : mm->getModules()) {
    names.push_back(m->getName().text());
    ids.push_back(m->getId());
  }
  std::vector<std::string> expectedNames = {"Bank Accounts", "Accounts", "Partners", "Payments", "Business",
                                            "Vehicles",      "Counters", "Reports",  "Outbox"};
  // Ids are not unique: Vehicles, Counters and Reports share 7, so an id alone can't reach the
  // last two.
  std::vector<int> expectedIds = {1, 4, 5, 3, 6, 7, 7, 7, 2};
  if (GetParam()) {
    // Shares goes in between Counters and Reports, which moves Reports from position 7 to 8.
    expectedNames.insert(expectedNames.begin() + 7, "Shares");
    expectedIds.insert(expectedIds.begin() + 7, 8);
    EXPECT_NE(nullptr, dynamic_cast<FM_Shares *>(mm->getModules()[7]));
  }
  EXPECT_EQ(expectedNames, names);
  EXPECT_EQ(expectedIds, ids);
  EXPECT_EQ((FXint)names.size(), mm->getSwitcher()->numChildren());
  // Id 7 selects the vehicles module; the list reaches the reports module by position.
  EXPECT_EQ(1, mm->selectModule(7));
  EXPECT_EQ(mm->getModules()[5], mm->getCurrentModule());
  const int reports = GetParam() ? 8 : 7;
  // The message carries the position, not an id, in its pointer argument.
  mm->handle(mm->getModuleList(), FXSEL(SEL_SELECTED, FF_ModuleManager::ID_MODULELIST), (void *)(FXival)reports);
  EXPECT_EQ(FXString("Reports"), mm->getCurrentModule()->getName());
  EXPECT_EQ(reports, mm->getSwitcher()->getCurrent());
  app->setListener(nullptr);
  // The manager is a child of the window and is deleted with it.
  delete window;
}

INSTANTIATE_TEST_SUITE_P(Experimental, ModuleTableTest, ::testing::Bool());

}  // namespace
