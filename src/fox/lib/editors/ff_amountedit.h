#pragma once
// The field editor of an amount with its currency: an amount field and a combo box of the
// book's commodities. It keeps the commodities it offers, never a value.
#include <fx.h>
#include <widgora/foxclass.h>

#include <engine/lib/book/be_commodity.h>

class FF_AmountEdit : public FXHorizontalFrame {
  FXX_DECLARE(FF_AmountEdit)
public:
  enum { ID_TEXT = FXHorizontalFrame::ID_LAST, ID_COMMODITY, ID_LAST };

  // A frame with these options, geometry and padding (spacing 4) holding the amount field
  // and an empty commodity combo; Enter in the amount field is sent to tgt with sel.
  FF_AmountEdit(FXComposite *p, FXObject *tgt = nullptr, FXSelector sel = 0, FXuint opts = 0, FXint x = 0, FXint y = 0,
                FXint w = 0, FXint h = 0, FXint pl = DEFAULT_SPACING, FXint pr = DEFAULT_SPACING,
                FXint pt = DEFAULT_SPACING, FXint pb = DEFAULT_SPACING);

  void create() override;
  // The frame, the amount field and the combo.
  void setBackColor(FXColor clr) override;

  // Shows the value with two decimals; NULL empties the field.
  void setValue(const STV_VALUE *v);
  // The amount field's raw text.
  FXString getText() const;
  // The value of the amount text → new value the caller frees; NULL for a blank or
  // unreadable text.
  STV_VALUE *getValue() const;

  // Offers the open book's commodities (none without a book) under their code, else
  // symbol, else name, sorted by that label; the selected commodity stays selected when
  // it is still there, else nothing is selected.
  void reloadList();
  // The selected commodity's id, 0 when none is selected.
  uint32_t getCommodityId() const;
  // The selected commodity (the widget keeps it), NULL when none is selected.
  BE_COMMODITY *getCommodity() const;
  // Selects the first entry of that commodity without notifying; an unknown id keeps the
  // selection.
  void setCommodityId(uint32_t id);

  void selectAll();
  // Both the amount field and the combo.
  void setFont(FXFont *font);
  void setTextColor(FXColor clr);
  void setSelBackColor(FXColor clr);
  void setSelTextColor(FXColor clr);

  FXTextField *getTextField() const { return textField; }
  FXComboBox *getCommodityCombo() const { return commodityCombo; }

  long onCmdText(FXObject *, FXSelector, void *);
  long onFocusIn(FXObject *, FXSelector, void *);

private:
  // Moves the commodity into the widget's list and the combo, or frees it when it has no
  // label to show.
  void addCommodity(BE_COMMODITY *commodity);

  be::CommodityListPtr commodities{BE_Commodity_List_new()};
  FXTextField *textField = nullptr;
  FXComboBox *commodityCombo = nullptr;
};
