#pragma once
// A rule on bank statements (as FF_EditStatementRule) that also names the account which
// receives what the rule matches: the rule's owner id. Ok passes only with an account.
#include <app/ff_dialogwidgets.h>
#include <dialogs/rules/ff_editstatementrule.h>

class FF_AccountEdit;

class FF_EditAccountStatementRule : public FF_EditStatementRule {
public:
  FF_EditAccountStatementRule(FF_App *app, FXWindow *owner, const FXString &title, FXuint opts = DECOR_ALL);

  // The base check, then an account must be chosen: else -101 (unless quiet, "Please select
  // the destination account" with the focus on the account field).
  int checkInput(bool quiet) override;
  // The base setup, then the book's accounts, showing the rule's owner when it has one.
  int setup(BE_RULE *rule, const VELK_DB_NODE *example) override;
  // The base fromGui, then the owner id is the chosen account.
  int fromGui(BE_RULE *rule) override;

private:
  friend FF_DialogEntries ffBuiltInDialogs();  // the one caller; others go through ffDialogs()
  static bool editRule(FF_App *app, FXWindow *owner, const FXString &title, BE_RULE *rule, const VELK_DB_NODE *example);

  FF_DIALOG_WIDGET(FF_AccountEdit, accountEdit, getAccountEdit);
};
