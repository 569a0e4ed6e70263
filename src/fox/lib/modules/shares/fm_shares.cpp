/*
 * Passes the shell module its names and a page factory, building no page itself.
 */
#include <modules/shares/fm_shares.h>

#include <app/ff_tr.h>
#include <modules/shares/fm_sharespage.h>

FM_Shares::FM_Shares(FF_ModuleManager *manager)
    : FM_ShellModule(manager, FF_MODULE_ID_SHARES, FF_N_("Shares"), "shares", "shares",
                     ffMakeModulePage<FM_SharesPage, FF_ModTabBook>) {}
