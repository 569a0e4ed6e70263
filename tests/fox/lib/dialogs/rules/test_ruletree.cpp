// The rule list: one line per rule, copies owned by the items, the lookups, and the rule
// column fitted to its rules.
#include <views/ff_ruletree.h>

#include "foxtest.h"

namespace {

class RuleTreeTest : public foxtest::FoxTest {
protected:
  void SetUp() override {
    FoxTest::SetUp();
    window = guitest::newWindow("rules", 400, 300);
    tree = new FF_RuleTree(window, nullptr, 0, LAYOUT_FILL_X | LAYOUT_FILL_Y);
    window->create();
  }
  void TearDown() override {
    delete window;
    FoxTest::TearDown();
  }
  static be::RulePtr rule(uint32_t id, const char *expression, int mode) {
    be::RulePtr r(BE_Rule_new());
    BE_Rule_SetId(r.get(), id);
    BE_Rule_SetExpression(r.get(), expression);
    BE_Rule_SetCombineMode(r.get(), mode);
    return r;
  }
  FXMainWindow *window = nullptr;
  FF_RuleTree *tree = nullptr;
};

TEST_F(RuleTreeTest, ItemsShowCopiesOfTheRulesAndTheLookupsFindThem) {
  EXPECT_EQ(nullptr, tree->findRuleItemById(1));
  EXPECT_EQ(nullptr, tree->getCurrentRule());
  EXPECT_EQ(nullptr, tree->getFirstSelectedRule());
  tree->selectRule(1, TRUE);
  tree->makeRuleVisible(1);
  EXPECT_STREQ("Rule", tree->getHeaderText(0).text());

  be::RulePtr first = rule(1, "purpose\t?contains\trent\namount\t<\t0\n", 1);
  be::RuleListPtr list(BE_Rule_List_new());
  be::RulePtr second = rule(2, "a\t==\t1\nb\t==\t2", -1);
  BE_Rule_List_Add(BE_Rule_dup(second.get()), list.get());
  BE_Rule_List_Add(BE_Rule_dup(rule(3, nullptr, 0).get()), list.get());
  tree->addRule(first.get());
  tree->addRules(list.get());
  ASSERT_EQ(3, tree->getNumItems());
  EXPECT_STREQ("purpose ?contains rent&& amount < 0", tree->getItemText(tree->getFirstItem()).text());
  EXPECT_STREQ("a == 1, b == 2", tree->getItemText(tree->getFirstItem()->getNext()).text());
  EXPECT_STREQ("", tree->getItemText(tree->getLastItem()).text());

  // The caller's rule stays its own: changing it leaves the item as it was.
  BE_Rule_SetExpression(first.get(), "changed\t==\t1\n");
  FF_RuleTreeItem *item = tree->findRuleItemById(1);
  ASSERT_NE(nullptr, item);
  EXPECT_NE(first.get(), item->getRule());
  EXPECT_STREQ("purpose\t?contains\trent\namount\t<\t0\n", BE_Rule_GetExpression(item->getRule()));

  // A rule changed in the item shows its new line after updateText.
  BE_Rule_SetCombineMode(item->getRule(), 0);
  item->updateText();
  EXPECT_STREQ("purpose ?contains rent|| amount < 0", item->getText().text());

  tree->setCurrentItem(tree->getFirstItem()->getNext());
  EXPECT_EQ(2u, BE_Rule_GetId(tree->getCurrentRule()));
  tree->selectRule(3, TRUE);
  EXPECT_EQ(3u, BE_Rule_GetId(tree->getFirstSelectedRule()));
  tree->selectRule(99, TRUE);
  EXPECT_EQ(nullptr, tree->findRuleItemById(99));
  tree->expandAll();
  tree->makeRuleVisible(3);
}

// The rule column follows its content as the other trees' columns do: as wide as the longest
// rule once shown, until the user sizes it; widths kept for the user stay.
TEST_F(RuleTreeTest, TheRuleColumnFitsItsRules) {
  tree->addRule(rule(1, "purpose\t?contains\trent payment\namount\t<\t0\n", 1).get());
  tree->addRule(rule(2, "a\t==\t1", 0).get());
  guitest::showWindow(window);
  const FXint longest = tree->getFont()->getTextWidth(tree->getItemText(tree->getFirstItem()));
  EXPECT_GE(tree->getHeaderSize(0), longest);
  EXPECT_LT(tree->getHeaderSize(0), longest + 40);

  tree->setColumnsKept(true);
  tree->setHeaderSize(0, 90);
  tree->addRule(rule(3, "memo\t?contains\tanother rule with a long text", 0).get());
  guitest::flush();
  window->layout();
  EXPECT_EQ(90, tree->getHeaderSize(0));
}

}  // namespace
