#pragma once
// The bank accounts module: the book's own bank accounts in a tab book, the overview first
// and one statement tab per opened account. Its page's settings live in the settings group
// "modules"/"bankaccounts".
#include <velkano/holders.h>

#include <modules/ff_module.h>

class FM_BankAccountPage;

class FM_BankAccounts : public FF_Module {
public:
  explicit FM_BankAccounts(FF_ModuleManager *manager);
  ~FM_BankAccounts() override;

  // Builds the page; without a readable settings group the module has no page.
  void init(FXComposite *parent) override;
  // Stores the page's settings and destroys the page.
  void fini() override;
  void bookOpened(BE_BOOK *book) override;
  void bookClosing() override;
  void bookClosed() override;
  void tableChanged(int tableType) override;
  // The overview marks the accounts with jobs waiting in the outbox.
  void outboxChanged() override;
  void beforeOnlineSession() override;

  FM_BankAccountPage *getPage() const { return modulePage; }

private:
  FM_BankAccountPage *modulePage = nullptr;
  velk::DbNodePtr moduleSettings;
};
