#pragma once
// The matching rules of one account or partner, edited in memory: a rule tree and the
// buttons "Add Rule", "Edit Rule", "Delete Rule" (these two enabled while a rule is chosen)
// and "Test Rules" (never enabled: rules cannot be tried here). The target gets SEL_INSERTED with a new rule (freed
// after the message: a target that keeps it copies it), SEL_OPENED before and SEL_REPLACED after an edit; an edited
// rule carries BE_RULE_RTFLAGS_MODIFIED. The owner reads the rules back with getRules and stores them.
#include <engine/lib/book/be_rule.h>
#include <velkano/dbnode.h>
#include <widgora/foxclass.h>

#include "views/ff_objectview.h"
#include "views/ff_ruletree.h"

class FF_RuleView : public FXHorizontalFrame {
  FXX_DECLARE(FF_RuleView)
public:
  enum {
    ID_TREE = FF_OBJECTVIEW_ID_TREE,
    ID_ADD_RULE = FF_OBJECTVIEW_ID_ADD_OBJECT,
    ID_EDIT_RULE = FF_OBJECTVIEW_ID_EDIT_OBJECT,
    ID_DELETE_RULE = FF_OBJECTVIEW_ID_DELETE_OBJECT,
    ID_TEST_RULES = 58,
  };

  // Target and message id are set here; position and size are not used.
  FF_RuleView(FXComposite *p, FXObject *tgt = nullptr, FXSelector sel = 0, FXuint opts = 0, FXint x = 0, FXint y = 0,
              FXint w = 0, FXint h = 0);

  // Column widths only ("columns"); a NULL node changes nothing. Writing adds to "columns":
  // hand in an empty node.
  void readConfig(VELK_DB_NODE *db);
  void writeConfig(VELK_DB_NODE *db);
  // Shows copies of the rules of list (the caller keeps it), replacing what was shown.
  void setRules(const BE_RULE_LIST *list);
  // Appends a copy of every rule shown, depth first.
  void getRules(BE_RULE_LIST *list) const;
  FF_RuleTree *getRuleTree() const { return tree; }
  bool isEditing() const { return editing; }
  ThemeButton *getButton(int id) const;

  long onCmdAddRule(FXObject *, FXSelector, void *);
  long onCmdEditRule(FXObject *, FXSelector, void *);
  long onCmdDeleteRule(FXObject *, FXSelector, void *);
  long onCmdTestRules(FXObject *, FXSelector, void *);
  // The current row changed or was selected or deselected: the buttons follow.
  long onTreeChoice(FXObject *, FXSelector, void *);

private:
  // Edit Rule and Delete Rule act on the rule the user chose: enabled only while the current
  // row is selected.
  void updateButtons();
  void notify(FXuint type, BE_RULE *rule);
  // The item of rule, NULL when the tree no longer shows it.
  FF_RuleTreeItem *findItem(const BE_RULE *rule) const;

  FF_RuleTree *tree = nullptr;
  ThemeButton *addButton = nullptr;
  ThemeButton *editButton = nullptr;
  ThemeButton *deleteButton = nullptr;
  ThemeButton *testButton = nullptr;
  int ownerType = -1;
  uint32_t ownerId = 0;
  bool editing = false;
};
