#pragma once
// A combo box with an editable text field that completes typed text from its entries.
// Its target receives SEL_COMMAND (text confirmed or entry chosen), SEL_CHANGED (text
// edited) and SEL_DESELECTED (the field lost the focus), each with the combo's id. Its
// list behaves as the themed combo box's (widgora/theme.h): Escape on the open list closes
// the list only, Return chooses its marked entry, a click chooses the entry under the
// pointer, and the list drops down as wide as its longest entry.
#include <vector>

#include <fx.h>
#include <widgora/foxclass.h>
#include <widgora/theme.h>

// Whether text begins with prefix, ignoring case. The toolkit's compare functions count a
// length in characters, while FXString::length() counts bytes; a prefix given by its
// length would reach past itself at every character outside ASCII ("Bäck").
bool FXXStartsWithCase(const FXString &text, const FXString &prefix);

class FXXComboEdit : public ThemeComboBox {
  FXX_DECLARE(FXXComboEdit)
public:
  FXXComboEdit(FXComposite *p, FXint cols, FXObject *tgt = nullptr, FXSelector sel = 0, FXuint opts = COMBOBOX_NORMAL,
               FXint x = 0, FXint y = 0, FXint w = 0, FXint h = 0, FXint pl = DEFAULT_PAD, FXint pr = DEFAULT_PAD,
               FXint pt = DEFAULT_PAD, FXint pb = DEFAULT_PAD);

  long onFieldChanged(FXObject *, FXSelector, void *);
  long onFieldFocusOut(FXObject *, FXSelector, void *);

  // Adds an entry; reloadList shows the entries in the list and uses them for completion.
  void addEntry(const FXString &text);
  void reloadList();
  void clearItems();
  FXint getNumEntries() const { return static_cast<FXint>(entries.size()); }
  void selectAll();
  // The first entry that starts with prefix (ignoring case), or an empty text.
  FXString completionFor(const FXString &prefix) const;

private:
  std::vector<FXString> entries;
  FXString lastTyped;
};
