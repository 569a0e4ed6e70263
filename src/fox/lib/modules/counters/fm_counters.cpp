/*
 * Supplies the shell module with its id, title and names, and with ffMakeModulePage instantiated
 * for FM_CountersPage.
 */
#include <modules/counters/fm_counters.h>

#include <app/ff_tr.h>
#include <modules/counters/fm_counterspage.h>

FM_Counters::FM_Counters(FF_ModuleManager *manager)
    : FM_ShellModule(manager, FF_MODULE_ID_COUNTERS, FF_N_("Counters"), "counters", "counters",
                     ffMakeModulePage<FM_CountersPage, FF_ModTabBook>) {}
