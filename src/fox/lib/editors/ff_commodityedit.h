#pragma once
// The field that names a currency of the book: the display paths ("CODE (Name)") of the
// book's commodities in a completing combo, and a button that opens the currency
// selection. A text names the commodity whose whole path it is (letter case ignored), or
// the one commodity whose path begins with it.
#include <widgora/foxclass.h>

#include <cstdint>

#include "editors/ff_pickeredit.h"
#include "editors/ff_pickerrecords.h"

class FF_CommodityEdit : public FF_PickerEdit {
  FXX_DECLARE(FF_CommodityEdit)
public:
  FF_CommodityEdit(FXComposite *p, FXObject *tgt = nullptr, FXSelector sel = 0, FXuint opts = 0, FXint x = 0,
                   FXint y = 0, FXint w = 0, FXint h = 0, FXint pl = 0, FXint pr = 0, FXint pt = 0, FXint pb = 0);
  ~FF_CommodityEdit() override;

  // Needs an open book; a failed read leaves list and drop-down empty.
  void reloadList() override;

  // An id or code not in the list leaves the text unchanged.
  void setCommodityId(uint32_t id);
  void setCommodityCode(const char *code);
  // 0 for an empty text or one that names no commodity.
  uint32_t getCommodityId() const;
  // Empty when the text names no commodity or the commodity has no code.
  FXString getCommodityCode() const;

protected:
  void runSelectDialog() override;

private:
  FF_PickerRecords<BE_COMMODITY> commodities;
};
