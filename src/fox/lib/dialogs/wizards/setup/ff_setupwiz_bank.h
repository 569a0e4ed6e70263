#pragma once
// "bank": the accounts known to the online-banking library, each with a tick; the ticked
// ones become the new book's bank accounts.
#include <widgora/foxclass.h>

#include <app/ff_dialogwidgets.h>
#include "dialogs/wizards/setup/ff_setupwiz.h"

class FF_BankAccountTree;
class FOX16_HtmlLabel;

class FF_SetupWiz_Bank : public FF_SetupWizPage {
  FXX_DECLARE(FF_SetupWiz_Bank)
public:
  enum { ID_TREE = FF_SetupWizPage::ID_LAST, ID_LAST };

  explicit FF_SetupWiz_Bank(FF_SetupWiz *wizard);

  long onLeftBtnPress(FXObject *, FXSelector, void *);

  void enterForward() override;
  void enterBackward() override;
  void leaveForward() override;
  void init(VELK_DB_NODE *group) override;
  void fini(VELK_DB_NODE *group) override;

private:
  FF_DIALOG_WIDGET(FF_BankAccountTree, tree, getBankAccountTree);

  FOX16_HtmlLabel *textLabel = nullptr;
};
