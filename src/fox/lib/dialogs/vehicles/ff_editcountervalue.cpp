/*
 * Enters meter readings of up to three quantities with a date and a note, either one record edited
 * in place or a series stored through the entry loop. toGui looks up the reading's meter in the
 * open book to caption the value fields, so it needs a book. checkInput tells the user about bad
 * input, and fromGui parses everything again before it changes the record. kCounterValueAxes
 * drives these steps for each quantity, and kEntry tells the loop how to copy, add and reset a
 * reading.
 */
#include <dialogs/vehicles/ff_editcountervalue.h>

#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_book_families.h>
#include <engine/lib/book/be_book_tabletypes.h>
#include <engine/lib/book/be_counter_type.h>
#include <velkano/date.h>
#include <velkano/error.h>
#include <velkano/holders.h>
#include <velkano/logger.h>
#include <widgora/theme.h>

#include <app/ff_amounttext.h>
#include <app/ff_app.h>
#include <app/ff_errorbox.h>
#include <app/ff_tr.h>
#include <dialogs/ff_editrecord.h>
#include <dialogs/vehicles/ff_entryloop.h>
#include <dialogs/vehicles/ff_fieldgrid.h>
#include <dialogs/vehicles/ff_valuefield.h>
#include <editors/ff_dateedit.h>

namespace {

struct CounterValueAxis {
  const char *label;  // shown where the meter gives its quantity no name
  const char *(*meterName)(const BE_COUNTER_TYPE *);
  // The text passed to the input check for this quantity's field.
  const char *caption;
  // Whether the quantity must be given; it is passed to both the check and the parser, so they
  // agree on an empty field.
  bool needed;
  STV_VALUE *(*get)(const BE_COUNTER_VALUE *);
  void (*set)(BE_COUNTER_VALUE *, const STV_VALUE *);
};

// Only quantity 1 is needed, as a meter may count a single thing. The order X, Y, Z must match
// valueFields and the widget ids.
const CounterValueAxis kCounterValueAxes[3] = {
    {FF_N_("BE_CounterValue|Quantity 1"), BE_CounterType_GetXLabel,
     FF_N_("FF_EditCounterValue|Bad value for quantity 1"), true, BE_CounterValue_GetValueX, BE_CounterValue_SetValueX},
    {FF_N_("BE_CounterValue|Quantity 2"), BE_CounterType_GetYLabel,
     FF_N_("FF_EditCounterValue|Bad value for quantity 2"), false, BE_CounterValue_GetValueY,
     BE_CounterValue_SetValueY},
    {FF_N_("BE_CounterValue|Quantity 3"), BE_CounterType_GetZLabel,
     FF_N_("FF_EditCounterValue|Bad value for quantity 3"), false, BE_CounterValue_GetValueZ,
     BE_CounterValue_SetValueZ},
};

// Date, note and counter carry over to the next reading, the value fields keep their texts.
void clearValues(BE_COUNTER_VALUE *cv) {
  // A null value removes the quantity from the record, so toGui finds nothing to show for it and
  // leaves the field's text alone.
  for (const CounterValueAxis &axis : kCounterValueAxes) axis.set(cv, nullptr);
}

// The initialisers are positional: copy, add to the book, the two id setters, the reset between
// readings, the error text and the table.
const FF_EntryRecord<BE_COUNTER_VALUE> kEntry = {BE_CounterValue_dup,
                                                 BE_Book_AddCounterValue,
                                                 BE_CounterValue_SetId,
                                                 BE_CounterValue_SetDbId,
                                                 clearValues,
                                                 FF_N_("Unable to add counter value (%d)"),
                                                 BE_BOOK_TABLE_TYPE_COUNTERVALUE};

}  // namespace

FF_ENTRYDIALOG_IMPLEMENT(FF_EditCounterValue)

FF_EditCounterValue::FF_EditCounterValue(FF_App *app, FXWindow *owner, const FXString &title, FXuint opts)
    : FF_EntryDialog(owner, title, opts & ~EDITCOUNTERVALUE_CREATE_ANOTHER), app(app) {
  keepSettings("FF_EditCounterValue", FF_FallbackSize(100));
  FXVerticalFrame *frame = ffDialogFrame(this);
  FXMatrix *grid = ffFieldGrid(frame);
  dateField = ffGridDate(grid, FF_N_("BE_CounterValue|Date"), this, ID_DATE);
  // Relies on the ids of the three value fields following each other from ID_X.
  for (int i = 0; i < 3; i++) valueFields[i] = ffGridText(grid, kCounterValueAxes[i].label, this, ID_X + i);
  noteField = ffGridText(grid, FF_N_("BE_CounterValue|Note"), this, ID_NOTE);
  new FXVerticalFrame(frame, LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0);
  FF_ButtonRow buttons = ffButtonRow(frame, this);
  // Tests the constructor's own opts, which still has the bit; it was masked out only in the word
  // given to the base.
  if (opts & EDITCOUNTERVALUE_CREATE_ANOTHER)
    addAnotherButton(buttons.row, FF_N_("FF_EditCounterValue|Another"), ID_ANOTHER);
}

