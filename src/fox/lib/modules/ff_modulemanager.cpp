/*
 * Keeps three sequences in step: the modules, their entries in the list and their pages in the
 * switcher, so that one index selects in all of them. A switch, whether by id, by position or by
 * the user's click, ends in showModule, which swaps the active module. Application events are
 * broadcast to the modules. readConfig and writeConfig frame the manager's life: the first
 * restores the splitter, the second finishes the modules and stores the splitter position.
 */
#include <modules/ff_modulemanager.h>

#include <velkano/holders.h>
#include <velkano/logger.h>
#include <widgora/popup.h>

#include <app/ff_app.h>
#include <app/ff_logdomain.h>
#include <app/ff_settings.h>
#include <modules/ff_broadcast.h>
#include <modules/ff_module.h>
#include <views/ff_listitem.h>

namespace {
constexpr const char *kGroup = "modules";
constexpr const char *kId = "main";
}  // namespace

// The splitter and the module list have these ids by definition.
static_assert(FF_ModuleManager::ID_SPLITTER == 54 && FF_ModuleManager::ID_MODULELIST == 55);

FXDEFMAP(FF_ModuleManager) FF_ModuleManagerMap[] = {
    FXMAPFUNC(SEL_SELECTED, FF_ModuleManager::ID_MODULELIST, FF_ModuleManager::onModuleListSelected),
    FXMAPFUNC(SEL_KEYPRESS, 0, FF_ModuleManager::onKeyPress),
};

FXIMPLEMENT(FF_ModuleManager, FXComposite, FF_ModuleManagerMap, ARRAYNUMBER(FF_ModuleManagerMap))

FF_ModuleManager::FF_ModuleManager(FF_App *app, FXComposite *parent, FXuint opts)
    : FXComposite(parent, opts), app(app) {
  splitter = new FXSplitter(this, this, ID_SPLITTER, LAYOUT_FILL_X | LAYOUT_FILL_Y);
  moduleList =
      new FXList(splitter, this, ID_MODULELIST, LIST_BROWSESELECT | LAYOUT_FILL_Y | FRAME_SUNKEN | FRAME_THICK);
  switcher = new FXSwitcher(splitter, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 4, 4, 4, 4);
}

FF_ModuleManager::~FF_ModuleManager() = default;

void FF_ModuleManager::create() { FXComposite::create(); }

// The splitter is the one direct child and gets the whole area; clearing the dirty flag marks this
// layout as done.
void FF_ModuleManager::layout() {
  if (splitter) splitter->position(0, 0, width, height);
  flags &= ~FLAG_DIRTY;
}

// The order matters: init builds the page first, then the module and its list entry are added, so
// that all three end up at the same index.
void FF_ModuleManager::addModule(FF_Module *module) {
  auto *item = new FF_ListItem(module->getName(), module->getIcon(), module);
  const FXint pagesBefore = switcher->numChildren();
  module->init(switcher);
  // A module without a page still gets one, so that page i stays the page of module i.
  if (switcher->numChildren() == pagesBefore) new FXFrame(switcher);
  modules.emplace_back(module);
  moduleList->appendItem(item, false);
  // Until the user moved the splitter, the list column is as wide as its widest entry.
  const FXint needed = item->getWidth(moduleList) + moduleList->verticalScrollBar()->getDefaultWidth() + 8;
  // With an entry 120 wide and a scroll bar of 15, needed is 120 + 15 + 8 = 143: a column of 100
  // grows to 143, one of 160 stays.
  if (!splitFromSettings && splitter->getSplit(0) < needed) splitter->setSplit(0, needed);
  // When the switcher already exists on screen, children added later need their own create; those
  // a module created itself in init have an id and are skipped.
  if (switcher->id()) {
    for (FXWindow *w = switcher->childAtIndex(pagesBefore); w; w = w->getNext())
      if (!w->id()) w->create();
  }
  // A module registered while a book is open has missed the event, so it is given here.
  if (app && app->getBook()) module->bookOpened(app->getBook());
  // The first module becomes the current one at once; later ones wait to be selected.
  if (modules.size() == 1) {
    moduleList->setCurrentItem(0, false);
    moduleList->selectItem(0, false);
    switcher->setCurrent(0, false);
    selectModule(module->getId());
  }
}

