/*
 * Lays out one settings page and moves a profile's values between BR_REPORT2_SETTINGS and its
 * widgets. The constructor builds the widgets a kind asks for and leaves the others null, so later
 * code tests those pointers rather than the kind. toGui replaces missing or unknown values with
 * defaults, and fromGui checks and stores whatever the widgets show, so a default that was merely
 * displayed becomes part of the profile. Between the two, the page itself only reacts to the date
 * span box and the two date pick buttons.
 */
#include <dialogs/reports/ff_report2generalpage.h>

#include <velkano/date.h>
#include <velkano/holders.h>
#include <velkano/logger.h>
#include <widgora/theme.h>

#include <app/ff_errorbox.h>
#include <app/ff_tr.h>
#include <dialogs/reports/ff_report2fields.h>
#include <dialogs/reports/ff_report2options.h>
#include <editors/ff_commodityedit.h>
#include <editors/ff_dateedit.h>

namespace {

// The BR_Report2_DateUnits in value order: item i of the box is unit i - 1.
const char *const kDateUnitKeys[] = {"BR_Report2_DateUnits|days", "BR_Report2_DateUnits|months",
                                     "BR_Report2_DateUnits|years"};
// Breaks the build when the unit enum and the key list drift apart, since the box position is the
// stored value plus one.
static_assert(ARRAYNUMBER(kDateUnitKeys) == BR_Report2_DateUnits_Years + 1);

// Shown for a picture size of 0.
constexpr int kDefaultWidth = 1024;
constexpr int kDefaultHeight = 800;
// Shown and used for a profile without currency or Y label.
constexpr const char *kGeneralDefaultCurrency = "EUR";

// The page keeps a pointer to its kind, so these live for the whole program. The flags decide
// which optional widgets are built: counter profiles get no commodity editor, category profiles no
// date units box.
const FF_Report2GeneralKind kGeneralAccountKind = {"FF_View_Report2Settings|", true, true, "Date"};
const FF_Report2GeneralKind kGeneralCounterKind = {"FF_View_Report2CounterSettings|", true, false, "Date"};
const FF_Report2GeneralKind kGeneralCategoryKind = {"FF_View_Report2CategorySettings|", false, true,
                                                    "FF_View_Report2CategorySettings|Category"};

// Returns the two-column matrix inside a new titled group. The title is looked up under the kind's
// prefix, e.g. "FF_View_Report2Settings|" plus "Dimensions", so each kind can word it differently.
// The parent widgets own everything created here.
FXMatrix *groupMatrix(FXComposite *row, const FF_Report2GeneralKind &kind, const char *title) {
  const FXString key = FXString(kind.keyPrefix) + title;
  auto *box =
      new FXGroupBox(row, FF_Tr(key.text()), GROUPBOX_TITLE_LEFT | FRAME_GROOVE | LAYOUT_FILL_X | LAYOUT_FILL_Y);
  return new FXMatrix(box, 2, MATRIX_BY_COLUMNS | LAYOUT_FILL_X | LAYOUT_FILL_Y);
}

// Adds exactly two children, a label and a field, which fill one row of the two-column matrix; a
// row with a different number would shift all rows after it. The label arrives untranslated, which
// is why callers mark it with FF_N_.
FXTextField *textRow(FXMatrix *m, const char *label, int columns, FXObject *tgt, FXSelector sel) {
  new FXLabel(m, FF_Tr(label), nullptr, LABEL_NORMAL | LAYOUT_CENTER_Y);
  return new FXTextField(m, columns, tgt, sel,
                         TEXTFIELD_ENTER_ONLY | FRAME_SUNKEN | FRAME_THICK | LAYOUT_FILL_X | LAYOUT_FILL_COLUMN);
}

void setNumber(FXTextField *field, int value) { field->setText(FXStringVal(value)); }

// A choice box's current item as a value (item i is value i - 1) → -1 for the first item.
int choiceValue(const FXComboBox *box) { return box->getCurrentItem() - 1; }

}  // namespace

