#pragma once
// The layout the vehicle, refueling and meter dialogs share: a two-column grid of labels
// and fields that fills the width, and the box with the tree in which the record's group is
// picked.
#include <cstdint>

#include <fx.h>

#include <app/ff_dialog.h>
#include <editors/ff_memotext.h>

class FF_App;
class FF_DateEdit;
class FF_GroupTree;

// The grid (label left, field right; margins and spacing 4).
FXMatrix *ffFieldGrid(FXComposite *frame);
// A row of the grid: the translated label and a text field of 40 columns.
FXTextField *ffGridText(FXMatrix *grid, const char *labelKey, FXObject *target, FXSelector id);
// A row with a memo field of a few lines, as wide as the text fields.
FXText *ffGridMemo(FXMatrix *grid, const char *labelKey, FXObject *target, FXSelector id);
// A row with a date field written with the translated template "YYYY/MM/DD".
FF_DateEdit *ffGridDate(FXMatrix *grid, const char *labelKey, FXObject *target, FXSelector id);
// Whether the date field reads as a date; when not and unless quiet, "Bad date input" is
// shown on the field (which gets the focus).
bool ffCheckDateInput(FXWindow *dialog, bool quiet, FF_DateEdit *field);

// Shows text in the field when there is one (no notification); otherwise the field keeps its text.
void ffShowText(FXTextField *field, const char *text);
// Hands the field's simplified text to the record's setter, NULL for an empty text.
template <class Record>
void ffStoreText(const FXTextField *field, Record *record, void (*setter)(Record *, const char *)) {
  const FXString text = ffSimplifiedText(field);
  setter(record, text.empty() ? nullptr : text.text());
}

// Shows the memo in the field when there is one; otherwise the field keeps its text.
void ffShowMemoText(FXText *field, const char *memo);
// Hands the memo field's text to the record's setter, NULL for an empty text; a memo the user
// did not touch (the record's own, read with getter) is handed on as it is.
template <class Record>
void ffStoreMemo(const FXText *field, Record *record, const char *(*getter)(const Record *),
                 void (*setter)(Record *, const char *)) {
  const FXString text = ffMemoFromField(field, getter(record));
  setter(record, text.empty() ? nullptr : text.text());
}

// A group box titled boxTitleKey that fills the rest of the dialog, holding a tree of
// groups with one column "Group Name" columnWidth wide, single selection, lines, boxes and
// the folder icons.
FF_GroupTree *ffGroupPicker(FXComposite *frame, const char *boxTitleKey, FXObject *target, FXSelector id,
                            FXint columnWidth);
// Fills the tree with the open book's groups of groupTable ("Adding %d groups"; a failed read
// is logged and leaves it empty), sorted and open, and selects the group groupId (0: none).
void ffFillGroupPicker(FF_App *app, FF_GroupTree *tree, int groupTable, uint32_t groupId);
// The id of the first selected group, 0 for none ("Current group: %d" / "No current group").
uint32_t ffPickedGroupId(const FF_GroupTree *tree);
