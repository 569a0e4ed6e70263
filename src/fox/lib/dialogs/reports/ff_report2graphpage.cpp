/*
 * Edits one graph line of a profile: toGui spreads the stored flags, numbers and names over the
 * widgets, and fromGui packs them together again. Account and category pages take account names,
 * while meter pages combine a meter and a reading field into one "meter:field" name. For those,
 * fillMeterChoices must load the open book's meters before showMeterName can resolve a stored
 * name. What showMeterName displayed is remembered per row, and meterName uses it to write an
 * untouched row back exactly as stored. If there is an Enabled box, it switches the other widgets
 * on and off.
 */
#include <dialogs/reports/ff_report2graphpage.h>

#include <strings.h>

#include <cstdio>
#include <cstdlib>

#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_book_families.h>
#include <engine/lib/book/be_counter_type.h>
#include <report2/br_report2_settings_graph_fns.h>
#include <velkano/error.h>
#include <velkano/logger.h>
#include <widgora/comboedit.h>
#include <widgora/theme.h>

#include <app/ff_app.h>
#include <app/ff_enable.h>
#include <app/ff_errorbox.h>
#include <app/ff_tr.h>
#include <dialogs/reports/ff_report2fields.h>
#include <editors/ff_accountedit.h>

namespace {

// The stored graph type is the item number itself, because item 0 is the open choice: line is 1,
// points 2, bars 3.
const char *const kGraphTypeKeys[] = {"BR_GRAPH_TYPE|line", "BR_GRAPH_TYPE|points", "BR_GRAPH_TYPE|bars"};
// Also stored as the item number, in the two low flag bits: total is 1, positive sums 2, negative
// sums 3.
const char *const kSumTypeKeys[] = {"BR_REPORT2_FLAGS_SUM|total", "BR_REPORT2_FLAGS_SUM|positive sums only",
                                    "BR_REPORT2_FLAGS_SUM|negative sums only"};
// Stored as the item number minus one: direct is 0, average 1, floating average 2. Reordering the
// keys would change the meaning of saved profiles.
const char *const kDataModeKeys[] = {"BR_Report2_DataMode|direct", "BR_Report2_DataMode|average",
                                     "BR_Report2_DataMode|floating average"};
// Stored as the item number minus one, so "none" is 0 and the dashes are 1 to 4.
const char *const kDashTypeKeys[] = {"BR_Graphics_Dash|none", "BR_Graphics_Dash|1", "BR_Graphics_Dash|2",
                                     "BR_Graphics_Dash|3", "BR_Graphics_Dash|4"};
// The reading figures a meter line can draw, for quantities 1, 2 and 3 (the X, Y and Z of
// the stored names); stored name stem and the words shown for it ("%d" the quantity).
struct FieldStem {
  const char *stem;
  const char *words;
};
// The order is the order of the field list on screen, and fieldName relies on it to get from a
// list position back to a stored name.
const FieldStem kFieldStems[] = {
    {"value", FF_N_("Reading of quantity %d")},
    {"diff", FF_N_("Quantity %d since the previous reading")},
    {"PerDay", FF_N_("Quantity %d per day")},
    {"PerMonth", FF_N_("Quantity %d per month")},
    {"PerYear", FF_N_("Quantity %d per year")},
    {"totalPerDay", FF_N_("Quantity %d per day since the first reading")},
    {"totalPerMonth", FF_N_("Quantity %d per month since the first reading")},
    {"totalPerYear", FF_N_("Quantity %d per year since the first reading")},
};

// One flags word holds the sum type and three switches. For example 0x1E is enabled (0x10),
// accumulate (0x08), reverse sign (0x04) and sum type 2, positive sums only.
constexpr uint32_t kSumBits = 0x03;
constexpr uint32_t kReverseSign = 0x04;
constexpr uint32_t kAccumulate = 0x08;
constexpr uint32_t kReport2GraphPageEnabled = 0x10;

// The page keeps a pointer to its kind, so these must outlive every page.
const FF_Report2GraphKind kReport2GraphPageAccountKind = {"FF_View_Report2Graph|", true, false};
const FF_Report2GraphKind kReport2GraphPageCounterKind = {"FF_View_Report2CounterGraph|", true, true};
const FF_Report2GraphKind kReport2GraphPageCategoryKind = {"FF_View_Report2CategoryGraph|", false, false};

}  // namespace

