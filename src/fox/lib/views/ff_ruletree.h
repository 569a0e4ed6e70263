#pragma once
// Matching rules, one line per rule: the rule's conditions in a compact readable form
// ("purpose ?contains rent && amount < 0"). Items are top-level only; each owns its rule.
#include <cstdint>

#include <fx.h>
#include <widgora/foldinglist.h>
#include <widgora/foxclass.h>

#include <engine/lib/book/be_rule.h>

class FF_RuleTreeItem : public FXFoldingItem {
public:
  // Takes rule over and shows it.
  explicit FF_RuleTreeItem(BE_RULE *rule);

  // The item's own rule; a caller that keeps it takes a copy.
  BE_RULE *getRule() const { return rule.get(); }
  // Derives the text from the rule again (after the rule was changed); the tree is not
  // told, the caller repaints it.
  void updateText();

private:
  be::RulePtr rule;
};

class FF_RuleTree : public FXXFoldingList {
  FXX_DECLARE(FF_RuleTree)
public:
  FF_RuleTree(FXComposite *p, FXObject *tgt = nullptr, FXSelector sel = 0, FXuint opts = 0, FXint x = 0, FXint y = 0,
              FXint w = 0, FXint h = 0);

  // Appends an item holding a copy of rule (the caller keeps its rule), without notifying.
  void addRule(const BE_RULE *rule);
  // addRule for every rule of the list, in list order.
  void addRules(const BE_RULE_LIST *rules);

  // The first rule item in depth-first order whose rule has the id, else NULL.
  FF_RuleTreeItem *findRuleItemById(uint32_t id) const;
  // The rule of the current item or of its nearest rule item above; NULL without one.
  BE_RULE *getCurrentRule() const;
  // The rule of the first selected rule item in depth-first order, else NULL.
  BE_RULE *getFirstSelectedRule() const;
  // Item state only (no repaint, no message); nothing for an unknown id.
  void selectRule(uint32_t id, FXbool on);
  void makeRuleVisible(uint32_t id);
  // Expands every item, without notifying.
  void expandAll();
};
