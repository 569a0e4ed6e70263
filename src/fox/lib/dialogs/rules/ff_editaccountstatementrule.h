#pragma once
// A rule on bank statements (as FF_EditStatementRule) that also names the account which
// receives what the rule matches: the rule's owner id. Ok passes only with an account.
#include <dialogs/rules/ff_editstatementrule.h>

class FF_AccountEdit;

class FF_EditAccountStatementRule : public FF_EditStatementRule {
public:
  FF_EditAccountStatementRule(FF_App *app, FXWindow *owner, const FXString &title, FXuint opts = DECOR_ALL, FXint x = 0,
                              FXint y = 0, FXint w = 0, FXint h = 0, FXint pl = 0, FXint pr = 0, FXint pt = 0,
                              FXint pb = 0, FXint hs = 0, FXint vs = 0);

  // The base check, then an account must be chosen: else -101 (unless quiet, "Please select
  // the destination account" with the focus on the account field).
  int checkInput(bool quiet) override;
  // The base setup, then the book's accounts, showing the rule's owner when it has one.
  int setup(BE_RULE *rule, const VELK_DB_NODE *example) override;
  // The base fromGui, then the owner id is the chosen account.
  int fromGui(BE_RULE *rule) override;

  FF_AccountEdit *getAccountEdit() const { return accountEdit; }

  static bool editRule(FF_App *app, FXWindow *owner, const FXString &title, BE_RULE *rule, const VELK_DB_NODE *example);

private:
  FF_AccountEdit *accountEdit = nullptr;
};