// Combines 3 axes with 8 stems into 24 entries, all of quantity 1 first. Position 0 is "valueX", 3
// is "xPerMonth", 5 is "totalXPerDay" and 8 is "valueY". Each call builds the same order, so a
// list position found in one result fits another.
std::vector<FF_Report2MeterField> ffReport2MeterFields() {
  std::vector<FF_Report2MeterField> out;
  int quantity = 1;
  for (const char *axis : {"X", "Y", "Z"}) {
    for (const FieldStem &f : kFieldStems) {
      const std::string s = f.stem;
      std::string name;
      // "value" and "diff" take the axis behind, the rates in the middle ("xPerDay").
      if (s == "value" || s == "diff")
        name = s + axis;
      else if (s.rfind("total", 0) == 0)
        name = "total" + std::string(axis) + s.substr(5);
      else
        name = std::string(1, (char)(axis[0] - 'A' + 'a')) + s;
      // The words are translated before the quantity is filled in, so a translation has to keep
      // the "%d".
      out.push_back({name, FXStringFormat(FF_Tr(f.words), quantity).text()});
    }
    quantity++;
  }
  return out;
}

namespace {

// Looks the title up under the kind's prefix, e.g. "FF_View_Report2Graph|" plus "Data".
FXGroupBox *group(FXComposite *parent, const FF_Report2GraphKind &kind, const char *title, FXuint opts) {
  const FXString key = FXString(kind.keyPrefix) + title;
  return new FXGroupBox(parent, FF_Tr(key.text()), GROUPBOX_TITLE_LEFT | FRAME_GROOVE | opts);
}

void label(FXComposite *m, const char *text) { new FXLabel(m, FF_Tr(text), nullptr, LABEL_NORMAL | LAYOUT_CENTER_Y); }

// The profile keeps 0xRRGGBBAA; the toolkit's colours are 0xAABBGGRR.
FXColor colourToGui(uint32_t c) { return FXRGB((c >> 24) & 0xFF, (c >> 16) & 0xFF, (c >> 8) & 0xFF); }
// Reverses colourToGui for red, green and blue, and always writes full opacity: 0x11223380 is
// shown as red 0x11, green 0x22, blue 0x33 and comes back as 0x112233FF.
uint32_t colourFromGui(FXColor c) {
  return ((uint32_t)FXREDVAL(c) << 24) | ((uint32_t)FXGREENVAL(c) << 16) | ((uint32_t)FXBLUEVAL(c) << 8) | 0xFF;
}

// "#" and the meter's id: the form that names one meter whatever its name.
std::string idForm(uint32_t id) {
  // The largest id, 4294967295, needs 12 characters with the "#" and the closing null.
  char text[16];
  std::snprintf(text, sizeof(text), "#%u", id);
  return text;
}

}  // namespace

FXDEFMAP(FF_Report2GraphPage) FF_Report2GraphPageMap[] = {
    FXMAPFUNC(SEL_COMMAND, FF_Report2GraphPage::ID_ENABLED, FF_Report2GraphPage::onCmdEnabled),
};
FXIMPLEMENT(FF_Report2GraphPage, FXHorizontalFrame, FF_Report2GraphPageMap, ARRAYNUMBER(FF_Report2GraphPageMap))

