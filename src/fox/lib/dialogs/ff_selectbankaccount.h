#pragma once
// Lets the user pick one of the book's own bank accounts, shown under their bank-account
// groups, or create a new one on the spot. With a pattern (the data of an imported
// account) the dialog shows it and "Create" starts from it; without one it preselects the
// current assignment.
#include <widgora/foxclass.h>

#include <cstdint>

#include <app/ff_dialog.h>
#include <app/ff_dialogwidgets.h>

#include <engine/lib/book/be_bankaccount.h>
#include <engine/lib/book/be_group.h>

class FF_App;
class FF_BankAccountTree2;
class FOX16_HtmlLabel;

class FF_SelectBankAccount : public FF_Dialog {
  FXX_DECLARE(FF_SelectBankAccount)
public:
  enum { ID_TREE = FF_Dialog::ID_LAST, ID_CREATE, ID_LAST };

  FF_SelectBankAccount(FF_App *app, FXWindow *owner, const FXString &title, FXuint opts = DECOR_ALL);
  ~FF_SelectBankAccount() override;

  long onCmdCreate(FXObject *, FXSelector, void *);

  // Fills the tree with the open book's groups and own bank accounts (accounts of partners
  // left out) → 0, or VELK_ERROR_NOT_OPEN without a book. pattern (kept, not owned) is shown
  // above; without one preselectId is selected.
  int toGui(const BE_BANKACCOUNT *pattern, uint32_t preselectId);
  // VELK_ERROR_GENERIC while no bank account is selected (nothing shown).
  int checkInput(bool quiet) override;
  int fromGui(uint32_t *id);

  // Wide enough for every column's header.
  FXint getDefaultWidth() override;

private:
  friend FF_DialogEntries ffBuiltInDialogs();  // the one caller; others go through ffDialogs()
  // Runs the dialog: true with *id set when the user chose a bank account; false on Cancel
  // or without an open book (*id unchanged). Without a pattern *id is preselected.
  static bool selectBankAccount(FF_App *app, FXWindow *owner, const FXString &title, const BE_BANKACCOUNT *pattern,
                                uint32_t *id);

  FF_DIALOG_WIDGET(FOX16_HtmlLabel, label, getLabel);
  FF_DIALOG_WIDGET(FF_BankAccountTree2, tree, getTree);

  void sortAndExpand();

  FF_App *app = nullptr;
  FXButton *okButton = nullptr;
  const BE_BANKACCOUNT *pattern = nullptr;
  be::GroupTreePtr groups;
  // The accounts read from the book and those made with "Create"; the tree points into it.
  be::BankAccountListPtr accounts;
};
