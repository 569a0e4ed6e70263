/*
 * Edits a set of rules that lives wholly in the tree: setRules fills it with copies, the button
 * handlers change those, and getRules copies them out again. Messages from the tree arrive under
 * ID_TREE and only refresh the buttons, while added and edited rules are reported to the target
 * through notify. The target may reload the view while it handles such a message, so the edit
 * handler holds its own reference to the rule and looks its item up anew after each one.
 */
#include "views/ff_ruleview.h"

#include <engine/lib/book/be_book_tabletypes.h>
#include <engine/lib/book/be_rule_fns.h>
#include <velkano/buffer.h>
#include <velkano/holders.h>
#include <velkano/logger.h>
#include <widgora/question.h>
#include <widgora/theme.h>

#include <app/ff_app.h>
#include <app/ff_dialogconfig.h>
#include <app/ff_dialogentries.h>
#include <app/ff_enable.h>
#include <app/ff_tr.h>
#include "views/ff_grouptree.h"

// Three tree messages share one handler because the current row and its selection can change
// separately, and the buttons depend on both.
FXDEFMAP(FF_RuleView) FF_RuleViewMap[] = {
    FXMAPFUNC(SEL_COMMAND, FF_RuleView::ID_ADD_RULE, FF_RuleView::onCmdAddRule),
    FXMAPFUNC(SEL_COMMAND, FF_RuleView::ID_EDIT_RULE, FF_RuleView::onCmdEditRule),
    FXMAPFUNC(SEL_COMMAND, FF_RuleView::ID_DELETE_RULE, FF_RuleView::onCmdDeleteRule),
    FXMAPFUNC(SEL_COMMAND, FF_RuleView::ID_TEST_RULES, FF_RuleView::onCmdTestRules),
    FXMAPFUNC(SEL_CHANGED, FF_RuleView::ID_TREE, FF_RuleView::onTreeChoice),
    FXMAPFUNC(SEL_SELECTED, FF_RuleView::ID_TREE, FF_RuleView::onTreeChoice),
    FXMAPFUNC(SEL_DESELECTED, FF_RuleView::ID_TREE, FF_RuleView::onTreeChoice),
};

FXIMPLEMENT(FF_RuleView, FXHorizontalFrame, FF_RuleViewMap, ARRAYNUMBER(FF_RuleViewMap))

FF_RuleView::FF_RuleView(FXComposite *p, FXObject *tgt, FXSelector sel, FXuint opts, FXint, FXint, FXint, FXint)
    : FXHorizontalFrame(p, opts, 0, 0, 0, 0, 4, 4, 4, 4, 4, 4) {
  // The frame's base constructor is given no target or selector, so both are set here; notify
  // needs them to reach the owner.
  setTarget(tgt);
  setSelector(sel);
  tree = new FF_RuleTree(this, this, ID_TREE,
                         FOLDINGLIST_SHOWS_BOXES | FOLDINGLIST_SINGLESELECT | LAYOUT_FILL_X | LAYOUT_FILL_Y);
  FXVerticalFrame *column = ffViewButtonColumn(this);
  addButton = ffViewButton(column, FF_N_("Add Rule"), this, ID_ADD_RULE);
  editButton = ffViewButton(column, FF_N_("Edit Rule"), this, ID_EDIT_RULE);
  deleteButton = ffViewButton(column, FF_N_("Delete Rule"), this, ID_DELETE_RULE);
  testButton = ffViewButton(column, FF_N_("Test Rules"), this, ID_TEST_RULES);
  // Rules cannot be tried here yet.
  testButton->disable();
  // Must come after the tree and the buttons are created, since it reads the one and switches the
  // others. With an empty tree, Edit and Delete start disabled.
  updateButtons();
}

void FF_RuleView::updateButtons() {
  FXFoldingItem *current = tree->getCurrentItem();
  // getCurrentRule alone is not enough: it does not look at the selection, and a row can stay
  // current after it was deselected.
  const bool chosen = current && current->isSelected() && tree->getCurrentRule();
  ffSetEnabled(editButton, chosen);
  ffSetEnabled(deleteButton, chosen);
}

long FF_RuleView::onTreeChoice(FXObject *, FXSelector, void *) {
  updateButtons();
  // 0 tells FOX that the message was not used up, unlike the 1 returned by the button handlers.
  return 0;
}

ThemeButton *FF_RuleView::getButton(int id) const {
  switch (id) {
  case ID_ADD_RULE: return addButton;
  case ID_EDIT_RULE: return editButton;
  case ID_DELETE_RULE: return deleteButton;
  case ID_TEST_RULES: return testButton;
  default: return nullptr;
  }
}

// Only the widths are kept: the rules have no sort order of their own.
void FF_RuleView::readConfig(VELK_DB_NODE *db) {
  // A node without stored widths leaves the tree as it is, including its columns-kept mark.
  if (!db || VELK_DB_ValueCount(db, kFF_HeaderConfigKeys.columns) == 0) return;
  // A width missing from the node falls back on the current one, so a node with fewer values than
  // headers changes only the first columns.
  for (FXint i = 0; i < tree->getNumHeaders(); i++)
    tree->setHeaderSize(i, VELK_DB_GetIntValue(db, kFF_HeaderConfigKeys.columns, i, tree->getHeaderSize(i)));
  tree->setColumnsKept(true);
}

void FF_RuleView::writeConfig(VELK_DB_NODE *db) {
  if (!db) return;
  // The widths are written in header order because readConfig finds them again by index.
  for (FXint i = 0; i < tree->getNumHeaders(); i++)
    VELK_DB_SetIntValue(db, 0, kFF_HeaderConfigKeys.columns, tree->getHeaderSize(i));
}

