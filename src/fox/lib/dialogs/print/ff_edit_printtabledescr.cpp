/*
 * Edits a print table description in a dialog of five tabs: page template, prologue, columns,
 * epilogue and e-mail text. The constructor makes one column row per field description, toGui()
 * loads the template files and spreads the column list over the rows, checkInput() judges the
 * choices, and fromGui() writes them back. The column list is one string of names parted by TABs;
 * columnNames() splits it and fromGui() joins it again. toGui() has to run before fromGui(),
 * because it records in rows and extraNames what is needed to give unknown names back unchanged.
 */
#include <dialogs/print/ff_edit_printtabledescr.h>

#include <strings.h>

#include <algorithm>

#include <engine/be_engine.h>
#include <engine/be_utils.h>
#include <print/br_print_doc.h>
#include <print/br_print_table_descr.h>
#include <velkano/dbnode.h>
#include <velkano/directory.h>
#include <velkano/error.h>
#include <velkano/holders.h>
#include <velkano/logger.h>
#include <velkano/stringlist.h>
#include <widgora/theme.h>

#include <app/ff_errorbox.h>
#include <dialogs/business/ff_viewsettings.h>
#include <dialogs/ff_editrecord.h>
#include <views/ff_printdocview.h>

// Pins the numbers, so that a new id in FF_Dialog or in the enum stops the build instead of
// shifting them unnoticed. The column choices count up from 69 (row index 3 has id 72), so no
// other id may be put behind ID_COLUMN_FIRST.
static_assert(FF_EditPrintTableDescr::ID_TABBOOK == 62 && FF_EditPrintTableDescr::ID_TEXT == 63 &&
                  FF_EditPrintTableDescr::ID_EMAIL == 65 && FF_EditPrintTableDescr::ID_COLUMN_FIRST == 69,
              "ids of the print table description editor");

FXIMPLEMENT(FF_EditPrintTableDescr, FF_Dialog, nullptr, 0)

namespace {

// fini() stores the view's settings under these two names and init() reads them back, so both must
// use the same pair.
constexpr const char *kSettingsName = "FF_EditPrintTableDescr";
constexpr const char *kDocViewGroup = "docView";
// The toolkit's default height plus 100.
constexpr FXint kEditPrintTableDescrExtraHeight = 100;
constexpr FXint kChoiceColumns = 32;
// A choice list shows as many entries as it has, within these limits: 6 entries show 6, while 31
// entries show 20 and the rest is scrolled to.
constexpr int kMinVisibleEntries = 2;
constexpr int kMaxVisibleEntries = 20;
// The margins of the frames around the column rows, in pixels.
constexpr FXint kRoomAroundColumns = 8;

// tabPage() picks the title by the Tab value, so the order here must be that of the enum. The
// assertion below checks the number of titles, not their order.
constexpr const char *kTabTitles[] = {
    FF_N_("FF_EditPrintTableDescr|Template"),
    FF_N_("FF_EditPrintTableDescr|Prologue"),
    FF_N_("FF_EditPrintTableDescr|Data Table Columns"),
    FF_N_("FF_EditPrintTableDescr|Epilogue"),
    FF_N_("FF_EditPrintTableDescr|Email"),
};
static_assert(std::size(kTabTitles) == FF_EditPrintTableDescr::TAB_EMAIL + 1, "one title per tab");

// FXTabBook takes its children in pairs, a tab item and then its page. The item must therefore be
// created right before the frame, and nothing else may be made a child of the book in between.
FXVerticalFrame *tabPage(FXTabBook *book, FF_EditPrintTableDescr::Tab tab) {
  new ThemeTabItem(book, FF_Tr(kTabTitles[tab]));
  return new FXVerticalFrame(book, FXuint(FRAME_THICK) | FRAME_RAISED | LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 4, 4,
                             4, 4);
}

// A tab of one text: the explanation, and under it the editor in a box "Text".
FXText *textPage(FXTabBook *book, FF_EditPrintTableDescr::Tab tab, const char *explanation, FXObject *target,
                 FXSelector id) {
  FXVerticalFrame *page = tabPage(book, tab);
  ffExplanation(page, FF_Tr(explanation));
  auto *box =
      new FXGroupBox(page, FF_Tr("Text"), FXuint(GROUPBOX_TITLE_LEFT) | FRAME_GROOVE | LAYOUT_FILL_X | LAYOUT_FILL_Y);
  return new FXText(box, target, id, FXuint(TEXT_WORDWRAP) | LAYOUT_FILL_X | LAYOUT_FILL_Y);
}

// "Column %d" with the row number (from 1) put in as text, so that a translation can never
// make the label read anything but that number.
FXString columnLabel(int row) {
  return FXString(FF_Tr("FF_EditPrintTableDescr|Column %d")).substitute("%d", FXStringVal(row + 1));
}

// A null or empty text leaves the editor as it is, so toGui() counts on editors that hold nothing
// yet.
void setText(FXText *editor, const char *text) {
  if (text && *text) editor->setText(text);
}

// Stores an empty editor as null, that is as no text. The local string keeps the characters alive
// while the setter reads them.
void takeText(const FXText *editor, BR_PRINT_TABLEDESCR *descr, void (*set)(BR_PRINT_TABLEDESCR *, const char *)) {
  const FXString text = editor->getText();
  set(descr, text.empty() ? nullptr : text.text());
}

// The names of a column list: the pieces between TABs, empty ones skipped.
std::vector<std::string> columnNames(const char *list) {
  std::vector<std::string> names;
  if (!list) return names;
  // p is the start of a piece and end its TAB or the terminator. For "a", TAB, TAB, "b" the pieces
  // are "a", an empty one that is skipped, and "b". The test for the terminator comes before p
  // moves on, so the loop's p++ steps over a TAB and not past the end of the string.
  for (const char *p = list;; p++) {
    const char *end = p;
    while (*end && *end != '\t') end++;
    if (end > p) names.emplace_back(p, end);
    if (!*end) break;
    p = end;
  }
  return names;
}

// Current item and selection are separate things in a FOX list, so both are set. Only the change
// of the current item is reported to the list's target; the selection changes silently.
void selectOnly(FXFoldingList *tree, FXFoldingItem *item) {
  tree->killSelection(FALSE);
  tree->setCurrentItem(item, TRUE);
  tree->selectItem(item, FALSE);
  tree->makeItemVisible(item);
}

}  // namespace

