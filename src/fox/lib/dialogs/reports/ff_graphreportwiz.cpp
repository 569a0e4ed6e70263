/*
 * Collects the settings of a new graph report on a row of wizard pages. Each page derives from
 * FF_GraphReportWizPage, which enables the forward button as long as the page's inputComplete()
 * agrees. The pages write nothing themselves: runWizard() hands run() a callback that calls
 * fromGui(), and this reads the pages' getters and fills the settings in one go. It ends with the
 * graph lines, one of each kind in kLines for each different account. The administration page
 * exists only when the options ask for it, so adminPage may be null.
 */
#include <dialogs/reports/ff_graphreportwiz.h>

#include <algorithm>
#include <vector>

#include <engine/lib/book/be_account_fns.h>
#include <engine/lib/book/be_group.h>
#include <report2/br_report2_settings_fns.h>
#include <report2/br_report2_settings_graph.h>
#include <report2/br_report2_settings_graph_fns.h>
#include <velkano/holders.h>
#include <velkgui/fox16_html.h>
#include <widgora/theme.h>

#include <app/ff_errorbox.h>
#include <app/ff_tr.h>
#include <dialogs/reports/ff_report2fields.h>
#include <dialogs/reports/ff_report2options.h>
#include <editors/ff_accountedit.h>
#include <editors/ff_commodityedit.h>
#include <editors/ff_dateedit.h>
#include <views/ff_grouptree.h>
#include <views/ff_groupview.h>

namespace {

// With TEXTFIELD_ENTER_ONLY a field sends its command only on Enter, so a page that has to follow
// the typing must handle SEL_CHANGED as well.
constexpr FXuint kFieldOpts = TEXTFIELD_ENTER_ONLY | FRAME_SUNKEN | FRAME_THICK | LAYOUT_FILL_X | LAYOUT_FILL_COLUMN;
constexpr const char *kDefaultCurrency = "EUR";

// The three lines a new profile gets for each account: the amounts as bars, their average and
// their floating average (the last two enabled by the user's choice). Each account's lines take
// a colour set of their own, so that a reader tells the accounts apart: income the green set,
// expenses the red one, as the command-line graphs draw them; any other account the set left.
struct LineSpec {
  // Only marked for translation here; fromGui() translates it when it makes the line.
  const char *label;
  int graphType;
  int dataMode;
  // The index is the account's colour set, which is its place unless colourSets() decides
  // otherwise. 0x00802000, for instance, is red 0, green 128, blue 32, with a last byte of 0.
  uint32_t colours[2];  // 0xRRGGBBAA, of the first and the second account
  int dashType;
};
// These index LineSpec::colours, and colourSets() gets the other set as 1 minus one of them, so
// they have to stay 0 and 1.
constexpr size_t kRedSet = 0, kGreenSet = 1;
// fromGui() pairs these rows by position with its array enabled, so a row added or moved here
// needs the same change there.
const LineSpec kLines[] = {{FF_N_("Amounts"), 3, 0, {0xFF000000, 0x00802000}, 0},
                           {FF_N_("Average"), 1, 1, {0x00000000, 0x80808000}, 0},
                           {FF_N_("Floating Average"), 1, 2, {0x0000FF00, 0x80008000}, 1}};
constexpr uint32_t kSumTotal = 0x01;
// A line the user did not ask for is still added, just without this flag, so it is there to be
// enabled later.
constexpr uint32_t kEnabled = 0x10;

// The colour set of each of the accounts (one or two) by their groups.
std::vector<size_t> colourSets(const std::vector<int> &groups) {
  auto preferred = [](int group) -> int {
    if (group == BE_AccountGroup_Income) return kGreenSet;
    if (group == BE_AccountGroup_Expense) return kRedSet;
    return -1;
  };
  std::vector<size_t> sets;
  // By default the set is the account's place, which already gives two accounts different colours.
  for (size_t k = 0; k < groups.size(); k++) sets.push_back(k);
  if (groups.size() == 1) {
    if (preferred(groups[0]) >= 0) sets[0] = static_cast<size_t>(preferred(groups[0]));
  } else if (groups.size() == 2) {
    const int first = preferred(groups[0]), second = preferred(groups[1]);
    if (first >= 0 && first != second) {
      sets = {static_cast<size_t>(first), 1 - static_cast<size_t>(first)};
    } else if (second >= 0 && first != second) {
      sets = {1 - static_cast<size_t>(second), static_cast<size_t>(second)};
    }
  }
  return sets;
}

}  // namespace

