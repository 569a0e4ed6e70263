// Dialog descriptions handed to the installed GUI: a tree of named widgets with texts,
// values and choices, and the library's handler of the signals a running dialog sends.
#include <map>
#include <string>
#include <vector>

#include <velkano/error.h>
#include <velkano/gui.h>
#include <velkano/init.h>

#include "field_accessors.h"

namespace {
// One node of the tree. Links to parent and children are names looked up in the dialog's map, not
// pointers, and children keeps the order in which they were added.
struct Widget {
  VELK_DIALOG_WIDGET_TYPE type = VELK_DialogWidget_Label;
  std::string parent;  // "" = the dialog
  uint32_t flags = 0;
  int value = 0;
  bool enabled = true;
  std::vector<std::string> choices;
  std::vector<std::string> children;
};
}  // namespace

// The widgets map owns every record, while topLevel and each children list hold only names. Texts
// live in a map of their own, so a text can be stored for a name that has no widget.
struct VELK_DIALOG {
  std::string name;
  uint32_t flags = 0;
  std::map<std::string, std::string> widgetTexts;  // "" is the dialog's title
  std::map<std::string, Widget> widgets;
  std::vector<std::string> topLevel;
  VELK_DIALOG_SIGNAL_FN handler = nullptr;
  void *userData = nullptr;
  void (*userDataFree)(void *) = nullptr;
  ~VELK_DIALOG() {
    // The function also runs when userData is null, so one registered with null data has to accept
    // null.
    if (userDataFree) userDataFree(userData);
  }
};

namespace {
Widget *find(VELK_DIALOG *dlg, const char *name) {
  // Null arguments give the same result as an unknown name, which lets callers test just the
  // returned pointer.
  if (!dlg || !name) return nullptr;
  auto it = dlg->widgets.find(name);
  return it == dlg->widgets.end() ? nullptr : &it->second;
}
const Widget *find(const VELK_DIALOG *dlg, const char *name) {
  // Dropping const is harmless here because the lookup changes nothing and the result is const
  // again.
  return find(const_cast<VELK_DIALOG *>(dlg), name);
}
const std::vector<std::string> *childrenOf(const VELK_DIALOG *dlg, const char *parent) {
  // This branch reads dlg unchecked, so callers rule out a null dialog first. An unknown parent
  // yields nullptr, unlike a known one without children, which yields an empty list.
  if (!parent || !*parent) return &dlg->topLevel;
  const Widget *w = find(dlg, parent);
  return w ? &w->children : nullptr;
}
}  // namespace

VELK_DIALOG *VELK_Dialog_new(const char *dialogName) {
  auto *dlg = new VELK_DIALOG;
  if (dialogName) dlg->name = dialogName;
  return dlg;
}

void VELK_Dialog_free(VELK_DIALOG *dlg) { delete dlg; }

VELK_FIELD_GETTER(const char *, VELK_Dialog_GetName, VELK_DIALOG, name.c_str())

int VELK_Dialog_SetWidgetText(VELK_DIALOG *dlg, const char *widgetName, const char *text) {
  if (!dlg || !widgetName) return VELK_ERROR_INVALID;
  // A null text removes the entry, so the getter then returns nullptr; an empty text is stored and
  // comes back as "".
  if (text)
    dlg->widgetTexts[widgetName] = text;
  else
    dlg->widgetTexts.erase(widgetName);
  return 0;
}

const char *VELK_Dialog_GetWidgetText(const VELK_DIALOG *dlg, const char *widgetName) {
  VELK_ASSERT(dlg);
  if (!widgetName) return nullptr;
  auto it = dlg->widgetTexts.find(widgetName);
  // The pointer refers to the stored string and holds until that text is changed or removed, or
  // the dialog is freed.
  return it == dlg->widgetTexts.end() ? nullptr : it->second.c_str();
}

int VELK_Dialog_AddWidget(VELK_DIALOG *dlg, const char *parentName, VELK_DIALOG_WIDGET_TYPE type, const char *name,
                          const char *text, uint32_t flags) {
  // An empty name is refused because "" already stands for the dialog itself, both as parent and
  // as title key.
  if (!dlg || !name || !*name) return VELK_ERROR_INVALID;
  if (type < VELK_DialogWidget_Label || type > VELK_DialogWidget_VBox) return VELK_ERROR_INVALID;
  if (dlg->widgets.count(name)) return VELK_ERROR_FOUND;
  std::string parent = parentName ? parentName : "";
  // A parent has to be added before its children, which also keeps the tree free of cycles.
  if (!parent.empty() && !dlg->widgets.count(parent)) return VELK_ERROR_NOT_FOUND;
  Widget w;
  w.type = type;
  w.parent = parent;
  w.flags = flags;
  // The flag sets only the initial state. VELK_Dialog_SetWidgetEnabled later changes enabled and
  // leaves flags as they were.
  w.enabled = !(flags & VELK_DIALOG_WIDGET_FLAGS_DISABLED);
  dlg->widgets[name] = w;
  (parent.empty() ? dlg->topLevel : dlg->widgets[parent].children).push_back(name);
  // With a null text, one set earlier under this name stays in place.
  if (text) dlg->widgetTexts[name] = text;
  return 0;
}

