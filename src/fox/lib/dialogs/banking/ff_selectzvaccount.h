#pragma once
// Lets the user choose one account that the online-banking library knows; the result is
// that account's unique id in the library.
#include <widgora/foxclass.h>

#include <cstdint>

#include <engine/lib/book/be_bankaccount.h>

#include <app/ff_dialog.h>
#include <app/ff_dialogwidgets.h>

class FF_App;
class FF_BankAccountTree2;

class FF_SelectZvAccount : public FF_Dialog {
  FXX_DECLARE(FF_SelectZvAccount)
public:
  enum { ID_TREE = FF_Dialog::ID_LAST, ID_LAST };

  FF_SelectZvAccount(FF_App *app, FXWindow *owner, const FXString &title, uint32_t selectedId, FXuint opts = DECOR_ALL);
  ~FF_SelectZvAccount() override;

  // Shows the library's accounts and selects selectedId. → 0, or VELK_ERROR_NO_DATA
  // ("No data" logged) without a banking handle or when the library lists none.
  int reload(uint32_t selectedId);
  // VELK_ERROR_GENERIC while nothing is selected (nothing shown).
  int checkInput(bool quiet) override;
  int fromGui(uint32_t *uniqueId);

private:
  friend FF_DialogEntries ffBuiltInDialogs();  // the one caller; others go through ffDialogs()
  // *uniqueId is pre-selected and receives the choice → true; false after Cancel or when
  // the library cannot list its accounts (nothing shown then).
  static bool selectAccount(FF_App *app, FXWindow *owner, const FXString &title, uint32_t *uniqueId);

  FF_DIALOG_WIDGET(FF_BankAccountTree2, tree, getTree);

  FF_App *app = nullptr;
  be::BankAccountListPtr accounts;
};
