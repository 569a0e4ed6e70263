/*
 * Shows a fixed text as a wizard page, with the intro and extro pages differing just in name and
 * wording. The pages take no input and store nothing, so entering them from either side enables
 * the forward button.
 */
#include "dialogs/wizards/setup/ff_setupwiz_text.h"

#include <app/ff_tr.h>

#include <velkgui/fox16_html.h>
#include "app/ff_dialog.h"

FXIMPLEMENT(FF_SetupWiz_Text, FF_SetupWizPage, nullptr, 0)

FF_SetupWiz_Text::FF_SetupWiz_Text(FF_SetupWiz *wiz, const FXString &name, const FXString &html)
    : FF_SetupWizPage(wiz, name) {
  textLabel = ffExplanation(this, html, LAYOUT_FILL_X | LAYOUT_FILL_Y);
  new FXSpring(this, LAYOUT_FILL_Y);
}

void FF_SetupWiz_Text::enterForward() {
  layout();
  // The button belongs to the wizard and is shared by its pages. Others, such as the currency
  // page, may leave it disabled, so it is set again on entry.
  getWizard()->enableNextButton();
}

void FF_SetupWiz_Text::enterBackward() { getWizard()->enableNextButton(); }

FXIMPLEMENT(FF_SetupWiz_Intro, FF_SetupWiz_Text, nullptr, 0)

FF_SetupWiz_Intro::FF_SetupWiz_Intro(FF_SetupWiz *wiz)
    : FF_SetupWiz_Text(wiz, "intro",
                       FF_Tr("This wizard will guide you through the process of setting up the database.")) {}

FXIMPLEMENT(FF_SetupWiz_Extro, FF_SetupWiz_Text, nullptr, 0)

FF_SetupWiz_Extro::FF_SetupWiz_Extro(FF_SetupWiz *wiz)
    : FF_SetupWiz_Text(wiz, "extro",
                       FF_Tr("<p>We have now all information needed to create a usable database.</p>"
                             "<p>If you click <i>Finish</i> now the database with the given specification will be "
                             "created.</p><p>Click <i>Cancel</i> to abort this process.")) {}
