#pragma once
// The field editor of an exact decimal value: a text field that shows a value with two
// decimals and reads it back with the object database's value parser. It keeps no value.
#include <fx.h>
#include <widgora/foxclass.h>

typedef struct STV_VALUE STV_VALUE;

class FF_ValueEdit : public FXTextField {
  FXX_DECLARE(FF_ValueEdit)
public:
  // A text field of ncols columns. Position and size are left to the layout and the
  // padding is 2 on each side, whatever a caller passes for them.
  FF_ValueEdit(FXComposite *p, FXint ncols, FXObject *tgt = nullptr, FXSelector sel = 0, FXuint opts = TEXTFIELD_NORMAL,
               FXint x = 0, FXint y = 0, FXint w = 0, FXint h = 0, FXint pl = DEFAULT_PAD, FXint pr = DEFAULT_PAD,
               FXint pt = DEFAULT_PAD, FXint pb = DEFAULT_PAD);

  // Shows the value with two decimals; NULL empties the field.
  void setValue(const STV_VALUE *v);
  // As setValue, followed by a blank and units when units is neither NULL nor empty; NULL v
  // empties the field.
  void setValueAndUnits(const STV_VALUE *v, const char *units);
  // The value of the text (read by ffReadDecimalText) → new value the caller frees; NULL for
  // a blank or refused text.
  STV_VALUE *getValue() const;
};