int VELK_Dialog_AddWidgetChoice(VELK_DIALOG *dlg, const char *widgetName, const char *choice) {
  Widget *w = find(dlg, widgetName);
  // A null dialog or name is also reported as not found, since find() folds these cases together.
  if (!w) return VELK_ERROR_NOT_FOUND;
  if (!choice) return VELK_ERROR_INVALID;
  w->choices.push_back(choice);
  return 0;
}

int VELK_Dialog_ClearWidgetChoices(VELK_DIALOG *dlg, const char *widgetName) {
  Widget *w = find(dlg, widgetName);
  if (!w) return VELK_ERROR_NOT_FOUND;
  w->choices.clear();
  return 0;
}

int VELK_Dialog_SetWidgetValue(VELK_DIALOG *dlg, const char *widgetName, int value) {
  Widget *w = find(dlg, widgetName);
  if (!w) return VELK_ERROR_NOT_FOUND;
  w->value = value;
  return 0;
}

int VELK_Dialog_GetWidgetValue(const VELK_DIALOG *dlg, const char *widgetName, int def) {
  const Widget *w = find(dlg, widgetName);
  // The default covers only a missing widget; an existing one whose value was never set gives 0.
  return w ? w->value : def;
}

int VELK_Dialog_SetWidgetEnabled(VELK_DIALOG *dlg, const char *widgetName, int enabled) {
  Widget *w = find(dlg, widgetName);
  if (!w) return VELK_ERROR_NOT_FOUND;
  w->enabled = enabled != 0;
  return 0;
}

int VELK_Dialog_GetWidgetEnabled(const VELK_DIALOG *dlg, const char *widgetName) {
  const Widget *w = find(dlg, widgetName);
  // A missing widget reads as disabled.
  return w && w->enabled ? 1 : 0;
}

VELK_FIELD_ACCESSORS(uint32_t, VELK_Dialog, Flags, VELK_DIALOG, flags)
VELK_FIELD_SETTER(VELK_DIALOG_SIGNAL_FN, VELK_Dialog_SetSignalHandler, VELK_DIALOG, handler)

int VELK_Dialog_EmitSignal(VELK_DIALOG *dlg, VELK_DIALOG_SIGNAL signal, const char *sender) {
  if (!dlg) return VELK_ERROR_INVALID;
  // A null sender reaches the handler as "", the name that means the dialog. Without a handler the
  // result is 0.
  return dlg->handler ? dlg->handler(dlg, signal, sender ? sender : "") : 0;
}

void VELK_Dialog_SetOwnedUserData(VELK_DIALOG *dlg, void *data, void (*freeFn)(void *)) {
  VELK_ASSERT(dlg);
  // The old data is released with its own function before both fields are overwritten. Passing the
  // same pointer again releases nothing and only replaces the function.
  if (dlg->userDataFree && dlg->userData != data) dlg->userDataFree(dlg->userData);
  dlg->userData = data;
  dlg->userDataFree = freeFn;
}

VELK_FIELD_GETTER(void *, VELK_Dialog_GetUserData, VELK_DIALOG, userData)

const char *VELK_Dialog_GetFirstChild(const VELK_DIALOG *dlg, const char *parentName) {
  // childrenOf() needs a non-null dialog when the parent is null or empty.
  if (!dlg) return nullptr;
  const auto *children = childrenOf(dlg, parentName);
  return children && !children->empty() ? children->front().c_str() : nullptr;
}

const char *VELK_Dialog_GetNextSibling(const VELK_DIALOG *dlg, const char *widgetName) {
  const Widget *w = find(dlg, widgetName);
  if (!w) return nullptr;
  // This is not null: the parent existed when the widget was added, and widgets are not removed
  // singly.
  const auto *siblings = childrenOf(dlg, w->parent.c_str());
  // Stops before the last entry, which has no successor. For a, b, c, the name b matches at i = 1
  // and gives c, while c falls through to nullptr.
  for (std::size_t i = 0; i + 1 < siblings->size(); i++)
    if ((*siblings)[i] == widgetName) return (*siblings)[i + 1].c_str();
  return nullptr;
}

VELK_DIALOG_WIDGET_TYPE VELK_Dialog_GetWidgetType(const VELK_DIALOG *dlg, const char *widgetName) {
  const Widget *w = find(dlg, widgetName);
  // An unknown name gives the same answer as a real label.
  return w ? w->type : VELK_DialogWidget_Label;
}

uint32_t VELK_Dialog_GetWidgetFlags(const VELK_DIALOG *dlg, const char *widgetName) {
  const Widget *w = find(dlg, widgetName);
  return w ? w->flags : 0;
}

int VELK_Dialog_GetChoiceCount(const VELK_DIALOG *dlg, const char *widgetName) {
  const Widget *w = find(dlg, widgetName);
  return w ? static_cast<int>(w->choices.size()) : 0;
}

const char *VELK_Dialog_GetChoice(const VELK_DIALOG *dlg, const char *widgetName, int index) {
  const Widget *w = find(dlg, widgetName);
  // Valid indexes run from 0 to the count less one. The returned pointer may dangle once choices
  // are added or cleared, as the vector can move its strings.
  if (!w || index < 0 || index >= static_cast<int>(w->choices.size())) return nullptr;
  return w->choices[index].c_str();
}