FF_Report2GraphPage::FF_Report2GraphPage(const FF_Report2GraphKind &kind, FXComposite *p, FXuint opts, FXint x, FXint y,
                                         FXint w, FXint h)
    : FXHorizontalFrame(p, opts, x, y, w, h, 4, 4, 4, 4, 4, 4), kind(&kind) {
  auto *frame = new FXVerticalFrame(this, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0, 4, 4);
  // Without the box the pointer stays null, which applyEnabling and fromGui take to mean a line
  // that is permanently enabled.
  if (kind.hasEnabledBox) enabledBox = new FXCheckButton(frame, FF_Tr("Enabled"), this, ID_ENABLED);
  auto *row = new FXHorizontalFrame(frame, LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 0, 0, 4, 4);

  FXGroupBox *data = group(row, kind, "Data", LAYOUT_FILL_X | LAYOUT_FILL_Y);
  auto *m = new FXMatrix(data, 2, MATRIX_BY_COLUMNS | LAYOUT_FILL_X);
  label(m, FF_N_("Label"));
  labelField = new FXTextField(m, 20, this, ID_LABEL, TEXTFIELD_NORMAL | LAYOUT_FILL_X | LAYOUT_FILL_COLUMN);
  label(m, FF_N_("Data Mode"));
  dataModeBox = ffChoiceBox(m, this, ID_DATA_MODE, kDataModeKeys, ARRAYNUMBER(kDataModeKeys));
  label(m, FF_N_("Sum Type"));
  sumTypeBox = ffChoiceBox(m, this, ID_DATA_MODE, kSumTypeKeys, ARRAYNUMBER(kSumTypeKeys));
  reverseSignBox = new FXCheckButton(data, FF_Tr("Reverse sign"), this, ID_REVERSE_SIGN);
  accumulateBox = new FXCheckButton(data, FF_Tr("Accumulate"), this, ID_ACCUMULATE);

  FXGroupBox *graph = group(row, kind, "Graph", LAYOUT_FILL_X | LAYOUT_FILL_Y);
  m = new FXMatrix(graph, 2, MATRIX_BY_COLUMNS | LAYOUT_FILL_X);
  label(m, FF_N_("Graph Type"));
  graphTypeBox = ffChoiceBox(m, this, ID_GRAPH_TYPE, kGraphTypeKeys, ARRAYNUMBER(kGraphTypeKeys));
  label(m, FF_N_("Colour"));
  colourWell = new FXColorWell(m, FXRGBA(255, 0, 0, 0), this, ID_COLOUR,
                               COLORWELL_OPAQUEONLY | FRAME_SUNKEN | FRAME_THICK | LAYOUT_FILL_X | LAYOUT_FILL_COLUMN);
  label(m, FF_N_("Line Width"));
  lineWidthSpinner = new FXSpinner(m, 3, this, ID_LINE_WIDTH, SPIN_NORMAL | FRAME_SUNKEN | FRAME_THICK);
  // The lower bound matches toGui, which shows a stored width of 0 as 1.
  lineWidthSpinner->setRange(1, 20);
  label(m, FF_N_("Dash Type"));
  dashTypeBox = ffChoiceBox(m, this, ID_DASH_TYPE, kDashTypeKeys, ARRAYNUMBER(kDashTypeKeys));

  FXGroupBox *selection = group(frame, kind, kind.namesMeters ? "Meter Selection" : "Account Selection", LAYOUT_FILL_X);
  // The column count must equal the widgets added per row below: label, meter and field for
  // meters, label and account for the rest.
  m = new FXMatrix(selection, kind.namesMeters ? 3 : 2, MATRIX_BY_COLUMNS | LAYOUT_FILL_X);
  const std::vector<FF_Report2MeterField> fields = ffReport2MeterFields();
  // Each kind fills only its own editor arrays; the entries of the other stay null, and
  // applyEnabling depends on that to skip them.
  for (int r = 0; r < kNameRows; r++) {
    if (kind.namesMeters) {
      label(m, r == 0 ? FF_N_("Meter 1") : FF_N_("Meter 2"));
      meterEdits[r] =
          new FXXComboEdit(m, 40, this, r == 0 ? ID_NAME_1 : ID_NAME_2,
                           COMBOBOX_NORMAL | FRAME_SUNKEN | FRAME_THICK | LAYOUT_FILL_X | LAYOUT_FILL_COLUMN);
      fieldBoxes[r] = new ThemeComboBox(m, 36, this, r == 0 ? ID_FIELD_1 : ID_FIELD_2,
                                        COMBOBOX_STATIC | FRAME_SUNKEN | FRAME_THICK | LAYOUT_FILL_COLUMN);
      // Appended in the order of ffReport2MeterFields, so that an item's position is also its
      // index there.
      for (const FF_Report2MeterField &f : fields) fieldBoxes[r]->appendItem(f.words.c_str());
      fieldBoxes[r]->setNumVisible(10);
    } else {
      label(m, r == 0 ? FF_N_("Account 1") : FF_N_("Account 2"));
      accountEdits[r] = new FF_AccountEdit(m, this, r == 0 ? ID_NAME_1 : ID_NAME_2, LAYOUT_FILL_X | LAYOUT_FILL_COLUMN);
    }
  }
  // Comes last because it touches widgets from every group.
  reset();
}

