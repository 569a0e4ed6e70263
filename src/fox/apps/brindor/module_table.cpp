#include "module_table.h"

#include <app/ff_app.h>
#include <app/ff_tr.h>
#include <modules/ff_modulemanager.h>
#include <modules/ff_pendingmodule.h>

namespace {

struct ModuleEntry {
  int id;
  const char *name;
  const char *icon;
  bool experimental;
};

// Module ids are not unique: the module list selects by position.
const ModuleEntry kModules[] = {
    {1, "Bank Accounts", "bankaccount", false}, {4, "Module|Accounts", "account", false},
    {5, "Partners", "partners", false},         {3, "TRANSFERS|Payments", "transfers", false},
    {6, "Business", "business", false},         {7, "Vehicles", "vehicles", false},
    {7, "Counters", "counters", false},         {8, "Shares", "shares", true},
    {7, "Reports", "reports", false},           {2, "Outbox", "outbox", false},
};

}  // namespace

void registerModules(FF_App *app, FF_ModuleManager *manager) {
  for (const ModuleEntry &m : kModules) {
    if (m.experimental && !app->getEnableExperimentalModules())
      continue;
    manager->addModule(new FF_PendingModule(manager, m.id, FF_Tr(m.name), m.icon));
  }
}
