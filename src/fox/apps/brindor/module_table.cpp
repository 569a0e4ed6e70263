#include "module_table.h"

#include <app/ff_app.h>
#include <app/ff_tr.h>
#include <modules/ff_modulemanager.h>
#include <modules/ff_pendingmodule.h>
#include <modules/accounts/fm_accounts.h>
#include <modules/outbox/fm_outbox.h>

namespace {

struct ModuleEntry {
  int id;
  const char *name;
  const char *icon;
  bool experimental;
  FF_Module *(*make)(FF_ModuleManager *manager);  // NULL: not built yet
};

FF_Module *makeAccounts(FF_ModuleManager *manager) { return new FM_Accounts(manager); }
FF_Module *makeOutbox(FF_ModuleManager *manager) { return new FM_Outbox(manager); }

// Module ids are not unique: the module list selects by position.
const ModuleEntry kModules[] = {
    {1, "Bank Accounts", "bankaccount", false, nullptr}, {4, "Module|Accounts", "account", false, makeAccounts},
    {5, "Partners", "partners", false, nullptr},         {3, "TRANSFERS|Payments", "transfers", false, nullptr},
    {6, "Business", "business", false, nullptr},         {7, "Vehicles", "vehicles", false, nullptr},
    {7, "Counters", "counters", false, nullptr},         {8, "Shares", "shares", true, nullptr},
    {7, "Reports", "reports", false, nullptr},           {2, "Outbox", "outbox", false, makeOutbox},
};

}  // namespace

void registerModules(FF_App *app, FF_ModuleManager *manager) {
  for (const ModuleEntry &m : kModules) {
    if (m.experimental && !app->getEnableExperimentalModules())
      continue;
    manager->addModule(m.make ? m.make(manager) : new FF_PendingModule(manager, m.id, FF_Tr(m.name), m.icon));
  }
}
