// The runner of dialog descriptions: FOX widgets built from a VELK_DIALOG, the user's
// changes written back into the description, its handler called with the signals, and
// what the handler changed shown again.
#include <velkgui/fox16_gui.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include <velkano/error.h>
#include <velkano/gui.h>
#include <velkano/gui_file_field.h>
#include <velkgui/fox16_runner.h>
#include <widgora/enterkey.h>
#include <widgora/theme.h>

#include "fox16_tr.h"

// Typing (SEL_CHANGED) and completed input (SEL_COMMAND) share one handler, which tells them apart
// by the selector type. Accept and cancel are mapped here in place of FXDialogBox's own handling,
// so that the description's handler hears of them before the dialog closes. Closing the window
// counts as Cancel.
FXDEFMAP(FOX16_DialogRunner) FOX16_DialogRunnerMap[] = {
    FXMAPFUNCS(SEL_COMMAND, FOX16_DialogRunner::ID_WIDGET, FOX16_DialogRunner::ID_WIDGET_LAST,
               FOX16_DialogRunner::onWidget),
    FXMAPFUNCS(SEL_CHANGED, FOX16_DialogRunner::ID_WIDGET, FOX16_DialogRunner::ID_WIDGET_LAST,
               FOX16_DialogRunner::onWidget),
    FXMAPFUNC(SEL_COMMAND, FOX16_DialogRunner::ID_BACK, FOX16_DialogRunner::onCmdBack),
    FXMAPFUNC(SEL_COMMAND, FOX16_DialogRunner::ID_NEXT, FOX16_DialogRunner::onCmdNext),
    FXMAPFUNC(SEL_COMMAND, FXDialogBox::ID_ACCEPT, FOX16_DialogRunner::onCmdFinish),
    FXMAPFUNC(SEL_COMMAND, FXDialogBox::ID_CANCEL, FOX16_DialogRunner::onCmdAbort),
    FXMAPFUNC(SEL_CLOSE, 0, FOX16_DialogRunner::onCmdAbort),
    FXMAPFUNC(SEL_COMMAND, FOX16_DialogRunner::ID_CHOOSE_FILE, FOX16_DialogRunner::onCmdChooseFile),
    FXMAPFUNC(SEL_KEYPRESS, 0, FOX16_DialogRunner::onKeyPress),
};
FXIMPLEMENT(FOX16_DialogRunner, FXDialogBox, FOX16_DialogRunnerMap, ARRAYNUMBER(FOX16_DialogRunnerMap))

namespace {
// The empty name stands for the dialog itself, whose text is the title. A missing text becomes "",
// so callers need no null test.
const char *textOf(VELK_DIALOG *dlg, const std::string &name) {
  const char *t = VELK_Dialog_GetWidgetText(dlg, name.c_str());
  return t ? t : "";
}
}  // namespace

