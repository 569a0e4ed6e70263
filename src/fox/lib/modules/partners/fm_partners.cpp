/*
 * Only supplies the module's id, title and names; FF_PageModule and FM_PartnerPage do the rest.
 */
#include <modules/partners/fm_partners.h>

#include <app/ff_tr.h>
#include <modules/partners/fm_partnerpage.h>

FM_Partners::FM_Partners(FF_ModuleManager *manager)
    : FF_PageModule(manager, FF_MODULE_ID_PARTNERS, FF_Tr("Partners"), "partners", "partners") {}
