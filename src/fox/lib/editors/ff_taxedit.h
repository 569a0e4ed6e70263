#pragma once
// The field that names a tax of the book: the display paths of the book's taxes in a
// completing combo, and a button that opens the tax selection. A text names the tax whose
// whole path it is (letter case ignored), or the one tax whose path begins with it.
#include <widgora/foxclass.h>

#include <cstdint>

#include "editors/ff_pickeredit.h"
#include "editors/ff_pickerrecords.h"

class FF_TaxEdit : public FF_PickerEdit {
  FXX_DECLARE(FF_TaxEdit)
public:
  // No padding around the frame.
  FF_TaxEdit(FXComposite *p, FXObject *tgt = nullptr, FXSelector sel = 0, FXuint opts = 0, FXint x = 0, FXint y = 0,
             FXint w = 0, FXint h = 0);
  ~FF_TaxEdit() override;

  // Needs an open book; a failed read leaves list and drop-down empty.
  void reloadList() override;
  // An id not in the list leaves the text unchanged.
  void setTaxId(uint32_t id);
  // 0 for an empty text or one that names no tax.
  uint32_t getTaxId() const;

protected:
  // Reloads the list also when the user cancels: taxes can be added in the dialog.
  void runSelectDialog() override;

private:
  FF_PickerRecords<BE_TAX> taxes;
};