FOX16_DialogRunner::FOX16_DialogRunner(FXWindow *owner, VELK_DIALOG *d)
    : FXDialogBox(owner, "", DECOR_TITLE | DECOR_BORDER | DECOR_CLOSE | DECOR_RESIZE, 0, 0, 0, 0, 10, 10, 10, 8, 6, 6),
      dlg(d) {
  wizard = VELK_Dialog_GetFlags(dlg) & VELK_DIALOG_FLAGS_WIZARD;
  setTitle(textOf(dlg, ""));
  // The packer hands out space in the order of the children. The button row and the separator are
  // therefore created before the content, which then fills what is left above them.
  auto *row =
      new FXHorizontalFrame(this, LAYOUT_SIDE_BOTTOM | LAYOUT_FILL_X | PACK_UNIFORM_WIDTH, 0, 0, 0, 0, 0, 0, 0, 0);
  new FXHorizontalSeparator(this, FXuint(SEPARATOR_GROOVE) | LAYOUT_SIDE_BOTTOM | LAYOUT_FILL_X);
  // The one row of every dialog: "Cancel" at the right edge, the accepting button to its
  // left, the others further left; in a wizard "Next" is the initial default button, so
  // that Enter advances.
  const FXuint opts = FXuint(FRAME_RAISED) | LAYOUT_RIGHT;
  const FXuint accept = opts | BUTTON_DEFAULT | BUTTON_INITIAL;
  new ThemeButton(row, fox16Tr("Cancel"), nullptr, this, ID_CANCEL, opts, 0, 0, 0, 0, 12, 12, 3, 3);
  finishButton = new ThemeButton(row, wizard ? fox16Tr("Finish") : fox16Tr("Ok"), nullptr, this, ID_ACCEPT,
                                 wizard ? opts | BUTTON_DEFAULT : accept, 0, 0, 0, 0, 12, 12, 3, 3);
  if (wizard) {
    nextButton = new ThemeButton(row, fox16Tr("Next"), nullptr, this, ID_NEXT, accept, 0, 0, 0, 0, 12, 12, 3, 3);
    backButton = new ThemeButton(row, fox16Tr("Back"), nullptr, this, ID_BACK, opts, 0, 0, 0, 0, 12, 12, 3, 3);
    switcher = new FXSwitcher(this, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0);
  }
  auto *top = new FXVerticalFrame(wizard ? static_cast<FXComposite *>(switcher) : this, LAYOUT_FILL_X | LAYOUT_FILL_Y,
                                  0, 0, 0, 0, 0, 0, 0, 0);
  // A wizard passes no parent, because pageParent() puts its pages straight into the switcher.
  build(wizard ? nullptr : top, "");
  // A wizard without pages keeps the empty frame as its single page, so that pages[page] exists.
  // Otherwise the frame is removed and only real pages remain in the switcher.
  if (wizard && pages.empty())
    pages.push_back(top);
  else if (wizard)
    delete top;
  alignRowLabels();
  // In a wizard this also fills the widgets and sets the buttons; in a plain dialog it returns at
  // once, so toWidgets() is still called below.
  showPage(0);
  toWidgets();
}

// Rows of one box that begin with a label (a form: "Name:" and its field) get labels of
// one width, so that their fields start in one column.
void FOX16_DialogRunner::alignRowLabels() {
  // Works in two passes: first collect the labels that start a row, grouped by the box around the
  // rows, then widen each group to its widest member. Labels of 40 and 90 in two rows of one box
  // both become 90.
  std::map<FXWindow *, std::vector<FXLabel *>> columns;  // by the box that holds the rows
  for (std::size_t i = 0; i < names.size(); i++) {
    if (VELK_Dialog_GetWidgetType(dlg, names[i].c_str()) != VELK_DialogWidget_Label) continue;
    auto *label = dynamic_cast<FXLabel *>(windows[i]);
    auto *row = label ? dynamic_cast<FXHorizontalFrame *>(label->getParent()) : nullptr;
    // The label must be the first child and have a neighbour; one alone in its row has no field to
    // line up.
    if (row && row->getFirst() == label && label->getNext() != nullptr) columns[row->getParent()].push_back(label);
  }
  for (auto &[box, labels] : columns) {
    if (labels.size() < 2) continue;
    FXint width = 0;
    for (FXLabel *l : labels) width = std::max(width, l->getDefaultWidth());
    for (FXLabel *l : labels) {
      // With LAYOUT_FIX_WIDTH the packer keeps the width set here instead of asking for the
      // default one. LAYOUT_FILL_X has to go, or the label would also claim spare room in the row.
      // The width comes from the texts at this moment and does not follow later changes.
      l->setLayoutHints((l->getLayoutHints() & ~LAYOUT_FILL_X) | LAYOUT_FIX_WIDTH);
      l->setWidth(width);
    }
  }
}

FXComposite *FOX16_DialogRunner::pageParent(FXComposite *parent) {
  if (wizard) return switcher;
  // The first page creates the tab book inside its own parent; later pages join that same book,
  // wherever they stand in the description.
  if (!tabs) tabs = new FXTabBook(parent, nullptr, 0, LAYOUT_FILL_X | LAYOUT_FILL_Y);
  return tabs;
}