FF_EditPrintTableDescr::FF_EditPrintTableDescr(FXWindow *owner, const FXString &title,
                                               const BE_UTILS_FIELDDESCRIPTION *fields, int fieldCount)
    : FF_Dialog(owner, title, DECOR_ALL), fields(fields), fieldCount(fields ? std::max(fieldCount, 0) : 0) {
  // The fallback given here is provisional: init() works out a larger one when the column rows
  // need it.
  keepSettings(kSettingsName, FF_FallbackSize(kEditPrintTableDescrExtraHeight));
  FXVerticalFrame *frame = ffDialogFrame(this);
  tabBook = new FXTabBook(frame, this, ID_TABBOOK, FXuint(TABBOOK_NORMAL) | LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0,
                          4, 4, 4, 4);

  docView = new FF_PrintDocView(tabPage(tabBook, TAB_TEMPLATE), LAYOUT_FILL_X | LAYOUT_FILL_Y);
  prologue = textPage(tabBook, TAB_PROLOGUE, FF_N_("Please enter the text to be inserted before the data table"), this,
                      ID_TEXT);

  columnScroll = new FXScrollWindow(tabPage(tabBook, TAB_COLUMNS), LAYOUT_FILL_X | LAYOUT_FILL_Y);
  auto *inner = new FXVerticalFrame(columnScroll, LAYOUT_FILL_X | LAYOUT_FILL_Y);
  columnMatrix = new FXMatrix(inner, 2, FXuint(MATRIX_BY_COLUMNS) | LAYOUT_FILL_X);
  // The rows get their final number before the loop takes references into the vector. The loop
  // uses this->fieldCount because the plain name is the parameter, which may be negative or come
  // with a null table; the member is 0 in both cases.
  rows.resize(static_cast<size_t>(this->fieldCount));
  for (int i = 0; i < this->fieldCount; i++) {
    new FXLabel(columnMatrix, columnLabel(i), nullptr, FXuint(LABEL_NORMAL) | JUSTIFY_LEFT);
    ColumnRow &row = rows[static_cast<size_t>(i)];
    row.choice =
        new ThemeComboBox(columnMatrix, kChoiceColumns, this, ID_COLUMN_FIRST + i,
                          FXuint(COMBOBOX_STATIC) | FRAME_SUNKEN | FRAME_THICK | LAYOUT_FILL_X | LAYOUT_FILL_COLUMN);
    resetChoice(row);
  }

  epilogue = textPage(tabBook, TAB_EPILOGUE, FF_N_("Please enter the text to be inserted after the data table"), this,
                      ID_TEXT);
  emailBody = textPage(tabBook, TAB_EMAIL, FF_N_("Please enter the text to be used as body when sending as email"),
                       this, ID_EMAIL);
  ffOkCancelRow(frame, this);
}

