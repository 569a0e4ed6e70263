#pragma once
// "currency": the built-in currencies of a new book (EUR and USD) and the choice of the
// default one; the forward button is enabled while a currency is chosen.
#include <widgora/foxclass.h>

#include <app/ff_dialogwidgets.h>
#include "dialogs/wizards/setup/ff_setupwiz.h"

class FOX16_HtmlLabel;

class FF_SetupWiz_Currency : public FF_SetupWizPage {
  FXX_DECLARE(FF_SetupWiz_Currency)
public:
  enum { ID_CURRENCY = FF_SetupWizPage::ID_LAST, ID_LAST };

  explicit FF_SetupWiz_Currency(FF_SetupWiz *wizard);

  long onCmdCurrency(FXObject *, FXSelector, void *);

  void enterForward() override;
  void enterBackward() override;
  void leaveForward() override;
  void init(VELK_DB_NODE *group) override;

  // Makes current the first entry equal to code (ignoring case).
  int toGui(const FXString &code);
  int checkInput(bool quiet);
  int fromGui(FXString &code);

private:
  FF_DIALOG_WIDGET(FXComboBox, currencyCombo, getCurrencyCombo);

  void check();

  FOX16_HtmlLabel *textLabel = nullptr;
};
