/*
 * Lets the user edit a copy of a print template by mouse and by typed values. setDoc() duplicates
 * the template into doc, the page and box handlers write straight into that copy, and fromGui()
 * carries it back into the caller's template. The current page and box are kept as list positions
 * and looked up anew by getPage() and getBox() on each use, so no stored pointer can go stale.
 * layout() derives scaleX and scaleY from the canvas and page sizes, and painting, picking and
 * dragging share them. Typed category and name stay in their fields until fromGui() reads them.
 */
#include <dialogs/business/ff_editprintdoc.h>

#include <cstdlib>
#include <iterator>

#include <print/br_print_box.h>
#include <print/br_print_page.h>
#include <velkano/dbnode.h>
#include <velkano/error.h>
#include <velkano/holders.h>
#include <velkano/logger.h>
#include <velkgui/fox16_html.h>
#include <widgora/theme.h>

#include <app/ff_dialog.h>
#include <app/ff_dialogdecimal.h>
#include <app/ff_enable.h>
#include <app/ff_errorbox.h>
#include <app/ff_menucommand.h>
#include <app/ff_tr.h>

// The ids start at FF_Dialog::ID_LAST, so an id added to the base class or inside the enum shifts
// them and stops the build here. The message map and the add handlers rely on their runs having no
// gaps.
static_assert(FF_EditPrintDoc::ID_CANVAS == 62 && FF_EditPrintDoc::ID_NAME == 64 &&
                  FF_EditPrintDoc::ID_CURRENT_PAGE == 67 && FF_EditPrintDoc::ID_ADD_FOLLOWING_PAGE == 70 &&
                  FF_EditPrintDoc::ID_BOX_X == 71 && FF_EditPrintDoc::ID_BOX_ENTER == 77 &&
                  FF_EditPrintDoc::ID_ADD_CONTENT_BOX == 78 && FF_EditPrintDoc::ID_ADD_USER_BOX_5 == 88,
              "ids of the print-document template editor");
// Entry i of a menu stands for kind i of its table. This compares only the counts; the order of
// labels, ids and kinds has to be kept in step by hand.
static_assert(std::size(kFF_PrintBoxKinds) == FF_EditPrintDoc::kBoxEntryCount &&
                  std::size(kFF_PrintPageKinds) == FF_EditPrintDoc::kPageEntryCount,
              "one menu entry per page and box kind");

// FXMAPFUNCS takes in both ends of an id range, so an id placed between two of these also reaches
// the range's handler. ID_CATEGORY and ID_NAME have no row, because their text is read when the
// dialog is accepted.
FXDEFMAP(FF_EditPrintDoc) FF_EditPrintDocMap[] = {
    FXMAPFUNC(SEL_PAINT, FF_EditPrintDoc::ID_CANVAS, FF_EditPrintDoc::onPaint),
    FXMAPFUNC(SEL_MOTION, FF_EditPrintDoc::ID_CANVAS, FF_EditPrintDoc::onMotion),
    FXMAPFUNC(SEL_LEFTBUTTONPRESS, FF_EditPrintDoc::ID_CANVAS, FF_EditPrintDoc::onLeftBtnPress),
    FXMAPFUNC(SEL_LEFTBUTTONRELEASE, FF_EditPrintDoc::ID_CANVAS, FF_EditPrintDoc::onLeftBtnRelease),
    FXMAPFUNC(SEL_RIGHTBUTTONRELEASE, FF_EditPrintDoc::ID_CANVAS, FF_EditPrintDoc::onRightBtnRelease),
    FXMAPFUNCS(SEL_COMMAND, FF_EditPrintDoc::ID_PAGE_WIDTH, FF_EditPrintDoc::ID_PAGE_HEIGHT,
               FF_EditPrintDoc::onCmdPageSize),
    FXMAPFUNC(SEL_COMMAND, FF_EditPrintDoc::ID_CURRENT_PAGE, FF_EditPrintDoc::onCmdCurrentPage),
    FXMAPFUNCS(SEL_COMMAND, FF_EditPrintDoc::ID_ADD_COVER_PAGE, FF_EditPrintDoc::ID_ADD_FOLLOWING_PAGE,
               FF_EditPrintDoc::onCmdAddPage),
    FXMAPFUNCS(SEL_COMMAND, FF_EditPrintDoc::ID_ADD_CONTENT_BOX, FF_EditPrintDoc::ID_ADD_USER_BOX_5,
               FF_EditPrintDoc::onCmdAddBox),
    // The "Enter" button beside the content applies the box fields as Enter in them does.
    FXMAPFUNCS(SEL_COMMAND, FF_EditPrintDoc::ID_BOX_X, FF_EditPrintDoc::ID_BOX_ENTER, FF_EditPrintDoc::onCmdBoxValues),
};
FXIMPLEMENT(FF_EditPrintDoc, FF_Dialog, FF_EditPrintDocMap, ARRAYNUMBER(FF_EditPrintDocMap))

