/*
 * Supplies the building blocks report pages share for their inputs: text conversion, a date picker
 * round trip, choice boxes and the date span rows. ffDateSpanRows uses ffChoiceBox for its first
 * row and returns pointers to widgets that belong to the matrix.
 */
#include <dialogs/reports/ff_report2fields.h>

#include <app/ff_datetext.h>
#include <app/ff_dialogentries.h>
#include <app/ff_tr.h>
#include <editors/ff_dateedit.h>
#include <report2/br_report2_settings.h>
#include <widgora/theme.h>

// Ties the table's length to the last type's value, 9, so a type inserted before it stops the
// build until the table is adapted.
static_assert(BR_Report2_DateSpanType_LastYear + 1 == 10, "one key per date span type");

const char *const kFF_Report2DateSpanKeys[10] = {
    "BR_Report2_DateSpanType|All Dates",      "BR_Report2_DateSpanType|Between the Dates Below",
    "BR_Report2_DateSpanType|This Month",     "BR_Report2_DateSpanType|This Quarter Year",
    "BR_Report2_DateSpanType|This Half Year", "BR_Report2_DateSpanType|This Year",
    "BR_Report2_DateSpanType|Last Month",     "BR_Report2_DateSpanType|Last Quarter Year",
    "BR_Report2_DateSpanType|Last Half Year", "BR_Report2_DateSpanType|Last Year"};

void ffSetFieldText(FXTextField *field, const char *text) { field->setText(text ? text : ""); }

// The result points into text, so it must not be used after that string changes or dies.
const char *ffTextOrUnset(const FXString &text) { return text.empty() ? nullptr : text.text(); }

bool ffPickDateFor(FXWindow *owner, FF_DateEdit *field) {
  FXDate date;
  if (!field->getFxDate(date)) date = FF_DateEdit::currentDate();
  // A cancelled picker returns here, before the field is touched.
  if (!ffDialogs().pickDate(owner, FF_Tr("Date Picker"), &date)) return false;
  field->setFxDate(date, true);
  return true;
}

FXComboBox *ffChoiceBox(FXComposite *parent, FXObject *tgt, FXSelector sel, const char *const *keys, int count) {
  auto *box = new ThemeComboBox(parent, 1, tgt, sel,
                                COMBOBOX_STATIC | FRAME_SUNKEN | FRAME_THICK | LAYOUT_FILL_X | LAYOUT_FILL_COLUMN);
  // The placeholder takes item 0 and shifts each key by one: "This Month", at index 2 of the date
  // span keys, becomes item 3.
  box->appendItem(FF_Tr("(choose one)"));
  for (int i = 0; i < count; i++) box->appendItem(FF_Tr(keys[i]));
  box->setNumVisible(count + 1);
  box->setCurrentItem(0);
  return box;
}

FF_DateSpanRows ffDateSpanRows(FXComposite *matrix, FXObject *target, FXSelector spanId) {
  FF_DateSpanRows rows;
  new FXLabel(matrix, FF_Tr("Datespan"), nullptr, LABEL_NORMAL | LAYOUT_CENTER_Y);
  rows.spanBox = ffChoiceBox(matrix, target, spanId, kFF_Report2DateSpanKeys, ARRAYNUMBER(kFF_Report2DateSpanKeys));
  auto dateRow = [&](const char *label, FXSelector dateId, FXButton *&button) {
    new FXLabel(matrix, FF_Tr(label), nullptr, LABEL_NORMAL | LAYOUT_CENTER_Y);
    // Field and button share a frame, so the row adds just two children to the matrix, a label and
    // this frame.
    auto *hf = new FXHorizontalFrame(matrix, LAYOUT_FILL_X | LAYOUT_FILL_COLUMN, 0, 0, 0, 0, 0, 0, 0, 0);
    auto *edit = new FF_DateEdit(hf, target, dateId, ffDateTemplate(),
                                 TEXTFIELD_ENTER_ONLY | FRAME_SUNKEN | FRAME_THICK | LAYOUT_FILL_X);
    button = new ThemeButton(hf, FF_Tr("Pick"), nullptr, target, dateId + 1, BUTTON_NORMAL | LAYOUT_CENTER_Y);
    return edit;
  };
  // Each date field takes the id given and its button the next one: with spanId 100 the fields get
  // 101 and 103, the buttons 102 and 104.
  rows.firstDate = dateRow("First Date", spanId + 1, rows.pickFirst);
  rows.lastDate = dateRow("Last Date", spanId + 3, rows.pickLast);
  return rows;
}

void FF_DateSpanRows::enableDates(bool userDefined) const {
  // Call this only on rows that ffDateSpanRows has filled, since the default null pointers would
  // be dereferenced. The casts give the list one common element type.
  for (FXWindow *w : {static_cast<FXWindow *>(firstDate), static_cast<FXWindow *>(pickFirst),
                      static_cast<FXWindow *>(lastDate), static_cast<FXWindow *>(pickLast)}) {
    if (userDefined)
      w->enable();
    else
      w->disable();
  }
}
