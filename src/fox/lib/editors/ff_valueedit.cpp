/*
 * A text field that hands formatting and parsing to the shared amount helpers: the setters turn a
 * value into the field's text, and reading parses the text as it stands at that moment.
 */
#include <editors/ff_valueedit.h>

#include <strovia/holders.h>
#include <strovia/value.h>
#include <velkano/buffer.h>
#include <velkano/holders.h>

#include <app/ff_amounttext.h>
#include <app/ff_dialogdecimal.h>

namespace {
constexpr FXint kValueEditPadding = 2;
}

FXIMPLEMENT(FF_ValueEdit, FXTextField, nullptr, 0)

FF_ValueEdit::FF_ValueEdit(FXComposite *p, FXint ncols, FXObject *tgt, FXSelector sel, FXuint opts, FXint, FXint, FXint,
                           FXint, FXint, FXint, FXint, FXint)
    : FXTextField(p, ncols, tgt, sel, opts, 0, 0, 0, 0, kValueEditPadding, kValueEditPadding, kValueEditPadding,
                  kValueEditPadding) {}

void FF_ValueEdit::setValue(const STV_VALUE *v) { setText(ffAmountText(v)); }

void FF_ValueEdit::setValueAndUnits(const STV_VALUE *v, const char *units) { setText(ffAmountText(v, units)); }

// The local holder keeps the parsed value until the result is known to be Read; release() then
// passes it on.
STV_VALUE *FF_ValueEdit::getValue() const {
  stv::ValuePtr value;
  return ffReadDecimalText(getText(), value) == FF_DecimalText::Read ? value.release() : nullptr;
}
