#include "module_table.h"

#include <app/ff_app.h>
#include <app/ff_tr.h>
#include <modules/accounts/fm_accounts.h>
#include <modules/bankaccounts/fm_bankaccounts.h>
#include <modules/business/fm_business.h>
#include <modules/counters/fm_counters.h>
#include <modules/ff_modulemanager.h>
#include <modules/outbox/fm_outbox.h>
#include <modules/partners/fm_partners.h>
#include <modules/reports/fm_reports.h>
#include <modules/shares/fm_shares.h>
#include <modules/transfers/fm_transfers.h>
#include <modules/vehicles/fm_vehicles.h>

namespace {

struct ModuleEntry {
  int id;
  const char *name;
  const char *icon;
  bool experimental;
  FF_Module *(*make)(FF_ModuleManager *manager);
};

FF_Module *makeBankAccounts(FF_ModuleManager *manager) { return new FM_BankAccounts(manager); }
FF_Module *makeAccounts(FF_ModuleManager *manager) { return new FM_Accounts(manager); }
FF_Module *makeBusiness(FF_ModuleManager *manager) { return new FM_Business(manager); }
FF_Module *makeOutbox(FF_ModuleManager *manager) { return new FM_Outbox(manager); }
FF_Module *makePartners(FF_ModuleManager *manager) { return new FM_Partners(manager); }
FF_Module *makeReports(FF_ModuleManager *manager) { return new FM_Reports(manager); }
FF_Module *makeVehicles(FF_ModuleManager *manager) { return new FM_Vehicles(manager); }
FF_Module *makeCounters(FF_ModuleManager *manager) { return new FM_Counters(manager); }
FF_Module *makeTransfers(FF_ModuleManager *manager) { return new FM_Transfers(manager); }
FF_Module *makeShares(FF_ModuleManager *manager) { return new FM_Shares(manager); }

// Module ids are not unique: the module list selects by position.
const ModuleEntry kModules[] = {
    {FF_MODULE_ID_BANKACCOUNTS, "Bank Accounts", "bankaccount", false, makeBankAccounts},
    {FF_MODULE_ID_ACCOUNTS, "Module|Accounts", "account", false, makeAccounts},
    {FF_MODULE_ID_PARTNERS, "Partners", "partners", false, makePartners},
    {FF_MODULE_ID_TRANSFERS, "TRANSFERS|Payments", "transfers", false, makeTransfers},
    {FF_MODULE_ID_BUSINESS, "Business", "business", false, makeBusiness},
    {FF_MODULE_ID_VEHICLES, "Vehicles", "vehicles", false, makeVehicles},
    {FF_MODULE_ID_COUNTERS, "Counters", "counters", false, makeCounters},
    {FF_MODULE_ID_SHARES, "Shares", "shares", true, makeShares},
    {FF_MODULE_ID_REPORTS, "Reports", "reports", false, makeReports},
    {FF_MODULE_ID_OUTBOX, "Outbox", "outbox", false, makeOutbox},
};

}  // namespace

void registerModules(FF_App *app, FF_ModuleManager *manager) {
  for (const ModuleEntry &m : kModules) {
    if (m.experimental && !app->getEnableExperimentalModules()) continue;
    manager->addModule(m.make(manager));
  }
}