void FF_EditPrintTableDescr::init() {
  // A first run shows every column row without scrolling: the scroll window grown to its
  // content, with room for its frame and scroll bar.
  const FXint slack = 2 * kRoomAroundColumns + columnScroll->verticalScrollBar()->getDefaultWidth();
  // The growth is what the rows need beyond the scroll window's own default size. With a scroll
  // bar 15 wide, slack is 2 * 8 + 15 = 31, so rows 400 wide in a window of 100 add 331 pixels.
  // Rows that already fit add 0 and never shrink the dialog.
  const FXint growW = std::max(0, columnMatrix->getDefaultWidth() + slack - columnScroll->getDefaultWidth());
  const FXint growH = std::max(0, columnMatrix->getDefaultHeight() + slack - columnScroll->getDefaultHeight());
  // Has to come before FF_Dialog::init(), which falls back on this size when none was kept.
  setFallbackSize(
      FF_FallbackSize(kEditPrintTableDescrExtraHeight, getDefaultWidth() + growW, getDefaultHeight() + growH));
  FF_Dialog::init();
  FF_ViewSettings settings = ffViewSettings(docView, kDocViewGroup);
  ffRestoreViewSettings(getApp(), kSettingsName, {settings});
}

void FF_EditPrintTableDescr::fini() {
  ffStoreViewSettings(this, kSettingsName, {ffViewSettings(docView, kDocViewGroup)});
}

// Sets up the numbering the other methods rely on: entry 0 is "(select)", entry i + 1 is
// fields[i], and whatever lies beyond fieldCount is a name no field has. Rebuilding the list also
// drops such an extra entry left by an earlier description.
void FF_EditPrintTableDescr::resetChoice(ColumnRow &row) {
  row.choice->clearItems();
  row.choice->appendItem(FF_Tr("(select)"));
  for (int i = 0; i < fieldCount; i++) row.choice->appendItem(FF_Tr(fields[i].label));
  row.choice->setNumVisible(std::clamp(row.choice->getNumItems(), kMinVisibleEntries, kMaxVisibleEntries));
  row.choice->setCurrentItem(0);
  row.shownName.clear();
  row.shownEntry = 0;
}

// The first field whose name matches, ignoring case, gives the entry. With 10 fields, a match at i
// = 3 shows entry 4, and an unknown name is appended as entry 11. The name is remembered in its
// own spelling, for chosenName() to return.
void FF_EditPrintTableDescr::showColumn(ColumnRow &row, const std::string &name) {
  int entry = 0;
  for (int i = 0; i < fieldCount && !entry; i++)
    if (fields[i].name && strcasecmp(fields[i].name, name.c_str()) == 0) entry = i + 1;
  if (!entry) {
    // A name of no field: offered as an entry of its own, so that it is kept.
    entry = row.choice->appendItem(FXString(name.c_str()));
    row.choice->setNumVisible(std::clamp(row.choice->getNumItems(), kMinVisibleEntries, kMaxVisibleEntries));
  }
  row.choice->setCurrentItem(entry);
  row.shownName = name;
  row.shownEntry = entry;
}

std::string FF_EditPrintTableDescr::chosenName(const ColumnRow &row) const {
  const int entry = row.choice->getCurrentItem();
  if (entry <= 0) return std::string();
  // This test must stay ahead of the field lookup: a name read in another case would otherwise be
  // rewritten in the field's spelling although the user left the row alone.
  if (entry == row.shownEntry) return row.shownName;  // left as it was read
  if (entry <= fieldCount) return fields[entry - 1].name;
  return row.choice->getItemText(entry).text();
}

