#pragma once
// The base of the one-line fields that name a record of the book: a completing combo whose
// list holds one display path per record, and a button beside it that opens the record's
// selection dialog. The frame's own target and message are the owner's; the combo's
// command and deselection reach the owner as the frame's. Derived pickers read their
// records (reloadList), resolve the text to a record and run their dialog.
#include <vector>

#include <fx.h>
#include <widgora/foxclass.h>

class FXXComboEdit;
typedef struct BE_BOOK BE_BOOK;

// The open book of the application a picker belongs to, NULL while none is open.
BE_BOOK *ffPickerBook(FXApp *app);

class FF_PickerEdit : public FXHorizontalFrame {
  FXX_DECLARE_ABSTRACT(FF_PickerEdit)
public:
  enum { ID_COMBO = FXHorizontalFrame::ID_LAST, ID_SELECT, ID_LAST };

  FF_PickerEdit(FXComposite *p, FXObject *tgt, FXSelector sel, FXuint opts, FXint x, FXint y, FXint w, FXint h,
                FXint pl, FXint pr, FXint pt, FXint pb);
  ~FF_PickerEdit() override;

  long onCmdCombo(FXObject *, FXSelector, void *);
  long onCmdSelect(FXObject *, FXSelector, void *);
  long onDeselectedCombo(FXObject *, FXSelector, void *);
  long onFocusIn(FXObject *, FXSelector, void *);

  void create() override;
  // At least as wide as the shown path needs, up to kMaxTextWidth for the text.
  FXint getDefaultWidth() override;
  static constexpr FXint kMaxTextWidth = 420;
  void setBackColor(FXColor c) override;

  void setText(const FXString &text);
  FXString getText() const;
  void selectAll();
  void setFont(FXFont *font);
  void setTextColor(FXColor c);
  void setSelBackColor(FXColor c);
  void setSelTextColor(FXColor c);

  FXXComboEdit *getCombo() const { return combo; }
  FXButton *getSelectButton() const { return selectButton; }

  // Re-reads the records of the open book and refills the list.
  virtual void reloadList() = 0;

protected:
  // Runs the selection dialog and puts the chosen record's path into the text.
  virtual void runSelectDialog() = 0;
  // Replaces the list's entries (the text stays) with the records' paths, given in the
  // book's order; the drop-down shows them sorted without regard to case.
  void fillList(std::vector<FXString> recordPaths);
  // The position, in the book's order, of the record the text names: the first whose path
  // equals the text, letter case ignored; else the one record whose path begins with it;
  // -1 for an empty text, a text no path begins with, or one that begins several paths.
  FXint resolveText() const;
  // Puts the path of the record at that position into the text; -1 leaves the text.
  void showRecord(FXint index);
  // Sends the owner SEL_COMMAND with the frame's message and no data, when it has a target.
  void notifyCommand();
  // Puts a record chosen in the selection dialog into the text and tells the owner.
  void showChosen(const FXString &path);
  // After a selection dialog that hands out the chosen record in a holder (empty after
  // Cancel): reads the list again, since the dialog may have added records, then shows the
  // chosen record's name from records (FF_PickerRecords) as showChosen does.
  template <class Records, class Holder>
  void showSelected(const Records &records, const Holder &chosen) {
    reloadList();
    if (chosen) showChosen(records.nameOf(chosen.get()));
  }
  // The decorations of the selection dialogs the pickers open over themselves.
  static constexpr FXuint kDialogDecor = DECOR_TITLE | DECOR_BORDER | DECOR_RESIZE;

private:
  FXXComboEdit *combo = nullptr;
  FXButton *selectButton = nullptr;
  FXIcon *icon = nullptr;
  std::vector<FXString> paths;  // the records' paths in the book's order
};