void FOX16_DialogRunner::build(FXComposite *parent, const char *parentName) {
  // Walks the description depth first. names and windows grow together, and a widget's index in
  // them is also its message id less ID_WIDGET, which is how onWidget() finds it again.
  for (const char *n = VELK_Dialog_GetFirstChild(dlg, parentName); n; n = VELK_Dialog_GetNextSibling(dlg, n)) {
    std::string name = n;
    FXSelector id = ID_WIDGET + static_cast<FXSelector>(names.size());
    // The id range is used up: this widget and those after it are left out rather than given ids
    // that belong to other messages.
    if (id > ID_WIDGET_LAST) break;
    // Remembered before the recursion, which appends to both lists. A box in slot 3 with two
    // children gives them 4 and 5, and its next sibling gets 6.
    std::size_t slot = names.size();
    names.push_back(name);
    windows.push_back(nullptr);  // children built below come after this slot
    FXWindow *w = nullptr;
    uint32_t flags = VELK_Dialog_GetWidgetFlags(dlg, n);
    const FXuint fill = LAYOUT_FILL_X;
    switch (VELK_Dialog_GetWidgetType(dlg, n)) {
    case VELK_DialogWidget_Label: w = new ThemeLabel(parent, textOf(dlg, name), nullptr, JUSTIFY_LEFT | fill); break;
    case VELK_DialogWidget_TextField: {
      // A file name field shares a row with its button. Only the field goes into windows; the row
      // has no entry of its own.
      const bool fileName = (flags & VELK_DIALOG_WIDGET_FLAGS_FILENAME) != 0;
      FXComposite *row = fileName ? new FXHorizontalFrame(parent, fill, 0, 0, 0, 0, 0, 0, 0, 0) : parent;
      w = new FXTextField(
          row, 30, this, id,
          FRAME_SUNKEN | FRAME_THICK | fill | ((flags & VELK_DIALOG_WIDGET_FLAGS_PASSWORD) ? TEXTFIELD_PASSWD : 0));
      // The button carries its field as user data, so one message id serves the buttons of all
      // file name fields.
      if (fileName)
        (new ThemeButton(row, "Choose...", nullptr, this, ID_CHOOSE_FILE, FRAME_RAISED | LAYOUT_CENTER_Y, 0, 0, 0, 0,
                         10, 10, 2, 2))
            ->setUserData(w);
      break;
    }
    case VELK_DialogWidget_ComboBox: {
      auto *c = new ThemeComboBox(parent, 25, this, id, FXuint(COMBOBOX_STATIC) | FRAME_SUNKEN | FRAME_THICK | fill);
      for (int i = 0; i < VELK_Dialog_GetChoiceCount(dlg, n); i++) c->appendItem(VELK_Dialog_GetChoice(dlg, n, i));
      // Keeps the list between 1 and 8 rows high: no entries give 1, twelve give 8.
      c->setNumVisible(std::max(1, std::min(8, c->getNumItems())));
      w = c;
      break;
    }
    case VELK_DialogWidget_CheckBox: w = new FXCheckButton(parent, textOf(dlg, name), this, id); break;
    case VELK_DialogWidget_PushButton:
      w = new ThemeButton(parent, textOf(dlg, name), nullptr, this, id, FXuint(FRAME_RAISED) | LAYOUT_LEFT, 0, 0, 0, 0,
                          10, 10, 2, 2);
      break;
    case VELK_DialogWidget_Page: {
      FXComposite *holder = pageParent(parent);
      // FXTabBook pairs its children as tab and panel, so the tab item must be created directly
      // before its page. A wizard has no tabs and shows the title inside the page instead.
      if (!wizard) new ThemeTabItem(static_cast<FXTabBar *>(holder), textOf(dlg, name));
      auto *page = new FXVerticalFrame(holder, LAYOUT_FILL_X | LAYOUT_FILL_Y | (wizard ? 0 : FRAME_RAISED), 0, 0, 0, 0,
                                       8, 8, 8, 8);
      if (wizard) {
        auto *title = new FXLabel(page, textOf(dlg, name), nullptr, JUSTIFY_LEFT | fill);
        if (!titleFont) {  // one font for every page title
          FXFontDesc desc;
          getApp()->getNormalFont()->getFontDesc(desc);
          desc.weight = FXFont::Bold;
          // Integer arithmetic: a size of 90 becomes 112.
          desc.size = desc.size * 5 / 4;
          // The runner owns the font, as labels only point to theirs. It must therefore live as
          // long as the page titles do.
          titleFont.reset(new FXFont(getApp(), desc));
        }
        title->setFont(titleFont.get());
        new FXHorizontalSeparator(page, SEPARATOR_GROOVE | fill);
        // The order in this list is the order of Back and Next.
        pages.push_back(page);
      }
      build(page, n);
      w = page;
      break;
    }
    case VELK_DialogWidget_HBox:
      w = new FXHorizontalFrame(parent, fill, 0, 0, 0, 0, 0, 0, 0, 0);
      build(static_cast<FXComposite *>(w), n);
      break;
    case VELK_DialogWidget_VBox:
      w = new FXVerticalFrame(parent, fill, 0, 0, 0, 0, 0, 0, 0, 0);
      build(static_cast<FXComposite *>(w), n);
      break;
    }
    // A type without a case above leaves a null here, which toWidgets() skips.
    windows[slot] = w;
  }
}