namespace {

constexpr const char *kSettingsName = "FF_EditPrintDoc";

// Ordered like the ids from ID_ADD_COVER_PAGE on, as the constructor pairs label i with that id
// plus i.
const char *const kPageEntryLabels[] = {
    FF_N_("FF_EditPrintDoc|Add Cover Page"),
    FF_N_("FF_EditPrintDoc|Add First Page"),
    FF_N_("FF_EditPrintDoc|Add Following Page"),
};
// Ordered like the ids from ID_ADD_CONTENT_BOX on: the eleventh label, index 10, gets 78 + 10 =
// 88, which is ID_ADD_USER_BOX_5.
const char *const kBoxEntryLabels[] = {
    FF_N_("FF_EditPrintDoc|Add Content Box"),
    FF_N_("FF_EditPrintDoc|Add Header Box"),
    FF_N_("FF_EditPrintDoc|Add Footer Box"),
    FF_N_("FF_EditPrintDoc|Add Sender Address Box"),
    FF_N_("FF_EditPrintDoc|Add Recipient Address Box"),
    FF_N_("FF_EditPrintDoc|Add Logo Box"),
    FF_N_("FF_EditPrintDoc|Add User Box 1"),
    FF_N_("FF_EditPrintDoc|Add User Box 2"),
    FF_N_("FF_EditPrintDoc|Add User Box 3"),
    FF_N_("FF_EditPrintDoc|Add User Box 4"),
    FF_N_("FF_EditPrintDoc|Add User Box 5"),
};
// This order is used by index in three places: the constructor, showBox() and onCmdBoxValues().
// Change them together.
const char *const kBoxFieldLabels[] = {FF_N_("X"), FF_N_("Y"), FF_N_("Width"), FF_N_("Height"), FF_N_("Font Size")};

constexpr const char *kInfoText = FF_N_(
    "Every document template can contain multiple <b>page templates</b>:<ul><li>a template for a cover "
    "page</li><li>a template for the first text page</li><li>a template for following pages</li></ul><p>Every "
    "page contains at least a single <b>text box</b>.</p><p>The most important box is the <i>content box</i> "
    "which contains the documents text.</p><p>There are also other box types like <i>header box, footer "
    "box</i> etc.</p><p>Standard dimensions (page sizes, font sizes etc) are all based on a print page "
    "resolution of 300 DPI. All dimensions are given in points.</p>");

constexpr FXint kFieldColumns = 24;
// The arrow after the caption, so that it never covers the text.
constexpr FXuint kMenuButtonOptions =
    FXuint(MENUBUTTON_DOWN) | ICON_AFTER_TEXT | FRAME_RAISED | FRAME_THICK | JUSTIFY_NORMAL | LAYOUT_LEFT;
// Room for the explanation below the fields.
constexpr FXint kInfoHeight = 160;

// A field read as a base-10 integer; a text that is not a number reads as 0.
int intValue(const FXTextField *field) { return static_cast<int>(std::strtol(field->getText().text(), nullptr, 10)); }
FXString decimal(int v) { return FXStringVal(v); }

// The rectangle is in page points; callers apply the scale where they need canvas pixels.
FF_PrintRect boxRect(const BR_PRINT_BOX *box) {
  return {BR_PrintBox_GetX(box), BR_PrintBox_GetY(box), BR_PrintBox_GetWidth(box), BR_PrintBox_GetHeight(box)};
}

// A box's id is its kind, so this tells whether the page already has a box of that kind.
bool pageHasBox(const BR_PRINT_PAGE *page, int id) {
  for (const BR_PRINT_BOX *b = BR_PrintBox_List_First(BR_PrintPage_GetPrintBoxes(page)); b;
       b = BR_PrintBox_List_Next(b))
    if (BR_PrintBox_GetId(b) == id) return true;
  return false;
}

bool docHasPage(const BR_PRINT_DOC *doc, int id) {
  for (const BR_PRINT_PAGE *p = BR_PrintPage_List_First(BR_PrintDoc_GetPrintPages(doc)); p;
       p = BR_PrintPage_List_Next(p))
    if (BR_PrintPage_GetId(p) == id) return true;
  return false;
}

// Adds a box without text. The page's list takes the new box over, so nothing is freed here, and
// callers count on it being the last in the list.
void appendBox(BR_PRINT_PAGE *page, const FF_PrintNewBox &spec) {
  BR_PRINT_BOX *box = BR_PrintBox_new();
  BR_PrintBox_SetId(box, spec.id);
  BR_PrintBox_SetX(box, spec.rect.x);
  BR_PrintBox_SetY(box, spec.rect.y);
  BR_PrintBox_SetWidth(box, spec.rect.w);
  BR_PrintBox_SetHeight(box, spec.rect.h);
  BR_PrintBox_SetFontSize(box, spec.fontSize);
  BR_PrintBox_List_Add(box, BR_PrintPage_GetPrintBoxes(page));
}

// A caption and a text field in a two-column form.
FXTextField *formField(FXMatrix *form, const char *label, FXObject *target, FXSelector id) {
  new FXLabel(form, FF_Tr(label));
  // With TEXTFIELD_ENTER_ONLY the field sends its command on Enter alone, not when it loses the
  // focus. A page or box value typed without Enter therefore stays out of the working copy.
  return new FXTextField(form, kFieldColumns, target, id,
                         FXuint(TEXTFIELD_NORMAL) | TEXTFIELD_ENTER_ONLY | LAYOUT_FILL_X | LAYOUT_FILL_COLUMN);
}

// The matrix fills its two columns in the order of creation, so each row needs exactly two
// children: the caption first, then the field.
FXMatrix *form(FXComposite *group) {
  return new FXMatrix(group, 2, FXuint(MATRIX_BY_COLUMNS) | LAYOUT_FILL_X, 0, 0, 0, 0, 2, 2, 2, 2, 4, 2);
}

FXGroupBox *group(FXComposite *parent, const char *title, FXuint extra = 0) {
  return new FXGroupBox(parent, FF_Tr(title), FXuint(GROUPBOX_TITLE_LEFT) | FRAME_GROOVE | LAYOUT_FILL_X | extra);
}

// The caption and value label of a kind ("Type").
ThemeLabel *typeRow(FXMatrix *form) {
  new ThemeLabel(form, FF_Tr("Type"));
  return new ThemeLabel(form, "", nullptr, FXuint(JUSTIFY_LEFT) | LAYOUT_FILL_X | LAYOUT_FILL_COLUMN);
}

}  // namespace

