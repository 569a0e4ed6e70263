/*
 * Adds an account field below the condition rows and stores the chosen account as the rule's owner
 * id. checkInput(), setup() and fromGui() each run the base version first and stop on its negative
 * result, so the account is handled after the conditions went through.
 */
#include <dialogs/rules/ff_editaccountstatementrule.h>

#include <engine/lib/book/be_rule.h>
#include <velkano/error.h>

#include <app/ff_errorbox.h>
#include <app/ff_tr.h>
#include <editors/ff_accountedit.h>

FF_EditAccountStatementRule::FF_EditAccountStatementRule(FF_App *app, FXWindow *owner, const FXString &title,
                                                         FXuint opts)
    : FF_EditStatementRule(app, owner, title, opts) {
  new FXHorizontalSeparator(getContentFrame(), SEPARATOR_GROOVE | LAYOUT_FILL_X);
  auto *row = new FXHorizontalFrame(getContentFrame(), LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 0, 0);
  new FXLabel(row, FF_Tr("Account"), nullptr, LABEL_NORMAL | LAYOUT_CENTER_Y);
  accountEdit = new FF_AccountEdit(row, nullptr, 0, LAYOUT_FILL_X);
}

int FF_EditAccountStatementRule::checkInput(bool quiet) {
  if (int rv = FF_EditStatementRule::checkInput(quiet); rv < 0) return rv;
  if (accountEdit->getAccountId() != 0) return 0;
  if (!quiet) FF_ShowInputError(this, accountEdit, FF_N_("Please select the destination account"));
  return VELK_ERROR_BAD_DATA;
}

int FF_EditAccountStatementRule::setup(BE_RULE *rule, const VELK_DB_NODE *example) {
  if (int rv = FF_EditStatementRule::setup(rule, example); rv < 0) return rv;
  // The list is filled before the owner is selected in it. Owner id 0 means the rule names no
  // account yet; nothing is selected then, and checkInput() refuses Ok while the field's id is 0.
  accountEdit->reloadList();
  if (uint32_t owner = BE_Rule_GetOwnerId(rule); owner != 0) accountEdit->setAccountId(owner);
  return 0;
}

int FF_EditAccountStatementRule::fromGui(BE_RULE *rule) {
  if (int rv = FF_EditStatementRule::fromGui(rule); rv < 0) return rv;
  BE_Rule_SetOwnerId(rule, accountEdit->getAccountId());
  return 0;
}

bool FF_EditAccountStatementRule::editRule(FF_App *app, FXWindow *owner, const FXString &title, BE_RULE *rule,
                                           const VELK_DB_NODE *example) {
  // The constructor has already added the account row when run() appends the buttons, so they end
  // up below it.
  FF_EditAccountStatementRule dialog(app, ffDialogOwner(owner), title);
  return run(
      dialog, [&] { return dialog.setup(rule, example); }, rule);
}
