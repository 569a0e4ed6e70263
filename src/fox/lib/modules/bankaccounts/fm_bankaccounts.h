#pragma once
// The bank accounts module: the book's own bank accounts in a tab book, the overview first
// and one statement tab per opened account. Its page's settings live in the settings group
// "modules"/"bankaccounts".
#include <modules/ff_pagemodule.h>

class FM_BankAccountPage;

class FM_BankAccounts : public FF_PageModule<FM_BankAccountPage> {
public:
  explicit FM_BankAccounts(FF_ModuleManager *manager);

  // The overview marks the accounts with jobs waiting in the outbox.
  void outboxChanged() override;
  void beforeOnlineSession() override;
};
