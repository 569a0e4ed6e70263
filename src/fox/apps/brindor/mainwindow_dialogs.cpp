// The general dialogs the main window's menu opens, each through the program's table of
// dialog entries.
#include "mainwindow.h"

#include <engine/lib/book/be_book.h>

#include <app/ff_app.h>
#include <app/ff_dialogentries.h>
#include <app/ff_errorbox.h>
#include <app/ff_settings.h>
#include <app/ff_tr.h>

long MainWindow::onMenuExtraSessions(FXObject *, FXSelector, void *) {
  ffDialogs().editSessions(this, FF_Tr("Manage Sessions"));
  return 1;
}

long MainWindow::onMenuEditSettings(FXObject *, FXSelector, void *) {
  auto *app = dynamic_cast<FF_App *>(getApp());
  if (!ffDialogs().editSettings(app, this, FF_Tr("Application Settings")) || app == nullptr) return 1;
  // Kept at once: a program ended by a signal or a crash keeps what the user chose.
  if (const int rv = app->saveSettings(); rv < 0)
    FF_ShowErrorBox(app, this, FF_N_("Settings Not Kept"), FF_SettingsNotWrittenText(rv));
  return 1;
}

long MainWindow::onMenuEditManage(FXObject *, FXSelector sel, void *) {
  auto *app = dynamic_cast<FF_App *>(getApp());
  FF_DialogEntries &d = ffDialogs();
  switch (FXSELID(sel)) {
  case ID_EDIT_CURRENCIES: d.manageCurrencies(app, this, FF_Tr("Manage Currencies")); break;
  case ID_EDIT_TAXES: d.manageTaxes(app, this, FF_Tr("Manage Taxes")); break;
  case ID_EDIT_ITEMS: d.manageItems(app, this, FF_Tr("Manage Item Templates"), DECOR_ALL); break;
  case ID_EDIT_TRANSFER_TEMPLATES:
    d.manageTransfers(app, this, FF_Tr("Manage Transfer Templates"), BE_BOOK_TABLE_TYPE_BANKTRANSFERTEMPLATE);
    break;
  default: break;
  }
  return 1;
}
