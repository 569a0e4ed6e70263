/*
 * Puts a program's actions into menus and builds the tree of menus that holds them. An action may
 * have entries in several menus; choosing one sends ID_TRIGGER to the action, which passes it on
 * as SEL_COMMAND to its own target. Containers own their child containers and panes, while entries
 * are child windows of a pane and the action merely lists them. The menu bar has to come first,
 * then titles on it, then cascades inside the pane of a title or another cascade.
 */
#include <widgora/action.h>

#include <algorithm>

// A menu entry of an action; entry and action forget each other when either goes away.
class FXXActionEntry : public FXMenuCommand {
  FXDECLARE(FXXActionEntry)
protected:
  FXXActionEntry() = default;

public:
  FXXActionEntry(FXComposite *p, const FXString &text, FXIcon *icon, FXXAction *a)
      : FXMenuCommand(p, text, icon, a, FXXAction::ID_TRIGGER), action(a) {}
  ~FXXActionEntry() override {
    if (action) action->forget(this);
  }
  FXXAction *action = nullptr;
};
FXIMPLEMENT(FXXActionEntry, FXMenuCommand, nullptr, 0)

FXDEFMAP(FXXAction) FXXActionMap[] = {
    FXMAPFUNC(SEL_COMMAND, FXXAction::ID_TRIGGER, FXXAction::onCmdTrigger),
};
FXIMPLEMENT(FXXAction, FXObject, FXXActionMap, ARRAYNUMBER(FXXActionMap))

FXXAction::FXXAction(const char *n, const FXString &l, FXIcon *i, FXObject *tgt, FXSelector id)
    : name(n ? n : ""), label(l), icon(i), target(tgt), selector(id) {}

FXXAction::~FXXAction() {
  // The entries go with the action: a menu never keeps an entry that sends nothing.
  std::vector<FXWindow *> own;
  // Walking a local list with the back pointer of each entry cleared keeps the entry's destructor
  // from calling forget() and changing the vector during the loop.
  own.swap(entries);
  for (FXWindow *w : own) {
    static_cast<FXXActionEntry *>(w)->action = nullptr;
    delete w;
  }
}

long FXXAction::onCmdTrigger(FXObject *, FXSelector, void *) {
  // The result is 1 even when the action is disabled or has no target, so the message counts as
  // handled either way.
  if (enabled && target) target->tryHandle(this, FXSEL(SEL_COMMAND, selector), nullptr);
  return 1;
}

void FXXAction::addToMenu(FXXMenuContainer *menu, int, bool showText, bool showIcon) {
  if (!menu || !menu->getMenuPane()) return;
  auto *e = new FXXActionEntry(menu->getMenuPane(), showText ? label : FXString(), showIcon ? icon : nullptr, this);
  // A new entry starts enabled, so an action that was disabled earlier has to pass its state on
  // here.
  if (!enabled) e->disable();
  entries.push_back(e);
}

// An entry whose pane has no window yet is skipped; it is created later along with the pane.
void FXXAction::create() {
  for (FXWindow *w : entries)
    if (w->getParent()->id()) w->create();
}

void FXXAction::enable() {
  enabled = true;
  for (FXWindow *w : entries) w->enable();
}

void FXXAction::disable() {
  enabled = false;
  for (FXWindow *w : entries) w->disable();
}

void FXXAction::forget(FXWindow *entry) {
  entries.erase(std::remove(entries.begin(), entries.end(), entry), entries.end());
}

FXXMenuContainer::~FXXMenuContainer() {
  // Children go first: their destructors still use their openers, and a cascade's opener is a
  // window inside this pane, gone after delete pane.
  children.clear();
  if (opener) {
    if (auto *t = dynamic_cast<FXMenuTitle *>(opener)) t->setMenu(nullptr);
    if (auto *c = dynamic_cast<FXMenuCascade *>(opener)) c->setMenu(nullptr);
  }
  delete pane;
}

FXXMenuContainer *FXXMenuContainer::createMenuBar(FXComposite *window, FXuint opts) {
  auto *c = new FXXMenuContainer;
  c->name = "menubar";
  c->bar = new FXMenuBar(window, opts);
  return c;
}

FXXMenuContainer *FXXMenuContainer::createMenuTitle(FXXMenuContainer *barContainer, const char *name,
                                                    const FXString &label, FXIcon *icon, FXIcon *, FXuint, FXuint) {
  if (!barContainer || !barContainer->bar) return nullptr;
  auto c = std::unique_ptr<FXXMenuContainer>(new FXXMenuContainer);
  c->name = name ? name : "";
  c->pane = new FXMenuPane(barContainer->bar->getShell());
  c->opener = new FXMenuTitle(barContainer->bar, label, icon, c->pane);
  barContainer->children.push_back(std::move(c));
  return barContainer->children.back().get();
}

FXXMenuContainer *FXXMenuContainer::createMenuCascade(FXXMenuContainer *parent, const char *name, const FXString &label,
                                                      FXIcon *icon, FXIcon *, FXuint, FXuint) {
  if (!parent || !parent->pane) return nullptr;
  auto c = std::unique_ptr<FXXMenuContainer>(new FXXMenuContainer);
  c->name = name ? name : "";
  c->pane = new FXMenuPane(parent->pane);
  c->opener = new FXMenuCascade(parent->pane, label, icon, c->pane);
  parent->children.push_back(std::move(c));
  return parent->children.back().get();
}

void FXXMenuContainer::insertSpacer(FXXMenuContainer *barContainer, int) {
  if (barContainer && barContainer->bar) new FXFrame(barContainer->bar, FRAME_NONE | LAYOUT_FILL_X);
}

// Searches depth first, beginning with itself, so of two containers with the same name the outer
// or earlier one is found.
FXXMenuContainer *FXXMenuContainer::findContainer(const char *n) {
  if (!n) return nullptr;
  if (name == n) return this;
  for (auto &c : children)
    if (auto *found = c->findContainer(n)) return found;
  return nullptr;
}

void FXXMenuContainer::enable() {
  if (opener) opener->enable();
}

void FXXMenuContainer::disable() {
  if (opener) opener->disable();
}
