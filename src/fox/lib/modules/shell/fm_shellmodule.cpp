/*
 * Hands the translated name, icon name and settings id to FF_PageModule and keeps the function
 * that makePage later calls to build the module's own page.
 */
#include <modules/shell/fm_shellmodule.h>

#include <app/ff_tr.h>

FM_ShellModule::FM_ShellModule(FF_ModuleManager *manager, int id, const char *nameKey, const char *iconName,
                               const char *settingsId, PageMaker makeShellPage)
    : FF_PageModule(manager, id, FF_Tr(nameKey), iconName, settingsId), makeShellPage(makeShellPage) {}

FM_ShellModule::~FM_ShellModule() = default;

void FM_ShellModule::dump(int) {}

FF_ModTabBook *FM_ShellModule::makePage(FXComposite *parent) { return makeShellPage(this, parent); }
