#pragma once
// Shows account specs of the online-banking library with check boxes and returns copies of
// the checked ones as bank account records, to be taken over into the book.
#include <engine/lib/book/be_bankaccount.h>
#include <widgora/foxclass.h>
#include <zentavo/accountspec.h>

#include <app/ff_dialog.h>
#include <app/ff_dialogwidgets.h>

class FF_App;
class FF_BankAccountTree;

class FF_SelectZvAccounts : public FF_Dialog {
  FXX_DECLARE(FF_SelectZvAccounts)
public:
  enum { ID_TREE = FF_Dialog::ID_LAST, ID_LAST };

  FF_SelectZvAccounts(FF_App *app, FXWindow *owner, const FXString &title, const FXString &htmlText,
                      FXuint opts = DECOR_ALL);
  ~FF_SelectZvAccounts() override;

  // A press on an item's check box toggles the mark and is not also a selection.
  long onTreeLeftBtnPress(FXObject *, FXSelector, void *);

  // One unchecked row per spec (specs stay the caller's).
  void setAccountSpecs(const ZV_ACCOUNTSPEC_LIST *specs);
  // Copies of the checked accounts, or NULL ("No account selected" logged) when none is.
  BE_BANKACCOUNT_LIST *getCheckedAccounts() const;

private:
  friend FF_DialogEntries ffBuiltInDialogs();  // the one caller; others go through ffDialogs()
  // The checked accounts as a new list the caller frees; NULL after Cancel or without a
  // checked one.
  static BE_BANKACCOUNT_LIST *selectAccounts(FF_App *app, FXWindow *owner, const FXString &title,
                                             const FXString &htmlText, const ZV_ACCOUNTSPEC_LIST *specs);

  FF_DIALOG_WIDGET(FF_BankAccountTree, tree, getTree);

  FF_App *app = nullptr;
};
