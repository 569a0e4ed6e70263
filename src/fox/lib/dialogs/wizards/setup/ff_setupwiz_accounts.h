#pragma once
// "accounts": the account plans installed with the program, each with a tick; the accounts
// of the ticked plans are the new book's chart of accounts, kept in the wizard's account
// tree at every moment and shown beside the list.
#include <velkano/holders.h>
#include <velkano/xml.h>
#include <widgora/checktree.h>
#include <widgora/foxclass.h>

#include <app/ff_dialogwidgets.h>
#include "dialogs/wizards/setup/ff_setupwiz.h"

class FF_AccountTree;
class FOX16_HtmlLabel;

class FF_SetupWiz_Accounts : public FF_SetupWizPage {
  FXX_DECLARE(FF_SetupWiz_Accounts)
public:
  enum { ID_PLANLIST = FF_SetupWizPage::ID_LAST, ID_ACCOUNTVIEW, ID_LAST };

  explicit FF_SetupWiz_Accounts(FF_SetupWiz *wizard);
  ~FF_SetupWiz_Accounts() override;

  long onLeftBtnPress(FXObject *, FXSelector, void *);
  // Space ticks or unticks the current plan, as a click on its box does.
  long onPlanKeyPress(FXObject *, FXSelector, void *);

  // The folder "accounts/<locale>" of the first installed data folder that holds the file
  // "00-basic_accounts.xml", trying the current locale names in order and then "c"; empty
  // when there is none.
  static FXString getAccountPlanFolder();
  // Rebuilds the wizard's account tree and the view from the ticked plans.
  void updateAccountTree();

  void enterForward() override;
  void enterBackward() override;
  void init(VELK_DB_NODE *group) override;
  void fini(VELK_DB_NODE *group) override;

private:
  FF_DIALOG_WIDGET(FXXCheckTree, planList, getPlanList);
  FF_DIALOG_WIDGET(FF_AccountTree, accountView, getAccountView);

  // Ticks or unticks the plan of item → false for an item without a tick.
  bool togglePlan(FXFoldingItem *item);

  FOX16_HtmlLabel *textLabel = nullptr;
  velk::XmlNodePtr planRoot;
};

// An account of a plan as the new book gets it: the plan's "account" element made into a
// record whose references to records of other books (tax, partner, bank account, secondary
// commodity) are cleared; NULL when the element gives no account.
BE_ACCOUNT *ffAccountFromPlan(VELK_XMLNODE *element);
