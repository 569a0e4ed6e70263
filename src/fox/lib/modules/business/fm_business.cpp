#include <modules/business/fm_business.h>

#include <app/ff_app.h>
#include <app/ff_tr.h>
#include <modules/business/fm_businesspage.h>
FM_Business::FM_Business(FF_ModuleManager *manager)
    : FF_PageModule(manager, FF_MODULE_ID_BUSINESS, FF_Tr("Business"), "business") {
  if (FF_App *app = getApp()) icon = app->getIcon("business");
}

FM_Business::~FM_Business() = default;

FM_BusinessPage *FM_Business::makePage(FXComposite *parent) {
  return new FM_BusinessPage(parent, LAYOUT_FILL_X | LAYOUT_FILL_Y);
}