// The name choices come from the application's open book, not from the node passed in.
void FF_Report2GraphPage::init(VELK_DB_NODE *) {
  if (kind->namesMeters)
    fillMeterChoices();
  else
    for (FF_AccountEdit *e : accountEdits) e->reloadList();
  reset();
}

void FF_Report2GraphPage::fini(VELK_DB_NODE *) {}

void FF_Report2GraphPage::reset() {
  if (enabledBox) enabledBox->setCheck(FALSE);
  // Item 1 is the first real choice after the open one: line, total, direct and no dash.
  for (FXComboBox *box : {graphTypeBox, sumTypeBox, dataModeBox, dashTypeBox}) box->setCurrentItem(1);
  lineWidthSpinner->setValue(1);
  colourWell->setRGBA(FXRGBA(255, 0, 0, 0));
  applyEnabling();
}

// Gives all widgets except the Enabled box the state of that box; the box itself is left out so
// that a disabled line can be switched on again. Without the box nothing is done.
void FF_Report2GraphPage::applyEnabling() {
  if (!enabledBox) return;
  const bool on = enabledBox->getCheck() == TRUE;
  std::vector<FXWindow *> widgets = {labelField,       graphTypeBox, sumTypeBox,     dataModeBox,  colourWell,
                                     lineWidthSpinner, dashTypeBox,  reverseSignBox, accumulateBox};
  for (int r = 0; r < kNameRows; r++)
    for (FXWindow *w : {static_cast<FXWindow *>(accountEdits[r]), static_cast<FXWindow *>(meterEdits[r]),
                        static_cast<FXWindow *>(fieldBoxes[r])})
      if (w) widgets.push_back(w);
  for (FXWindow *w : widgets) ffSetEnabled(w, on);
}

long FF_Report2GraphPage::onCmdEnabled(FXObject *, FXSelector, void *) {
  applyEnabling();
  return 1;
}