// The other widgets send their ids to this page too, but without an entry here their commands have
// no effect on it; fromGui reads their contents when needed.
FXDEFMAP(FF_Report2GeneralPage) FF_Report2GeneralPageMap[] = {
    FXMAPFUNC(SEL_COMMAND, FF_Report2GeneralPage::ID_DATESPAN, FF_Report2GeneralPage::onCmdDateSpan),
    FXMAPFUNC(SEL_COMMAND, FF_Report2GeneralPage::ID_PICK_FIRST_DATE, FF_Report2GeneralPage::onCmdPickFirstDate),
    FXMAPFUNC(SEL_COMMAND, FF_Report2GeneralPage::ID_PICK_LAST_DATE, FF_Report2GeneralPage::onCmdPickLastDate),
};
FXIMPLEMENT(FF_Report2GeneralPage, FXHorizontalFrame, FF_Report2GeneralPageMap, ARRAYNUMBER(FF_Report2GeneralPageMap))

FF_Report2GeneralPage::FF_Report2GeneralPage(const FF_Report2GeneralKind &kind, FXComposite *p, FXuint opts, FXint x,
                                             FXint y, FXint w, FXint h)
    : FXHorizontalFrame(p, opts, x, y, w, h, 4, 4, 4, 4, 4, 4), kind(&kind) {
  auto *frame = new FXVerticalFrame(this, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 4, 4, 4, 4);
  auto *row1 = new FXHorizontalFrame(frame, LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 0, 0, 4, 4);
  auto *row2 = new FXHorizontalFrame(frame, LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 0, 0, 4, 4);

  FXMatrix *m = groupMatrix(row1, kind, "Dimensions");
  widthField = textRow(m, FF_N_("Width"), 6, this, ID_WIDTH);
  heightField = textRow(m, FF_N_("Height"), 6, this, ID_HEIGHT);

  // Here m moves on to the next group, so the order of the statements decides which group a row
  // lands in.
  m = groupMatrix(row1, kind, "Data Output");
  precisionYField = textRow(m, FF_N_("Decimals on Y Axis"), 6, this, ID_PRECISION_Y);
  // dateUnitsBox stays null for a kind without units; toGui and fromGui skip the setting then and
  // leave the profile's value alone.
  if (kind.hasDateUnits) {
    new FXLabel(m, FF_Tr("Date units"), nullptr, LABEL_NORMAL | LAYOUT_CENTER_Y);
    dateUnitsBox = ffChoiceBox(m, this, ID_DATE_UNITS, kDateUnitKeys, ARRAYNUMBER(kDateUnitKeys));
  }

  m = groupMatrix(row2, kind, "Graph Settings");
  titleField = textRow(m, FF_N_("Title"), 20, this, ID_TITLE);
  subTitleField = textRow(m, FF_N_("Subtitle"), 20, this, ID_SUBTITLE);
  labelXField = textRow(m, FF_N_("Label of X Axis"), 20, this, ID_LABEL_X);
  labelYField = textRow(m, FF_N_("Label of Y Axis"), 20, this, ID_LABEL_Y);

  m = groupMatrix(row2, kind, "Data Selection");
  dateSpan = ffDateSpanRows(m, this, ID_DATESPAN);
  if (kind.hasCommodity) {
    new FXLabel(m, FF_Tr("Commodity"), nullptr, LABEL_NORMAL | LAYOUT_CENTER_Y);
    commodityEdit = new FF_CommodityEdit(m, this, ID_COMMODITY, LAYOUT_FILL_X | LAYOUT_FILL_COLUMN);
  }
  // Brings the date widgets in line with the span box before any profile is loaded. It has to come
  // after ffDateSpanRows has filled dateSpan.
  onCmdDateSpan(nullptr, 0, nullptr);
}

void FF_Report2GeneralPage::init(VELK_DB_NODE *) {
  if (commodityEdit) commodityEdit->reloadList();
}

void FF_Report2GeneralPage::fini(VELK_DB_NODE *) {}