// The metaclass of a page whose inputs first to last (ids in a row) report every command and
// every change to the page's check, which enables or disables the forward button.
#define FF_GRAPHREPORTWIZ_PAGE_INPUTS(cls, first, last)                                                               \
  FXDEFMAP(cls) cls##Map[] = {FXMAPFUNCS(SEL_COMMAND, cls::first, cls::last, FF_GraphReportWizPage::onInputChanged),  \
                              FXMAPFUNCS(SEL_CHANGED, cls::first, cls::last, FF_GraphReportWizPage::onInputChanged)}; \
  FXIMPLEMENT(cls, FF_GraphReportWizPage, cls##Map, ARRAYNUMBER(cls##Map))

FXIMPLEMENT(FF_GraphReportWizPage, FF_WizardPage, nullptr, 0)

FF_GraphReportWizPage::FF_GraphReportWizPage(FF_GraphReportWiz *wizard, const FXString &name, const char *title,
                                             const char *html, bool withMatrix)
    : FF_WizardPage(wizard, name, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 10, 10, 10, 10, 10, 10), wiz(wizard) {
  if (title) new FXLabel(this, FF_Tr(title));
  new FXHorizontalSeparator(this, SEPARATOR_GROOVE | LAYOUT_FILL_X);
  textLabel = ffExplanation(this, FF_Tr(html), LAYOUT_FILL_X | LAYOUT_FILL_Y);
  new FXSpring(this, LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 4, 4, 4, 4);
  // Without withMatrix the pointer stays as the class initialises it, so textRow() is for pages
  // that asked for the matrix.
  if (withMatrix) matrix = new FXMatrix(this, 2, MATRIX_BY_COLUMNS | LAYOUT_FILL_X, 0, 0, 0, 0, 4, 4, 4, 4, 4, 4);
}

void FF_GraphReportWizPage::enterForward() {
  layout();
  // The forward button is shared by all pages and still has the state the previous page gave it,
  // so it is set anew on entering from either side.
  updateNextButton();
}

void FF_GraphReportWizPage::enterBackward() { updateNextButton(); }

// Pages without required input, such as the intro, keep this answer; the others override it.
bool FF_GraphReportWizPage::inputComplete() const { return true; }

void FF_GraphReportWizPage::updateNextButton() {
  if (inputComplete())
    wiz->enableNextButton();
  else
    wiz->disableNextButton();
}

long FF_GraphReportWizPage::onInputChanged(FXObject *, FXSelector, void *) {
  updateNextButton();
  // Returning 1 tells FOX that the message has been handled.
  return 1;
}

// Label and field are created one after the other because the matrix has two columns and fills
// them in order of creation. The field reports to the page, but only an id within the page's
// message map leads to a new check.
FXTextField *FF_GraphReportWizPage::textRow(const char *label, FXSelector id, int columns) {
  new FXLabel(matrix, FF_Tr(label), nullptr, LABEL_NORMAL | LAYOUT_CENTER_Y);
  return new FXTextField(matrix, columns, this, id, kFieldOpts);
}

// Intro and extro.

FXIMPLEMENT(FF_GraphReportWiz_Intro, FF_GraphReportWizPage, nullptr, 0)
FF_GraphReportWiz_Intro::FF_GraphReportWiz_Intro(FF_GraphReportWiz *wizard)
    : FF_GraphReportWizPage(wizard, "intro", nullptr,
                            FF_N_("<h3>New Graph Report</h3><p>This wizard helps you to set up a graph report of "
                                  "your accounts over time.</p><p>Press <i>Next</i> to begin.</p>"),
                            false) {}

FXIMPLEMENT(FF_GraphReportWiz_Extro, FF_GraphReportWizPage, nullptr, 0)
FF_GraphReportWiz_Extro::FF_GraphReportWiz_Extro(FF_GraphReportWiz *wizard)
    : FF_GraphReportWizPage(wizard, "extro", nullptr,
                            FF_N_("<h3>Done</h3><p>The report profile is complete. Press <i>Finish</i> to store "
                                  "it; you can change every setting later with <i>Edit Settings</i>.</p>"),
                            false) {}

// Administration.

FF_GRAPHREPORTWIZ_PAGE_INPUTS(FF_GraphReportWiz_Admin, ID_NAME, ID_NAME)

FF_GraphReportWiz_Admin::FF_GraphReportWiz_Admin(FF_GraphReportWiz *wizard)
    : FF_GraphReportWizPage(wizard, "admin", FF_N_("Administration"),
                            FF_N_("<p>Give the profile a name by which you find it again, and choose the group "
                                  "it is filed in.</p>"),
                            true) {
  nameField = textRow(FF_N_("Name"), ID_NAME);
  // The page's map covers just ID_NAME: a description is optional and has no say in the forward
  // button.
  descriptionField = textRow(FF_N_("Description"), ID_DESCRIPTION);
  groupView = new FF_GroupView(BE_BOOK_TABLE_TYPE_GRAPHICREPORTGROUP, this, LAYOUT_FILL_X | LAYOUT_FILL_Y);
  groupView->setTarget(this);
  groupView->setSelector(ID_GROUPVIEW);
  groupView->getGroupTree()->setHeaderSize(0, 240);  // group names read whole
}

void FF_GraphReportWiz_Admin::init(VELK_DB_NODE *group) {
  groupView->readConfig(VELK_DB_GetGroup(group, 0, "groupView"));
  groupView->reloadGroups();
}

void FF_GraphReportWiz_Admin::fini(VELK_DB_NODE *group) {
  // The name must be the one init() reads, and the overwrite flag makes this group replace what
  // was stored before.
  groupView->writeConfig(VELK_DB_GetGroup(group, VELK_DB_FLAGS_OVERWRITE_GROUPS, "groupView"));
}

bool FF_GraphReportWiz_Admin::inputComplete() const { return !getName().empty(); }
FXString FF_GraphReportWiz_Admin::getName() const { return ffSimplifiedText(nameField); }
FXString FF_GraphReportWiz_Admin::getDescription() const { return ffSimplifiedText(descriptionField); }
// 0 stands for no group chosen. The user may go on that way, since inputComplete() asks for a name
// alone.
uint32_t FF_GraphReportWiz_Admin::getGroupId() const {
  const BE_GROUP *g = groupView->getFirstSelectedGroup();
  return g ? BE_Group_GetId(g) : 0;
}

// Time span.

FXDEFMAP(FF_GraphReportWiz_TimeSpan) FF_GraphReportWiz_TimeSpanMap[] = {
    FXMAPFUNC(SEL_COMMAND, FF_GraphReportWiz_TimeSpan::ID_DATESPAN, FF_GraphReportWiz_TimeSpan::onCmdDateSpan),
    FXMAPFUNC(SEL_COMMAND, FF_GraphReportWiz_TimeSpan::ID_PICK_FIRST, FF_GraphReportWiz_TimeSpan::onCmdPickDate),
    FXMAPFUNC(SEL_COMMAND, FF_GraphReportWiz_TimeSpan::ID_PICK_LAST, FF_GraphReportWiz_TimeSpan::onCmdPickDate),
};
FXIMPLEMENT(FF_GraphReportWiz_TimeSpan, FF_GraphReportWizPage, FF_GraphReportWiz_TimeSpanMap,
            ARRAYNUMBER(FF_GraphReportWiz_TimeSpanMap))

FF_GraphReportWiz_TimeSpan::FF_GraphReportWiz_TimeSpan(FF_GraphReportWiz *wizard)
    : FF_GraphReportWizPage(wizard, "timespan", FF_N_("Date Span"),
                            FF_N_("<p>Choose the time the report covers. Your own first and last date count only "
                                  "for the span <i>Between the Dates Below</i>.</p>"),
                            true) {
  dateSpan = ffDateSpanRows(matrix, this, ID_DATESPAN);
}

void FF_GraphReportWiz_TimeSpan::init(VELK_DB_NODE *) {
  // Items in the box are one higher than the date span types, because item 0 means nothing chosen:
  // item 4 is type 3. getDateSpanType() takes the 1 off again.
  dateSpan.spanBox->setCurrentItem(BR_Report2_DateSpanType_None + 1);
  // Setting the item from code sends no command, so the handler is called by hand to bring the
  // date fields into line with the span.
  onCmdDateSpan(nullptr, 0, nullptr);
}

bool FF_GraphReportWiz_TimeSpan::inputComplete() const { return dateSpan.spanBox->getCurrentItem() > 0; }

int FF_GraphReportWiz_TimeSpan::getDateSpanType() const {
  const int item = dateSpan.spanBox->getCurrentItem();
  return item > 0 ? item - 1 : BR_Report2_DateSpanType_None;
}

// The caller owns the date returned and has to free it, as fromGui() does with its holders. Null
// means that the field gives no date.
VELK_DATE *FF_GraphReportWiz_TimeSpan::getFirstDate() const {
  VELK_DATE *d = nullptr;
  return dateSpan.firstDate->getDate(&d) ? d : nullptr;
}

VELK_DATE *FF_GraphReportWiz_TimeSpan::getLastDate() const {
  VELK_DATE *d = nullptr;
  return dateSpan.lastDate->getDate(&d) ? d : nullptr;
}

long FF_GraphReportWiz_TimeSpan::onCmdDateSpan(FXObject *, FXSelector, void *) {
  // A FOX window has id 0 until it is created. When init() calls this handler before that, the
  // forward button is left alone.
  if (wiz->id()) updateNextButton();
  dateSpan.enableDates(getDateSpanType() == BR_Report2_DateSpanType_UserDefined &&
                       dateSpan.spanBox->getCurrentItem() > 0);
  return 1;
}

long FF_GraphReportWiz_TimeSpan::onCmdPickDate(FXObject *, FXSelector sel, void *) {
  // Both pick buttons share this handler; the id in the selector tells which date field is meant.
  ffPickDateFor(this, FXSELID(sel) == ID_PICK_FIRST ? dateSpan.firstDate : dateSpan.lastDate);
  return 1;
}

// Currency and accounts.

FF_GRAPHREPORTWIZ_PAGE_INPUTS(FF_GraphReportWiz_Accounts, ID_ACCOUNT1, ID_CURRENCY)

FF_GraphReportWiz_Accounts::FF_GraphReportWiz_Accounts(FF_GraphReportWiz *wizard)
    : FF_GraphReportWizPage(wizard, "timespan", FF_N_("Account Selection"),
                            FF_N_("<p>Choose the currency and one or two accounts whose bookings the report "
                                  "shows.</p>"),
                            true) {
  new FXLabel(matrix, FF_Tr("Currency"), nullptr, LABEL_NORMAL | LAYOUT_CENTER_Y);
  commodityEdit = new FF_CommodityEdit(matrix, this, ID_CURRENCY, LAYOUT_FILL_X | LAYOUT_FILL_COLUMN);
  new FXLabel(matrix, FF_Tr("Account 1"), nullptr, LABEL_NORMAL | LAYOUT_CENTER_Y);
  account1 = new FF_AccountEdit(matrix, this, ID_ACCOUNT1, LAYOUT_FILL_X | LAYOUT_FILL_COLUMN);
  new FXLabel(matrix, FF_Tr("Account 2"), nullptr, LABEL_NORMAL | LAYOUT_CENTER_Y);
  account2 = new FF_AccountEdit(matrix, this, ID_ACCOUNT2, LAYOUT_FILL_X | LAYOUT_FILL_COLUMN);
}

void FF_GraphReportWiz_Accounts::init(VELK_DB_NODE *) {
  account1->reloadList();
  account2->reloadList();
  commodityEdit->reloadList();
  // Set after the lists are loaded. With this default in place, naming an account is all the page
  // still needs.
  commodityEdit->setCommodityCode(kDefaultCurrency);
}

// Either field will do, so the second account may be given without the first. Only the presence of
// text is tested here; acceptForward() finds out whether it names an account.
bool FF_GraphReportWiz_Accounts::inputComplete() const {
  return (!getAccount1().empty() || !getAccount2().empty()) && !getCommodity().empty();
}
// Checks the typed accounts before the page is left: an empty field is skipped, and a text without
// a matching account (id 0) is reported and holds the user on the page. A match is put back into
// the field by its id, since fromGui() later reads the field's text.
bool FF_GraphReportWiz_Accounts::acceptForward() {
  for (FF_AccountEdit *field : {account1, account2}) {
    if (field->getText().simplify().empty()) continue;
    const uint32_t id = field->getAccountId();
    if (id == 0) {
      FF_ShowInputError(wiz, field, kFF_AccountTextNamesNone);
      return false;
    }
    field->setAccountId(id);
  }
  return true;
}

FXString FF_GraphReportWiz_Accounts::getAccount1() const { return account1->getText().simplify(); }
FXString FF_GraphReportWiz_Accounts::getAccount2() const { return account2->getText().simplify(); }
// field is 0 for the first account and anything else for the second, matching the loop in
// fromGui(). The answer is -1 when the field gives no account.
int FF_GraphReportWiz_Accounts::getAccountGroup(int field) const {
  const BE_ACCOUNT *a = (field == 0 ? account1 : account2)->getAccount();
  return a ? BE_AccountType_GetGroup(BE_Account_GetType(a)) : -1;
}
FXString FF_GraphReportWiz_Accounts::getCommodity() const { return commodityEdit->getCommodityCode(); }

// Picture and titles.

// The size is checked at every change, so that a size typed without Enter never reaches
// Finish.
FF_GRAPHREPORTWIZ_PAGE_INPUTS(FF_GraphReportWiz_Graph, ID_WIDTH, ID_HEIGHT)

FF_GraphReportWiz_Graph::FF_GraphReportWiz_Graph(FF_GraphReportWiz *wizard)
    : FF_GraphReportWizPage(wizard, "graph", FF_N_("Graph Settings"),
                            FF_N_("<p>Give the picture its titles and size in pixels. Besides the amounts the "
                                  "report can draw their average and their floating average.</p>"),
                            true) {
  titleField = textRow(FF_N_("Title"), ID_TITLE, 20);
  subTitleField = textRow(FF_N_("Subtitle"), ID_SUBTITLE, 20);
  widthField = textRow(FF_N_("Width"), ID_WIDTH);
  heightField = textRow(FF_N_("Height"), ID_HEIGHT);
  // Both boxes start unticked, so a new profile shows just the amounts unless the user chooses
  // more.
  averageBox = new FXCheckButton(this, FF_Tr("With average graph"), this, ID_AVERAGE);
  floatingBox = new FXCheckButton(this, FF_Tr("With floating average graph"), this, ID_FLOATING);
}

void FF_GraphReportWiz_Graph::init(VELK_DB_NODE *) {
  // With a size filled in from the start, the page can be passed without typing anything.
  widthField->setText("900");
  heightField->setText("700");
}

// Both texts must be whole numbers and sizes that ffReport2PictureSizeValid() accepts. The 0 that
// getWidth() and getHeight() return for unreadable text is therefore stopped here, before the user
// can go on.
bool FF_GraphReportWiz_Graph::inputComplete() const {
  int w = 0, h = 0;
  return ffReadWholeNumber(widthField->getText(), &w) && ffReport2PictureSizeValid(w) &&
         ffReadWholeNumber(heightField->getText(), &h) && ffReport2PictureSizeValid(h);
}

int FF_GraphReportWiz_Graph::getWidth() const {
  int w = 0;
  return ffReadWholeNumber(widthField->getText(), &w) ? w : 0;
}

int FF_GraphReportWiz_Graph::getHeight() const {
  int h = 0;
  return ffReadWholeNumber(heightField->getText(), &h) ? h : 0;
}

FXString FF_GraphReportWiz_Graph::getTitle() const { return ffSimplifiedText(titleField); }
FXString FF_GraphReportWiz_Graph::getSubTitle() const { return ffSimplifiedText(subTitleField); }
bool FF_GraphReportWiz_Graph::withAverage() const { return averageBox->getCheck() == TRUE; }
bool FF_GraphReportWiz_Graph::withFloatingAverage() const { return floatingBox->getCheck() == TRUE; }

// The wizard.

FF_GraphReportWiz::FF_GraphReportWiz(FXWindow *owner, const FXString &title, FXImage *image, FXuint opts, FXint x,
                                     FXint y, FXint w, FXint h, FXint pl, FXint pr, FXint pt, FXint pb, FXint hs,
                                     FXint vs)
    : FF_Wizard(owner, title, "FF_GraphReportWiz", image, opts & 0xFFFFFF, x, y, w, h, pl, pr, pt, pb, hs, vs) {
  introPage = new FF_GraphReportWiz_Intro(this);
  // Tested on the full opts, as the base class receives just the lower 24 bits. The pages are
  // created in the order in which the user walks through them.
  if (opts & FF_GRAPHREPORTWIZ_ADMINPAGE) adminPage = new FF_GraphReportWiz_Admin(this);
  timeSpanPage = new FF_GraphReportWiz_TimeSpan(this);
  accountsPage = new FF_GraphReportWiz_Accounts(this);
  graphPage = new FF_GraphReportWiz_Graph(this);
  extroPage = new FF_GraphReportWiz_Extro(this);
}

// The wizard is at least 500 by 400 pixels, and larger when its pages need more.
FXint FF_GraphReportWiz::getDefaultWidth() { return FXMAX(FF_Wizard::getDefaultWidth(), 500); }
FXint FF_GraphReportWiz::getDefaultHeight() { return FXMAX(FF_Wizard::getDefaultHeight(), 400); }

void FF_GraphReportWiz::fromGui(BR_REPORT2_SETTINGS *s) const {
  // Must come first, or the defaults would overwrite the choices set below.
  BR_Report2_Settings_SetDefaults(s);
  BR_Report2_Settings_SetDateUnits(s, BR_Report2_DateUnits_Months);
  // Without this page, name, description and group keep their defaults, for the caller to set.
  if (adminPage) {
    const FXString name = adminPage->getName();
    const FXString description = adminPage->getDescription();
    BR_Report2_Settings_SetName(s, ffTextOrUnset(name));
    BR_Report2_Settings_SetDescription(s, ffTextOrUnset(description));
    BR_Report2_Settings_SetGroupId(s, adminPage->getGroupId());
  }
  BR_Report2_Settings_SetDateSpanType(s, timeSpanPage->getDateSpanType());
  // The holders free the dates when the function ends; a field without a date passes null to the
  // setter.
  velk::DatePtr first(timeSpanPage->getFirstDate());
  velk::DatePtr last(timeSpanPage->getLastDate());
  BR_Report2_Settings_SetFirstDate(s, first.get());
  BR_Report2_Settings_SetLastDate(s, last.get());
  BR_Report2_Settings_SetLabelX(s, FF_Tr("Date"));
  const FXString currency = FXString(accountsPage->getCommodity()).simplify();
  BR_Report2_Settings_SetCommodity(s, ffTextOrUnset(currency));
  // The amounts are labelled with the currency; when there is none, the label stays at its
  // default.
  if (!currency.empty()) BR_Report2_Settings_SetLabelY(s, currency.text());
  BR_Report2_Settings_SetWidth(s, graphPage->getWidth());
  BR_Report2_Settings_SetHeight(s, graphPage->getHeight());
  const FXString title = graphPage->getTitle();
  const FXString subTitle = graphPage->getSubTitle();
  BR_Report2_Settings_SetTitle(s, ffTextOrUnset(title));
  BR_Report2_Settings_SetSubTitle(s, ffTextOrUnset(subTitle));

  BR_REPORT2_SETTINGS_GRAPH_LIST *lines = BR_Report2_SettingsGraph_List_new();
  // The list is attached while still empty, and the loop below adds the lines through the same
  // pointer.
  BR_Report2_Settings_SetGraphList(s, lines);
  const bool enabled[] = {true, graphPage->withAverage(), graphPage->withFloatingAverage()};
  // Each account its own lines, not one line summing both: the legend names the account.
  std::vector<FXString> accounts;
  std::vector<int> groups;
  const FXString typed[] = {accountsPage->getAccount1(), accountsPage->getAccount2()};
  // Empty fields and a repeated account are dropped, so the same account in both fields is drawn
  // once. accounts and groups grow together: index k means the same account in both, even when
  // only the second field was filled.
  for (int field = 0; field < 2; field++) {
    const FXString &a = typed[field];
    if (a.empty() || std::find(accounts.begin(), accounts.end(), a) != accounts.end()) continue;
    accounts.push_back(a);
    groups.push_back(accountsPage->getAccountGroup(field));
  }
  const std::vector<size_t> sets = colourSets(groups);
  for (size_t i = 0; i < ARRAYNUMBER(kLines); i++) {
    const LineSpec &spec = kLines[i];
    // Two accounts give 3 * 2 = 6 lines, both amounts first, then both averages, then both
    // floating averages. Without an account the count is raised to 1, so that each kind still gets
    // a line.
    for (size_t k = 0; k < std::max<size_t>(accounts.size(), 1); k++) {
      BR_REPORT2_SETTINGS_GRAPH *g = BR_Report2_SettingsGraph_new();
      // The account's name is added only when there are two to tell apart, as in "Amounts: "
      // followed by the account.
      const FXString label = accounts.size() < 2 ? FF_Tr(spec.label) : FXString(FF_Tr(spec.label)) + ": " + accounts[k];
      BR_Report2_SettingsGraph_SetLabel(g, label.text());
      BR_Report2_SettingsGraph_SetGraphType(g, spec.graphType);
      BR_Report2_SettingsGraph_SetDataMode(g, spec.dataMode);
      // Without accounts sets is empty, and k, then 0, picks the first colour.
      BR_Report2_SettingsGraph_SetColour(g, spec.colours[k < sets.size() ? sets[k] : k]);
      BR_Report2_SettingsGraph_SetLineWidth(g, 1);
      BR_Report2_SettingsGraph_SetDashType(g, spec.dashType);
      // Gives 0x11 for an enabled line and 0x01 for one that is only kept ready.
      BR_Report2_SettingsGraph_SetFlags(g, kSumTotal | (enabled[i] ? kEnabled : 0));
      if (k < accounts.size()) BR_Report2_SettingsGraph_AddCategoryName(g, accounts[k].text());
      BR_Report2_SettingsGraph_List_Add(g, lines);
    }
  }
}

bool FF_GraphReportWiz::runWizard(FXWindow *owner, const FXString &title, BR_REPORT2_SETTINGS *s, FXuint opts) {
  FF_GraphReportWiz wizard(ffDialogOwner(owner), title, nullptr, opts);
  // s is written nowhere but in this callback, which returns 0 because fromGui() has no failure to
  // report.
  return wizard.run([&] {
    wizard.fromGui(s);
    return 0;
  });
}
