#pragma once
// What the setup wizard gathered for a new book (ffDialogs().runSetupWizard): the book's
// URL, the code of the default currency, the currencies, the accounts of the ticked account
// plans and the ticked bank accounts. After Finish the lists are the caller's, who makes the
// book from them.
#include <fx.h>

#include <engine/lib/book/be_account.h>
#include <engine/lib/book/be_bankaccount.h>
#include <engine/lib/book/be_commodity.h>

struct FF_SetupWizResult {
  FXString databaseUrl;
  FXString currencyCode;
  be::CommodityListPtr commodities;
  be::AccountTreePtr accounts;
  be::BankAccountListPtr bankAccounts;
};
