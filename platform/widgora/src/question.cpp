#include <widgora/question.h>

#include <vector>

#include <widgora/theme.h>

// The toolkit's own pictures of its question and warning boxes (GIF data in the library).
namespace FX {
extern const unsigned char questionicon[];
extern const unsigned char warningicon[];
extern const unsigned char erroricon[];
}  // namespace FX

namespace {

FXButton *buttonWithId(FXWindow *w, FXSelector id) {
  for (FXWindow *c = w->getFirst(); c; c = c->getNext()) {
    auto *b = dynamic_cast<FXButton *>(c);
    if (b && b->getSelector() == id) return b;
    if (FXButton *deeper = buttonWithId(c, id)) return deeper;
  }
  return nullptr;
}

// The text of a label as it was given, with '&' before the underlined letter (the toolkit
// keeps the letter's place to itself; a member pointer named through a subclass reads it).
struct LabelText : FXLabel {
  static FXString of(const FXLabel *l) {
    FXString text = l->getText();
    const FXint offset = l->*(&LabelText::hotoff);
    if (offset >= 0 && offset < text.length()) text.insert(offset, '&');
    return text;
  }
};

void collectPlainButtons(FXWindow *w, std::vector<FXButton *> &out) {
  for (FXWindow *c = w->getFirst(); c; c = c->getNext()) {
    if (auto *b = dynamic_cast<FXButton *>(c); b && !dynamic_cast<ThemeButton *>(c)) out.push_back(b);
    collectPlainButtons(c, out);
  }
}

// Puts a ThemeButton with the same text, icon, target, id, options and place in the stead of
// each of the box's toolkit buttons: the theme marks the default button plainly (the
// toolkit's frame of it is one grey line, hard to tell apart).
void themeButtons(FXMessageBox *box) {
  std::vector<FXButton *> plain;
  collectPlainButtons(box, plain);
  for (FXButton *b : plain) {
    auto *parent = static_cast<FXComposite *>(b->getParent());
    FXWindow *next = b->getNext();
    const FXString text = LabelText::of(b);
    FXIcon *icon = b->getIcon();
    FXObject *target = b->getTarget();
    const FXSelector id = b->getSelector();
    const FXuint opts =
        b->getButtonStyle() | b->getFrameStyle() | b->getJustify() | b->getIconPosition() | b->getLayoutHints();
    const FXint pl = b->getPadLeft(), pr = b->getPadRight(), pt = b->getPadTop(), pb = b->getPadBottom();
    const bool initial = b->isInitial(), isDefault = b->isDefault(), focused = parent->getFocus() == b;
    // First the old one goes, so that the hot key (&Yes) it leaves is the new button's.
    delete b;
    auto *t = new ThemeButton(parent, text, icon, target, id, opts, 0, 0, 0, 0, pl, pr, pt, pb);
    t->reparent(parent, next);
    if (box->id()) t->create();
    if (initial) t->setInitial(TRUE);
    if (isDefault) t->setDefault(TRUE);
    if (focused) t->setFocus();
  }
}

FXuint ask(FXWindow *owner, FXuint opts, const FXString &caption, const FXString &text, const unsigned char *picture) {
  FXGIFIcon icon(owner->getApp(), picture);
  FXMessageBox box(owner, caption, text, &icon, (opts & ~MBOX_SAFE_DEFAULT) | DECOR_TITLE | DECOR_BORDER);
  FXXFitCaption(&box);
  if (opts & MBOX_SAFE_DEFAULT) FXXMakeSafeAnswerDefault(&box);
  return box.execute(PLACEMENT_OWNER);
}

}  // namespace

void FXXFitCaption(FXMessageBox *box) {
  // Room for the title bar's icon and buttons beside the caption, in any common theme.
  constexpr FXint kTitleBarExtra = 160;
  const FXint need = box->getApp()->getNormalFont()->getTextWidth(box->getTitle()) * 5 / 4 + kTitleBarExtra;
  // A strut of no height at the foot of the box holds it at that width at least.
  auto *strut = new FXFrame(box, FRAME_NONE | LAYOUT_SIDE_BOTTOM | LAYOUT_FIX_WIDTH | LAYOUT_FIX_HEIGHT, 0, 0, need, 0,
                            0, 0, 0, 0);
  if (box->id()) strut->create();
}

void FXXError(FXApp *app, FXWindow *owner, const FXString &caption, const FXString &text) {
  FXGIFIcon icon(app, FX::erroricon);
  const FXuint opts = MBOX_OK | DECOR_TITLE | DECOR_BORDER;
  if (owner) {
    FXMessageBox box(owner, caption, text, &icon, opts);
    FXXFitCaption(&box);
    box.execute(PLACEMENT_OWNER);
  } else {
    FXMessageBox box(app, caption, text, &icon, opts);
    FXXFitCaption(&box);
    box.execute(PLACEMENT_SCREEN);
  }
}

void FXXMakeSafeAnswerDefault(FXMessageBox *box) {
  themeButtons(box);
  FXButton *safe = buttonWithId(box, FXMessageBox::ID_CLICKED_NO);
  if (!safe) safe = buttonWithId(box, FXMessageBox::ID_CLICKED_CANCEL);
  if (!safe) return;
  // The box made its first button the initial default; the safe one takes both roles.
  safe->setInitial(TRUE);
  safe->setDefault(TRUE);
  safe->setFocus();
}

FXuint FXXQuestion(FXWindow *owner, FXuint opts, const FXString &caption, const FXString &text) {
  return ask(owner, opts, caption, text, FX::questionicon);
}

FXuint FXXWarning(FXWindow *owner, FXuint opts, const FXString &caption, const FXString &text) {
  return ask(owner, opts, caption, text, FX::warningicon);
}

bool FXXMayReplaceFile(FXWindow *owner, const FXString &path, const FXString &caption, const FXString &text) {
  if (!FXStat::exists(path)) return true;
  FXString question = text;
  question.substitute("%s", path, FALSE);
  return FXXQuestion(owner, MBOX_YES_NO | MBOX_SAFE_DEFAULT, caption, question) == MBOX_CLICKED_YES;
}

namespace {

// The chooser's name field: its first text field outside a drop-down (the pattern list's).
FXTextField *fileNameField(FXWindow *w) {
  for (FXWindow *c = w->getFirst(); c; c = c->getNext()) {
    if (dynamic_cast<FXComboBox *>(c)) continue;
    if (auto *field = dynamic_cast<FXTextField *>(c)) return field;
    if (FXTextField *deeper = fileNameField(c)) return deeper;
  }
  return nullptr;
}

}  // namespace

FXString FXXChooseFileToWrite(FXFileDialog &dialog, const std::function<FXuint(FXFileDialog &)> &run,
                              const FXString &caption, const FXString &text) {
  for (;;) {
    if (!run(dialog)) return FXString();
    const FXString chosen = dialog.getFilename();
    FXWindow *owner = dialog.getOwner() ? dialog.getOwner() : &dialog;
    if (chosen.empty() || FXXMayReplaceFile(owner, chosen, caption, text)) return chosen;
    if (FXTextField *name = fileNameField(&dialog)) {
      name->setFocus();
      name->selectAll();
    }
  }
}
