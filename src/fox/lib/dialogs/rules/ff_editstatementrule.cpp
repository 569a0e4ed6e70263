/*
 * Fixes the field table to the one for statements and answers the base class's requests for
 * example values from the dialog's own copy of an example statement.
 */
#include <dialogs/rules/ff_editstatementrule.h>

#include <velkano/dbnode.h>

FF_EditStatementRule::FF_EditStatementRule(FF_App *app, FXWindow *owner, const FXString &title, FXuint opts)
    : FF_EditRule(app, kFF_StatementRuleFields, owner, title, opts) {}

FXString FF_EditStatementRule::getExampleValue(int fieldIndex) {
  if (fieldIndex < 0 || fieldIndex >= ffRuleTableSize(kFF_StatementRuleFields)) return FXString();
  return ffRuleExampleValue(example.get(), kFF_StatementRuleFields[fieldIndex].key);
}

int FF_EditStatementRule::setup(BE_RULE *rule, const VELK_DB_NODE *ex) {
  // The copy must be in place before toGui(), which asks getExampleValue() about each row whose
  // field the table knows.
  example.reset(ex ? VELK_DB_Group_dup(ex) : nullptr);
  return toGui(rule);
}

bool FF_EditStatementRule::editRule(FF_App *app, FXWindow *owner, const FXString &title, BE_RULE *rule,
                                    const VELK_DB_NODE *example) {
  FF_EditStatementRule dialog(app, ffDialogOwner(owner), title);
  return run(
      dialog, [&] { return dialog.setup(rule, example); }, rule);
}