// Rebuilds the meter list and the entries of both meter editors from the open book. Both are
// emptied first, so without a book or after a failed read there is nothing left to choose.
// Pointers into meters, such as those from findMeterByName, do not survive this call.
void FF_Report2GraphPage::fillMeterChoices() {
  meters.clear();
  for (FXXComboEdit *e : meterEdits) e->clearItems();
  auto *app = dynamic_cast<FF_App *>(getApp());
  BE_BOOK *book = app ? app->getBook() : nullptr;
  if (book == nullptr) return;  // no book: nothing to choose
  // The holder frees the list on every way out, including the early return below.
  be::CounterTypeListPtr list(BE_CounterType_List_new());
  if (int rv = BE_Book_ReadCounterTypeList(book, BE_BOOK_TABLE_TYPE_COUNTERTYPE, list.get()); rv < 0) {
    VELK_LOG_INFO(FF_LOG_DOMAIN, "Unable to read the counter types (%d)", rv);
    return;
  }
  for (const BE_COUNTER_TYPE *t = BE_CounterType_List_First(list.get()); t; t = BE_CounterType_List_Next(t)) {
    const char *name = BE_CounterType_GetName(t);
    meters.push_back(Meter{BE_CounterType_GetId(t), name ? name : "", ""});
  }
  // A meter is offered by its name only when the name cannot be misread: unique, no ":"
  // (it separates the field) and no leading "#" (it marks an id); else by "#" and its id.
  for (Meter &m : meters) {
    // The count includes the meter itself, so 1 means unique. Case is ignored as in
    // findMeterByName: "Gas" with id 3 and "gas" with id 8 both count 2 and are offered as "#3"
    // and "#8". This needs the complete list, hence the second loop.
    int same = 0;
    for (const Meter &other : meters) same += strcasecmp(other.name.c_str(), m.name.c_str()) == 0;
    const bool safe = !m.name.empty() && same == 1 && m.name.find(':') == std::string::npos && m.name[0] != '#';
    m.shown = safe ? m.name : idForm(m.id);
    for (FXXComboEdit *e : meterEdits) e->addEntry(m.shown.c_str());
  }
  for (FXXComboEdit *e : meterEdits) e->reloadList();
}

const FF_Report2GraphPage::Meter *FF_Report2GraphPage::findMeterByName(const std::string &name) const {
  for (const Meter &m : meters)
    if (strcasecmp(m.name.c_str(), name.c_str()) == 0) return &m;
  return nullptr;
}

// Splits a stored name at its first ":", finds the meter by id or by name, and shows the meter's
// offered text and the field. An unknown meter is logged and its stored name is not put into the
// editor.
void FF_Report2GraphPage::showMeterName(int row, const char *name) {
  // Cleared before anything can fail, so that after an early return meterName does not hand out
  // the name of a previously shown line.
  shownNames[row] = ShownName{};
  const std::string stored = name ? name : "";
  if (stored.empty()) return;
  const size_t colon = stored.find(':');
  // Without a colon, substr gets npos and the whole text counts as the meter.
  const std::string typePart = stored.substr(0, colon);
  const std::string fieldPart = colon == std::string::npos ? std::string() : stored.substr(colon + 1);
  const Meter *found = nullptr;
  if (!typePart.empty() && typePart[0] == '#') {
    char *end = nullptr;
    // Kept in 64 bits, so a number too large for a 32-bit id matches no meter instead of wrapping
    // round to a wrong one.
    const unsigned long long id = strtoull(typePart.c_str() + 1, &end, 10);
    // Refuses a bare "#" and anything with characters after the digits, such as "#12a".
    if (typePart.size() < 2 || *end != '\0') {
      VELK_LOG_ERROR(FF_LOG_DOMAIN, "Invalid Counter type id \"%s\"", typePart.c_str());
      return;
    }
    for (const Meter &m : meters)
      if (m.id == id) found = &m;
    if (!found) {
      VELK_LOG_ERROR(FF_LOG_DOMAIN, "Counter type \"%llu\" not found", id);
      return;
    }
  } else if (!(found = findMeterByName(typePart))) {
    VELK_LOG_ERROR(FF_LOG_DOMAIN, "Counter type \"%s\" not found", typePart.c_str());
    return;
  }
  // Shows the text the list offers, which may differ from what was stored: "#7" appears as "Power"
  // if that is the unique name of meter 7.
  meterEdits[row]->setText(found->shown.c_str());
  if (!fieldPart.empty()) {
    const std::vector<FF_Report2MeterField> fields = ffReport2MeterFields();
    for (size_t i = 0; i < fields.size(); i++)
      if (strcasecmp(fields[i].name.c_str(), fieldPart.c_str()) == 0) fieldBoxes[row]->setCurrentItem((FXint)i);
  }
  // Taken after the field list has been set, so it records what the row really shows, even when
  // the stored name had no field or an unknown one.
  shownNames[row] = ShownName{stored, found->shown, fieldName(row)};
}