// Widgets made with plain new belong to their parent window, which deletes them. The menu panes
// and cursors are not deleted that way, so unique_ptr members hold them.
FF_EditPrintDoc::FF_EditPrintDoc(FXApp *app, const FXString &title) : FF_Dialog(app, title, DECOR_ALL) {
  keepSettings(kSettingsName);
  FXVerticalFrame *frame = ffDialogFrame(this);
  auto *columns = new FXHorizontalFrame(frame, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0);

  FXGroupBox *layoutGroup = group(columns, FF_N_("Page Layout"), LAYOUT_FILL_Y);
  auto *sunken =
      new FXVerticalFrame(layoutGroup, FXuint(FRAME_SUNKEN) | LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0);
  canvas = new FXCanvas(sunken, this, ID_CANVAS, LAYOUT_FILL_X | LAYOUT_FILL_Y);

  auto *right = new FXVerticalFrame(columns, FXuint(PACK_UNIFORM_WIDTH) | LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0);

  FXMatrix *docForm = form(group(right, FF_N_("FF_EditPrintDoc|Document")));
  categoryField = formField(docForm, FF_N_("FF_EditPrintDoc|Category"), this, ID_CATEGORY);
  nameField = formField(docForm, FF_N_("FF_EditPrintDoc|Name"), this, ID_NAME);

  FXGroupBox *pageGroup = group(right, FF_N_("Page"));
  FXMatrix *pageForm = form(pageGroup);
  pageTypeLabel = typeRow(pageForm);
  pageWidthField = formField(pageForm, FF_N_("Width"), this, ID_PAGE_WIDTH);
  pageHeightField = formField(pageForm, FF_N_("Height"), this, ID_PAGE_HEIGHT);
  new FXLabel(pageForm, FF_Tr("Current Page"));
  pageSelector = new FXSpinner(pageForm, kFieldColumns, this, ID_CURRENT_PAGE,
                               FXuint(SPIN_NORMAL) | FRAME_SUNKEN | FRAME_THICK | LAYOUT_FILL_X | LAYOUT_FILL_COLUMN);
  // Pages are numbered from 0. The real range comes with setDoc().
  pageSelector->setRange(0, 0);
  pageMenu = std::make_unique<FXMenuPane>(this);
  // The offset i travels in the id, and onCmdAddPage() subtracts ID_ADD_COVER_PAGE to get it back.
  for (int i = 0; i < kPageEntryCount; i++)
    pageEntries[i] = ffMenuCommand(pageMenu.get(), kPageEntryLabels[i], this, ID_ADD_COVER_PAGE + i);
  new ThemeMenuButton(pageGroup, FF_Tr("Add Page"), nullptr, pageMenu.get(), kMenuButtonOptions);

  FXGroupBox *boxGroup = group(right, FF_N_("Current Box"));
  FXMatrix *boxForm = form(boxGroup);
  boxTypeLabel = typeRow(boxForm);
  // The five ids run from ID_BOX_X to ID_BOX_FONT_SIZE. With the content field and its button they
  // form the range that onCmdBoxValues() serves.
  for (int i = 0; i < 5; i++) boxFields[i] = formField(boxForm, kBoxFieldLabels[i], this, ID_BOX_X + i);
  new FXLabel(boxForm, FF_Tr("Content"));
  auto *contentRow = new FXHorizontalFrame(boxForm, LAYOUT_FILL_X | LAYOUT_FILL_COLUMN, 0, 0, 0, 0, 0, 0, 0, 0);
  contentField = new FXTextField(contentRow, kFieldColumns, this, ID_BOX_CONTENT,
                                 FXuint(TEXTFIELD_NORMAL) | TEXTFIELD_ENTER_ONLY | LAYOUT_FILL_X);
  new ThemeButton(contentRow, FF_Tr("Enter"), nullptr, this, ID_BOX_ENTER, BUTTON_NORMAL);
  boxMenu = std::make_unique<FXMenuPane>(this);
  for (int i = 0; i < kBoxEntryCount; i++)
    boxEntries[i] = ffMenuCommand(boxMenu.get(), kBoxEntryLabels[i], this, ID_ADD_CONTENT_BOX + i);
  new ThemeMenuButton(boxGroup, FF_Tr("Add Box"), nullptr, boxMenu.get(), kMenuButtonOptions);

  FXGroupBox *infoGroup = group(right, FF_N_("Info"), LAYOUT_FILL_Y);
  new FOX16_HtmlText(infoGroup, FF_Tr(kInfoText), LAYOUT_FILL_X | LAYOUT_FILL_Y);

  ffOkCancelRow(frame, this);

  leftRightCursor = std::make_unique<FXCursor>(app, CURSOR_LEFTRIGHT);
  upDownCursor = std::make_unique<FXCursor>(app, CURSOR_UPDOWN);
  moveCursor = std::make_unique<FXCursor>(app, CURSOR_MOVE);
  arrowCursor = std::make_unique<FXCursor>(app, CURSOR_ARROW);
}

