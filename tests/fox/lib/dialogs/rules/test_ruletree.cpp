// The rule list: one line per rule, copies owned by the items, the lookups, and the rule
// column fitted to its rules.
#include <views/ff_ruletree.h>

#include "window_fixture.h"

namespace {

class RuleTreeTest : public foxtest::WidgetWindowTest<FF_RuleTree, foxtest::FoxTest> {
protected:
  RuleTreeTest() : WidgetWindowTest("rules", 400, 300) {}
  static be::RulePtr rule(uint32_t id, const char *expression, int mode) {
    be::RulePtr r(BE_Rule_new());
    BE_Rule_SetId(r.get(), id);
    BE_Rule_SetExpression(r.get(), expression);
    BE_Rule_SetCombineMode(r.get(), mode);
    return r;
  }
};

TEST_F(RuleTreeTest, ItemsShowCopiesOfTheRulesAndTheLookupsFindThem) {
  EXPECT_EQ(nullptr, tree_->findRuleItemById(1));
  EXPECT_EQ(nullptr, tree_->getCurrentRule());
  EXPECT_EQ(nullptr, tree_->getFirstSelectedRule());
  tree_->selectRule(1, TRUE);
  tree_->makeRuleVisible(1);
  EXPECT_STREQ("Rule", tree_->getHeaderText(0).text());

  be::RulePtr first = rule(1, "purpose\t?contains\trent\namount\t<\t0\n", 1);
  be::RuleListPtr list(BE_Rule_List_new());
  be::RulePtr second = rule(2, "a\t==\t1\nb\t==\t2", -1);
  BE_Rule_List_Add(BE_Rule_dup(second.get()), list.get());
  BE_Rule_List_Add(BE_Rule_dup(rule(3, nullptr, 0).get()), list.get());
  tree_->addRule(first.get());
  tree_->addRules(list.get());
  ASSERT_EQ(3, tree_->getNumItems());
  EXPECT_STREQ("Purpose contains \"rent\" and Value (Amount) is lesser than \"0\"",
               tree_->getItemText(tree_->getFirstItem()).text());
  EXPECT_STREQ("a equals \"1\", b equals \"2\"", tree_->getItemText(tree_->getFirstItem()->getNext()).text());
  EXPECT_STREQ("", tree_->getItemText(tree_->getLastItem()).text());

  // The caller's rule stays its own: changing it leaves the item as it was.
  BE_Rule_SetExpression(first.get(), "changed\t==\t1\n");
  FF_RuleTreeItem *item = tree_->findRuleItemById(1);
  ASSERT_NE(nullptr, item);
  EXPECT_NE(first.get(), item->getRule());
  EXPECT_STREQ("purpose\t?contains\trent\namount\t<\t0\n", BE_Rule_GetExpression(item->getRule()));

  // A rule changed in the item shows its new line after updateText.
  BE_Rule_SetCombineMode(item->getRule(), 0);
  item->updateText();
  EXPECT_STREQ("Purpose contains \"rent\" or Value (Amount) is lesser than \"0\"", item->getText().text());

  tree_->setCurrentItem(tree_->getFirstItem()->getNext());
  EXPECT_EQ(2u, BE_Rule_GetId(tree_->getCurrentRule()));
  tree_->selectRule(3, TRUE);
  EXPECT_EQ(3u, BE_Rule_GetId(tree_->getFirstSelectedRule()));
  tree_->selectRule(99, TRUE);
  EXPECT_EQ(nullptr, tree_->findRuleItemById(99));
  tree_->expandAll();
  tree_->makeRuleVisible(3);
}

// The rule column follows its content as the other trees' columns do: as wide as the longest
// rule once shown, until the user sizes it; widths kept for the user stay.
TEST_F(RuleTreeTest, TheRuleColumnFitsItsRules) {
  tree_->addRule(rule(1, "purpose\t?contains\trent payment\n", 1).get());
  tree_->addRule(rule(2, "a\t==\t1", 0).get());
  guitest::showWindow(win_);
  const FXint longest = tree_->getFont()->getTextWidth(tree_->getItemText(tree_->getFirstItem()));
  EXPECT_GE(tree_->getHeaderSize(0), longest);
  EXPECT_LT(tree_->getHeaderSize(0), longest + 40);

  // A kept width (restored from the settings) that cuts a rule takes the room right of the
  // column, up to what the rule needs.
  tree_->setColumnsKept(true);
  tree_->setHeaderSize(0, 90);
  tree_->addRule(rule(3, "memo\t?contains\tanother rule with a long text", 0).get());
  guitest::flush();
  win_->layout();
  const FXint added = tree_->getFont()->getTextWidth(tree_->getItemText(tree_->getLastItem()));
  ASSERT_GT(tree_->getViewportWidth(), added + 40);
  EXPECT_GE(tree_->getHeaderSize(0), added);
  EXPECT_LT(tree_->getHeaderSize(0), added + 40);
}

}  // namespace
