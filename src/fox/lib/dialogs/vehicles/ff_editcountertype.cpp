/*
 * Edits a counter type through a grid of text fields and a group picker. The three quantities are
 * handled by loops over kAxes, which pairs the captions of each with its getters and setters.
 * Units are shown by name and turned back into codes by unitsOfText, which both checkInput and
 * fromGui use, so the check and the write read a text alike. fromGui does not check again and
 * relies on checkInput having passed.
 */
#include <dialogs/vehicles/ff_editcountertype.h>

#include <engine/be_engine.h>
#include <engine/lib/book/be_book.h>
#include <velkano/error.h>
#include <velkano/logger.h>

#include <app/ff_errorbox.h>
#include <app/ff_tr.h>
#include <dialogs/ff_editrecord.h>
#include <dialogs/vehicles/ff_fieldgrid.h>

namespace {

constexpr const char *kUnknownUnits = FF_N_(
    "Unknown units. Please use one of these: none, liters, grammes, meters, squareMeters, cubicMeters, "
    "minutes, hours");

// The setters and getters of the three quantities, by axis.
struct Axis {
  // The first two members are the captions of the grid rows, not the meter's own texts; the
  // accessors below reach those.
  const char *label;
  const char *units;
  const char *(*getLabel)(const BE_COUNTER_TYPE *);
  void (*setLabel)(BE_COUNTER_TYPE *, const char *);
  int32_t (*getUnits)(const BE_COUNTER_TYPE *);
  void (*setUnits)(BE_COUNTER_TYPE *, int32_t);
};

// Must stay in the order X, Y, Z: the index also selects the widget ids and the entries of
// labelFields and unitsFields.
const Axis kAxes[3] = {
    {FF_N_("BE_CounterType|Name of Quantity 1"), FF_N_("BE_CounterType|Unit of Quantity 1"), BE_CounterType_GetXLabel,
     BE_CounterType_SetXLabel, BE_CounterType_GetXUnits, BE_CounterType_SetXUnits},
    {FF_N_("BE_CounterType|Name of Quantity 2"), FF_N_("BE_CounterType|Unit of Quantity 2"), BE_CounterType_GetYLabel,
     BE_CounterType_SetYLabel, BE_CounterType_GetYUnits, BE_CounterType_SetYUnits},
    {FF_N_("BE_CounterType|Name of Quantity 3"), FF_N_("BE_CounterType|Unit of Quantity 3"), BE_CounterType_GetZLabel,
     BE_CounterType_SetZLabel, BE_CounterType_GetZUnits, BE_CounterType_SetZUnits},
};

}  // namespace

// There is no message map, so the ids sent by the input widgets get no handler of their own here.
FXIMPLEMENT(FF_EditCounterType, FF_Dialog, nullptr, 0)

FF_EditCounterType::FF_EditCounterType(FF_App *app, FXWindow *owner, const FXString &title, FXuint opts)
    : FF_Dialog(owner, title, opts), app(app) {
  keepSettings("FF_EditCounterType", FF_FallbackSize(100));
  FXVerticalFrame *frame = ffDialogFrame(this);
  FXMatrix *grid = ffFieldGrid(frame);
  nameField = ffGridText(grid, FF_N_("BE_CounterType|Name"), this, ID_NAME);
  descriptionField = ffGridText(grid, FF_N_("BE_CounterType|Description"), this, ID_DESCRIPTION);
  // Needs the X, Y and Z ids to be consecutive in the enum: the labels get 64, 65 and 66, the
  // units below 67, 68 and 69.
  for (int i = 0; i < 3; i++) labelFields[i] = ffGridText(grid, kAxes[i].label, this, ID_X_LABEL + i);
  for (int i = 0; i < 3; i++) unitsFields[i] = ffGridText(grid, kAxes[i].units, this, ID_X_UNITS + i);
  groupTree = ffGroupPicker(frame, FF_N_("Meter Group"), this, ID_GROUP_TREE, nameField->getDefaultWidth());
  // An empty frame that takes up spare height and so keeps the buttons at the bottom.
  new FXVerticalFrame(frame, LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0);
  ffOkCancelRow(frame, this);
}

FXint FF_EditCounterType::getDefaultHeight() { return FF_Dialog::getDefaultHeight() + 100; }

bool FF_EditCounterType::editCounterType(FF_App *app, FXWindow *owner, const FXString &title, BE_COUNTER_TYPE *ct) {
  return ffEditRecord<FF_EditCounterType>(app, owner, title, ct);
}

int FF_EditCounterType::unitsOfText(const FXString &typed) {
  // simplify changes the string it is called on, so it works on a copy. "  liters " becomes
  // "liters", and a text of blanks only becomes empty and gives 0 without asking the engine.
  const FXString text = FXString(typed).simplify();
  return text.empty() ? 0 : BE_Units_fromString(text.text());
}

int FF_EditCounterType::toGui(const BE_COUNTER_TYPE *ct) {
  ffShowText(nameField, BE_CounterType_GetName(ct));
  ffShowText(descriptionField, BE_CounterType_GetDescription(ct));
  for (int i = 0; i < 3; i++) {
    ffShowText(labelFields[i], kAxes[i].getLabel(ct));
    // Shows the engine's name for the code, not the number, because unitsOfText will read this
    // text again on Ok.
    unitsFields[i]->setText(BE_Units_toString(kAxes[i].getUnits(ct)));
  }
  ffFillGroupPicker(app, groupTree, BE_BOOK_TABLE_TYPE_COUNTERTYPEGROUP, BE_CounterType_GetGroupId(ct));
  return 0;
}

// Stops at the first fault, the name before the units, so the user is told of one problem at a
// time. The quantity names and the description are not checked.
int FF_EditCounterType::checkInput(bool quiet) {
  if (ffSimplifiedText(nameField).empty()) {
    VELK_LOG_DEBUG(FF_LOG_DOMAIN, "Empty name");
    if (!quiet) FF_ShowInputError(this, nameField, FF_N_("Missing counter type name"));
    return VELK_ERROR_INVALID;
  }
  for (FXTextField *field : unitsFields) {
    // Code 0 is accepted, so a quantity that is not used can leave its units empty; only a
    // negative code means an unknown word.
    if (unitsOfText(field->getText()) >= 0) continue;
    if (!quiet) FF_ShowInputError(this, field, kUnknownUnits);
    return VELK_ERROR_BAD_DATA;
  }
  return 0;
}

int FF_EditCounterType::fromGui(BE_COUNTER_TYPE *ct) {
  ffStoreText(nameField, ct, BE_CounterType_SetName);
  ffStoreText(descriptionField, ct, BE_CounterType_SetDescription);
  for (int i = 0; i < 3; i++) {
    ffStoreText(labelFields[i], ct, kAxes[i].setLabel);
    // An unknown word would be stored as -1 here, which is why checkInput must have accepted the
    // fields before.
    kAxes[i].setUnits(ct, unitsOfText(unitsFields[i]->getText()));
  }
  BE_CounterType_SetGroupId(ct, ffPickedGroupId(groupTree));
  return 0;
}
