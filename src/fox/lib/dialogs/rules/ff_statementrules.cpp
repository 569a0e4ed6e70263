#include <dialogs/rules/ff_statementrules.h>

#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_book_families.h>
#include <engine/lib/book/be_rule.h>
#include <engine/lib/book/be_statement.h>
#include <velkano/holders.h>
#include <velkano/logger.h>
#include <widgora/popup.h>

#include <app/ff_app.h>
#include <app/ff_dialogentries.h>
#include <app/ff_menucommand.h>
#include <app/ff_tr.h>
#include <views/ff_editstore.h>
#include <views/ff_objectview.h>

namespace {

bool filled(const char *s) { return s && *s; }

// The rule text keeps one condition a line: an operand ends at its first line feed (the
// rule editor turns typed line feeds into blanks for the same reason).
FXString firstLine(const char *s) {
  FXString text(s ? s : "");
  const FXint end = text.find('\n');
  return end < 0 ? text : text.left(end);
}

void addCondition(FXString &expr, const char *field, const char *op, const char *operand) {
  if (!filled(operand)) return;
  expr += field;
  expr += '\t';
  expr += op;
  expr += '\t';
  expr += firstLine(operand);
  expr += '\n';
}

}  // namespace

bool ffCanMakeStatementRule(const BE_STATEMENT *st, FF_StatementRuleKind kind) {
  if (st == nullptr) return false;
  switch (kind) {
  case FF_StatementRuleKind::Purpose: return filled(BE_Statement_GetPurpose(st));
  case FF_StatementRuleKind::Name: return filled(BE_Statement_GetRemoteName(st));
  case FF_StatementRuleKind::Iban:
    if (!filled(BE_Statement_GetRemoteIban(st))) VELK_LOG_DEBUG(FF_LOG_DOMAIN, "No remote IBAN");
    return filled(BE_Statement_GetRemoteIban(st));
  case FF_StatementRuleKind::Account:
    return filled(BE_Statement_GetRemoteBankCode(st)) && filled(BE_Statement_GetRemoteAccountNumber(st));
  }
  return false;
}

FXString ffStatementRuleExpression(const BE_STATEMENT *st, FF_StatementRuleKind kind, FF_IbanRuleForm ibanForm) {
  FXString expr;
  switch (kind) {
  case FF_StatementRuleKind::Purpose: addCondition(expr, "purpose", "?contains", BE_Statement_GetPurpose(st)); break;
  case FF_StatementRuleKind::Name: addCondition(expr, "remotename", "?contains", BE_Statement_GetRemoteName(st)); break;
  case FF_StatementRuleKind::Iban:
    if (ibanForm == FF_IbanRuleForm::WithBic) {
      addCondition(expr, "remotebic", "==", BE_Statement_GetRemoteBic(st));
      addCondition(expr, "remoteiban", "==", BE_Statement_GetRemoteIban(st));
    } else {
      addCondition(expr, "remoteiban", "?contains", BE_Statement_GetRemoteIban(st));
    }
    break;
  case FF_StatementRuleKind::Account:
    addCondition(expr, "remotebankcode", "==", BE_Statement_GetRemoteBankCode(st));
    addCondition(expr, "remoteaccountnumber", "==", BE_Statement_GetRemoteAccountNumber(st));
    break;
  }
  return expr;
}

bool ffStatementRuleMatchesAll(FF_StatementRuleKind kind, FF_IbanRuleForm ibanForm) {
  return kind == FF_StatementRuleKind::Account ||
         (kind == FF_StatementRuleKind::Iban && ibanForm == FF_IbanRuleForm::WithBic);
}

int ffCreateStatementRule(FF_App *app, FXWindow *owner, const BE_STATEMENT *st, FF_StatementRuleKind kind,
                          FF_IbanRuleForm ibanForm) {
  if (app == nullptr || app->getBook() == nullptr || st == nullptr) return 0;
  be::RulePtr rule(BE_Rule_new());
  BE_Rule_SetOwnerType(rule.get(), BE_BOOK_TABLE_TYPE_ACCOUNT);
  BE_Rule_SetTypeId(rule.get(), BE_BOOK_TABLE_TYPE_BANKSTATEMENT);
  if (ffStatementRuleMatchesAll(kind, ibanForm)) BE_Rule_SetCombineMode(rule.get(), 1);
  const FXString expr = ffStatementRuleExpression(st, kind, ibanForm);
  if (!expr.empty()) BE_Rule_SetExpression(rule.get(), expr.text());
  velk::DbNodePtr example(VELK_DB_Group_new("example"));
  BE_Statement_toDb(st, example.get());
  // A refused add offers the dialog again with what was typed.
  int rv = 0;
  const long answer = ffAddUntilStored(
      app, owner, "Unable to add rule (%d)",
      [&] {
        return ffDialogs().editAccountStatementRule(app, owner, FF_Tr("Create a Filter Rule"), rule.get(),
                                                    example.get());
      },
      [&] { return rv = BE_Book_AddRule(app->getBook(), BE_BOOK_TABLE_TYPE_RULE, rule.get(), 1); });
  if (answer == FF_VIEW_STORED) return 1;
  return answer == FF_VIEW_STORE_KEEP_INPUT ? 0 : rv;
}

void ffAddRuleCascade(FXMenuPane *pane, FXMenuPane *rules, FXObject *target, const BE_STATEMENT *st,
                      const FF_RuleCommandIds &ids) {
  auto entry = [&](const char *text, FXSelector id, FF_StatementRuleKind kind) {
    ffMenuCommand(rules, text, target, id, ffCanMakeStatementRule(st, kind));
  };
  entry("by purpose", ids.purpose, FF_StatementRuleKind::Purpose);
  entry("by name", ids.name, FF_StatementRuleKind::Name);
  ffMenuSeparator(rules);
  entry("by IBAN", ids.iban, FF_StatementRuleKind::Iban);
  entry("by account", ids.account, FF_StatementRuleKind::Account);
  ffMenuCascade(pane, "Create a Filter Rule", rules);
}

void ffRunRulePopup(FXMenuPane *pane, FXObject *target, const BE_STATEMENT *st, const FF_RuleCommandIds &ids,
                    const FXEvent *event) {
  FXMenuPane rules(pane->getOwner());
  ffAddRuleCascade(pane, &rules, target, st, ids);
  ffMenuSeparator(pane);
  ffMenuCommand(pane, "Back", pane, FXWindow::ID_UNPOST);
  FXXRunPopup(pane, event->root_x, event->root_y);
}

FF_StatementRuleKind ffRuleKindOf(FXSelector id, const FF_RuleCommandIds &ids) {
  if (id == ids.name) return FF_StatementRuleKind::Name;
  if (id == ids.iban) return FF_StatementRuleKind::Iban;
  if (id == ids.account) return FF_StatementRuleKind::Account;
  return FF_StatementRuleKind::Purpose;
}
