#pragma once
// Matching rules made from a bank statement ("Create a Filter Rule" on the statement page
// and in the confirmation of imported transactions): one condition per field of the
// statement, in the rule expression text, each operand the field's first line as it
// stands (the query form escapes it). The user completes the rule, its destination account
// above all, in the rule editor; an accepted rule is stored in the book.
#include <fx.h>

typedef struct BE_STATEMENT BE_STATEMENT;
class FF_App;

enum class FF_StatementRuleKind { Purpose, Name, Iban, Account };

// How "by IBAN" tests: the IBAN alone with "?contains", or BIC and IBAN each with "==".
enum class FF_IbanRuleForm { Contains, WithBic };

// The statement has what a rule of that kind needs (the menu entry is enabled).
bool ffCanMakeStatementRule(const BE_STATEMENT *st, FF_StatementRuleKind kind);
// The expression text of the rule; empty when the statement has none of its fields.
FXString ffStatementRuleExpression(const BE_STATEMENT *st, FF_StatementRuleKind kind, FF_IbanRuleForm ibanForm);
// Every condition must match: the rules on several fields.
bool ffStatementRuleMatchesAll(FF_StatementRuleKind kind, FF_IbanRuleForm ibanForm);

// Opens the rule editor on a new rule made from the statement and stores the accepted rule
// (table of rules); a refused store is shown in words and the editor offered again with what
// was typed → 1 stored, 0 cancelled (nothing stored), negative when the store failed and the
// input cannot be offered again. The caller broadcasts or reacts.
int ffCreateStatementRule(FF_App *app, FXWindow *owner, const BE_STATEMENT *st, FF_StatementRuleKind kind,
                          FF_IbanRuleForm ibanForm);

// The message ids a menu gives its four rule commands.
struct FF_RuleCommandIds {
  FXSelector purpose, name, iban, account;
};
// Adds to pane the cascade "Create a Filter Rule" on rules (the caller's, living as long as
// pane): "by purpose" and "by name", a separator, "by IBAN" and "by account", each sent to
// target and enabled when st has what its rule needs.
void ffAddRuleCascade(FXMenuPane *pane, FXMenuPane *rules, FXObject *target, const BE_STATEMENT *st,
                      const FF_RuleCommandIds &ids);
// Ends pane with the cascade of ffAddRuleCascade, a separator and "Back", and runs it at the
// pointer of the right-button event.
void ffRunRulePopup(FXMenuPane *pane, FXObject *target, const BE_STATEMENT *st, const FF_RuleCommandIds &ids,
                    const FXEvent *event);
// The kind of rule a command id of ids stands for; Purpose for any other id.
FF_StatementRuleKind ffRuleKindOf(FXSelector id, const FF_RuleCommandIds &ids);
