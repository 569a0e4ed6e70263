#include <widgora/question.h>

// The toolkit's own pictures of its question and warning boxes (GIF data in the library).
namespace FX {
extern const unsigned char questionicon[];
extern const unsigned char warningicon[];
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

FXuint ask(FXWindow *owner, FXuint opts, const FXString &caption, const FXString &text, const unsigned char *picture) {
  FXGIFIcon icon(owner->getApp(), picture);
  FXMessageBox box(owner, caption, text, &icon, (opts & ~MBOX_SAFE_DEFAULT) | DECOR_TITLE | DECOR_BORDER);
  if (opts & MBOX_SAFE_DEFAULT) FXXMakeSafeAnswerDefault(&box);
  return box.execute(PLACEMENT_OWNER);
}

}  // namespace

void FXXMakeSafeAnswerDefault(FXMessageBox *box) {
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
