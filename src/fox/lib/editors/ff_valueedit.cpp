#include <editors/ff_valueedit.h>

#include <strovia/value.h>
#include <velkano/buffer.h>
#include <velkano/holders.h>

namespace {
constexpr FXint kPadding = 2;
}

FXString ffValueText(const STV_VALUE *v) {
  if (v == nullptr) return FXString::null;
  velk::BufferPtr buf = velk::newBuffer(32);
  if (STV_Value_toHumanReadableString(v, buf.get(), 2) < 0) return FXString::null;
  return FXString(VELK_Buffer_GetStart(buf.get()));
}

STV_VALUE *ffValueFromText(const FXString &text) {
  FXString trimmed = text;
  trimmed.trim();
  if (trimmed.empty()) return nullptr;
  return STV_Value_fromString(trimmed.text());
}

FXIMPLEMENT(FF_ValueEdit, FXTextField, nullptr, 0)

FF_ValueEdit::FF_ValueEdit(FXComposite *p, FXint ncols, FXObject *tgt, FXSelector sel, FXuint opts, FXint, FXint, FXint,
                           FXint, FXint, FXint, FXint, FXint)
    : FXTextField(p, ncols, tgt, sel, opts, 0, 0, 0, 0, kPadding, kPadding, kPadding, kPadding) {}

void FF_ValueEdit::setValue(const STV_VALUE *v) { setText(ffValueText(v)); }

void FF_ValueEdit::setValueAndUnits(const STV_VALUE *v, const char *units) {
  if (v == nullptr) {
    setText(FXString::null);
    return;
  }
  FXString text = ffValueText(v);
  if (units && *units) text += FXString(" ") + units;
  setText(text);
}

STV_VALUE *FF_ValueEdit::getValue() const { return ffValueFromText(getText()); }
