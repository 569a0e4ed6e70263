/*
 * Edits a rule's expression as rows of field, operator and operand, and its combine mode as a
 * check box. toGui() parses the expression into the widgets and sets aside what they cannot show:
 * unknown keys and tokens per row, surplus lines for the whole rule. checkInput() counts these as
 * input, and fromGui() writes them back with the rows. The static run() ties the steps together
 * for this class and its subclasses, which supply example values through getExampleValue().
 */
#include <dialogs/rules/ff_editrule.h>

#include <engine/lib/book/be_rule.h>
#include <velkano/dbnode.h>
#include <velkano/logger.h>
#include <widgora/theme.h>

#include <app/ff_errorbox.h>
#include <app/ff_tr.h>
#include <velkano/error.h>

static_assert(FF_EditRule::ID_ALLMATCH == 62 && FF_EditRule::ID_VALUE == 66, "ids of the rule dialogs");

namespace {

// "(select)" and the translated labels of a table; at most maxVisible rows show at once.
ThemeComboBox *tableCombo(FXComposite *parent, FXObject *target, FXSelector id, const FF_RuleField *table,
                          int maxVisible) {
  auto *combo =
      new ThemeComboBox(parent, 20, target, id,
                        FXuint(COMBOBOX_STATIC) | FRAME_SUNKEN | FRAME_THICK | LAYOUT_FILL_X | LAYOUT_FILL_COLUMN);
  // Entry 0 is "(select)", so table index i sits at entry i + 1, and the other methods add or
  // subtract this 1. The loop below needs a table that ends with a null key.
  combo->appendItem(FF_Tr("(select)"));
  for (int i = 0; table[i].key; i++) combo->appendItem(FF_Tr(table[i].label));
  combo->setNumVisible(FXMIN(maxVisible, combo->getNumItems()));
  return combo;
}

// The key of the combo's entry, or the key kept from the stored text for "(select)".
std::string chosenKey(const ThemeComboBox *combo, const FF_RuleField *table, const std::string &kept) {
  const int entry = combo->getCurrentItem();
  return entry > 0 ? std::string(table[entry - 1].key) : kept;
}

}  // namespace

FXDEFMAP(FF_EditRule) FF_EditRuleMap[] = {
    FXMAPFUNC(SEL_COMMAND, FF_EditRule::ID_FIELD, FF_EditRule::onCmdFieldChanged),
    FXMAPFUNC(SEL_COMMAND, FF_EditRule::ID_OPERATOR, FF_EditRule::onCmdOperatorChanged),
};
FXIMPLEMENT(FF_EditRule, FF_Dialog, FF_EditRuleMap, ARRAYNUMBER(FF_EditRuleMap))

FF_EditRule::FF_EditRule(FF_App *app, const FF_RuleField *fields, FXWindow *owner, const FXString &title, FXuint opts)
    : FF_Dialog(owner, title, opts), app(app), fields(fields) {
  contentFrame = ffDialogFrame(this);
  allMatchCheck = new FXCheckButton(contentFrame, FF_Tr("All rules must match"), this, ID_ALLMATCH);
  // With MATRIX_BY_COLUMNS the matrix fills row by row in the order of creation: four headers,
  // then four widgets per condition. A widget added or left out here shifts what follows into the
  // wrong columns.
  auto *matrix = new FXMatrix(contentFrame, 4, FXuint(MATRIX_BY_COLUMNS) | LAYOUT_FILL_X, 0, 0, 0, 0, 4, 4, 4, 4, 4, 4);
  for (const char *header :
       {FF_N_("Field"), FF_N_("Operator"), FF_N_("Operand"), FF_N_("Current Field Value (Don't change)")})
    new FXLabel(matrix, FF_Tr(header));
  for (int row = 0; row < kRows; row++) {
    fieldCombos[row] = tableCombo(matrix, this, ID_FIELD, fields, 10);
    operatorCombos[row] = tableCombo(matrix, this, ID_OPERATOR, kFF_RuleOperators, 9);
    operandFields[row] =
        new FXTextField(matrix, 40, this, ID_OPERAND,
                        FXuint(TEXTFIELD_NORMAL) | TEXTFIELD_ENTER_ONLY | LAYOUT_FILL_X | LAYOUT_FILL_COLUMN);
    valueFields[row] = new FXTextField(matrix, 40, this, ID_VALUE,
                                       FXuint(FRAME_RIDGE) | TEXTFIELD_READONLY | LAYOUT_FILL_X | LAYOUT_FILL_COLUMN);
    valueFields[row]->setBackColor(getApp()->getBaseColor());
  }
}

void FF_EditRule::addButtonRow() { ffOkCancelRow(contentFrame, this); }

int FF_EditRule::rowOf(FXObject *sender, ThemeComboBox *const *combos) const {
  for (int row = 0; row < kRows; row++)
    if (combos[row] == sender) return row;
  return -1;
}

void FF_EditRule::showExampleValue(int row) {
  const int entry = fieldCombos[row]->getCurrentItem();
  if (entry <= 0) return;
  // Entry 3 of the combo asks for field 2 of the table. The call is virtual, so this must not run
  // from the base constructor, where a subclass's version is not reached yet.
  const FXString value = getExampleValue(entry - 1);
  valueFields[row]->setText(value.empty() ? FXString("---") : value);
  if (value.empty())
    valueFields[row]->disable();
  else
    valueFields[row]->enable();
}

