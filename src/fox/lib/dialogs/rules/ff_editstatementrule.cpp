#include <dialogs/rules/ff_editstatementrule.h>

#include <velkano/dbnode.h>

FF_EditStatementRule::FF_EditStatementRule(FF_App *app, FXWindow *owner, const FXString &title, FXuint opts, FXint x,
                                           FXint y, FXint w, FXint h, FXint pl, FXint pr, FXint pt, FXint pb, FXint hs,
                                           FXint vs)
    : FF_EditRule(app, kFF_StatementRuleFields, owner, title, opts, x, y, w, h, pl, pr, pt, pb, hs, vs) {}

FXString FF_EditStatementRule::getExampleValue(int fieldIndex) {
  if (fieldIndex < 0 || fieldIndex >= ffRuleTableSize(kFF_StatementRuleFields)) return FXString();
  return ffRuleExampleValue(example.get(), kFF_StatementRuleFields[fieldIndex].key);
}

int FF_EditStatementRule::setup(BE_RULE *rule, const VELK_DB_NODE *ex) {
  example.reset(ex ? VELK_DB_Group_dup(ex) : nullptr);
  return toGui(rule);
}

bool FF_EditStatementRule::editRule(FF_App *app, FXWindow *owner, const FXString &title, BE_RULE *rule,
                                    const VELK_DB_NODE *example) {
  FF_EditStatementRule dialog(app, owner, title);
  return run(
      dialog, [&] { return dialog.setup(rule, example); }, rule);
}
