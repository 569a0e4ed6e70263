/*
 * Gives the page module its id, its translated title and its names.
 */
#include <modules/business/fm_business.h>

#include <app/ff_tr.h>
#include <modules/business/fm_businesspage.h>

FM_Business::FM_Business(FF_ModuleManager *manager)
    : FF_PageModule(manager, FF_MODULE_ID_BUSINESS, FF_Tr("Business"), "business", "business") {}