void FF_EditPrintTableDescr::reloadTemplates() {
  FF_PrintDocTree *tree = docView->getPrintDocTree();
  // Copies, not pointers: clearItems() empties the tree that current came from, and the template
  // is looked up again by these texts at the end.
  std::string currentCategory, currentName;
  const BR_PRINT_DOC *current = tree->getCurrentDoc();
  const bool hadCurrent = current != nullptr;
  if (current) {
    const char *c = BR_PrintDoc_GetCategory(current);
    const char *n = BR_PrintDoc_GetName(current);
    currentCategory = c ? c : "";
    currentName = n ? n : "";
  }
  // Done before the folder is looked up, so without a user data folder the view ends up empty.
  docView->clearItems();

  const char *home = BE_GetUserDataFolder();
  if (!home) {
    VELK_LOG_ERROR(FF_LOG_DOMAIN, "No user data folder");
    return;
  }
  const std::string folder = std::string(home) + "/templates/printdocs";
  VELK_LOG_INFO(FF_LOG_DOMAIN, "Loading from [%s]", folder.c_str());
  velk::StringListPtr files(VELK_StringList_new());
  // A failed listing is not an error for the dialog; the loop simply goes over the entries files
  // holds, perhaps none.
  if (int rv = VELK_Directory_GetMatchingFilesRecursively(folder.c_str(), files.get(), "*.db"); rv < 0)
    VELK_LOG_INFO(FF_LOG_DOMAIN, "Unable to list the print table descriptions (%d)", rv);
  for (VELK_STRINGLISTENTRY *e = VELK_StringList_FirstEntry(files.get()); e; e = VELK_StringListEntry_Next(e)) {
    const char *file = VELK_StringListEntry_Data(e);
    if (!file || !*file) continue;
    VELK_LOG_INFO(FF_LOG_DOMAIN, "Reading file %s", file);
    // Each file is read into a group of its own, so nothing of one template carries over into the
    // next.
    velk::DbNodePtr group(VELK_DB_Group_new("doc"));
    if (int rv = VELK_DB_ReadFile(group.get(), file, VELK_DB_FLAGS_DEFAULT | VELK_DB_FLAGS_CREATE_GROUP); rv < 0) {
      VELK_LOG_INFO(FF_LOG_DOMAIN, "Unable to read the print table description file [%s] (%d)", file, rv);
      continue;
    }
    VELK_LOG_INFO(FF_LOG_DOMAIN, "Reading from file %s", file);
    br::PrintDocPtr doc(BR_PrintDoc_fromDb(group.get()));
    if (!doc) continue;
    BR_PrintDoc_SetFileName(doc.get(), file);
    tree->addDoc(doc.get(), FALSE);
  }
  tree->expandAll();

  if (!hadCurrent) return;
  FXFoldingItem *item = nullptr;
  // A template that had a category is sought under that category, so one of the same name filed
  // elsewhere is not selected in its place. The search by name alone serves templates without a
  // category.
  if (!currentCategory.empty() && !currentName.empty())
    item = tree->findDocItem(currentCategory.c_str(), currentName.c_str());
  else if (!currentName.empty())
    item = tree->findDocItemByName(currentName.c_str());
  if (item) selectOnly(tree, item);
}

// The templates are loaded first because the selection by name searches the filled tree. When
// descr names no known template, the one reloadTemplates() kept, if any, stays selected.
int FF_EditPrintTableDescr::toGui(const BR_PRINT_TABLEDESCR *descr) {
  reloadTemplates();
  FF_PrintDocTree *tree = docView->getPrintDocTree();
  if (const char *name = BR_PrintTableDescr_GetDocTemplateName(descr); name && *name)
    if (FXFoldingItem *item = tree->findDocItemByName(name)) selectOnly(tree, item);

  for (ColumnRow &row : rows) resetChoice(row);
  extraNames.clear();
  const std::vector<std::string> names = columnNames(BR_PrintTableDescr_GetColumnList(descr));
  // With 3 rows and 5 names, the first three fill the rows and the last two go to extraNames, from
  // where fromGui() appends them again.
  for (size_t i = 0; i < names.size(); i++) {
    if (i < rows.size())
      showColumn(rows[i], names[i]);
    else
      extraNames.push_back(names[i]);
  }

  setText(prologue, BR_PrintTableDescr_GetPrologue(descr));
  setText(epilogue, BR_PrintTableDescr_GetEpilogue(descr));
  setText(emailBody, BR_PrintTableDescr_GetEmailBody(descr));
  return 0;
}

