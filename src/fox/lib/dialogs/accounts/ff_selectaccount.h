#pragma once
// Lets the user choose one account of the chart of accounts from a tree narrowed by a
// filter text, and create (or, on the application, edit) accounts on the way; accounts made
// or changed here are stored in the book at once.
#include <widgora/foxclass.h>

#include <cstdint>

#include <app/ff_dialog.h>
#include <app/ff_dialogwidgets.h>

class FF_App;
class FF_AccountTree;
class FOX16_HtmlLabel;

class FF_SelectAccount : public FF_Dialog {
  FXX_DECLARE(FF_SelectAccount)
public:
  enum { ID_TREE = FF_Dialog::ID_LAST, ID_CREATE, ID_EDIT, ID_FILTER, ID_LAST };

  // The picker over an owner window: no lines in the tree, no "Edit Account" button.
  FF_SelectAccount(FF_App *app, FXWindow *owner, const FXString &title, uint32_t accountId, FXuint opts = DECOR_ALL);
  // The picker on the application (app must be the FF_App): tree lines and "Edit Account".
  FF_SelectAccount(FXApp *app, const FXString &title, uint32_t accountId, FXuint opts = DECOR_ALL);
  ~FF_SelectAccount() override;

  void create() override;

  long onCmdCreate(FXObject *, FXSelector, void *);
  long onCmdEdit(FXObject *, FXSelector, void *);
  long onChgFilter(FXObject *, FXSelector, void *);
  // A double click on an account, or Enter in the tree, chooses it: the dialog ends as
  // after Ok with that account.
  long onTreeDoubleClicked(FXObject *, FXSelector, void *);

  // Rebuilds the tree from the book: the accounts matching the filter text with their
  // ancestors, coloured by their type's group, the pre-selected account selected.
  void reload();
  // Stores the pre-selection and reloads. → 0.
  int setPreselectedAccountId(uint32_t id);
  // VELK_ERROR_GENERIC while no account is selected (nothing shown), else 0.
  int checkInput(bool quiet) override;
  // The first selected account's id → 0, or VELK_ERROR_GENERIC without writing.
  int getSelectedAccountId(uint32_t *id) const;

private:
  friend FF_DialogEntries ffBuiltInDialogs();  // the one caller; others go through ffDialogs()
  // *accountId is the pre-selection and receives the choice → true; false after Cancel or
  // when nothing was chosen, *accountId untouched.
  static bool selectAccount(FF_App *app, FXWindow *owner, const FXString &title, uint32_t *accountId);
  static bool selectAccountOnApp(FXApp *app, const FXString &title, uint32_t *accountId);

  FF_DIALOG_WIDGET(FF_AccountTree, tree, getTree);
  FF_DIALOG_WIDGET(FXTextField, filterField, getFilterField);

  void build(bool onApp);
  // Reloads and, when the filter hides the pre-selected account (one just created or
  // renamed), clears the filter so that the account is shown and marked.
  void reloadShowingPreselection();
  static bool run(FF_SelectAccount &dialog, uint32_t *accountId);

  FF_App *app = nullptr;
  FOX16_HtmlLabel *label = nullptr;
  uint32_t preselectedId = 0;
};
