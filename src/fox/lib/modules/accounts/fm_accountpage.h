#pragma once
// The page of the accounts module: a tab book whose fixed first tab "Accounts" holds the
// chart of accounts. It keeps the pages' settings in a private copy of the module's
// settings group and notes, before each online-banking session, the last transaction id
// the book had given out.
#include <cstdint>

#include <velkano/holders.h>

#include <modules/ff_modtabbook.h>

class FM_AccountAccPage;

class FM_AccountPage : public FF_ModTabBook {
  FXDECLARE(FM_AccountPage)
protected:
  FM_AccountPage() = default;

public:
  FM_AccountPage(FF_Module *module, FXComposite *parent, FXuint opts = 0, FXint x = 0, FXint y = 0, FXint w = 0,
                 FXint h = 0);
  ~FM_AccountPage() override;

  void restoreSettings(VELK_DB_NODE *db) override;
  // Replaces the content of db by the pages' settings; "openAccounts" lists the account ids
  // of the open journal tabs (none open: absent).
  void storeSettings(VELK_DB_NODE *db) override;
  void beforeOnlineSession() override;

  FM_AccountAccPage *getAccountsPage() const { return accountsPage; }
  uint32_t getLastTransactionId() const { return lastTransactionId; }

private:
  FM_AccountAccPage *accountsPage = nullptr;
  velk::DbNodePtr settingsCopy;
  uint32_t lastTransactionId = 0;
};