// Gives the first widget of that name, or null when the name is unknown or nothing was built for
// it.
FXWindow *FOX16_DialogRunner::widget(const char *name) const {
  for (std::size_t i = 0; i < names.size(); i++)
    if (names[i] == name) return windows[i];
  return nullptr;
}

// The description's texts, values and enabled states into the widgets.
void FOX16_DialogRunner::toWidgets() {
  // Runs after each signal as well as at the start. A handler may have changed any part of the
  // description, so everything is copied again, the title included.
  setTitle(textOf(dlg, ""));
  for (std::size_t i = 0; i < names.size(); i++) {
    const char *n = names[i].c_str();
    FXWindow *w = windows[i];
    if (!w) continue;
    if (VELK_Dialog_GetWidgetEnabled(dlg, n))
      w->enable();
    else
      w->disable();
    switch (VELK_Dialog_GetWidgetType(dlg, n)) {
    case VELK_DialogWidget_Label:
    case VELK_DialogWidget_PushButton: static_cast<FXLabel *>(w)->setText(textOf(dlg, names[i])); break;
    case VELK_DialogWidget_TextField: {
      auto *f = static_cast<FXTextField *>(w);
      // This runs while the user types, too. A field that already shows the text is left alone, so
      // its cursor and selection stay as they are.
      if (f->getText() != textOf(dlg, names[i])) f->setText(textOf(dlg, names[i]));
      break;
    }
    case VELK_DialogWidget_CheckBox:
      static_cast<FXCheckButton *>(w)->setCheck(VELK_Dialog_GetWidgetValue(dlg, n, 0) != 0);
      break;
    case VELK_DialogWidget_ComboBox: {
      auto *c = static_cast<FXComboBox *>(w);
      // Entries the handler added or changed since the last time are shown.
      const int count = VELK_Dialog_GetChoiceCount(dlg, n);
      // A different count settles it at once; otherwise the comparison ends at the first entry
      // that differs.
      bool same = count == c->getNumItems();
      for (int k = 0; same && k < count; k++) same = c->getItemText(k) == VELK_Dialog_GetChoice(dlg, n, k);
      if (!same) {
        c->clearItems();
        for (int k = 0; k < count; k++) c->appendItem(VELK_Dialog_GetChoice(dlg, n, k));
        c->setNumVisible(std::max(1, std::min(8, c->getNumItems())));
      }
      // Set after any refill, because clearing the list drops the current entry. A value outside
      // the list, such as -1, leaves the selection unchanged.
      int v = VELK_Dialog_GetWidgetValue(dlg, n, 0);
      if (v >= 0 && v < c->getNumItems()) c->setCurrentItem(v);
      break;
    }
    default: break;
    }
  }
  if (wizard) {
    backButton->enable();
    if (page == 0) backButton->disable();
    // With three pages, page 2 is the last: 2 + 1 >= 3.
    bool last = page + 1 >= static_cast<int>(pages.size());
    // Enter presses the enabled one of the two: "Finish" on the last page, else "Next".
    if (last) {
      nextButton->disable();
      finishButton->enable();
      finishButton->setDefault(TRUE);
    } else {
      nextButton->enable();
      finishButton->disable();
      nextButton->setDefault(TRUE);
    }
  }
  // A text that grew (a handler's status message, say) is never cut: the shown dialog
  // grows to it, as far as the screen allows.
  if (shown()) {
    // The dialog only grows here. If 400 wide and needing 520, it becomes 520; if the need is
    // less, it stays at 400; a need beyond the screen's width stops at that width.
    const FXint w = std::min(std::max(width, getDefaultWidth()), getRoot()->getWidth());
    const FXint h = std::min(std::max(height, getDefaultHeight()), getRoot()->getHeight());
    if (w != width || h != height) resize(w, h);
  }
}

