/*
 * Creates the modules from a constant table in which each row carries a function that constructs
 * its class. registerModules walks the rows from top to bottom and hands each new module to the
 * manager, so the order of the rows is the order of registration.
 */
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

// Every module is made from the manager alone.
template <class M>
FF_Module *make(FF_ModuleManager *manager) {
  // A class without a constructor taking the manager fails to compile once it is put in the table.
  return new M(manager);
}

// Module ids are not unique: the module list selects by position.
const ModuleEntry kModules[] = {
    {FF_MODULE_ID_BANKACCOUNTS, "Bank Accounts", "bankaccount", false, make<FM_BankAccounts>},
    {FF_MODULE_ID_ACCOUNTS, "Module|Accounts", "account", false, make<FM_Accounts>},
    {FF_MODULE_ID_PARTNERS, "Partners", "partners", false, make<FM_Partners>},
    {FF_MODULE_ID_TRANSFERS, "TRANSFERS|Payments", "transfers", false, make<FM_Transfers>},
    {FF_MODULE_ID_BUSINESS, "Business", "business", false, make<FM_Business>},
    {FF_MODULE_ID_VEHICLES, "Vehicles", "vehicles", false, make<FM_Vehicles>},
    {FF_MODULE_ID_COUNTERS, "Counters", "counters", false, make<FM_Counters>},
    {FF_MODULE_ID_SHARES, "Shares", "shares", true, make<FM_Shares>},
    {FF_MODULE_ID_REPORTS, "Reports", "reports", false, make<FM_Reports>},
    {FF_MODULE_ID_OUTBOX, "Outbox", "outbox", false, make<FM_Outbox>},
};

}  // namespace

void registerModules(FF_App *app, FF_ModuleManager *manager) {
  for (const ModuleEntry &m : kModules) {
    // Tested before make is called, so a module left out is never constructed. The application is
    // asked only for experimental rows, but the table has one, so app must not be null.
    if (m.experimental && !app->getEnableExperimentalModules()) continue;
    manager->addModule(m.make(manager));
  }
}
