#pragma once
// The first and the last page of the setup wizard: a text, and the forward button enabled.
#include <widgora/foxclass.h>

#include <app/ff_dialogwidgets.h>
#include "dialogs/wizards/setup/ff_setupwiz.h"

class FOX16_HtmlLabel;

class FF_SetupWiz_Text : public FF_SetupWizPage {
  FXX_DECLARE(FF_SetupWiz_Text)
public:
  FF_SetupWiz_Text(FF_SetupWiz *wizard, const FXString &name, const FXString &html);
  void enterForward() override;
  void enterBackward() override;

private:
  FF_DIALOG_WIDGET(FOX16_HtmlLabel, textLabel, getTextLabel);
};

// "intro": what the wizard does.
class FF_SetupWiz_Intro : public FF_SetupWiz_Text {
  FXX_DECLARE(FF_SetupWiz_Intro)
public:
  explicit FF_SetupWiz_Intro(FF_SetupWiz *wizard);
};

// "extro": Finish creates the database.
class FF_SetupWiz_Extro : public FF_SetupWiz_Text {
  FXX_DECLARE(FF_SetupWiz_Extro)
public:
  explicit FF_SetupWiz_Extro(FF_SetupWiz *wizard);
};