// Shows the profile without changing it. A size of 0 appears as 1024 by 800, and a later fromGui
// stores those numbers instead of the 0.
void FF_Report2GeneralPage::toGui(const BR_REPORT2_SETTINGS *s) {
  const int width = BR_Report2_Settings_GetWidth(s);
  const int height = BR_Report2_Settings_GetHeight(s);
  setNumber(widthField, width ? width : kDefaultWidth);
  setNumber(heightField, height ? height : kDefaultHeight);

  const int span = BR_Report2_Settings_GetDateSpanType(s);
  // A span outside the key table has no item in the box and is shown as None. The cast keeps the
  // comparison signed.
  const bool knownSpan = span >= 0 && span < (int)ARRAYNUMBER(kFF_Report2DateSpanKeys);
  // Item 0 is the open choice, so values sit one further down: span 0 selects item 1, and
  // choiceValue turns that back into 0.
  dateSpan.spanBox->setCurrentItem(knownSpan ? span + 1 : BR_Report2_DateSpanType_None + 1, true);
  // Called directly so that the date widgets match the span whether or not the box sent a command
  // of its own.
  onCmdDateSpan(nullptr, 0, nullptr);
  if (const VELK_DATE *d = BR_Report2_Settings_GetFirstDate(s)) dateSpan.firstDate->setDate(d, false);
  if (const VELK_DATE *d = BR_Report2_Settings_GetLastDate(s)) dateSpan.lastDate->setDate(d, false);

  if (commodityEdit) {
    const char *code = BR_Report2_Settings_GetCommodity(s);
    commodityEdit->setCommodityCode((code && *code) ? code : kGeneralDefaultCurrency);
  }
  if (dateUnitsBox) {
    const int units = BR_Report2_Settings_GetDateUnits(s);
    // Only days and years are tested because both months and unknown values end up as months in
    // the next line.
    const bool knownUnits = units == BR_Report2_DateUnits_Days || units == BR_Report2_DateUnits_Years;
    dateUnitsBox->setCurrentItem((knownUnits ? units : BR_Report2_DateUnits_Months) + 1, true);
  }

  ffSetFieldText(titleField, BR_Report2_Settings_GetTitle(s));
  ffSetFieldText(subTitleField, BR_Report2_Settings_GetSubTitle(s));
  const char *labelX = BR_Report2_Settings_GetLabelX(s);
  const char *labelY = BR_Report2_Settings_GetLabelY(s);
  // The default is shown translated, and fromGui stores that translated text as the profile's own
  // label.
  labelXField->setText((labelX && *labelX) ? FXString(labelX) : FXString(FF_Tr(kind->defaultLabelX)));
  // A meter's figures are quantities, not amounts: no currency as their axis label.
  const char *defaultLabelY = kind->hasCommodity ? kGeneralDefaultCurrency : "";
  labelYField->setText((labelY && *labelY) ? labelY : defaultLabelY);
  setNumber(precisionYField, BR_Report2_Settings_GetPrecisionY(s));
}

// Accepts the text only if it is a whole number and within the bounds; *value is meaningful only
// on true. The parameter what is an untranslated word: the log takes it as it is, the message box
// translates it.
bool FF_Report2GeneralPage::readPictureSize(FXTextField *field, const char *what, int *value) {
  if (ffReadWholeNumber(field->getText(), value) && ffReport2PictureSizeValid(*value)) return true;
  VELK_LOG_DEBUG(FF_LOG_DOMAIN, "Bad %s [%s]", what, field->getText().text());
  FF_ShowInputError(getShell(), field,
                    FXStringFormat(FF_Tr("The %s must be a whole number of pixels from %d to %d."), FF_Tr(what),
                                   FF_REPORT2_MIN_PICTURE_SIZE, FF_REPORT2_MAX_PICTURE_SIZE)
                        .text());
  return false;
}

