#pragma once
// Small helpers the graph-report pages share for reading and writing their fields.
#include <fx.h>
#include <widgora/foxclass.h>

#include <app/ff_dialog.h>
#include <app/ff_dialogdecimal.h>

class FF_DateEdit;

// Puts text into the field, or "" for NULL.
void ffSetFieldText(FXTextField *field, const char *text);
// The field's simplified text for a text member: NULL (unset) when empty.
const char *ffTextOrUnset(const FXString &text);
// Opens the date picker on the field's date (today when it shows none) and writes the pick
// back into the field → true after the user picked.
bool ffPickDateFor(FXWindow *owner, FF_DateEdit *field);
// A choose-only combo box of untranslated keys, "(choose one)" first, all visible.
FXComboBox *ffChoiceBox(FXComposite *parent, FXObject *tgt, FXSelector sel, const char *const *keys, int count);

// The keys of the span types of BR_Report2_DateSpanType in value order (in a choice box
// item i is type i - 1).
extern const char *const kFF_Report2DateSpanKeys[10];

// The rows of a matrix that choose a report's date span: "Datespan" with a choice box of
// kFF_Report2DateSpanKeys (id spanId), then "First Date" and "Last Date", each a date field
// with a "Pick" button beside it (ids spanId + 1 to spanId + 4: first date, its button,
// last date, its button).
struct FF_DateSpanRows {
  FXComboBox *spanBox = nullptr;
  FF_DateEdit *firstDate = nullptr;
  FXButton *pickFirst = nullptr;
  FF_DateEdit *lastDate = nullptr;
  FXButton *pickLast = nullptr;

  // Enables the date fields and their buttons for a user-defined span, else disables them.
  void enableDates(bool userDefined) const;
};
FF_DateSpanRows ffDateSpanRows(FXComposite *matrix, FXObject *target, FXSelector spanId);

// The page of one kind of profile (account, meter or category) is a class of its own that
// hands its kind to the page design it derives from. FF_REPORT2_KIND_PAGE(cls, base)
// declares it with the constructor cls(FXComposite *p, FXuint opts = 0, FXint x = 0,
// FXint y = 0, FXint w = 0, FXint h = 0); FF_REPORT2_KIND_PAGE_IMPLEMENT(cls, base, kind)
// defines its metaclass and that constructor, which builds base(kind, p, opts, x, y, w, h).
#define FF_REPORT2_KIND_PAGE(cls, base)                                                                \
  class cls : public base {                                                                            \
    FXX_DECLARE(cls)                                                                                   \
  public:                                                                                              \
    explicit cls(FXComposite *p, FXuint opts = 0, FXint x = 0, FXint y = 0, FXint w = 0, FXint h = 0); \
  }
#define FF_REPORT2_KIND_PAGE_IMPLEMENT(cls, base, kind) \
  FXIMPLEMENT(cls, base, nullptr, 0)                    \
  cls::cls(FXComposite *p, FXuint opts, FXint x, FXint y, FXint w, FXint h) : base(kind, p, opts, x, y, w, h) {}