// Returns an empty name when no item is current, which makes meterName treat the row as
// incomplete.
std::string FF_Report2GraphPage::fieldName(int row) const {
  const std::vector<FF_Report2MeterField> fields = ffReport2MeterFields();
  const FXint index = fieldBoxes[row]->getCurrentItem();
  return index >= 0 && index < (FXint)fields.size() ? fields[index].name : std::string();
}

// Take "#7:valueX", shown as "Power" and "valueX". Left alone, the row returns "#7:valueX"; with
// the field changed to "diffY" it returns "Power:diffY".
std::string FF_Report2GraphPage::meterName(int row) const {
  const std::string meter = meterEdits[row]->getText().simplify().text();
  const std::string field = fieldName(row);
  if (meter.empty() || field.empty()) return std::string();
  const ShownName &shown = shownNames[row];
  if (!shown.stored.empty() && meter == shown.meter && field == shown.field) return shown.stored;
  // A name typed rather than chosen is written in the form the list offers for its meter.
  const Meter *typed = meter[0] == '#' ? nullptr : findMeterByName(meter);
  return (typed ? typed->shown : meter) + ":" + field;
}

// Fills the widgets from g, replacing values the lists cannot show with their first real choice.
void FF_Report2GraphPage::toGui(const BR_REPORT2_SETTINGS_GRAPH *g) {
  const uint32_t flags = BR_Report2_SettingsGraph_GetFlags(g);
  if (enabledBox) {
    enabledBox->setCheck((flags & kReport2GraphPageEnabled) ? TRUE : FALSE);
    applyEnabling();
  }
  // Has to run before the name rows are filled further down, as showMeterName searches the list
  // loaded here.
  if (kind->namesMeters) fillMeterChoices();
  ffSetFieldText(labelField, BR_Report2_SettingsGraph_GetLabel(g));
  const int graphType = BR_Report2_SettingsGraph_GetGraphType(g);
  // 0 selects the open choice, which fromGui refuses until the user picks a type. Other unknown
  // values are shown as line.
  graphTypeBox->setCurrentItem(graphType == 0 || graphType == 2 || graphType == 3 ? graphType : 1);
  const uint32_t sum = flags & kSumBits;
  // Both 0 and 1 in the sum bits mean total here; saving writes 1.
  sumTypeBox->setCurrentItem(sum >= 2 ? (FXint)sum : 1);
  const int mode = BR_Report2_SettingsGraph_GetDataMode(g);
  // Modes 1 and 2 become items 2 and 3; 0 and unknown values become item 1, direct.
  dataModeBox->setCurrentItem(mode == 1 || mode == 2 ? mode + 1 : 1);
  colourWell->setRGBA(colourToGui(BR_Report2_SettingsGraph_GetColour(g)));
  const int width = BR_Report2_SettingsGraph_GetLineWidth(g);
  lineWidthSpinner->setValue(width ? width : 1);
  const int dash = BR_Report2_SettingsGraph_GetDashType(g);
  // Dash 4 becomes item 5; 0 and values beyond 4 become item 1, none.
  dashTypeBox->setCurrentItem(dash >= 1 && dash <= 4 ? dash + 1 : 1);
  for (int r = 0; r < kNameRows; r++) {
    const char *name = BR_Report2_SettingsGraph_GetCategoryNameAt(g, r);
    if (kind->namesMeters)
      showMeterName(r, name);
    else if (name)
      accountEdits[r]->setText(name);
  }
  reverseSignBox->setCheck((flags & kReverseSign) ? TRUE : FALSE);
  accumulateBox->setCheck((flags & kAccumulate) ? TRUE : FALSE);
}

