#include <widgora/comboedit.h>

FXDEFMAP(FXXComboEdit) FXXComboEditMap[] = {
    FXMAPFUNC(SEL_CHANGED, FXComboBox::ID_TEXT, FXXComboEdit::onFieldChanged),
    FXMAPFUNC(SEL_FOCUSOUT, FXComboBox::ID_TEXT, FXXComboEdit::onFieldFocusOut),
};
FXIMPLEMENT(FXXComboEdit, ThemeComboBox, FXXComboEditMap, ARRAYNUMBER(FXXComboEditMap))

FXXComboEdit::FXXComboEdit(FXComposite *p, FXint cols, FXObject *tgt, FXSelector sel, FXuint opts, FXint x, FXint y,
                           FXint w, FXint h, FXint pl, FXint pr, FXint pt, FXint pb)
    : ThemeComboBox(p, cols, tgt, sel, opts & ~COMBOBOX_STATIC, x, y, w, h, pl, pr, pt, pb) {}

bool FXXStartsWithCase(const FXString &text, const FXString &prefix) {
  return text.length() >= prefix.length() && comparecase(text.left(prefix.length()), prefix) == 0;
}

void FXXComboEdit::addEntry(const FXString &text) { entries.push_back(text); }

// The typed text stays as it is.
void FXXComboEdit::reloadList() {
  FXString text = getText();
  FXComboBox::clearItems();
  for (const auto &e : entries) appendItem(e);
  if (getSortFunc()) sortItems();
  setText(text);
  lastTyped = text;
}

void FXXComboEdit::clearItems() {
  entries.clear();
  FXComboBox::clearItems();
}

void FXXComboEdit::selectAll() { field->selectAll(); }

FXString FXXComboEdit::completionFor(const FXString &prefix) const {
  if (prefix.empty()) return FXString();
  for (FXint i = 0; i < getNumItems(); i++) {
    FXString item = getItem(i);
    if (FXXStartsWithCase(item, prefix)) return item;
  }
  return FXString();
}

// Typing that extends the text completes it from the entries; the completed part is
// selected, so typing on replaces it and Backspace removes it.
long FXXComboEdit::onFieldChanged(FXObject *, FXSelector, void *ptr) {
  FXString typed = field->getText();
  bool extended = typed.length() > lastTyped.length() && FXXStartsWithCase(typed, lastTyped);
  lastTyped = typed;
  if (extended && field->getCursorPos() == typed.length()) {
    FXString full = completionFor(typed);
    if (!full.empty() && full.length() > typed.length()) {
      FXString shown = typed + full.mid(typed.length(), full.length() - typed.length());
      field->setText(shown);
      field->setSelection(typed.length(), shown.length() - typed.length());
      field->setCursorPos(shown.length());
      field->setAnchorPos(typed.length());
    }
  }
  if (target) target->tryHandle(this, FXSEL(SEL_CHANGED, message), ptr);
  return 1;
}

// The focus that goes to the combo's own arrow (a click that opens the list) stays in the
// combo: the owner hears of a leave only when the focus goes elsewhere.
long FXXComboEdit::onFieldFocusOut(FXObject *, FXSelector, void *) {
  if (getApp()->getCursorWindow() == button) return 0;
  if (target) target->tryHandle(this, FXSEL(SEL_DESELECTED, message), (void *)getText().text());
  return 0;
}