// index must be valid, which the callers ensure. The old module is deactivated before the new one
// is activated; choosing the module already shown runs both on it.
void FF_ModuleManager::showModule(FXint index) {
  if (currentModule) currentModule->deactivate();
  currentModule = modules[index].get();
  switcher->setCurrent(index, false);
  currentModule->activate();
}

// Ids may be shared, so a later module with the same id is reached only by its position.
int FF_ModuleManager::selectModule(int id) {
  for (size_t i = 0; i < modules.size(); i++) {
    if (modules[i]->getId() == id) {
      showModule((FXint)i);
      return 1;
    }
  }
  return 0;
}

int FF_ModuleManager::selectModuleAt(int index) {
  if (index < 0 || index >= (int)modules.size()) return 0;
  showModule(index);
  // Brings the list in line when the switch did not come from it; the false arguments keep the
  // list from notifying back.
  if (moduleList->getCurrentItem() != index) {
    moduleList->setCurrentItem(index, false);
    moduleList->selectItem(index, false);
  }
  return 1;
}

long FF_ModuleManager::onModuleListSelected(FXObject *, FXSelector, void *ptr) {
  const FXint index = (FXint)(FXival)ptr;
  if (index >= 0 && index < (FXint)modules.size()) showModule(index);
  return 1;
}

long FF_ModuleManager::onKeyPress(FXObject *sender, FXSelector sel, void *ptr) {
  // The base class goes first, so the context menu key counts only when nothing there handled it.
  if (FXComposite::onKeyPress(sender, sel, ptr)) return 1;
  return FXXContextMenuKey(this, static_cast<const FXEvent *>(ptr)) ? 1 : 0;
}

void FF_ModuleManager::readConfig() {
  velk::DbNodePtr read = FF_ReadSettings(app ? app->getConfigManager() : nullptr, kGroup, kId);
  if (!read) return;
  settings = std::move(read);
  // Without a stored value the flag stays false and addModule goes on widening the column.
  if (VELK_DB_VariableExists(settings.get(), "splitterColumn")) {
    splitter->setSplit(0, VELK_DB_GetIntValue(settings.get(), "splitterColumn", 0, splitter->getSplit(0)));
    splitFromSettings = true;
  }
}

int FF_ModuleManager::writeConfig() {
  // Runs before the settings check, so the modules store their own settings and drop their pages
  // even when the manager's group was never read.
  ffBroadcast(modules, &FF_Module::fini);
  if (settings == nullptr) return 0;
  // Moving the node out leaves settings empty, so a second call stores nothing and returns 0.
  velk::DbNodePtr held = std::move(settings);
  VELK_DB_SetIntValue(held.get(), VELK_DB_FLAGS_OVERWRITE_VARS, "splitterColumn", splitter->getSplit(0));
  return FF_WriteSettings(app ? app->getConfigManager() : nullptr, kGroup, kId, held.get());
}

void FF_ModuleManager::bookOpened(BE_BOOK *book) { ffBroadcast(modules, &FF_Module::bookOpened, book); }

void FF_ModuleManager::bookClosing() { ffBroadcast(modules, &FF_Module::bookClosing); }

void FF_ModuleManager::bookClosed() { ffBroadcast(modules, &FF_Module::bookClosed); }

void FF_ModuleManager::tableChanged(int tableType) { ffBroadcast(modules, &FF_Module::tableChanged, tableType); }

void FF_ModuleManager::outboxChanged() { ffBroadcast(modules, &FF_Module::outboxChanged); }

void FF_ModuleManager::beforeOnlineSession() { ffBroadcast(modules, &FF_Module::beforeOnlineSession); }

void FF_ModuleManager::addStatementMenuEntries(FXObject *requester, FXMenuPane *pane, const BE_STATEMENT *statement) {
  ffBroadcast(modules, &FF_Module::addStatementMenuEntries, requester, pane, statement);
}

std::vector<FF_Module *> FF_ModuleManager::getModules() const {
  std::vector<FF_Module *> out;
  for (const auto &m : modules) out.push_back(m.get());
  return out;
}
