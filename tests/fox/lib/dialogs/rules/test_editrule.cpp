// The rule dialogs under the virtual X server: a stored rule shown row by row and written
// back without loss, rows filled by the user, Cancel leaving the rule alone, example values
// beside the fields, and a caller's own field table.
#include <app/ff_dialogentries.h>
#include <dialogs/rules/ff_editstatementrule.h>

#include <string>

#include <engine/lib/book/be_rule.h>
#include <engine/lib/book/be_statement.h>
#include <strovia/holders.h>
#include <strovia/value.h>
#include <velkano/dbnode.h>
#include <widgora/theme.h>

#include "../user_steps.h"
#include "foxtest.h"

namespace {

class EditRuleTest : public foxtest::FoxTest {
protected:
  static FF_EditRule *modal() { return dynamic_cast<FF_EditRule *>(guitest::findModal()); }

  static be::RulePtr rule(const char *expression, int combineMode) {
    be::RulePtr r(BE_Rule_new());
    BE_Rule_SetExpression(r.get(), expression);
    BE_Rule_SetCombineMode(r.get(), combineMode);
    return r;
  }
  // Chooses entry in the combo's open list as the user does (also when it is the current entry).
  static void choose(ThemeComboBox *combo, int entry) {
    EXPECT_TRUE(usersteps::pick(combo, combo->getItemText(entry).text()));
  }
  static std::string expression(const BE_RULE *r) {
    const char *e = BE_Rule_GetExpression(r);
    return e ? e : "";
  }
};

TEST_F(EditRuleTest, AStoredRuleIsShownRowByRowAndOkWritesItBackWithoutLoss) {
  // Key in other case, a key the table lacks (the engine's "flags"), a TAB in an operand,
  // an unknown operator, and a fifth line.
  be::RulePtr r =
      rule("remotebankcode\t==\t123\nflags\t&\t4\npurpose\t?CONTAINS\tA\tB\nstatus\t=~\t1\npurpose\t==\tfifth\n", -1);
  bool checked = true;
  int field0 = -1, field1 = -1, field2 = -1, op2 = -1, op3 = -1;
  FXString operand2, value0;
  bool valueEnabled = true;
  guitest::later([&] {
    FF_EditRule *d = modal();
    ASSERT_NE(nullptr, d);
    checked = d->getAllMatchCheck()->getCheck();
    field0 = d->getFieldCombo(0)->getCurrentItem();
    field1 = d->getFieldCombo(1)->getCurrentItem();
    field2 = d->getFieldCombo(2)->getCurrentItem();
    op2 = d->getOperatorCombo(2)->getCurrentItem();
    op3 = d->getOperatorCombo(3)->getCurrentItem();
    operand2 = d->getOperandField(2)->getText();
    value0 = d->getValueField(0)->getText();
    valueEnabled = d->getValueField(0)->isEnabled();
    usersteps::ok(d);
  });
  ASSERT_TRUE(ffDialogs().editStatementRule(foxtest::app(), nullptr, "Edit Matcher Rule", r.get(), nullptr));
  EXPECT_FALSE(checked);
  EXPECT_EQ(10, field0);  // "Remote Bank Code"
  EXPECT_EQ(0, field1);   // "(select)": the table lacks "flags"
  EXPECT_EQ(25, field2);  // "Purpose"
  EXPECT_EQ(7, op2);      // "contains"
  EXPECT_EQ(0, op3);
  EXPECT_EQ(FXString("A\tB"), operand2);
  EXPECT_EQ(FXString("---"), value0);
  EXPECT_FALSE(valueEnabled);
  // Keys and tokens as the tables write them; what the dialog cannot offer unchanged.
  EXPECT_EQ("remoteBankCode\t==\t123\nflags\t&\t4\npurpose\t?contains\tA\tB\nstatus\t=~\t1\npurpose\t==\tfifth\n",
            expression(r.get()));
  EXPECT_EQ(0, BE_Rule_GetCombineMode(r.get()));
}

TEST_F(EditRuleTest, RowsFilledByTheUserAreWrittenAndCancelLeavesTheRuleAlone) {
  be::RulePtr r = rule(nullptr, 0);
  guitest::later([] {
    FF_EditRule *d = modal();
    ASSERT_NE(nullptr, d);
    usersteps::clickOn(d->getAllMatchCheck());
    choose(d->getFieldCombo(0), 25);    // Purpose
    choose(d->getOperatorCombo(0), 7);  // contains
    // A line break comes only pasted: typed, Return would press Ok.
    d->getOperandField(0)->setText("say \"hi\"\nC:\\x");
    choose(d->getFieldCombo(2), 1);  // Id
    choose(d->getOperatorCombo(2), 4);
    usersteps::ok(d);
  });
  ASSERT_TRUE(ffDialogs().editStatementRule(foxtest::app(), nullptr, "Create A Matcher Rule", r.get(), nullptr));
  EXPECT_EQ("purpose\t?contains\tsay \"hi\" C:\\x\nid\t>=\t\n", expression(r.get()));
  EXPECT_EQ(1, BE_Rule_GetCombineMode(r.get()));

  // Clicking "(select)" in the unknown key's row removes it; Cancel changes nothing.
  be::RulePtr stored = rule("flags\t&\t4\npurpose\t==\tx\n", 1);
  guitest::later([] {
    FF_EditRule *d = modal();
    ASSERT_NE(nullptr, d);
    choose(d->getFieldCombo(0), 0);
    usersteps::ok(d);
  });
  ASSERT_TRUE(ffDialogs().editStatementRule(foxtest::app(), nullptr, "Edit Matcher Rule", stored.get(), nullptr));
  EXPECT_EQ("purpose\t==\tx\n", expression(stored.get()));
  guitest::later([] {
    FF_EditRule *d = modal();
    ASSERT_NE(nullptr, d);
    usersteps::clickOn(d->getAllMatchCheck());
    usersteps::retype(d->getOperandField(0), "changed");
    usersteps::cancel(d);
  });
  EXPECT_FALSE(ffDialogs().editStatementRule(foxtest::app(), nullptr, "Edit Matcher Rule", stored.get(), nullptr));
  EXPECT_EQ("purpose\t==\tx\n", expression(stored.get()));
  EXPECT_EQ(1, BE_Rule_GetCombineMode(stored.get()));
}

// A condition begun without its field or operator, and a rule without any condition, are
// refused with words and the focus on the combo to choose in; the rule stays as it was.
TEST_F(EditRuleTest, AConditionWithoutFieldOrOperatorIsRefused) {
  const struct {
    const char *field;     // entry text, or nullptr
    const char *op;        // entry text, or nullptr
    const char *operand;   // typed
    const char *message;
    bool onOperator;       // the focus goes to the operator combo, else to the field combo
  } cases[] = {
      {"Purpose", nullptr, "rent", "Please choose the operator of each condition", true},
      {nullptr, "contains", "rent", "Please choose the field of each condition", false},
      {nullptr, nullptr, "rent", "Please choose the field of each condition", false},
      {nullptr, nullptr, "", "Please choose a field and an operator", false},
  };
  for (const auto &c : cases) {
    foxtest::MessageBoxes boxes;
    be::RulePtr r = rule("", 0);
    bool stillOpen = false, focused = false;
    guitest::laterWithModal<FF_EditRule>([&](FF_EditRule *d) {
      if (c.field) EXPECT_TRUE(usersteps::pick(d->getFieldCombo(0), c.field));
      if (c.op) EXPECT_TRUE(usersteps::pick(d->getOperatorCombo(0), c.op));
      if (*c.operand) usersteps::retype(d->getOperandField(0), c.operand);
      guitest::user::click(usersteps::buttonWithId(d, FXDialogBox::ID_ACCEPT));
      stillOpen = d->shown();
      FXWindow *combo = c.onOperator ? static_cast<FXWindow *>(d->getOperatorCombo(0)) : d->getFieldCombo(0);
      focused = guitest::user::waitForFocus(combo);
      usersteps::cancel(d);
    });
    EXPECT_FALSE(ffDialogs().editStatementRule(foxtest::app(), nullptr, "Create A Matcher Rule", r.get(), nullptr));
    EXPECT_TRUE(stillOpen) << c.message;
    EXPECT_TRUE(focused) << c.message;
    EXPECT_EQ(foxtest::inputErrorBoxes(c.message), boxes.shown()) << c.message;
    EXPECT_EQ("", expression(r.get()));
  }
}

TEST_F(EditRuleTest, AnExampleStatementShowsTheValueOfTheChosenField) {
  be::StatementPtr st(BE_Statement_new());
  stv::ValuePtr value(STV_Value_fromString("-750.5"));
  BE_Statement_SetValue(st.get(), value.get());
  BE_Statement_SetPurpose(st.get(), "Rent March");
  velk::DbNodePtr example(VELK_DB_Group_new("example"));
  ASSERT_EQ(0, BE_Statement_toDb(st.get(), example.get()));
  be::RulePtr r = rule("purpose\t?contains\tRent\n", 0);
  FXString shownPurpose, amount, remote;
  bool amountEnabled = false, remoteEnabled = true;
  guitest::later([&] {
    FF_EditRule *d = modal();
    ASSERT_NE(nullptr, d);
    shownPurpose = d->getValueField(0)->getText();
    choose(d->getFieldCombo(1), 17);  // Value (Amount)
    amount = d->getValueField(1)->getText();
    amountEnabled = d->getValueField(1)->isEnabled();
    choose(d->getFieldCombo(2), 14);  // Remote Name: not in the example
    remote = d->getValueField(2)->getText();
    remoteEnabled = d->getValueField(2)->isEnabled();
    usersteps::cancel(d);
  });
  EXPECT_FALSE(ffDialogs().editStatementRule(foxtest::app(), nullptr, "Create a Filter Rule", r.get(), example.get()));
  EXPECT_EQ(FXString("Rent March"), shownPurpose);
  EXPECT_EQ(FXString("-750.50"), amount);
  EXPECT_TRUE(amountEnabled);
  EXPECT_EQ(FXString("---"), remote);
  EXPECT_FALSE(remoteEnabled);
}

TEST_F(EditRuleTest, ACallersFieldTableIsOfferedAndWritten) {
  static const FF_RuleField fields[] = {{"name", "Name"}, {"city", "City"}, {nullptr, nullptr}};
  be::RulePtr r = rule("CITY\t!=\tParis\n", 1);
  int entries = 0, shown = -1;
  guitest::later([&] {
    FF_EditRule *d = modal();
    ASSERT_NE(nullptr, d);
    entries = d->getFieldCombo(0)->getNumItems();
    shown = d->getFieldCombo(0)->getCurrentItem();
    choose(d->getFieldCombo(1), 1);
    choose(d->getOperatorCombo(1), 8);
    usersteps::retype(d->getOperandField(1), "^A");
    usersteps::ok(d);
  });
  ASSERT_TRUE(ffDialogs().editRule(foxtest::app(), fields, nullptr, "Rule", r.get()));
  EXPECT_EQ(3, entries);
  EXPECT_EQ(2, shown);
  EXPECT_EQ("city\t!=\tParis\nname\t?matches\t^A\n", expression(r.get()));
}

TEST_F(EditRuleTest, TheEntriesTableReachesTheRuleDialogs) {
  be::RulePtr r = rule("", 0);
  guitest::later([] { usersteps::cancel(modal()); });
  EXPECT_FALSE(ffDialogs().editStatementRule(foxtest::app(), nullptr, "Rule", r.get(), nullptr));
  guitest::later([] { usersteps::cancel(modal()); });
  EXPECT_FALSE(ffDialogs().editRule(foxtest::app(), kFF_StatementRuleFields, nullptr, "Rule", r.get()));
}

}  // namespace
