#pragma once
// The field that names an item of the book: the display paths of the items of its table in a
// completing combo, and a button that opens the item selection. A text names the item whose
// whole path it is (letter case ignored), or the one item whose path begins with it.
#include <widgora/foxclass.h>

#include <cstdint>

#include "editors/ff_pickeredit.h"
#include "editors/ff_pickerrecords.h"

class FF_ItemEdit : public FF_PickerEdit {
  FXX_DECLARE(FF_ItemEdit)
public:
  // Offers the items of the book's table tableType: the items of jobs or the item
  // templates.
  FF_ItemEdit(int tableType, FXComposite *p, FXObject *tgt = nullptr, FXSelector sel = 0, FXuint opts = 0, FXint x = 0,
              FXint y = 0, FXint w = 0, FXint h = 0, FXint pl = 0, FXint pr = 0, FXint pt = 0, FXint pb = 0);
  ~FF_ItemEdit() override;

  int getTableType() const { return tableType; }

  // Needs an open book; a failed read leaves list and drop-down empty.
  void reloadList() override;
  // An id not in the list leaves the text unchanged.
  void setItemId(uint32_t id);
  // 0 for an empty text or one that names no item.
  uint32_t getItemId() const;

protected:
  // Reloads the list also when the user cancels: items can be added in the dialog.
  void runSelectDialog() override;

private:
  FF_PickerRecords<BE_ITEM> items;
  int tableType = 0;
};
