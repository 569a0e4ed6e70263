/*
 * Shows a transfer form in a modal dialog for a set of entry functions that differ only in their
 * spec. runEntry looks up the spec, builds the dialog, fills the form from the statement and
 * writes the form back after Ok. checkInput rehearses that write on a scratch statement first, so
 * toGui must have run for the rehearsal to start from the edited statement's data. The template
 * buttons work between the form and the book and leave the caller's statement alone.
 */
#include <dialogs/transfers/ff_edittransfer.h>

#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_book_families.h>
#include <velkano/error.h>
#include <velkano/holders.h>
#include <velkano/logger.h>
#include <velkgui/fox16_html.h>

#include <app/ff_app.h>
#include <app/ff_dialogentries.h>
#include <app/ff_errorbox.h>
#include <app/ff_tr.h>
#include <editors/ff_transferedit.h>

// The enum starts two past FF_Dialog::ID_LAST, so 64 holds only while that base ends at 62. A new
// id in FF_Dialog stops the build here instead of silently moving both button ids.
static_assert(FF_EditTransfer::ID_LOADTMPL == 64 && FF_EditTransfer::ID_SAVETMPL == 65, "ids of the transfer editor");

FXDEFMAP(FF_EditTransfer) FF_EditTransferMap[] = {
    FXMAPFUNC(SEL_COMMAND, FF_EditTransfer::ID_LOADTMPL, FF_EditTransfer::onCmdLoadTmpl),
    FXMAPFUNC(SEL_COMMAND, FF_EditTransfer::ID_SAVETMPL, FF_EditTransfer::onCmdSaveTmpl),
};

FXIMPLEMENT(FF_EditTransfer, FF_Dialog, FF_EditTransferMap, ARRAYNUMBER(FF_EditTransferMap))

namespace {

// The form mode for saving a template, used whatever mode the form was built with.
constexpr int kTemplateMode = 2;
constexpr const char *kFormGroup = "transferEdit";

}  // namespace

// The three FF_EDITTRANSFER_ bits are stripped before the base sees the word, since they are not
// window decorations. The member options keeps the whole word.
FF_EditTransfer::FF_EditTransfer(FF_App *app, int mode, int jobType, FXWindow *owner, const FXString &title,
                                 FXuint opts)
    : FF_Dialog(owner, title, opts & ~FF_EDITTRANSFER_OPTIONS), app(app), jobType(jobType), options(opts) {
  FXVerticalFrame *frame = ffDialogFrame(this);
  label = ffExplanation(frame, FXString());
  // Only the date bit is passed on. It works unchanged as the form's own date bit because
  // ff_transferentries.cpp asserts that the two are equal.
  form = new FF_TransferEdit(app, mode, jobType, frame,
                             (opts & FF_EDITTRANSFER_WITH_DATE) | LAYOUT_FILL_X | LAYOUT_FILL_Y);
  new FXFrame(frame, LAYOUT_FILL_Y);
  FF_ButtonRow row = ffButtonRow(frame, this);
  if (opts & FF_EDITTRANSFER_LOAD_TEMPLATE)
    loadButton = new ThemeButton(row.row, FF_Tr("Load Template"), nullptr, this, ID_LOADTMPL,
                                 FXuint(BUTTON_NORMAL) | LAYOUT_LEFT);
  if (opts & FF_EDITTRANSFER_SAVE_TEMPLATE)
    saveButton = new ThemeButton(row.row, FF_Tr("Save Template"), nullptr, this, ID_SAVETMPL,
                                 FXuint(BUTTON_NORMAL) | LAYOUT_LEFT);
  // The name contains the job type's class and the full option word, so a dialog with template
  // buttons does not share its kept size with one without them.
  keepSettings(ffEditTransferConfigName(jobType, opts));
}

FF_EditTransfer::~FF_EditTransfer() = default;

void FF_EditTransfer::setText(const FXString &html) { label->setText(html); }

void FF_EditTransfer::init() {
  FF_Dialog::init();
  // Uses the name given to keepSettings in the constructor, the same one fini writes under.
  velk::DbNodePtr group = ffReadDialogConfig(getApp(), getSettingsName().text());
  form->init(VELK_DB_GetGroup(group.get(), VELK_DB_FLAGS_DEFAULT, kFormGroup));
}

void FF_EditTransfer::fini() {
  // The size group is the base that the form's sub-group is added to, so one write stores both and
  // neither replaces the other.
  velk::DbNodePtr group = ffSizeConfig(this);
  form->fini(VELK_DB_GetGroup(group.get(), VELK_DB_FLAGS_OVERWRITE_GROUPS, kFormGroup));
  ffWriteDialogConfig(getApp(), getSettingsName().text(), group.get());
}

int FF_EditTransfer::toGui(const BE_STATEMENT *st) {
  // Only the pointer is kept, so st must stay alive until the last checkInput.
  shown = st;
  return form->toGui(st);
}

int FF_EditTransfer::checkInput(bool quiet) {
  if (int rv = form->checkInput(quiet); rv != 0) return rv;
  // Starting from a copy of the shown statement gives the trial the same fields the real write
  // will meet, including those the form does not touch. Before any toGui an empty statement stands
  // in. The copy is dropped on return, so a failed trial leaves the caller's statement as it was.
  be::StatementPtr trial(shown ? BE_Statement_dup(shown) : BE_Statement_new());
  if (int rv = form->fromGui(trial.get()); rv < 0) {
    VELK_LOG_ERROR(FF_LOG_DOMAIN, "The form cannot be written (%d)", rv);
    if (!quiet) FF_ShowInputError(this, nullptr, FF_N_("The transfer cannot be stored as entered."));
    return rv;
  }
  return 0;
}

