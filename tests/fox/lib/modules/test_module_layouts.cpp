// The column layout of each module's main tree kept in the module's settings
// ("modules"/<settings id>/<sub-group>): a stored layout shorter than the header sets the
// widths it names and the sort arrow when the module starts, and the module's fini writes
// back the widths and the arrow as they are then. Run over every module that keeps one.
#include <gtest/gtest.h>

#include <velkano/dbnode.h>

#include <modules/ff_modulemanager.h>
#include <modules/shell/fm_shellmodule.h>

#include <modules/accounts/fm_accountaccpage.h>
#include <modules/accounts/fm_accountpage.h>
#include <modules/accounts/fm_accounts.h>
#include <modules/business/fm_bus_taskpage.h>
#include <modules/business/fm_business.h>
#include <modules/business/fm_businesspage.h>
#include <modules/counters/fm_counters.h>
#include <modules/counters/fm_counterscountertab.h>
#include <modules/counters/fm_counterspage.h>
#include <modules/outbox/fm_outbox.h>
#include <modules/partners/fm_partnerpage.h>
#include <modules/partners/fm_partners.h>
#include <modules/shares/fm_shares.h>
#include <modules/shares/fm_sharesmaintab.h>
#include <modules/shares/fm_sharespage.h>
#include <modules/vehicles/fm_vehicles.h>
#include <modules/vehicles/fm_vehiclespage.h>
#include <modules/vehicles/fm_vehiclesvehicletab.h>
#include <views/ff_accounttree.h>
#include <views/ff_bankingjobtree.h>
#include <views/ff_countertypetree.h>
#include <views/ff_jobtree.h>
#include <views/ff_partnertree.h>
#include <views/ff_partnerview.h>
#include <views/ff_tradetree.h>
#include <views/ff_vehicletree.h>

#include "foxbook.h"

namespace {

// A module that keeps its main tree's layout: the group "modules"/settingsId, the sub-group
// in it ("": the group itself), the module made on a manager and the tree's header.
struct Case {
  const char *settingsId;
  const char *group;
  FF_Module *(*make)(FF_ModuleManager *manager);
  FXHeader *(*header)(FF_Module *module);
};

template <class M>
FF_Module *make(FF_ModuleManager *manager) {
  return new M(manager);
}
template <class Page>
Page *shellPage(FF_Module *module) {
  return static_cast<Page *>(static_cast<FM_ShellModule *>(module)->getPage());
}
template <class M>
auto *page(FF_Module *module) {
  return static_cast<M *>(module)->getPage();
}

const Case kCases[] = {
    {"vehicles", "vehiclePage", make<FM_Vehicles>,
     [](FF_Module *m) { return shellPage<FM_VehiclesPage>(m)->getVehicleTab()->getTree()->getHeader(); }},
    {"counters", "countersTab", make<FM_Counters>,
     [](FF_Module *m) { return shellPage<FM_CountersPage>(m)->getCounterTab()->getTree()->getHeader(); }},
    {"shares", "sharesMainTab", make<FM_Shares>,
     [](FF_Module *m) { return shellPage<FM_SharesPage>(m)->getMainTab()->getTree()->getHeader(); }},
    {"accounts", "accountPage", make<FM_Accounts>,
     [](FF_Module *m) { return page<FM_Accounts>(m)->getAccountsPage()->getTree()->getHeader(); }},
    {"partners", "", make<FM_Partners>,
     [](FF_Module *m) { return page<FM_Partners>(m)->getView()->getPartnerTree()->getHeader(); }},
    {"outbox", "jobPage", make<FM_Outbox>, [](FF_Module *m) { return page<FM_Outbox>(m)->getJobTree()->getHeader(); }},
    {"business", "invoicePage/incoming", make<FM_Business>,
     [](FF_Module *m) { return page<FM_Business>(m)->getBuysPage()->getJobTree()->getHeader(); }},
};

// The sub-group of a module's settings group ("": the group itself).
VELK_DB_NODE *subGroup(VELK_DB_NODE *settings, const char *group, uint32_t flags) {
  return *group ? VELK_DB_GetGroup(settings, flags, group) : settings;
}

class ModuleLayoutTest : public foxtest::BookTest {
protected:
  void SetUp() override {
    BookTest::SetUp();
    openBook();
  }
};

TEST_F(ModuleLayoutTest, TheLayoutIsKeptInTheModuleSettings) {
  for (const Case &c : kCases) {
    SCOPED_TRACE(c.settingsId);
    // Two widths and a downward arrow on the second column; the last column is widened.
    velk::DbNodePtr settings(VELK_DB_Group_new(c.settingsId));
    VELK_DB_NODE *preset = subGroup(settings.get(), c.group, VELK_DB_FLAGS_DEFAULT);
    VELK_DB_SetIntValue(preset, 0, "columns", 150);
    VELK_DB_SetIntValue(preset, 0, "columns", 60);
    VELK_DB_SetIntValue(preset, 0, "sortByColumn", 1);
    VELK_DB_SetIntValue(preset, 0, "sortUp", 0);
    ASSERT_EQ(0, foxtest::app()->setConfigGroup("modules", c.settingsId, settings.get(), true, true));
    FXMainWindow *window = guitest::newWindow("layout", 800, 500);
    auto *manager = new FF_ModuleManager(foxtest::app(), window, LAYOUT_FILL_X | LAYOUT_FILL_Y);
    foxtest::app()->setListener(manager);
    FF_Module *module = c.make(manager);
    manager->addModule(module);
    guitest::showWindow(window);

    FXHeader *header = c.header(module);
    const int last = header->getNumItems() - 1;
    ASSERT_GE(last, 1);
    EXPECT_EQ(150, header->getItemSize(0));
    EXPECT_EQ(60, header->getItemSize(1));
    EXPECT_EQ(FALSE, header->getArrowDir(1));
    EXPECT_EQ(MAYBE, header->getArrowDir(0));
    header->setItemSize(last, 90);

    module->fini();
    foxtest::app()->setListener(nullptr);
    delete window;
    guitest::flush();
    velk::DbNodePtr stored(foxtest::app()->getConfigGroup("modules", c.settingsId, true, true));
    ASSERT_NE(nullptr, stored);
    VELK_DB_NODE *group = subGroup(stored.get(), c.group, VELK_DB_FLAGS_PATHMUSTEXIST);
    ASSERT_NE(nullptr, group);
    EXPECT_EQ(150, VELK_DB_GetIntValue(group, "columns", 0, 0));
    EXPECT_EQ(last == 1 ? 90 : 60, VELK_DB_GetIntValue(group, "columns", 1, 0));
    EXPECT_EQ(90, VELK_DB_GetIntValue(group, "columns", last, 0));
    EXPECT_EQ(1, VELK_DB_GetIntValue(group, "sortByColumn", 0, -1));
    EXPECT_EQ(0, VELK_DB_GetIntValue(group, "sortUp", 0, 1));
  }
}

}  // namespace
