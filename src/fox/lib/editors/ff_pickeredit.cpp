#include <editors/ff_pickeredit.h>

#include <algorithm>
#include <string>
#include <unordered_set>
#include <utility>

#include <widgora/app.h>
#include <widgora/comboedit.h>
#include <widgora/theme.h>

#include <app/ff_app.h>
#include <editors/ff_pickerrecords.h>

namespace {
constexpr FXint kPickereditVisibleEntries = 10;
}

static_assert(FF_PickerEdit::ID_COMBO == 54 && FF_PickerEdit::ID_SELECT == 55, "the pickers' ids are fixed");

FXDEFMAP(FF_PickerEdit) FF_PickerEditMap[] = {
    FXMAPFUNC(SEL_COMMAND, FF_PickerEdit::ID_COMBO, FF_PickerEdit::onCmdCombo),
    FXMAPFUNC(SEL_COMMAND, FF_PickerEdit::ID_SELECT, FF_PickerEdit::onCmdSelect),
    FXMAPFUNC(SEL_DESELECTED, FF_PickerEdit::ID_COMBO, FF_PickerEdit::onDeselectedCombo),
    FXMAPFUNC(SEL_FOCUSIN, 0, FF_PickerEdit::onFocusIn),
};
FXIMPLEMENT_ABSTRACT(FF_PickerEdit, FXHorizontalFrame, FF_PickerEditMap, ARRAYNUMBER(FF_PickerEditMap))

FF_PickerEdit::FF_PickerEdit(FXComposite *p, FXObject *tgt, FXSelector sel, FXuint opts, FXint x, FXint y, FXint w,
                             FXint h, FXint pl, FXint pr, FXint pt, FXint pb)
    : FXHorizontalFrame(p, opts, x, y, w, h, pl, pr, pt, pb, 4, 4) {
  setTarget(tgt);
  setSelector(sel);
  combo = new FXXComboEdit(this, 1, this, ID_COMBO, COMBOBOX_NORMAL | LAYOUT_FILL_X, 0, 0, 0, 0, 2, 2, 2, 2);
  combo->setSortFunc(FXList::ascendingCase);
  if (auto *app = dynamic_cast<FXXApp *>(getApp())) icon = app->getIcon("minifolderopen");
  selectButton = new ThemeButton(this, icon ? "" : "...", icon, this, ID_SELECT,
                                 FRAME_RAISED | FRAME_THICK | ICON_BEFORE_TEXT, 0, 0, 0, 0, 2, 2, 2, 2);
}

FF_PickerEdit::~FF_PickerEdit() = default;

void FF_PickerEdit::create() {
  FXHorizontalFrame::create();
  if (icon) icon->create();
  combo->create();
  selectButton->create();
}

void FF_PickerEdit::setBackColor(FXColor c) {
  FXHorizontalFrame::setBackColor(c);
  combo->setBackColor(c);
  selectButton->setBackColor(c);
}

FXint FF_PickerEdit::getDefaultWidth() {
  // Room for the path it shows (a long one up to kMaxTextWidth), so that a dialog that opens
  // on a record shows its whole path: the combo itself asks for one column only.
  const FXint base = FXHorizontalFrame::getDefaultWidth();
  const FXint text = std::min(combo->getFont()->getTextWidth(combo->getText()), kMaxTextWidth);
  return std::max(base, base + text - combo->getFont()->getTextWidth("8"));
}

void FF_PickerEdit::setText(const FXString &text) {
  combo->setText(text);
  recalc();
}
FXString FF_PickerEdit::getText() const { return combo->getText(); }
void FF_PickerEdit::selectAll() { combo->selectAll(); }

void FF_PickerEdit::setFont(FXFont *font) {
  combo->setFont(font);
  selectButton->setFont(font);
}

void FF_PickerEdit::setTextColor(FXColor c) {
  combo->setTextColor(c);
  selectButton->setTextColor(c);
}

void FF_PickerEdit::setSelBackColor(FXColor c) { combo->setSelBackColor(c); }
void FF_PickerEdit::setSelTextColor(FXColor c) { combo->setSelTextColor(c); }

