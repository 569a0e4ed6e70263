#pragma once
// The conditions of a matching rule: up to four rows of field, operator and operand over a
// table of fields, and whether all of them or any must hold. Subclasses show the value a
// field has in an example record (FF_EditStatementRule) and ask for the account that
// receives what the rule matches (FF_EditAccountStatementRule).
//
// Conditions the rows cannot show, and keys or operators the tables lack, are written back
// unchanged (see ff_ruleexpression.h).
#include <widgora/foxclass.h>

#include <string>
#include <vector>

#include <app/ff_dialog.h>
#include <app/ff_ruleexpression.h>

class FF_App;
class ThemeComboBox;
typedef struct BE_RULE BE_RULE;

class FF_EditRule : public FF_Dialog {
  FXX_DECLARE(FF_EditRule)
public:
  enum {
    ID_ALLMATCH = FF_Dialog::ID_LAST,
    ID_FIELD,
    ID_OPERATOR,
    ID_OPERAND,
    ID_VALUE,
    ID_LAST,
  };
  static constexpr int kRows = 4;

  FF_EditRule(FF_App *app, const FF_RuleField *fields, FXWindow *owner, const FXString &title, FXuint opts = DECOR_ALL);

  // The separator and the Cancel/Ok row, after the rows a subclass adds.
  void addButtonRow();
  // What every static entry does before the run: the button row, the size 440 x 400 and
  // the kept size under "FF_EditRule" (shared by the three rule dialogs).
  void prepareEntry();

  // Shows the rule's combine mode and conditions → 0.
  virtual int toGui(const BE_RULE *rule);
  // Refuses a row begun without its field or operator (such a row would be dropped), and a
  // rule without any condition → 0 or VELK_ERROR_NO_DATA; unless quiet the user is told and
  // the combo to choose in gets the focus.
  int checkInput(bool quiet) override;
  // Writes the combine mode (1 when all must match, else 0) and the expression → 0.
  virtual int fromGui(BE_RULE *rule);
  // The value field fieldIndex has in the example; the base has none (empty).
  virtual FXString getExampleValue(int fieldIndex);

  long onCmdFieldChanged(FXObject *, FXSelector, void *);
  long onCmdOperatorChanged(FXObject *, FXSelector, void *);

  FXCheckButton *getAllMatchCheck() const { return allMatchCheck; }
  ThemeComboBox *getFieldCombo(int row) const { return fieldCombos[row]; }
  ThemeComboBox *getOperatorCombo(int row) const { return operatorCombos[row]; }
  FXTextField *getOperandField(int row) const { return operandFields[row]; }
  FXTextField *getValueField(int row) const { return valueFields[row]; }

private:
  friend FF_DialogEntries ffBuiltInDialogs();  // the one caller; others go through ffDialogs()
  // Runs the dialog over a caller's field table, without example values.
  static bool editRule(FF_App *app, const FF_RuleField *fields, FXWindow *owner, const FXString &title, BE_RULE *rule);

protected:
  // The frame subclasses add their rows to, before addButtonRow.
  FXVerticalFrame *getContentFrame() const { return contentFrame; }
  FF_App *getAppObject() const { return app; }
  // Shows the example value of the row's field (or "---" without one).
  void showExampleValue(int row);
  // The shared static entry: the button row, the kept size, setup, the run, fromGui on Ok.
  static bool run(FF_EditRule &dialog, const std::function<int()> &setup, BE_RULE *rule);

private:
  int rowOf(FXObject *sender, ThemeComboBox *const *combos) const;

  FF_App *app = nullptr;
  const FF_RuleField *fields = nullptr;
  FXVerticalFrame *contentFrame = nullptr;
  FXCheckButton *allMatchCheck = nullptr;
  ThemeComboBox *fieldCombos[kRows] = {};
  ThemeComboBox *operatorCombos[kRows] = {};
  FXTextField *operandFields[kRows] = {};
  FXTextField *valueFields[kRows] = {};
  // Per row the stored key and token the tables lack (written back while the user leaves
  // the combo alone), and the lines no row shows.
  std::string keptKeys[kRows];
  std::string keptTokens[kRows];
  std::vector<std::string> keptLines;
};