void FF_RuleView::setRules(const BE_RULE_LIST *list) {
  // The items own their rules, so a rule pointer taken from the tree earlier is valid after this
  // only if its holder has a reference of its own. FALSE suppresses the tree's messages, which is
  // why the buttons are updated by hand below.
  tree->clearItems(FALSE);
  if (list) tree->addRules(list);
  updateButtons();
}

void FF_RuleView::getRules(BE_RULE_LIST *list) const {
  for (FXFoldingItem *i = tree->getFirstItem(); i; i = FF_GroupTree::nextItem(i))
    if (auto *item = dynamic_cast<FF_RuleTreeItem *>(i); item && item->getRule())
      BE_Rule_List_Add(BE_Rule_dup(item->getRule()), list);
}

void FF_RuleView::notify(FXuint type, BE_RULE *rule) {
  // The rule travels as the message's data pointer, and the receiver gets it under the selector id
  // set in the constructor. Without a target nothing is sent.
  if (target) target->tryHandle(this, FXSEL(type, message), rule);
}

// Compares addresses, not ids, and does not read through rule. Two rules with the same id are
// therefore told apart.
FF_RuleTreeItem *FF_RuleView::findItem(const BE_RULE *rule) const {
  for (FXFoldingItem *i = tree->getFirstItem(); i; i = FF_GroupTree::nextItem(i))
    if (auto *item = dynamic_cast<FF_RuleTreeItem *>(i); item && item->getRule() == rule) return item;
  return nullptr;
}

long FF_RuleView::onCmdAddRule(FXObject *, FXSelector, void *) {
  // The holder frees the new rule on each way out, including a cancelled dialog.
  be::RulePtr rule(BE_Rule_new());
  BE_Rule_SetOwnerType(rule.get(), ownerType);
  BE_Rule_SetOwnerId(rule.get(), ownerId);
  // A matcher rule over the fields of bank statements.
  BE_Rule_SetTypeId(rule.get(), BE_BOOK_TABLE_TYPE_BANKSTATEMENT);
  // Lives until the handler returns, so it spans the dialog and the message to the target alike.
  FF_EditingScope scope(editing);
  if (!ffDialogs().editStatementRule(dynamic_cast<FF_App *>(getApp()), this, FF_Tr("Create A Matcher Rule"), rule.get(),
                                     nullptr))
    return 1;
  // Sent before the tree makes its copy, so whatever the target sets on the rule is in the row
  // too. If the target reloads the view here, the new row is appended after the reload.
  notify(SEL_INSERTED, rule.get());
  tree->addRule(rule.get());
  return 1;
}

long FF_RuleView::onCmdEditRule(FXObject *, FXSelector, void *) {
  BE_RULE *rule = tree->getCurrentRule();
  if (!rule) return 1;
  FF_EditingScope scope(editing);
  // The view's own reference: the rule outlives a reload of the tree by the target.
  BE_Rule_Attach(rule);
  // Takes over the reference added just above and gives it back on each return.
  be::RulePtr kept(rule);
  notify(SEL_OPENED, rule);
  // The target may have reloaded or emptied the tree on SEL_OPENED. An edit would then change a
  // rule that is no longer shown, so the handler stops.
  if (!findItem(rule)) return 1;
  if (!ffDialogs().editStatementRule(dynamic_cast<FF_App *>(getApp()), this, FF_Tr("Edit Matcher Rule"), rule, nullptr))
    return 1;
  // Set before the message goes out, so the target already sees the rule marked as modified. A
  // cancelled dialog does not get this far.
  BE_Rule_AddRuntimeFlags(rule, BE_RULE_RTFLAGS_MODIFIED);
  notify(SEL_REPLACED, rule);
  // Searched again because handling SEL_REPLACED may have rebuilt the tree. updateText changes
  // only the item, so the tree has to be told separately.
  if (FF_RuleTreeItem *item = findItem(rule)) {
    item->updateText();
    tree->updateItem(item);
  }
  velk::BufferPtr query(VELK_Buffer_new(nullptr, 256, 0, 1));
  // The edit is already finished and reported, so a failure here affects only the log.
  if (int rv = BE_Rule_toQueryString(rule, query.get()); rv < 0)
    VELK_LOG_ERROR(FF_LOG_DOMAIN, "Unable to make the query text of the rule (%d)", rv);
  // The query names the user's accounts and partners: kept out of the log file.
  VELK_LOG_DEBUG(FF_LOG_DOMAIN, "QueryString: [%s]", VELK_Buffer_GetStart(query.get()));
  return 1;
}

long FF_RuleView::onCmdDeleteRule(FXObject *, FXSelector, void *) {
  BE_RULE *rule = tree->getCurrentRule();
  // The current row may lie below the rule's own item, so the item to remove is found through the
  // rule.
  FF_RuleTreeItem *item = rule ? findItem(rule) : nullptr;
  if (!item) return 1;
  // Any answer but Yes keeps the rule. Removal sends nothing to the target, which learns of it
  // when it next calls getRules.
  if (FXXQuestion(this, MBOX_YES_NO | MBOX_SAFE_DEFAULT, FF_Tr("Delete Rule"),
                  FF_Tr("Are you sure you want to delete the current rule?")) == MBOX_CLICKED_YES)
    tree->removeItem(item, FALSE);
  updateButtons();
  return 1;
}

long FF_RuleView::onCmdTestRules(FXObject *, FXSelector, void *) {
  VELK_LOG_DEBUG(FF_LOG_DOMAIN, "Test");
  return 1;
}