// Pages sit at the odd child positions 1, 3, 5, and halving these gives the tab numbers 0, 1, 2.
// Does nothing if the parent is no tab book.
void FF_Report2GraphPage::showOwnTab() {
  // The tab book holds a tab item before each page.
  if (auto *book = dynamic_cast<FXTabBook *>(getParent())) book->setCurrent(book->indexOfChild(this) / 2);
}

// Writes each value as soon as it is checked, so a refusal leaves g partly updated. The flags are
// gathered in a local and stored in one go once the sum type is known. An unknown account is
// refused after all other values are written but before any name is added.
bool FF_Report2GraphPage::fromGui(BR_REPORT2_SETTINGS_GRAPH *g) {
  uint32_t flags = (!enabledBox || enabledBox->getCheck() == TRUE) ? kReport2GraphPageEnabled : 0;
  const FXString text = ffSimplifiedText(labelField);
  BR_Report2_SettingsGraph_SetLabel(g, ffTextOrUnset(text));

  // A missing choice is refused with the focus on its box.
  const auto missing = [this](FXWindow *box, const char *text) {
    // The tab comes to the front first, otherwise the focus would go to a field the user cannot
    // see.
    showOwnTab();
    return FF_RefuseInput(false, getShell(), box, text, VELK_ERROR_NO_DATA) == 0;
  };
  const int graphType = graphTypeBox->getCurrentItem();
  if (graphType < 1) return missing(graphTypeBox, FF_N_("Please select the graph type."));
  BR_Report2_SettingsGraph_SetGraphType(g, graphType);
  const int sum = sumTypeBox->getCurrentItem();
  if (sum < 1) return missing(sumTypeBox, FF_N_("Please select the sum type."));
  // The item number is 1 to 3 and fits the two sum bits, so it cannot disturb the switches.
  flags |= (uint32_t)sum;
  const int mode = dataModeBox->getCurrentItem();
  if (mode < 1) return missing(dataModeBox, FF_N_("Please select the data mode."));
  BR_Report2_SettingsGraph_SetDataMode(g, mode - 1);

  BR_Report2_SettingsGraph_SetColour(g, colourFromGui(colourWell->getRGBA()));
  BR_Report2_SettingsGraph_SetLineWidth(g, lineWidthSpinner->getValue());
  const int dash = dashTypeBox->getCurrentItem();
  // Items 0 and 1 both store 0: an open dash choice counts as no dash and is not refused like the
  // lists above.
  BR_Report2_SettingsGraph_SetDashType(g, dash >= 2 ? dash - 1 : 0);
  if (reverseSignBox->getCheck() == TRUE) flags |= kReverseSign;
  if (accumulateBox->getCheck() == TRUE) flags |= kAccumulate;
  BR_Report2_SettingsGraph_SetFlags(g, flags);

  // A text no account answers to would be left out of the report in silence: it is refused
  // and stays in its field for mending, as in the report wizard.
  if (!kind->namesMeters)
    for (FF_AccountEdit *edit : accountEdits)
      if (!edit->getText().simplify().empty() && edit->getAccountId() == 0)
        return missing(edit, kFF_AccountTextNamesNone);
  // An empty row adds no name. On meter pages that includes a row lacking its meter or its field.
  for (int r = 0; r < kNameRows; r++) {
    const std::string name =
        kind->namesMeters ? meterName(r) : std::string(accountEdits[r]->getText().simplify().text());
    if (!name.empty()) BR_Report2_SettingsGraph_AddCategoryName(g, name.c_str());
  }
  return true;
}

// The three page classes run the same code and differ only in the kind constant given here.
FF_REPORT2_KIND_PAGE_IMPLEMENT(FF_View_Report2Graph, FF_Report2GraphPage, kReport2GraphPageAccountKind)

FF_REPORT2_KIND_PAGE_IMPLEMENT(FF_View_Report2CounterGraph, FF_Report2GraphPage, kReport2GraphPageCounterKind)

FF_REPORT2_KIND_PAGE_IMPLEMENT(FF_View_Report2CategoryGraph, FF_Report2GraphPage, kReport2GraphPageCategoryKind)
