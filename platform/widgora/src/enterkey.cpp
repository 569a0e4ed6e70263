#include <widgora/enterkey.h>

#include <fxkeys.h>

#include <functional>

#include <widgora/table.h>

namespace widgora {

namespace {

// The innermost window of the focus chain below w.
FXWindow *focusedWidget(FXWindow *w) {
  while (w->getFocus()) w = w->getFocus();
  return w;
}

// A one-line text field that is neither a table's cell editor nor the field of a drop-down
// list: Return there takes the cell's text or the list's choice and stays with it.
bool isOneLineField(FXWindow *w) {
  if (!dynamic_cast<FXTextField *>(w) || dynamic_cast<FXComboBox *>(w->getParent())) return false;
  for (FXWindow *up = w->getParent(); up; up = up->getParent())
    if (dynamic_cast<FXXTable *>(up)) return false;
  return true;
}

// A list of choices (a picker's tree, a list of currencies): Return there chooses the row,
// as the default button does with it.
bool isChoiceList(FXWindow *w) {
  return dynamic_cast<FXFoldingList *>(w) || dynamic_cast<FXTreeList *>(w) || dynamic_cast<FXList *>(w) ||
         dynamic_cast<FXIconList *>(w);
}

// Return on a list's row the arrows moved to, with no row selected, chooses that row.
void chooseCurrentRow(FXWindow *w) {
  if (auto *list = dynamic_cast<FXFoldingList *>(w)) {
    FXFoldingItem *current = list->getCurrentItem();
    for (FXFoldingItem *i = list->getFirstItem(); i; i = i->getBelow())
      if (i->isSelected()) return;
    if (current) list->selectItem(current, true);
  } else if (auto *tree = dynamic_cast<FXTreeList *>(w)) {
    FXTreeItem *current = tree->getCurrentItem();
    for (FXTreeItem *i = tree->getFirstItem(); i; i = i->getBelow())
      if (i->isSelected()) return;
    if (current) tree->selectItem(current, true);
  } else if (auto *plain = dynamic_cast<FXList *>(w)) {
    for (FXint i = 0; i < plain->getNumItems(); i++)
      if (plain->isItemSelected(i)) return;
    if (plain->getCurrentItem() >= 0) plain->selectItem(plain->getCurrentItem(), true);
  }
}

// A field the user can type into: a one-line or multi-line text that is editable.
bool isTypingField(FXWindow *w) {
  if (auto *f = dynamic_cast<FXTextField *>(w)) return f->isEditable();
  if (auto *t = dynamic_cast<FXText *>(w)) return t->isEditable();
  return false;
}

// The first shown, enabled typing field below parent, depth first (the tab order); frames
// count as shown, not as enabled.
FXWindow *firstTypingField(FXWindow *parent) {
  for (FXWindow *c = parent->getFirst(); c; c = c->getNext()) {
    if (!c->shown()) continue;
    if (isTypingField(c)) {
      if (c->isEnabled()) return c;
      continue;
    }
    if (FXWindow *deeper = firstTypingField(c)) return deeper;
  }
  return nullptr;
}

// The first shown, enabled widget below parent that takes the focus and is no button.
FXWindow *firstFocusable(FXWindow *parent) {
  for (FXWindow *c = parent->getFirst(); c; c = c->getNext()) {
    if (!c->shown() || !c->isEnabled()) continue;
    if (c->canFocus() && !dynamic_cast<FXButton *>(c)) return c;
    if (FXWindow *deeper = firstFocusable(c)) return deeper;
  }
  return nullptr;
}

}  // namespace

bool focusFirstInput(FXWindow *area) {
  FXWindow *input = firstTypingField(area);
  if (input == nullptr) input = firstFocusable(area);
  if (input == nullptr) return false;
  input->setFocus();
  // What a one-line field holds (a remembered path) is selected: typing replaces it.
  if (auto *field = dynamic_cast<FXTextField *>(input); field && isOneLineField(field)) {
    field->setSelection(0, field->getText().length());
    field->setCursorPos(field->getText().length());
  }
  return true;
}

void focusFirstField(FXDialogBox *dialog) {
  if (focusedWidget(dialog) != dialog) return;
  if (FXWindow *field = firstTypingField(dialog)) field->setFocus();
}

FXButton *defaultButton(FXWindow *w) {
  FXButton *initial = nullptr;
  std::function<FXButton *(FXWindow *)> search = [&](FXWindow *parent) -> FXButton * {
    for (FXWindow *c = parent->getFirst(); c; c = c->getNext()) {
      if (auto *b = dynamic_cast<FXButton *>(c); b && b->shown()) {
        if (b->isDefault()) return b;
        if (b->isInitial() && !initial) initial = b;
      }
      if (FXButton *deeper = search(c)) return deeper;
    }
    return nullptr;
  };
  FXButton *found = search(w);
  return found ? found : initial;
}

long dialogKeyPress(FXDialogBox *dialog, FXObject *sender, FXSelector sel, void *ptr) {
  const auto *event = static_cast<const FXEvent *>(ptr);
  constexpr FXuint kModifiers = SHIFTMASK | CONTROLMASK | ALTMASK | METAMASK;
  const bool enter =
      event && (event->code == KEY_Return || event->code == KEY_KP_Enter) && !(event->state & kModifiers);
  if (!enter) return dialog->FXDialogBox::onKeyPress(sender, sel, ptr);
  FXWindow *focused = focusedWidget(dialog);
  const bool inList = isChoiceList(focused);
  const bool passesOn = isOneLineField(focused) || inList;
  if (dialog->FXDialogBox::onKeyPress(sender, sel, ptr) && !passesOn) return 1;
  if (inList && dialog->shown()) chooseCurrentRow(focused);
  // The field's own command may have ended the dialog or disabled the button.
  FXButton *button = defaultButton(dialog);
  if (!dialog->shown() || !button || !button->isEnabled() || !button->getTarget()) return 1;
  button->getTarget()->handle(button, FXSEL(SEL_COMMAND, button->getSelector()), reinterpret_cast<void *>(1));
  return 1;
}

}  // namespace widgora