long FOX16_DialogRunner::onWidget(FXObject *, FXSelector sel, void *) {
  // The id part of the selector gives the index: ID_WIDGET + 2 is the third widget. The range can
  // be larger than the list, hence the test that follows.
  std::size_t i = FXSELID(sel) - ID_WIDGET;
  if (i >= names.size()) return 1;
  const char *n = names[i].c_str();
  FXWindow *w = windows[i];
  VELK_DIALOG_SIGNAL signal = VELK_DialogSignal_ValueChanged;
  switch (VELK_Dialog_GetWidgetType(dlg, n)) {
  case VELK_DialogWidget_TextField:
    VELK_Dialog_SetWidgetText(dlg, n, static_cast<FXTextField *>(w)->getText().text());
    break;
  case VELK_DialogWidget_CheckBox:
    // A check button's third state, MAYBE, counts as unchecked.
    VELK_Dialog_SetWidgetValue(dlg, n, static_cast<FXCheckButton *>(w)->getCheck() == TRUE);
    break;
  case VELK_DialogWidget_ComboBox:
    VELK_Dialog_SetWidgetValue(dlg, n, static_cast<FXComboBox *>(w)->getCurrentItem());
    break;
  case VELK_DialogWidget_PushButton: signal = VELK_DialogSignal_Activated; break;
  default: return 1;
  }
  // A push button reacts to its command alone; the other widgets report both typing and completed
  // input.
  if (FXSELTYPE(sel) == SEL_CHANGED && signal == VELK_DialogSignal_Activated) return 1;
  // The new value is already in the description at this point, so the handler reads the current
  // state. What it changes in turn is shown by toWidgets().
  VELK_Dialog_EmitSignal(dlg, signal, n);
  toWidgets();
  return 1;
}

// Enter in a text field takes its text and presses the default button ("Next" in a
// wizard), as in every other dialog of the program.
long FOX16_DialogRunner::onKeyPress(FXObject *sender, FXSelector sel, void *ptr) {
  return widgora::dialogKeyPress(this, sender, sel, ptr);
}

void FOX16_DialogRunner::show(FXuint placement) {
  FXDialogBox::show(placement);
  // In a wizard the search is limited to the current page, since the fields of the other pages are
  // hidden.
  if (wizard && !pages.empty())
    widgora::focusFirstInput(pages[page]);
  else
    widgora::focusFirstField(this);
}

long FOX16_DialogRunner::onCmdChooseFile(FXObject *sender, FXSelector, void *) {
  auto *field = static_cast<FXTextField *>(static_cast<FXWindow *>(sender)->getUserData());
  if (field == nullptr) return 1;
  const FXString file = FXFileDialog::getOpenFilename(this, "Choose File", field->getText());
  // An empty name means the user cancelled, and the field keeps its text.
  if (file.empty()) return 1;
  field->setText(file);
  // setText() does not notify the field's target by default, so the message is passed on by hand.
  // onWidget() then stores the name and signals the change as it would for typed text.
  return onWidget(field, FXSEL(SEL_COMMAND, field->getSelector()), nullptr);
}

void FOX16_DialogRunner::showPage(int p) {
  if (!wizard || pages.empty()) return;
  // Numbers outside the range are clamped, so going back from page 0 stays there and going on from
  // the last page does too.
  page = std::max(0, std::min(p, static_cast<int>(pages.size()) - 1));
  switcher->setCurrent(switcher->indexOfChild(pages[page]));
  toWidgets();
  // The page's first field takes what the user types next.
  if (shown()) {
    layout();
    widgora::focusFirstInput(pages[page]);
  }
}

