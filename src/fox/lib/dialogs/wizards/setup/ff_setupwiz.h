#pragma once
// The wizard that gathers what a new book needs: the database URL, the currencies and the
// default one, the accounts of the ticked account plans and the ticked bank accounts of
// the online-banking library. It writes nothing; its entry hands what it gathered to the
// caller, who creates the book from it (the getters serve the pages while it runs).
#include <fx.h>
#include <widgora/foxclass.h>

#include <app/ff_dialogentries.h>

#include <engine/lib/book/be_account.h>
#include <engine/lib/book/be_bankaccount.h>
#include <engine/lib/book/be_commodity.h>

#include "dialogs/ff_wizard.h"

struct FF_SetupWizResult;

class FF_SetupWiz : public FF_Wizard {
  FXX_DECLARE(FF_SetupWiz)
public:
  FF_SetupWiz(FXWindow *owner, const FXString &title, FXImage *image, FXuint opts = DECOR_ALL, FXint x = 0, FXint y = 0,
              FXint w = 0, FXint h = 0, FXint pl = 10, FXint pr = 10, FXint pt = 10, FXint pb = 10, FXint hs = 10,
              FXint vs = 10);
  ~FF_SetupWiz() override;

  // At least 800 × 500.
  FXint getDefaultWidth() override;
  FXint getDefaultHeight() override;

  const FXString &getDatabaseUrl() const { return databaseUrl; }
  void setDatabaseUrl(const FXString &s) { databaseUrl = s; }
  const FXString &getCurrencyCode() const { return currencyCode; }
  void setCurrencyCode(const FXString &s) { currencyCode = s; }
  BE_COMMODITY_LIST *getCommodityList() const { return commodityList.get(); }
  BE_ACCOUNT_TREE *getAccountTree() const { return accountTree.get(); }
  BE_BANKACCOUNT_LIST *getBankAccountList() const { return bankAccountList.get(); }

private:
  friend FF_DialogEntries ffBuiltInDialogs();  // the one caller; others go through ffDialogs()
  // Runs the wizard → true after Finish, what it gathered moved into *result; false after
  // Cancel, *result untouched.
  static bool runWizard(FXWindow *owner, const FXString &title, FF_SetupWizResult *result);

  FXString databaseUrl;
  be::CommodityListPtr commodityList;
  be::AccountTreePtr accountTree;
  be::BankAccountListPtr bankAccountList;
  FXString currencyCode;
};

// The base of the setup wizard's pages: a wizard page that knows its wizard by type.
class FF_SetupWizPage : public FF_WizardPage {
  FXX_DECLARE(FF_SetupWizPage)
public:
  FF_SetupWizPage(FF_SetupWiz *wizard, const FXString &name, FXuint opts = LAYOUT_FILL_X | LAYOUT_FILL_Y, FXint x = 0,
                  FXint y = 0, FXint w = 0, FXint h = 0, FXint pl = 10, FXint pr = 10, FXint pt = 10, FXint pb = 10,
                  FXint hs = 10, FXint vs = 10);
  FF_SetupWiz *getSetupWiz() const { return setupWiz; }

private:
  FF_SetupWiz *setupWiz = nullptr;
};
