/*
 * Keeps matching rules as list rows, each labelled with a summary of the rule's expression and
 * combine mode. Finding, selecting and expanding all rest on walk, whose visitor either stops at a
 * match or returns false to go on. Rules added through the list are copied first, so later edits
 * to a row's rule do not reach the caller's.
 */
#include "views/ff_ruletree.h"

#include <app/ff_ruleexpression.h>
#include <app/ff_tr.h>

namespace {

// Items in depth-first order; stops at the first for which visit returns true.
template <typename Visit>
FXFoldingItem *walk(FXFoldingItem *item, const Visit &visit) {
  // An item comes before its children, and those before its next sibling: A with child A1,
  // followed by B, is visited as A, A1, B. Recursion is only as deep as the nesting, and an empty
  // list gives null at once.
  for (; item; item = item->getNext()) {
    if (visit(item)) return item;
    if (FXFoldingItem *found = walk(item->getFirst(), visit)) return found;
  }
  return nullptr;
}

// A null item stays null through the cast, so the result of walk can be passed in unchecked.
FF_RuleTreeItem *asRuleItem(FXFoldingItem *item) { return dynamic_cast<FF_RuleTreeItem *>(item); }

}  // namespace

// The base starts with an empty text because updateText needs the rule member, which is set only
// after the base.
FF_RuleTreeItem::FF_RuleTreeItem(BE_RULE *r) : FXFoldingItem(FXString()), rule(r) { updateText(); }

void FF_RuleTreeItem::updateText() {
  // An item without a rule shows an empty line. The temporary summary lives until setText has
  // returned, so its c_str stays valid for the call.
  setText(rule ? ffRuleSummary(BE_Rule_GetExpression(rule.get()), BE_Rule_GetCombineMode(rule.get())).c_str() : "");
}

FXIMPLEMENT(FF_RuleTree, FXXFoldingList, nullptr, 0)

FF_RuleTree::FF_RuleTree(FXComposite *p, FXObject *tgt, FXSelector sel, FXuint opts, FXint x, FXint y, FXint w, FXint h)
    : FXXFoldingList(p, tgt, sel, opts, x, y, w, h) {
  appendHeader(FF_Tr("Rule"), nullptr, 100);
}

void FF_RuleTree::addRule(const BE_RULE *rule) { appendItem(nullptr, new FF_RuleTreeItem(BE_Rule_dup(rule)), false); }

void FF_RuleTree::addRules(const BE_RULE_LIST *rules) {
  // A null list counts as empty. addRule stores a copy, so r stays linked in its own list and the
  // step to the next rule still works.
  for (BE_RULE *r = rules ? BE_Rule_List_First(rules) : nullptr; r; r = BE_Rule_List_Next(r)) addRule(r);
}

FF_RuleTreeItem *FF_RuleTree::findRuleItemById(uint32_t id) const {
  return asRuleItem(walk(getFirstItem(), [id](FXFoldingItem *i) {
    const FF_RuleTreeItem *r = asRuleItem(i);
    return r && r->getRule() && BE_Rule_GetId(r->getRule()) == id;
  }));
}

BE_RULE *FF_RuleTree::getCurrentRule() const {
  for (FXFoldingItem *i = getCurrentItem(); i; i = i->getParent())
    if (const FF_RuleTreeItem *r = asRuleItem(i)) return r->getRule();
  return nullptr;
}

BE_RULE *FF_RuleTree::getFirstSelectedRule() const {
  FXFoldingItem *found =
      walk(getFirstItem(), [](FXFoldingItem *i) { return i->isSelected() && asRuleItem(i) != nullptr; });
  return found ? asRuleItem(found)->getRule() : nullptr;
}

void FF_RuleTree::selectRule(uint32_t id, FXbool on) {
  if (FF_RuleTreeItem *item = findRuleItemById(id)) item->setSelected(on);
}

void FF_RuleTree::makeRuleVisible(uint32_t id) {
  if (FF_RuleTreeItem *item = findRuleItemById(id)) makeItemVisible(item);
}

void FF_RuleTree::expandAll() {
  // The visitor returns false for each item, so walk does not stop early and its null result is
  // dropped.
  walk(getFirstItem(), [this](FXFoldingItem *i) {
    expandTree(i, false);
    return false;
  });
}