// Checks and stores field by field in a fixed order, stopping at the first refusal. A bad height
// therefore leaves the new width in s, and a caller that gets false should not treat s as
// unchanged.
bool FF_Report2GeneralPage::fromGui(BR_REPORT2_SETTINGS *s) {
  int width = 0, height = 0;
  if (!readPictureSize(widthField, FF_N_("width"), &width)) return false;
  BR_Report2_Settings_SetWidth(s, width);
  if (!readPictureSize(heightField, FF_N_("height"), &height)) return false;
  BR_Report2_Settings_SetHeight(s, height);

  const int span = choiceValue(dateSpan.spanBox);
  // -1 means the box still shows its open choice, which is no valid span type.
  if (span < 0) {
    VELK_LOG_DEBUG(FF_LOG_DOMAIN, "Select date span");
    FF_ShowInputError(getShell(), dateSpan.spanBox, FF_N_("Please select a date span."));
    return false;
  }
  BR_Report2_Settings_SetDateSpanType(s, span);
  // Both dates are asked for whatever the span type is, not just for a user-defined one. An edit
  // that yields no date leaves that date in s untouched. The pairs need one common type, so both
  // setters must have the same signature.
  for (auto [edit, set] : {std::pair{dateSpan.firstDate, &BR_Report2_Settings_SetFirstDate},
                           std::pair{dateSpan.lastDate, &BR_Report2_Settings_SetLastDate}}) {
    VELK_DATE *raw = nullptr;
    if (edit->getDate(&raw)) {
      // The holder takes over the raw date at once, so it is released when the block ends.
      velk::DatePtr date(raw);
      set(s, date.get());
    }
  }

  if (commodityEdit) {
    const FXString code = commodityEdit->getCommodityCode();
    BR_Report2_Settings_SetCommodity(s, ffTextOrUnset(code));
  }
  if (dateUnitsBox) {
    const int units = choiceValue(dateUnitsBox);
    if (units < 0) {
      VELK_LOG_DEBUG(FF_LOG_DOMAIN, "Select date units");
      FF_ShowInputError(getShell(), dateUnitsBox, FF_N_("Please select the date units."));
      return false;
    }
    BR_Report2_Settings_SetDateUnits(s, units);
  }

  // A further text field needs only one more pair here, provided its setter has the same signature
  // as these four.
  for (auto [field, set] : {std::pair{titleField, &BR_Report2_Settings_SetTitle},
                            std::pair{subTitleField, &BR_Report2_Settings_SetSubTitle},
                            std::pair{labelXField, &BR_Report2_Settings_SetLabelX},
                            std::pair{labelYField, &BR_Report2_Settings_SetLabelY}}) {
    const FXString text = ffSimplifiedText(field);
    set(s, ffTextOrUnset(text));
  }
  int precision = 0;
  // Unlike the picture size, an unreadable precision is not refused: an empty field or "abc" is
  // stored as 0.
  if (!ffReadWholeNumber(precisionYField->getText(), &precision)) precision = 0;
  BR_Report2_Settings_SetPrecisionY(s, precision);
  return true;
}

// Ignores its arguments, which lets the constructor and toGui call it with nulls. The date widgets
// are enabled for the user-defined span alone.
long FF_Report2GeneralPage::onCmdDateSpan(FXObject *, FXSelector, void *) {
  dateSpan.enableDates(choiceValue(dateSpan.spanBox) == BR_Report2_DateSpanType_UserDefined);
  return 1;
}

long FF_Report2GeneralPage::onCmdPickFirstDate(FXObject *, FXSelector, void *) {
  ffPickDateFor(this, dateSpan.firstDate);
  return 1;
}

long FF_Report2GeneralPage::onCmdPickLastDate(FXObject *, FXSelector, void *) {
  ffPickDateFor(this, dateSpan.lastDate);
  return 1;
}

// The three page classes share all the code above and differ just in the kind constant bound to
// them.
FF_REPORT2_KIND_PAGE_IMPLEMENT(FF_View_Report2Settings, FF_Report2GeneralPage, kGeneralAccountKind)

FF_REPORT2_KIND_PAGE_IMPLEMENT(FF_View_Report2CounterSettings, FF_Report2GeneralPage, kGeneralCounterKind)

FF_REPORT2_KIND_PAGE_IMPLEMENT(FF_View_Report2CategorySettings, FF_Report2GeneralPage, kGeneralCategoryKind)
