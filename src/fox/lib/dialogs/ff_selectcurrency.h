#pragma once
// Lets the user choose one of the book's currencies from a list.
#include <widgora/foxclass.h>

#include <cstdint>

#include <app/ff_dialog.h>
#include <app/ff_dialogwidgets.h>

class FF_App;
class FF_CurrencyTree;

class FF_SelectCurrency : public FF_Dialog {
  FXX_DECLARE(FF_SelectCurrency)
public:
  enum { ID_TREE = FF_Dialog::ID_LAST, ID_LAST };

  FF_SelectCurrency(FF_App *app, FXWindow *owner, const FXString &title, uint32_t currentId, FXuint opts = DECOR_ALL);
  ~FF_SelectCurrency() override;

  // Fills the list with the open book's currencies (none without a book) and selects
  // currentId when it is listed. → 0.
  int toGui(uint32_t currentId);
  // VELK_ERROR_GENERIC while no currency is selected (nothing shown).
  int checkInput(bool quiet) override;
  // The selected currency's id, or VELK_ERROR_GENERIC when none is selected.
  int fromGui(uint32_t *commodityId);

private:
  friend FF_DialogEntries ffBuiltInDialogs();  // the one caller; others go through ffDialogs()
  // Runs the dialog with *commodityId preselected until a currency is chosen (true, its id
  // in *commodityId) or the user cancels (false, *commodityId unchanged).
  static bool selectCurrency(FF_App *app, FXWindow *owner, const FXString &title, uint32_t *commodityId);

  FF_DIALOG_WIDGET(FF_CurrencyTree, tree, getTree);

  FF_App *app = nullptr;
  uint32_t currentId = 0;
};