// Members are destroyed after this body and the child windows only later, by the base class, so
// this is the last point at which the canvas and the cursors both exist.
FF_EditPrintDoc::~FF_EditPrintDoc() {
  // The canvas must not keep pointing at a cursor that goes before it.
  if (canvas) canvas->setDefaultCursor(getApp()->getDefaultCursor(DEF_ARROW_CURSOR));
}

// Cursors and popup panes are not in the dialog's tree of child windows, so they are created here
// on their own, before a drag or an opened menu needs them.
void FF_EditPrintDoc::create() {
  FF_Dialog::create();
  leftRightCursor->create();
  upDownCursor->create();
  moveCursor->create();
  arrowCursor->create();
  pageMenu->create();
  boxMenu->create();
}

void FF_EditPrintDoc::init() {
  setFallbackSize(FF_FallbackSize(kInfoHeight, getDefaultWidth() + 400));
  FF_Dialog::init();
}

// The canvas has its new size only after the base class has placed the widgets, so the scale is
// computed last. A resize of the dialog comes through here too.
void FF_EditPrintDoc::layout() {
  FF_Dialog::layout();
  updateScale();
}

// The factors are canvas pixels per page point, one for each axis, so the page fills the canvas
// whatever its proportions. A canvas 496 pixels wide and a page 2480 points wide give 0.2, which
// puts a box at x = 500 on pixel 100.
void FF_EditPrintDoc::updateScale() {
  const BR_PRINT_PAGE *page = getPage(currentPage);
  if (!page) return;
  const int w = BR_PrintPage_GetWidth(page), h = BR_PrintPage_GetHeight(page);
  // A page size of 0 gives the factor 1.0 in place of a division by zero.
  scaleX = w ? static_cast<double>(canvas->getWidth()) / w : 1.0;
  scaleY = h ? static_cast<double>(canvas->getHeight()) / h : 1.0;
  canvas->update();
}