int FF_EditTransfer::fromGui(BE_STATEMENT *st) { return form->fromGui(st); }

int FF_EditTransfer::saveStatement(const BE_STATEMENT *st, int tableType) {
  BE_BOOK *book = app->getBook();
  if (!book) return VELK_ERROR_NOT_OPEN;
  // The ids are cleared on a copy because st is const and belongs to the caller, who may go on
  // using it under its own ids.
  be::StatementPtr copy(BE_Statement_dup(st));
  BE_Statement_SetId(copy.get(), 0);
  BE_Statement_SetDbId(copy.get(), 0);
  if (int rv = BE_Book_AddStatement(book, tableType, copy.get(), 1); rv < 0) {
    VELK_LOG_ERROR(FF_LOG_DOMAIN, "Unable to add statement (%d)", rv);
    return rv;
  }
  // Sent only after the book took the statement, so a failed add causes no reload of the views.
  app->signalTableChanged(tableType);
  return 0;
}

long FF_EditTransfer::onCmdLoadTmpl(FXObject *, FXSelector, void *) {
  BE_STATEMENT *picked = nullptr;
  if (!ffDialogs().pickTransfer(app, this, FF_Tr("Select Transfer"), BE_BOOK_TABLE_TYPE_BANKTRANSFERTEMPLATE,
                                &picked) ||
      !picked)
    return 1;
  // The picker hands over a copy that this function owns, and the holder frees it on each way out.
  be::StatementPtr tmpl(picked);
  // Goes to the form directly, not through the dialog's toGui, so shown still points to the
  // caller's statement. checkInput then tries the template's values on that statement, not on the
  // template.
  if (int rv = form->toGui(tmpl.get()); rv < 0)
    VELK_LOG_ERROR(FF_LOG_DOMAIN, "Unable to show the picked template (%d)", rv);
  return 1;
}

long FF_EditTransfer::onCmdSaveTmpl(FXObject *, FXSelector, void *) {
  VELK_LOG_DEBUG(FF_LOG_DOMAIN, "Button: Save Template");
  // The check is not quiet, so nothing further is shown here when it fails.
  if (form->checkInputForMode(false, kTemplateMode) < 0) return 1;
  // Begins with an empty statement, so the template holds what the form writes and nothing carried
  // over from the shown statement.
  be::StatementPtr st(BE_Statement_new());
  if (int rv = form->fromGuiForMode(st.get(), kTemplateMode); rv < 0) {
    // Nothing half-written is stored as a template.
    VELK_LOG_ERROR(FF_LOG_DOMAIN, "The form cannot be written as a template (%d)", rv);
    FF_ShowInputError(this, nullptr, FF_N_("The template cannot be stored as entered."));
    return 1;
  }
  if (int rv = saveStatement(st.get(), BE_BOOK_TABLE_TYPE_BANKTRANSFERTEMPLATE); rv < 0)
    FF_ShowDatabaseError(app, this, FF_N_("Unable to add statement (%d)"), rv);
  return 1;
}

bool FF_EditTransfer::runEntry(FF_TransferEntry entry, FF_App *app, int mode, FXWindow *owner, const FXString &title,
                               BE_STATEMENT *st, FXuint opts) {
  if (!st) {
    VELK_LOG_ERROR(FF_LOG_DOMAIN, "No statement");
    return false;
  }
  const FF_TransferEntrySpec &spec = ffTransferEntrySpec(entry);
  // The spec can add option bits but not remove any: a new standing order gets the date bit
  // 0x80000000 even if the caller left it out.
  FF_EditTransfer dialog(app, mode, spec.jobType, ffDialogOwner(owner), title, opts | spec.addedOpts);
  dialog.setText(FF_Tr(spec.text));
  if (!ffRunDialog(
          dialog, [&] { return dialog.toGui(st); }, [&] { return dialog.fromGui(st); }))
    return false;
  // Comes after fromGui because the form may write the flags itself, and setting the kind earlier
  // could be undone. Cancel returns before this line, so the flags then stay as they were.
  BE_Statement_SetFlags(st, ffTransferFlagsWithKind(BE_Statement_GetFlags(st), spec.kind));
  return true;
}

// Each entry runs the dialog on the statement with its spec (runEntry).
#define FF_EDITTRANSFER_ENTRY_DEFINE(name, entry)                                                             \
  bool FF_EditTransfer::name(FF_App *app, int mode, FXWindow *owner, const FXString &title, BE_STATEMENT *st, \
                             FXuint opts) {                                                                   \
    return runEntry(entry, app, mode, owner, title, st, opts);                                                \
  }
FF_EDITTRANSFER_ENTRY_DEFINE(editTransfer, FF_TRANSFER_ENTRY_TRANSFER)
FF_EDITTRANSFER_ENTRY_DEFINE(editInternalTransfer, FF_TRANSFER_ENTRY_INTERNAL)
FF_EDITTRANSFER_ENTRY_DEFINE(editNewStandingOrder, FF_TRANSFER_ENTRY_NEW_STANDING_ORDER)
FF_EDITTRANSFER_ENTRY_DEFINE(editStandingOrder, FF_TRANSFER_ENTRY_STANDING_ORDER)
FF_EDITTRANSFER_ENTRY_DEFINE(editSepaTransfer, FF_TRANSFER_ENTRY_SEPA)
FF_EDITTRANSFER_ENTRY_DEFINE(editNewSepaStandingOrder, FF_TRANSFER_ENTRY_NEW_SEPA_STANDING_ORDER)
FF_EDITTRANSFER_ENTRY_DEFINE(editSepaStandingOrder, FF_TRANSFER_ENTRY_SEPA_STANDING_ORDER)
