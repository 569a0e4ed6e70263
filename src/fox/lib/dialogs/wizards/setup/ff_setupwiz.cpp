/*
 * Runs the setup wizard as a modal dialog and hands over what its pages gathered. The wizard owns
 * the shared lists, the pages reach them through getSetupWiz, and runWizard moves them to the
 * caller after a successful run.
 */
#include "dialogs/wizards/setup/ff_setupwiz.h"

#include <utility>

#include <app/ff_setupwizresult.h>

#include "dialogs/wizards/setup/ff_setupwiz_accounts.h"
#include "dialogs/wizards/setup/ff_setupwiz_bank.h"
#include "dialogs/wizards/setup/ff_setupwiz_currency.h"
#include "dialogs/wizards/setup/ff_setupwiz_db.h"
#include "dialogs/wizards/setup/ff_setupwiz_text.h"

FXIMPLEMENT(FF_SetupWiz, FF_Wizard, nullptr, 0)

FF_SetupWiz::FF_SetupWiz(FXWindow *owner, const FXString &title, FXImage *image, FXuint opts, FXint x, FXint y, FXint w,
                         FXint h, FXint pl, FXint pr, FXint pt, FXint pb, FXint hs, FXint vs)
    : FF_Wizard(owner, title, "FF_SetupWiz", image, opts, x, y, w, h, pl, pr, pt, pb, hs, vs),
      commodityList(BE_Commodity_List_new()),
      accountTree(BE_Account_Tree_new()),
      bankAccountList(BE_BankAccount_List_new()) {
  // The lists above already exist when the pages are constructed, so a page may use them from its
  // constructor on. The pages are made in the order intro, database, currency, accounts, bank,
  // extro.
  new FF_SetupWiz_Intro(this);
  new FF_SetupWiz_Db(this);
  new FF_SetupWiz_Currency(this);
  new FF_SetupWiz_Accounts(this);
  new FF_SetupWiz_Bank(this);
  new FF_SetupWiz_Extro(this);
}

FF_SetupWiz::~FF_SetupWiz() = default;

bool FF_SetupWiz::runWizard(FXWindow *owner, const FXString &title, FF_SetupWizResult *result) {
  FF_SetupWiz wizard(owner, title, nullptr);
  if (!wizard.run()) return false;
  result->databaseUrl = wizard.databaseUrl;
  result->currencyCode = wizard.currencyCode;
  // Moving passes on the ownership, so the lists outlive the local wizard. Its list getters return
  // null afterwards, which is why this comes last.
  result->commodities = std::move(wizard.commodityList);
  result->accounts = std::move(wizard.accountTree);
  result->bankAccounts = std::move(wizard.bankAccountList);
  return true;
}

// The larger value wins: a base width of 600 gives 800, one of 900 stays 900.
FXint FF_SetupWiz::getDefaultWidth() { return FXMAX(FF_Wizard::getDefaultWidth(), 800); }
FXint FF_SetupWiz::getDefaultHeight() { return FXMAX(FF_Wizard::getDefaultHeight(), 500); }

FXIMPLEMENT(FF_SetupWizPage, FF_WizardPage, nullptr, 0)

FF_SetupWizPage::FF_SetupWizPage(FF_SetupWiz *wiz, const FXString &name, FXuint opts, FXint x, FXint y, FXint w,
                                 FXint h, FXint pl, FXint pr, FXint pt, FXint pb, FXint hs, FXint vs)
    : FF_WizardPage(wiz, name, opts, x, y, w, h, pl, pr, pt, pb, hs, vs), setupWiz(wiz) {}