// Walks the list while counting n down. Running off the end leaves p null, so with two pages n = 2
// gives null just as a negative n does.
BR_PRINT_PAGE *FF_EditPrintDoc::getPage(int n) const {
  if (!doc || n < 0) return nullptr;
  BR_PRINT_PAGE *p = BR_PrintPage_List_First(BR_PrintDoc_GetPrintPages(doc.get()));
  for (; p && n > 0; n--) p = BR_PrintPage_List_Next(p);
  return p;
}

// A missing page and a missing box both give null, so callers need a single check.
BR_PRINT_BOX *FF_EditPrintDoc::getBox(int page, int n) const {
  const BR_PRINT_PAGE *p = getPage(page);
  if (!p || n < 0) return nullptr;
  BR_PRINT_BOX *b = BR_PrintBox_List_First(BR_PrintPage_GetPrintBoxes(p));
  for (; b && n > 0; n--) b = BR_PrintBox_List_Next(b);
  return b;
}

// Has to run after a page is added and before setCurrentPage(), because the spinner clamps a value
// to its range: with the old range 0 to 1, a new third page, number 2, would be shown as 1.
void FF_EditPrintDoc::setPageRange() {
  // A template without pages keeps the selector at 0 until a page is added.
  const int count = doc ? static_cast<int>(BR_PrintPage_List_GetCount(BR_PrintDoc_GetPrintPages(doc.get()))) : 0;
  // The upper end is inclusive, hence count - 1. One page and no page both give the range 0 to 0.
  pageSelector->setRange(0, count > 0 ? count - 1 : 0);
}

int FF_EditPrintDoc::setDoc(const BR_PRINT_DOC *tmpl) {
  // An earlier working copy is freed here. From now on tmpl is not used, so edits cannot reach it.
  doc.reset(BR_PrintDoc_dup(tmpl));
  setPageRange();
  showDoc();
  // The page comes before the box, since setCurrentBox() looks in currentPage. A template without
  // pages leaves the page and box fields as they are.
  setCurrentPage(0);
  setCurrentBox(0);
  update();
  canvas->update();
  return 0;
}

void FF_EditPrintDoc::showDoc() {
  const char *category = BR_PrintDoc_GetCategory(doc.get());
  const char *name = BR_PrintDoc_GetName(doc.get());
  categoryField->setText(category && *category ? FXString(category) : FXString(FF_Tr("Unnamed Template Category")));
  nameField->setText(name && *name ? FXString(name) : FXString(FF_Tr("Unnamed Template Document")));
  showPageEntries();
}

// A template takes one page of each kind from the menu, so an entry is disabled while the copy
// holds a page with that id.
void FF_EditPrintDoc::showPageEntries() {
  for (int i = 0; i < kPageEntryCount; i++) ffSetEnabled(pageEntries[i], !docHasPage(doc.get(), kFF_PrintPageKinds[i]));
}

void FF_EditPrintDoc::showPage(const BR_PRINT_PAGE *page) {
  pageWidthField->setText(decimal(BR_PrintPage_GetWidth(page)));
  pageHeightField->setText(decimal(BR_PrintPage_GetHeight(page)));
  pageTypeLabel->setText(FF_Tr(ffPrintPageKindText(BR_PrintPage_GetId(page))));
  // Which box kinds are still free depends on the page shown, so the entries are set again on a
  // page change and after a box is added.
  for (int i = 0; i < kBoxEntryCount; i++) ffSetEnabled(boxEntries[i], !pageHasBox(page, kFF_PrintBoxKinds[i]));
}

// Setting a field's text from code sends no command, so filling the fields does not run
// onCmdBoxValues() and write the values back.
void FF_EditPrintDoc::showBox(const BR_PRINT_BOX *box) {
  const int values[5] = {BR_PrintBox_GetX(box), BR_PrintBox_GetY(box), BR_PrintBox_GetWidth(box),
                         BR_PrintBox_GetHeight(box), BR_PrintBox_GetFontSize(box)};
  for (int i = 0; i < 5; i++) boxFields[i]->setText(decimal(values[i]));
  boxTypeLabel->setText(FF_Tr(ffPrintBoxKindText(BR_PrintBox_GetId(box))));
  const char *text = BR_PrintBox_GetText(box);
  contentField->setText(text ? text : "");
}

