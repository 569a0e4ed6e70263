#pragma once
// The field that names a partner of the book: the display paths ("Title Last, First [id]")
// of the book's partners in a completing combo, and a button that opens the partner
// selection. A text names the partner whose whole path it is (letter case ignored), or the
// one partner whose path begins with it.
#include <widgora/foxclass.h>

#include <cstdint>

#include "editors/ff_pickeredit.h"
#include "editors/ff_pickerrecords.h"

class FF_PartnerEdit : public FF_PickerEdit {
  FXX_DECLARE(FF_PartnerEdit)
public:
  FF_PartnerEdit(FXComposite *p, FXObject *tgt = nullptr, FXSelector sel = 0, FXuint opts = 0, FXint x = 0, FXint y = 0,
                 FXint w = 0, FXint h = 0, FXint pl = 0, FXint pr = 0, FXint pt = 0, FXint pb = 0);
  ~FF_PartnerEdit() override;

  // Needs an open book; a failed read leaves list and drop-down empty.
  void reloadList() override;
  // An id not in the list leaves the text unchanged.
  void setPartnerId(uint32_t id);
  // 0 for an empty text or one that names no partner.
  uint32_t getPartnerId() const;

protected:
  // Reloads the list also when the user cancels: partners can be added in the dialog.
  void runSelectDialog() override;

private:
  FF_PickerRecords<BE_PARTNER> partners;
};