const char *FOX16_DialogRunner::currentPageName() const {
  if (!wizard || pages.empty()) return "";
  for (std::size_t i = 0; i < windows.size(); i++)
    if (windows[i] == pages[page]) return names[i].c_str();
  return "";
}

long FOX16_DialogRunner::onCmdBack(FXObject *, FXSelector, void *) {
  showPage(page - 1);
  return 1;
}

long FOX16_DialogRunner::onCmdNext(FXObject *, FXSelector, void *) {
  // The handler is asked while the old page is still current and receives its name. A negative
  // result keeps the page, and toWidgets() shows what the handler changed, such as an error text.
  if (VELK_Dialog_EmitSignal(dlg, VELK_DialogSignal_Next, currentPageName()) >= 0)
    showPage(page + 1);
  else
    toWidgets();
  return 1;
}

long FOX16_DialogRunner::onCmdFinish(FXObject *, FXSelector, void *) {
  // A negative result refuses the finish and leaves the dialog open.
  if (VELK_Dialog_EmitSignal(dlg, VELK_DialogSignal_Finish, currentPageName()) < 0) {
    toWidgets();
    return 1;
  }
  finished = true;
  // TRUE becomes the result of execDialog() or of a runDialog() that waits. A dialog that is
  // merely open has no modal loop to stop and is just hidden.
  if (getApp()->isModal(this)) getApp()->stopModal(this, TRUE);
  hide();
  return 1;
}

long FOX16_DialogRunner::onCmdAbort(FXObject *, FXSelector, void *) {
  // The result is ignored: unlike Finish, a handler cannot prevent the cancel.
  VELK_Dialog_EmitSignal(dlg, VELK_DialogSignal_Abort, "");
  if (getApp()->isModal(this)) getApp()->stopModal(this, FALSE);
  hide();
  return 1;
}

int FOX16_Gui::execDialog(VELK_DIALOG *dlg, uint32_t) {
  if (!dlg) return VELK_ERROR_INVALID;
  FOX16_DialogRunner runner(getParentWindow(), dlg);
  runner.create();
  // Sent once the widgets exist and before the dialog is shown. The toWidgets() that follows
  // brings in what the handler filled in.
  VELK_Dialog_EmitSignal(dlg, VELK_DialogSignal_Init, "");
  runner.toWidgets();
  return runner.execute(PLACEMENT_OWNER) ? 1 : 0;
}

int FOX16_Gui::openDialog(VELK_DIALOG *dlg, uint32_t) {
  if (!dlg) return VELK_ERROR_INVALID;
  // The description is the key of the map, so it can have only one open dialog at a time.
  if (openDialogs.count(dlg)) return VELK_ERROR_FOUND;
  auto runner = std::make_unique<FOX16_DialogRunner>(getParentWindow(), dlg);
  runner->create();
  VELK_Dialog_EmitSignal(dlg, VELK_DialogSignal_Init, "");
  runner->toWidgets();
  runner->show(PLACEMENT_OWNER);
  // The map takes ownership, which keeps the window alive after this call. Until this line runs,
  // during the Init signal for instance, runDialog() and closeDialog() do not find the dialog.
  openDialogs[dlg] = std::move(runner);
  return 0;
}

// Erasing the entry destroys the runner and its window with it; no Abort signal is sent.
int FOX16_Gui::closeDialog(VELK_DIALOG *dlg) { return openDialogs.erase(dlg) ? 0 : VELK_ERROR_NOT_FOUND; }

// untilEnd: runs until the user finishes or cancels → 1 finished, 0 cancelled; otherwise
// handles waiting events → 0.
int FOX16_Gui::runDialog(VELK_DIALOG *dlg, int untilEnd) {
  auto it = openDialogs.find(dlg);
  if (it == openDialogs.end()) return VELK_ERROR_NOT_FOUND;
  auto *runner = static_cast<FOX16_DialogRunner *>(it->second.get());
  if (!untilEnd) {
    app->runWhileEvents();
    return 0;
  }
  // Blocks in a modal loop until onCmdFinish() or onCmdAbort() stops it with TRUE or FALSE.
  return app->runModalFor(runner) ? 1 : 0;
}
