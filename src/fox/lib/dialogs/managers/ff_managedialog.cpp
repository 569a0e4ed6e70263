/*
 * Turns the reports of a list view into book writes and answers the view. A report goes through
 * the matching virtual write of the subclass, whose code then decides between showing an error and
 * broadcasting the table. Where the list may no longer match the book, it is read again by
 * reload(), for refused writes through a timeout. Without an open book the reports of changes are
 * taken as handled and nothing is stored.
 */
#include <dialogs/managers/ff_managedialog.h>

#include <velkano/error.h>
#include <velkano/logger.h>
#include <widgora/theme.h>

#include <app/ff_app.h>
#include <app/ff_errorbox.h>
#include <app/ff_tr.h>
#include <dialogs/ff_viewreports.h>
#include <views/ff_grouptree.h>
#include <views/ff_objectview.h>

FXDEFMAP(FF_ManageDialog) FF_ManageDialogMap[] = {
    FF_VIEW_REPORT_ENTRIES(FF_ManageDialog),
    FXMAPFUNC(SEL_TIMEOUT, FF_ManageDialog::ID_RELOAD, FF_ManageDialog::onReload),
};
FXIMPLEMENT_ABSTRACT(FF_ManageDialog, FF_Dialog, FF_ManageDialogMap, ARRAYNUMBER(FF_ManageDialogMap))

FF_ManageDialog::FF_ManageDialog(FF_App *app, FXWindow *owner, const FXString &title, FXuint opts)
    : FF_Dialog(owner, title, opts), app(app) {
  frame = ffDialogFrame(this);
}

// A reload may still be pending when the dialog goes; its timeout must not reach a destroyed
// object.
FF_ManageDialog::~FF_ManageDialog() { getApp()->removeTimeout(this, ID_RELOAD); }

void FF_ManageDialog::addCloseButton() {
  new FXHorizontalSeparator(frame, SEPARATOR_GROOVE | LAYOUT_FILL_X);
  auto *row = new FXHorizontalFrame(frame, LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 0, 0);
  // The button sends the dialog's Ok, so run() gives true for it.
  new ThemeButton(row, FF_Tr("Close"), nullptr, this, ID_ACCEPT,
                  BUTTON_NORMAL | BUTTON_DEFAULT | BUTTON_INITIAL | LAYOUT_RIGHT);
}

void FF_ManageDialog::manageView(FF_ObjectView *view, const char *name, const FF_FallbackSize &fallback) {
  view->setTarget(this);
  view->setSelector(ID_VIEW);
  keepSettings(name, fallback, view->getGroupTree());
}

// These defaults store nothing yet return 0, which passes as success and still broadcasts the
// table. A subclass overrides the ones whose reports its view sends.
int FF_ManageDialog::addRecord(void *) { return 0; }
int FF_ManageDialog::writeRecord(void *, const void *) { return 0; }
int FF_ManageDialog::deleteRecord(void *) { return 0; }

const char *FF_ManageDialog::deleteStep() const { return FF_N_("Could not delete the record (%d)"); }

long FF_ManageDialog::afterStore(int rv, const char *step) {
  if (rv < 0) {
    VELK_LOG_ERROR(FF_LOG_DOMAIN, "Return code: %d", rv);
    FF_ShowDatabaseError(app, this, step, rv);
  } else {
    app->signalTableChanged(recordTable());
  }
  return 1;
}

// The view is still inside its own handler when it gets this answer. Reading the list anew at once
// would replace the rows it is working on, so the reload waits for the event loop.
long FF_ManageDialog::afterReplace(int rv, const char *step) {
  const long answer = ffViewStoreAnswer(app, this, step, rv);
  if (answer == FF_VIEW_STORED)
    app->signalTableChanged(recordTable());
  else
    getApp()->addTimeout(this, ID_RELOAD, 0);
  return answer;
}

long FF_ManageDialog::onReload(FXObject *, FXSelector, void *) {
  reload();
  return 1;
}

long FF_ManageDialog::onViewInserted(FXObject *, FXSelector, void *ptr) {
  if (app == nullptr || app->getBook() == nullptr || ptr == nullptr) return 1;
  const int rv = addRecord(ptr);
  // A refused add is shown in words and the view offers its dialog again with what was typed.
  if (rv < 0) return ffViewStoreAnswer(app, this, "Could not add the record (%d)", rv);
  return afterStore(rv, "Could not add the record (%d)");
}

long FF_ManageDialog::onViewReplaced(FXObject *sender, FXSelector, void *ptr) {
  if (app == nullptr || app->getBook() == nullptr || ptr == nullptr) return 1;
  // A sender that is no object view gives a NULL base; replaceIn then refuses with
  // VELK_ERROR_INVALID and does not overwrite a record blindly.
  auto *view = dynamic_cast<FF_ObjectView *>(sender);
  return afterReplace(writeRecord(ptr, view ? view->getEditBase() : nullptr), "Could not write the record (%d)");
}

long FF_ManageDialog::onViewDeleted(FXObject *, FXSelector, void *ptr) {
  if (app == nullptr || app->getBook() == nullptr) return 1;
  // NULL: the application deleted records (and broadcast them); the view shows the rest.
  if (ptr == nullptr) {
    reload();
    return 1;
  }
  // A refused delete (changed or deleted elsewhere meanwhile) brings the row back as the book
  // holds it.
  const int rv = deleteRecord(ptr);
  if (rv < 0) getApp()->addTimeout(this, ID_RELOAD, 0);
  // The view gets 1 for a refused delete as well, so it is the reload that restores the row.
  return afterStore(rv, deleteStep());
}

long FF_ManageDialog::onViewOpened(FXObject *, FXSelector, void *) {
  VELK_LOG_INFO(FF_LOG_DOMAIN, "Record opened for editing");
  return 1;
}

// The view is filled as the dialog's first step. reload() has no result, so a failed read does not
// keep the dialog from opening. Nothing is collected at the end, since each change was stored when
// it was reported.
bool FF_ManageDialog::run() {
  return ffRunDialog(
      *this,
      [this] {
        reload();
        return 0;
      },
      nullptr);
}

// Asked anew on each call and not kept, so a write goes to the book that is open at that moment.
BE_BOOK *FF_ManageDialog::openBook() const { return app ? app->getBook() : nullptr; }