// Leaves currentBox alone, so callers follow with setCurrentBox(0) to get a box of the new page.
void FF_EditPrintDoc::setCurrentPage(int n) {
  const BR_PRINT_PAGE *page = getPage(n);
  if (!page) return;
  currentPage = n;
  // FALSE keeps the spinner from sending a command, which would run onCmdCurrentPage() and come
  // back here.
  pageSelector->setValue(n, FALSE);
  showPage(page);
}

// n counts within currentPage, so the page has to be set first. A number without a box keeps the
// old selection.
void FF_EditPrintDoc::setCurrentBox(int n) {
  const BR_PRINT_BOX *box = getBox(currentPage, n);
  if (!box) return;
  currentBox = n;
  showBox(box);
}

// The category is checked first, so with both fields empty the user is told about the category
// alone.
int FF_EditPrintDoc::checkInput(bool quiet) {
  if (ffSimplifiedText(categoryField).empty()) {
    if (!quiet) FF_ShowInputError(this, categoryField, "Please enter a category name.");
    return VELK_ERROR_BAD_DATA;
  }
  if (ffSimplifiedText(nameField).empty()) {
    if (!quiet) FF_ShowInputError(this, nameField, "Please enter a template name.");
    return VELK_ERROR_BAD_DATA;
  }
  return 0;
}

// The target stays unchanged until the input check and the conversion have both succeeded, so a
// refusal or an error leaves the caller's template whole.
int FF_EditPrintDoc::fromGui(BR_PRINT_DOC *target) {
  if (!doc) return VELK_ERROR_NO_DATA;
  if (int rv = checkInput(true); rv != 0) return rv;
  const char *file = BR_PrintDoc_GetFileName(target);
  // Copied, because reading into target may replace the string that file points to.
  const FXString fileName = file ? file : "";
  // Through the stored form, so that the caller's template gets exactly what a file holds.
  velk::DbNodePtr group(VELK_DB_Group_new("doc"));
  // Only a negative result is a failure; group is freed on either way out by its holder.
  if (int rv = BR_PrintDoc_toDb(doc.get(), group.get()); rv < 0) {
    VELK_LOG_ERROR(FF_LOG_DOMAIN, "Unable to convert the print document for storing (%d)", rv);
    return rv;
  }
  // From here on target changes. What follows must come after this call, which would otherwise
  // overwrite it.
  BR_PrintDoc_ReadDb(target, group.get());
  // Puts the target's own file name back over whatever was read from the working copy.
  BR_PrintDoc_SetFileName(target, fileName.empty() ? nullptr : fileName.text());
  // The working copy still holds the old category and name, because typing in the fields never
  // reaches it. They are taken from the fields here.
  BR_PrintDoc_SetCategory(target, ffSimplifiedText(categoryField).text());
  BR_PrintDoc_SetName(target, ffSimplifiedText(nameField).text());
  return 0;
}

// mode can combine edge bits, which is why edges are tested with & and a move by equality. A grab
// at the top left corner has the top and left bits set and gets the up-down cursor.
FXCursor *FF_EditPrintDoc::cursorFor(unsigned mode) const {
  if (mode & (FF_PRINT_DRAG_TOP | FF_PRINT_DRAG_BOTTOM)) return upDownCursor.get();  // wins at a corner
  if (mode & (FF_PRINT_DRAG_LEFT | FF_PRINT_DRAG_RIGHT)) return leftRightCursor.get();
  if (mode == FF_PRINT_DRAG_MOVE) return moveCursor.get();
  return arrowCursor.get();
}

// The one place where dragMode changes, so cursor and mode stay in step. onMotion() reads the mode
// to tell a drag from plain pointer movement.
void FF_EditPrintDoc::setMoveMode(unsigned mode) {
  if (mode == dragMode) return;
  canvas->setDefaultCursor(cursorFor(mode));
  dragMode = mode;
}