void FF_PickerEdit::fillList(std::vector<FXString> recordPaths) {
  paths = std::move(recordPaths);
  // Clearing the toolkit's combo clears its text too; the text stays what it was.
  const FXString text = combo->getText();
  combo->clearItems();
  for (const FXString &p : paths) combo->addEntry(p);
  combo->setText(text);
  combo->reloadList();  // sorts with the combo's sort function
  // The drop-down shows up to ten entries at a time.
  combo->setNumVisible(FXMAX(1, FXMIN(kPickereditVisibleEntries, combo->getNumItems())));
}

FXint FF_PickerEdit::resolveText() const {
  const FXString text = getText();
  if (text.empty()) return -1;
  FXint prefixed = -1;
  int prefixCount = 0;
  for (size_t i = 0; i < paths.size(); i++) {
    const FXString &p = paths[i];
    if (!FXXStartsWithCase(p, text)) continue;
    if (p.length() == text.length()) return static_cast<FXint>(i);
    if (prefixCount++ == 0) prefixed = static_cast<FXint>(i);
  }
  return prefixCount == 1 ? prefixed : -1;
}

void FF_PickerEdit::showRecord(FXint index) {
  if (index >= 0 && static_cast<size_t>(index) < paths.size()) setText(paths[index]);
}

FXString ffWithoutIdSuffix(const FXString &path, uint32_t id) {
  if (id == 0) return path;
  const FXString suffix = FXStringFormat(" [%u]", id);
  if (path.length() < suffix.length() || path.right(suffix.length()) != suffix) return path;
  return path.left(path.length() - suffix.length());
}

std::vector<FXString> ffPickerNames(const std::vector<FXString> &paths, const std::vector<uint32_t> &ids) {
  // The names given so far, in the case the toolkit's comparecase ignores (ASCII letters).
  std::unordered_set<std::string> taken;
  auto takenKey = [](const FXString &s) {
    std::string key(s.text(), s.length());
    for (char &c : key) c = static_cast<char>(Ascii::toLower(c));
    return key;
  };
  std::vector<FXString> names;
  names.reserve(paths.size());
  taken.reserve(paths.size());
  for (size_t i = 0; i < paths.size(); i++) {
    const FXString name = ffWithoutIdSuffix(paths[i], i < ids.size() ? ids[i] : 0);
    FXString shown = name;
    for (int n = 2; !taken.insert(takenKey(shown)).second; n++) shown = FXStringFormat("%s (%d)", name.text(), n);
    names.push_back(shown);
  }
  return names;
}

BE_BOOK *ffPickerBook(FXApp *app) {
  auto *ffApp = dynamic_cast<FF_App *>(app);
  return ffApp ? ffApp->getBook() : nullptr;
}

void FF_PickerEdit::notifyCommand() {
  if (target) target->tryHandle(this, FXSEL(SEL_COMMAND, message), nullptr);
}

void FF_PickerEdit::showChosen(const FXString &path) {
  setText(path);
  notifyCommand();
}

long FF_PickerEdit::onCmdCombo(FXObject *, FXSelector, void *) {
  notifyCommand();
  return 1;
}

// After Cancel the focus goes back to the text, so that leaving the picker later is told to
// the owner as leaving the text is (a table's cell editor then ends its edit).
long FF_PickerEdit::onCmdSelect(FXObject *, FXSelector, void *) {
  runSelectDialog();
  if (shown() && selectButton->hasFocus()) combo->setFocus();
  return 1;
}

// The text loses the focus to the picker's own button when that is clicked: the picker is
// still being worked on, so the owner is not told (a table would end the cell's edit and the
// click would never open the selection dialog).
long FF_PickerEdit::onDeselectedCombo(FXObject *, FXSelector, void *) {
  if (getApp()->getCursorWindow() == selectButton) return 1;
  return target && target->tryHandle(this, FXSEL(SEL_DESELECTED, message), nullptr) ? 1 : 0;
}

// The focus goes on to the combo's text field, so that typed keys reach it (a table's cell
// editor gets the focus as a whole).
long FF_PickerEdit::onFocusIn(FXObject *sender, FXSelector sel, void *ptr) {
  FXWindow::onFocusIn(sender, sel, ptr);
  FXEvent event{};
  if (!combo->handle(this, FXSEL(SEL_FOCUS_SELF, 0), &event)) combo->setFocus();
  return 1;
}
