#pragma once
// Edits one account of the chart of accounts: name, code, description, type, primary and
// secondary currency, the placeholder mark, the parent account and the account's matching
// rules. The caller's record, with its rule list, is rewritten only after Ok; rules the
// user removed come back in the list marked deleted. The book is never written here.
#include <widgora/foxclass.h>

#include <cstdint>

#include <engine/lib/book/be_account.h>

#include <app/ff_dialog.h>
#include <app/ff_dialogwidgets.h>
#include <dialogs/ff_editrecord.h>

class FF_App;
class FF_AccountTree;
class FF_CommodityEdit;
class FF_RuleView;

class FF_EditAccount : public FF_Dialog {
  FXX_DECLARE(FF_EditAccount)
public:
  enum {
    ID_PARENTTREE = FF_Dialog::ID_LAST,
    ID_NAME,
    ID_CODE,
    ID_DESCRIPTION,
    ID_TYPE,
    ID_TABBOOK,
    ID_RULEVIEW,
    ID_LAST
  };

  FF_EditAccount(FF_App *app, FXWindow *owner, const FXString &title, FXuint opts = DECOR_ALL);
  ~FF_EditAccount() override;

  long onRuleInserted(FXObject *, FXSelector, void *);
  long onRuleReplaced(FXObject *, FXSelector, void *);

  // The kept size and parent tree headers, then the rule view's sub-group "ruleView";
  // fini stores both.
  void init() override;
  void fini() override;

  // toGui: → 0. Without an open book the dialog stays empty.
  // checkInput: → 0; VELK_ERROR_BAD_DATA for no type, a type outside the parent's group, or a name
  // holding '/'; VELK_ERROR_NO_DATA for no name or no currency.
  // fromGui: The fields, the parent (kept as it was when the parent tree could not be read), the
  // rules shown and the stored rules removed here (marked deleted) → 0, or the codes of
  // checkInput (the group rule aside), with a untouched.
  FF_RECORD_DIALOG_IO(BE_ACCOUNT);

private:
  friend FF_DialogEntries ffBuiltInDialogs();  // the one caller; others go through ffDialogs()
  static bool editAccount(FF_App *app, FXWindow *owner, const FXString &title, BE_ACCOUNT *a);

  FF_DIALOG_WIDGET(FXTextField, nameField, getNameField);
  FF_DIALOG_WIDGET(FXTextField, codeField, getCodeField);
  FF_DIALOG_WIDGET(FXTextField, descriptionField, getDescriptionField);
  FF_DIALOG_WIDGET(FXComboBox, typeCombo, getTypeCombo);
  FF_DIALOG_WIDGET(FXCheckButton, placeholderCheck, getPlaceholderCheck);
  FF_DIALOG_WIDGET(FF_CommodityEdit, primaryCurrency, getPrimaryCurrency);
  FF_DIALOG_WIDGET(FF_CommodityEdit, secondaryCurrency, getSecondaryCurrency);
  FF_DIALOG_WIDGET(FF_AccountTree, parentTree, getParentTree);
  FF_DIALOG_WIDGET(FF_RuleView, ruleView, getRuleView);

  // The account's stored rules into list → 0 or the book's code.
  int readStoredRules(BE_RULE_LIST *list) const;

  FF_App *app = nullptr;
  FXTabBook *tabBook = nullptr;
  uint32_t accountId = 0;
  // Whether the parent tree shows the book's accounts; otherwise the parent stays.
  bool parentsRead = false;
  // Whether init found the rule view's column widths.
};