long FF_EditPrintDoc::onPaint(FXObject *, FXSelector, void *ptr) {
  // Built from the paint event, the context is clipped to the exposed area, so drawing everything
  // again touches only that part.
  FXDCWindow dc(canvas, static_cast<FXEvent *>(ptr));
  dc.setForeground(FXRGB(255, 255, 255));
  dc.fillRectangle(0, 0, canvas->getWidth(), canvas->getHeight());
  const BR_PRINT_PAGE *page = getPage(currentPage);
  if (!page) return 1;
  int i = 0;
  for (const BR_PRINT_BOX *b = BR_PrintBox_List_First(BR_PrintPage_GetPrintBoxes(page)); b;
       b = BR_PrintBox_List_Next(b), i++) {
    // The copy keeps page points; only this temporary rectangle is in pixels.
    const FF_PrintRect r = ffPrintScreenRect(boxRect(b), scaleX, scaleY);
    // The current box is filled red, even when its id is 0; other boxes with id 0 get a pale fill.
    // The rest are outlines only, so what was drawn before them shows through.
    if (i == currentBox || BR_PrintBox_GetId(b) == 0) {
      dc.setForeground(i == currentBox ? FXRGB(255, 0, 0) : FXRGB(255, 236, 184));
      dc.fillRectangle(r.x, r.y, r.w, r.h);
    }
    dc.setForeground(FXRGB(0, 0, 0));
    dc.drawRectangle(r.x, r.y, r.w, r.h);
  }
  return 1;
}

// Takes the first box in list order that is hit, makes it current and starts a drag. A press that
// hits none keeps the current box and starts no drag.
long FF_EditPrintDoc::onLeftBtnPress(FXObject *, FXSelector, void *ptr) {
  const auto *ev = static_cast<const FXEvent *>(ptr);
  const BR_PRINT_PAGE *page = getPage(currentPage);
  if (!page) return 1;
  int i = 0;
  for (const BR_PRINT_BOX *b = BR_PrintBox_List_First(BR_PrintPage_GetPrintBoxes(page)); b;
       b = BR_PrintBox_List_Next(b), i++) {
    const FF_PrintRect r = boxRect(b);
    if (!ffPrintHits(r, scaleX, scaleY, ev->win_x, ev->win_y)) continue;
    setCurrentBox(i);
    // The offset of the pointer from the box's top left corner, in pixels. A box at x = 500 with
    // scale 0.2 starts at pixel 100, so a press at 130 gives grabDx = 30.
    grabDx = ev->win_x - r.x * scaleX;
    grabDy = ev->win_y - r.y * scaleY;
    // The rectangle at the start of the drag. onMotion() computes from this and not from the box
    // it keeps changing, so rounding does not add up over many small steps.
    grabRect = r;
    setMoveMode(ffPrintDragModeAt(r, scaleX, scaleY, grabDx, grabDy));
    canvas->update();
    break;
  }
  return 1;
}

// onMotion() has already stored the last rectangle in the box, so ending the drag only has to
// reset the mode.
long FF_EditPrintDoc::onLeftBtnRelease(FXObject *, FXSelector, void *) {
  setMoveMode(FF_PRINT_DRAG_NONE);
  return 1;
}

long FF_EditPrintDoc::onRightBtnRelease(FXObject *, FXSelector, void *) { return 1; }

long FF_EditPrintDoc::onMotion(FXObject *, FXSelector, void *ptr) {
  const auto *ev = static_cast<const FXEvent *>(ptr);
  BR_PRINT_BOX *box = getBox(currentPage, currentBox);
  // Motion events also arrive with no button held; without a drag they must not change the box.
  if (dragMode == FF_PRINT_DRAG_NONE || !box) return 1;
  const FF_PrintRect r = ffPrintDragBox(grabRect, dragMode, scaleX, scaleY, ev->win_x, ev->win_y, grabDx, grabDy);
  BR_PrintBox_SetX(box, r.x);
  BR_PrintBox_SetY(box, r.y);
  BR_PrintBox_SetWidth(box, r.w);
  BR_PrintBox_SetHeight(box, r.h);
  canvas->update();
  // Keeps the fields in step with the mouse. Text typed into them but not entered is replaced.
  showBox(box);
  return 1;
}

// Enter in either field applies both, including a change still pending in the other one. The boxes
// keep their places in page points.
long FF_EditPrintDoc::onCmdPageSize(FXObject *, FXSelector, void *) {
  BR_PRINT_PAGE *page = getPage(currentPage);
  if (!page) return 1;
  BR_PrintPage_SetWidth(page, intValue(pageWidthField));
  BR_PrintPage_SetHeight(page, intValue(pageHeightField));
  // The new page size changes the scale; layout() recomputes it and repaints the canvas through
  // updateScale().
  layout();
  return 1;
}

