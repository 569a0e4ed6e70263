#pragma once
// "db": back end and path of the new database; the forward button is enabled while they
// give a valid URL.
#include <widgora/foxclass.h>

#include <app/ff_dialogwidgets.h>
#include "dialogs/ff_dbpathinput.h"
#include "dialogs/wizards/setup/ff_setupwiz.h"

class FOX16_HtmlLabel;

class FF_SetupWiz_Db : public FF_SetupWizPage {
  FXX_DECLARE(FF_SetupWiz_Db)
public:
  enum { ID_PATH = FF_SetupWizPage::ID_LAST, ID_SELECT_PATH, ID_MODULE, ID_LAST };

  explicit FF_SetupWiz_Db(FF_SetupWiz *wizard);

  long onCmdPath(FXObject *, FXSelector, void *);
  long onChgPath(FXObject *, FXSelector, void *);
  long onCmdSelectPath(FXObject *, FXSelector, void *);
  long onCmdModule(FXObject *, FXSelector, void *);

  void enterForward() override;
  void enterBackward() override;
  void leaveForward() override;
  void init(VELK_DB_NODE *group) override;

  int toGui(const FXString &url);
  int checkInput(bool quiet);
  int fromGui(FXString &url);
  void updateModuleInfo(int index);

  FXComboBox *getModuleCombo() const { return input.module; }
  FXTextField *getPathField() const { return input.path; }
  FXLabel *getPathLabel() const { return input.pathLabel; }

private:
  FF_DIALOG_WIDGET(FOX16_HtmlLabel, helpLabel, getHelpLabel);

  // checkInput quietly, then the forward button follows its result.
  void check();

  FOX16_HtmlLabel *textLabel = nullptr;
  FF_DbPathInput input;
};
