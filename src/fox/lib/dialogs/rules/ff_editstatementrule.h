#pragma once
// Rules on bank statements, showing beside each condition the value of its field in an
// example statement (a statement's configuration group; may be none).
#include <velkano/holders.h>

#include <dialogs/rules/ff_editrule.h>

class FF_EditStatementRule : public FF_EditRule {
public:
  FF_EditStatementRule(FF_App *app, FXWindow *owner, const FXString &title, FXuint opts = DECOR_ALL);

  FXString getExampleValue(int fieldIndex) override;
  // Keeps a copy of example (or none), then toGui(rule) → its result.
  virtual int setup(BE_RULE *rule, const VELK_DB_NODE *example);

private:
  friend FF_DialogEntries ffBuiltInDialogs();  // the one caller; others go through ffDialogs()
  static bool editRule(FF_App *app, FXWindow *owner, const FXString &title, BE_RULE *rule, const VELK_DB_NODE *example);

  velk::DbNodePtr example;
};
