/*
 * Converts multi-line texts for editing and back without altering those the user left alone. Each
 * reading function therefore gets the original and compares it with the field before converting.
 */
#include <editors/ff_memotext.h>

namespace {

FXString orEmpty(const char *text) { return text ? FXString(text) : FXString(); }

}  // namespace

FXString ffOneLineText(const char *text) {
  FXString out;
  if (!text) return out;
  for (const char *p = text; *p; p++) {
    if (*p == '\r' && p[1] == '\n') continue;  // the "\n" after it stands for both
    if (*p == '\n' || *p == '\r')
      out += kFF_LineBreakSign;
    else
      out += *p;
  }
  return out;
}

FXString ffTextFromOneLine(const FXString &fieldText, const char *original) {
  // Needed because the signs come back as "\n" only: an untouched "a\r\nb" would otherwise be
  // stored as "a\nb", and a pilcrow in the original would become a line break.
  if (fieldText == ffOneLineText(original)) return orEmpty(original);
  FXString out = fieldText;
  out.substitute(kFF_LineBreakSign, "\n", true);
  return out;
}

FXText *ffMemoField(FXComposite *p, FXObject *tgt, FXSelector id, FXint columns) {
  auto *field = new FXText(p, tgt, id, FXuint(FRAME_SUNKEN) | FRAME_THICK | LAYOUT_FILL_X | TEXT_WORDWRAP);
  field->setVisibleRows(3);
  field->setVisibleColumns(columns);
  return field;
}

void ffShowMemo(FXText *field, const char *text) { field->setText(orEmpty(text)); }

FXString ffMemoFromField(const FXText *field, const char *original) {
  const FXString text = field->getText();
  // Compared before trimming, so an untouched " a " keeps its blanks.
  if (text == orEmpty(original)) return orEmpty(original);
  FXString trimmed = text;
  return trimmed.trim();
}