// A document is printed on a page template: without one the description cannot be used, so
// Ok is refused, and a folder without any page template says how to make one.
int FF_EditPrintTableDescr::checkInput(bool quiet) {
  FF_PrintDocTree *tree = docView->getPrintDocTree();
  if (!tree->getCurrentDoc()) {
    if (!quiet) {
      tabBook->setCurrent(TAB_TEMPLATE);
      FF_ShowInputError(this, docView->getGroupTree(),
                        tree->getFirstItem() ? "Please select a page template."
                                             : "There is no page template yet, and a document is printed on one. "
                                               "Please add a page template with \"Add\" on this tab and select it.");
    }
    return VELK_ERROR_BAD_DATA;
  }
  // An unknown name shown as an extra entry counts as a column too, as its index is above 0. The
  // names in extraNames are not counted, and without field descriptions there are no rows, so the
  // check fails.
  const bool anyColumn =
      std::any_of(rows.begin(), rows.end(), [](const ColumnRow &r) { return r.choice->getCurrentItem() > 0; });
  if (!anyColumn) {
    if (!quiet) {
      tabBook->setCurrent(TAB_COLUMNS);
      FF_ShowInputError(this, rows.empty() ? nullptr : rows.front().choice, "Please set at least one column.");
    }
    return VELK_ERROR_BAD_DATA;
  }
  return 0;
}

int FF_EditPrintTableDescr::fromGui(BR_PRINT_TABLEDESCR *descr) {
  FF_PrintDocTree *tree = docView->getPrintDocTree();
  const BR_PRINT_DOC *doc = tree->getCurrentDoc();
  // Returns ahead of the first setter, which is what keeps descr untouched on this failure.
  if (!doc) return VELK_ERROR_BAD_DATA;
  BR_PrintTableDescr_SetDocTemplateName(descr, BR_PrintDoc_GetName(doc));

  std::string list;
  // Joins names with TABs and leaves no gap for an empty one: rows "a", "(select)", "b" become
  // "a", TAB, "b", so "b" appears in the second row when the description is opened again.
  auto add = [&list](const std::string &name) {
    if (name.empty()) return;
    if (!list.empty()) list += '\t';
    list += name;
  };
  for (const ColumnRow &row : rows) add(chosenName(row));
  for (const std::string &name : extraNames) add(name);
  BR_PrintTableDescr_SetColumnList(descr, list.empty() ? nullptr : list.c_str());

  takeText(prologue, descr, BR_PrintTableDescr_SetPrologue);
  takeText(epilogue, descr, BR_PrintTableDescr_SetEpilogue);
  takeText(emailBody, descr, BR_PrintTableDescr_SetEmailBody);
  return 0;
}

bool FF_EditPrintTableDescr::editPrintTableDescr(FF_App *app, FXWindow *owner, const FXString &title,
                                                 BR_PRINT_TABLEDESCR *descr) {
  const BE_UTILS_FIELDDESCRIPTION *fields = BE_Utils_GetItemFieldDescriptions();
  // The field table ends with an entry without a name; a null table counts as 0 fields.
  int count = 0;
  while (fields && fields[count].name) count++;
  return editWithFieldDescriptions(app, owner, title, descr, count, fields);
}

bool FF_EditPrintTableDescr::editWithFieldDescriptions(FF_App *, FXWindow *owner, const FXString &title,
                                                       BR_PRINT_TABLEDESCR *descr, int fieldCount,
                                                       const BE_UTILS_FIELDDESCRIPTION *fields) {
  if (!descr) {
    VELK_LOG_ERROR(FF_LOG_DOMAIN, "No description");
    return false;
  }
  FF_EditPrintTableDescr dialog(ffDialogOwner(owner), title, fields, fieldCount);
  return ffRunOnRecord(dialog, descr);
}