FXint FF_EditCounterValue::getDefaultHeight() { return FF_Dialog::getDefaultHeight() + 100; }

int FF_EditCounterValue::toGui(const BE_COUNTER_VALUE *cv) {
  // Checked first because the meter's names can only come from the book. No widget has been
  // changed when this fails.
  if (app == nullptr || app->getBook() == nullptr) {
    VELK_LOG_ERROR(FF_LOG_DOMAIN, "Internal error: No book??");
    return VELK_ERROR_INTERNAL;
  }
  // Each quantity is named as the meter names it ("kWh"), else by its number.
  BE_COUNTER_TYPE *read = nullptr;
  // Id 0 means no meter and skips the read. After a failed read the pointer is set back to null,
  // so the holder below owns nothing and the numbered captions are used.
  if (const uint32_t meterId = BE_CounterValue_GetCounterId(cv);
      meterId == 0 || BE_Book_ReadCounterType(app->getBook(), BE_BOOK_TABLE_TYPE_COUNTERTYPE, meterId, &read) < 0)
    read = nullptr;
  be::CounterTypePtr meter(read);
  for (int i = 0; i < 3; i++) {
    const char *name = meter ? kCounterValueAxes[i].meterName(meter.get()) : nullptr;
    // Takes the widget just before the field in the grid as its caption. If another widget is ever
    // put between them, the cast yields null and the caption keeps its old text.
    if (auto *label = dynamic_cast<FXLabel *>(valueFields[i]->getPrev()))
      label->setText(name && *name ? FXString(name) : FXString(FF_Tr(kCounterValueAxes[i].label)));
  }
  // A quantity without a value does not clear its field, which is how typed texts survive from one
  // reading of a series to the next.
  for (int i = 0; i < 3; i++)
    if (const STV_VALUE *v = kCounterValueAxes[i].get(cv)) valueFields[i]->setText(ffFullAmountText(v));
  if (const VELK_DATE *date = BE_CounterValue_GetDate(cv)) dateField->setDate(date, false);
  ffShowText(noteField, BE_CounterValue_GetNote(cv));
  return 0;
}

int FF_EditCounterValue::checkInput(bool quiet) {
  for (int i = 0; i < 3; i++)
    if (!ffCheckValueInput(this, quiet, kCounterValueAxes[i].needed, valueFields[i], kCounterValueAxes[i].caption,
                           FF_UnitRule::Any))
      return VELK_ERROR_BAD_DATA;
  return ffCheckDateInput(this, quiet, dateField) ? 0 : VELK_ERROR_BAD_DATA;
}

int FF_EditCounterValue::fromGui(BE_COUNTER_VALUE *cv) {
  // All values and the date are parsed into locals first, so an error returns with cv still
  // unchanged.
  FF_ParsedValue values[3];
  for (int i = 0; i < 3; i++) {
    if (int rv = ffParseValue(kCounterValueAxes[i].needed, ffSimplifiedText(valueFields[i]), values[i]); rv < 0) {
      VELK_LOG_ERROR(FF_LOG_DOMAIN, "Bad amount");
      return rv;
    }
  }
  VELK_DATE *raw = nullptr;
  if (!dateField->getDate(&raw)) {
    VELK_LOG_ERROR(FF_LOG_DOMAIN, "Bad date");
    return VELK_ERROR_BAD_DATA;
  }
  // Takes over the date that getDate produced, so it is freed on return.
  velk::DatePtr date(raw);
  // Unit words typed after the values are dropped.
  for (int i = 0; i < 3; i++) kCounterValueAxes[i].set(cv, values[i].value.get());
  // From here on nothing can fail. A value typed as "12 kWh" has been stored as 12 by the line
  // above.
  BE_CounterValue_SetDate(cv, date.get());
  ffStoreText(noteField, cv, BE_CounterValue_SetNote);
  return 0;
}

bool FF_EditCounterValue::editCounterValue(FF_App *app, FXWindow *owner, const FXString &title, BE_COUNTER_VALUE *cv) {
  return ffEditRecord<FF_EditCounterValue>(app, owner, title, cv);
}

bool FF_EditCounterValue::editCounterValues(FF_App *app, FXWindow *owner, const FXString &title,
                                            const BE_COUNTER_VALUE *tmpl) {
  // Unlike editCounterValue, which changes the caller's record, this leaves tmpl as it is and adds
  // readings to the book through kEntry. The option bit gives the dialog its button for entering
  // another one.
  return ffEnterRecords<FF_EditCounterValue, be::CounterValuePtr>(app, owner, title, EDITCOUNTERVALUE_CREATE_ANOTHER,
                                                                  tmpl, kEntry);
}
