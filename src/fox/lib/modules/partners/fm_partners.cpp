#include <modules/partners/fm_partners.h>

#include <app/ff_app.h>
#include <app/ff_tr.h>
#include <modules/partners/fm_partnerpage.h>

FM_Partners::FM_Partners(FF_ModuleManager *manager)
    : FF_PageModule(manager, FF_MODULE_ID_PARTNERS, FF_Tr("Partners"), "partners") {
  if (FF_App *app = getApp()) icon = app->getIcon("partners");
}

FM_Partners::~FM_Partners() = default;

FM_PartnerPage *FM_Partners::makePage(FXComposite *parent) {
  return new FM_PartnerPage(parent, LAYOUT_FILL_X | LAYOUT_FILL_Y);
}