long FF_EditRule::onCmdFieldChanged(FXObject *sender, FXSelector, void *) {
  const int row = rowOf(sender, fieldCombos);
  if (row < 0) return 1;
  // The user's choice overrides the stored key. If it stayed, chosenKey() would write it back
  // after the user picked "(select)" to remove the condition.
  keptKeys[row].clear();
  // "(select)" removes the condition: its operator and operand go with it.
  if (fieldCombos[row]->getCurrentItem() <= 0) {
    operatorCombos[row]->setCurrentItem(0);
    keptTokens[row].clear();
    operandFields[row]->setText(FXString());
  }
  showExampleValue(row);
  return 1;
}

long FF_EditRule::onCmdOperatorChanged(FXObject *sender, FXSelector, void *) {
  if (const int row = rowOf(sender, operatorCombos); row >= 0) keptTokens[row].clear();
  return 1;
}

FXString FF_EditRule::getExampleValue(int) { return FXString(); }

int FF_EditRule::toGui(const BE_RULE *rule) {
  allMatchCheck->setCheck(BE_Rule_GetCombineMode(rule) == 1);
  const FF_RuleExpression e = ffParseRuleExpression(BE_Rule_GetExpression(rule), kRows);
  for (int row = 0; row < kRows; row++) {
    // Each row is blanked first, so a rule with 2 conditions leaves rows 2 and 3 empty, and no key
    // or token from an earlier call survives.
    fieldCombos[row]->setCurrentItem(0);
    operatorCombos[row]->setCurrentItem(0);
    operandFields[row]->setText(FXString());
    keptKeys[row].clear();
    keptTokens[row].clear();
    if (row >= static_cast<int>(e.rows.size())) continue;
    const FF_RuleCondition &c = e.rows[row];
    // A key the table lacks leaves the combo at "(select)" and goes to keptKeys. The combo must be
    // set before showExampleValue(), which reads its entry.
    if (const int field = ffFindRuleKey(fields, c.key); field >= 0) {
      fieldCombos[row]->setCurrentItem(field + 1);
      showExampleValue(row);
    } else {
      keptKeys[row] = c.key;
    }
    if (const int op = ffFindRuleKey(kFF_RuleOperators, c.token); op >= 0)
      operatorCombos[row]->setCurrentItem(op + 1);
    else
      keptTokens[row] = c.token;
    operandFields[row]->setText(FXString(c.operand.data(), static_cast<FXint>(c.operand.size())));
  }
  keptLines = e.kept;
  return 0;
}

int FF_EditRule::checkInput(bool quiet) {
  // Lines that no row shows count as conditions, so a rule that has them passes even with four
  // blank rows.
  bool anyCondition = !keptLines.empty();
  for (int row = 0; row < kRows; row++) {
    // A kept key or token counts as chosen although its combo shows "(select)"; otherwise an
    // operator the table lacks would block Ok. An empty operand is accepted, and a wholly blank
    // row is passed over.
    const bool hasField = fieldCombos[row]->getCurrentItem() > 0 || !keptKeys[row].empty();
    const bool hasOperator = operatorCombos[row]->getCurrentItem() > 0 || !keptTokens[row].empty();
    const bool hasOperand = !operandFields[row]->getText().empty();
    if (!hasField && (hasOperator || hasOperand))
      return FF_RefuseInput(quiet, this, fieldCombos[row], FF_N_("Please choose the field of each condition"),
                            VELK_ERROR_NO_DATA);
    if (hasField && !hasOperator)
      return FF_RefuseInput(quiet, this, operatorCombos[row], FF_N_("Please choose the operator of each condition"),
                            VELK_ERROR_NO_DATA);
    anyCondition = anyCondition || hasField;
  }
  if (!anyCondition)
    return FF_RefuseInput(quiet, this, fieldCombos[0], FF_N_("Please choose a field and an operator"),
                          VELK_ERROR_NO_DATA);
  return FF_Dialog::checkInput(quiet);
}

int FF_EditRule::fromGui(BE_RULE *rule) {
  BE_Rule_SetCombineMode(rule, allMatchCheck->getCheck() ? 1 : 0);
  std::vector<FF_RuleCondition> rows;
  for (int row = 0; row < kRows; row++) {
    const FXString operand = operandFields[row]->getText();
    // Blank rows go in too, as three empty strings.
    rows.push_back({chosenKey(fieldCombos[row], fields, keptKeys[row]),
                    chosenKey(operatorCombos[row], kFF_RuleOperators, keptTokens[row]),
                    std::string(operand.text(), operand.length())});
  }
  BE_Rule_SetExpression(rule, ffWriteRuleExpression(rows, keptLines).c_str());
  return 0;
}

// Must run once, after the subclass constructor: a second call would add another button row, and
// an earlier one would put the buttons above the subclass's own rows.
void FF_EditRule::prepareEntry() {
  addButtonRow();
  keepSettings("FF_EditRule", FF_FallbackSize(100, 440));
}

bool FF_EditRule::run(FF_EditRule &dialog, const std::function<int()> &setup, BE_RULE *rule) {
  dialog.prepareEntry();
  // fromGui() is virtual, so a subclass's extra fields are stored too, although run() sees just
  // the base class.
  return ffRunDialog(dialog, setup, [&] { return dialog.fromGui(rule); });
}

bool FF_EditRule::editRule(FF_App *app, const FF_RuleField *fields, FXWindow *owner, const FXString &title,
                           BE_RULE *rule) {
  FF_EditRule dialog(app, fields, ffDialogOwner(owner), title);
  return run(
      dialog, [&] { return dialog.toGui(rule); }, rule);
}