long FF_EditPrintDoc::onCmdCurrentPage(FXObject *, FXSelector, void *) {
  setCurrentPage(pageSelector->getValue());
  setCurrentBox(0);
  canvas->update();
  return 1;
}

long FF_EditPrintDoc::onCmdAddPage(FXObject *, FXSelector sel, void *) {
  if (!doc) return 1;
  // For ID_ADD_FOLLOWING_PAGE this is 70 - 68 = 2, the third kind.
  const int kind = kFF_PrintPageKinds[FXSELID(sel) - ID_ADD_COVER_PAGE];
  BR_PRINT_PAGE_LIST *pages = BR_PrintDoc_GetPrintPages(doc.get());
  const BR_PRINT_PAGE *first = BR_PrintPage_List_First(pages);
  // A new page takes the size of the template's first page; the defaults serve a template that has
  // none. This is read before the new page joins the list.
  const int w = first ? BR_PrintPage_GetWidth(first) : kFF_PrintDefaultPageWidth;
  const int h = first ? BR_PrintPage_GetHeight(first) : kFF_PrintDefaultPageHeight;
  BR_PRINT_PAGE *page = BR_PrintPage_new();
  BR_PrintPage_SetId(page, kind);
  BR_PrintPage_SetWidth(page, w);
  BR_PrintPage_SetHeight(page, h);
  // The page gets a box before it is shown, so setCurrentBox(0) below finds one.
  appendBox(page, ffPrintNewPageBox(kind, w, h));
  BR_PrintPage_List_Add(page, pages);
  setPageRange();
  // The new page is the last one: with three pages in the list its number is 2. The range above
  // already has to include it.
  setCurrentPage(static_cast<int>(BR_PrintPage_List_GetCount(pages)) - 1);
  setCurrentBox(0);
  // Only the entries: category and name keep what the user typed and has not accepted yet.
  showPageEntries();
  canvas->update();
  return 1;
}

// The new box starts with the place and font size that ffPrintNewBox() gives for its kind and the
// current page size.
long FF_EditPrintDoc::onCmdAddBox(FXObject *, FXSelector sel, void *) {
  BR_PRINT_PAGE *page = getPage(currentPage);
  if (!page) return 1;
  const int id = kFF_PrintBoxKinds[FXSELID(sel) - ID_ADD_CONTENT_BOX];
  appendBox(page, ffPrintNewBox(id, BR_PrintPage_GetWidth(page), BR_PrintPage_GetHeight(page)));
  setCurrentBox(static_cast<int>(BR_PrintBox_List_GetCount(BR_PrintPage_GetPrintBoxes(page))) - 1);
  // Shown again so that the menu entry just used is disabled. This also resets the page size
  // fields to the stored values.
  showPage(page);
  canvas->update();
  return 1;
}

// Whichever field or button sent the command, all six values are applied together.
long FF_EditPrintDoc::onCmdBoxValues(FXObject *, FXSelector, void *) {
  BR_PRINT_BOX *box = getBox(currentPage, currentBox);
  if (!box) return 1;
  // Reading stops at the first character that is not part of a number: "120pt" gives 120, and a
  // text without a leading number gives 0.
  BR_PrintBox_SetX(box, intValue(boxFields[0]));
  BR_PrintBox_SetY(box, intValue(boxFields[1]));
  BR_PrintBox_SetWidth(box, intValue(boxFields[2]));
  BR_PrintBox_SetHeight(box, intValue(boxFields[3]));
  BR_PrintBox_SetFontSize(box, intValue(boxFields[4]));
  const FXString content = ffSimplifiedText(contentField);
  // Empty content is stored as null, which showBox() turns back into an empty field.
  BR_PrintBox_SetText(box, content.empty() ? nullptr : content.text());
  canvas->update();
  return 1;
}

// A null template is refused before a dialog is built. Otherwise the first function fills the
// dialog and the second writes back; the working copy goes with the dialog when this returns.
bool FF_EditPrintDoc::editPrintDoc(FXApp *app, FF_PrintDocView *, const FXString &title, BR_PRINT_DOC *tmpl) {
  if (!tmpl) {
    VELK_LOG_ERROR(FF_LOG_DOMAIN, "No template");
    return false;
  }
  FF_EditPrintDoc dialog(app, title);
  return ffRunDialog(
      dialog, [&] { return dialog.setDoc(tmpl); }, [&] { return dialog.fromGui(tmpl); });
}
