#include <modules/partners/fm_partners.h>

#include <velkano/dbnode.h>
#include <velkano/logger.h>

#include <app/ff_app.h>
#include <app/ff_tr.h>
#include <modules/ff_modulesettings.h>
#include <modules/partners/fm_partnerpage.h>

namespace {
constexpr const char *kId = "partners";
}  // namespace

FM_Partners::FM_Partners(FF_ModuleManager *manager) : FF_Module(manager, FF_MODULE_ID_PARTNERS, FF_Tr("Partners")) {
  if (FF_App *app = getApp()) icon = app->getIcon("partners");
}

FM_Partners::~FM_Partners() = default;

void FM_Partners::init(FXComposite *parent) {
  VELK_LOG_INFO(FF_LOG_DOMAIN, "Init");
  moduleSettings = ffReadModuleSettings(this, kId);
  if (!moduleSettings) return;
  modulePage = new FM_PartnerPage(parent, LAYOUT_FILL_X | LAYOUT_FILL_Y);
  modulePage->init(moduleSettings.get());
  modulePage->show();
}

void FM_Partners::fini() {
  VELK_LOG_INFO(FF_LOG_DOMAIN, "Fini");
  if (moduleSettings && modulePage) {
    VELK_DB_ClearGroup(moduleSettings.get(), nullptr);
    modulePage->fini(moduleSettings.get());
    ffWriteModuleSettings(this, kId, moduleSettings.get());
  }
  moduleSettings.reset();
  delete modulePage;
  modulePage = nullptr;
}

void FM_Partners::activate() {
  if (modulePage) modulePage->activate();
}

void FM_Partners::deactivate() {
  if (modulePage) modulePage->deactivate();
}

void FM_Partners::spareEvent() {
  if (modulePage) modulePage->spareEvent();
}

void FM_Partners::bookOpened(BE_BOOK *) {
  if (modulePage) modulePage->bookOpened();
}

void FM_Partners::bookClosing() {
  if (modulePage) modulePage->bookClosing();
}

void FM_Partners::bookClosed() {
  if (modulePage) modulePage->bookClosed();
}

void FM_Partners::tableChanged(int tableType) {
  if (modulePage) modulePage->tableChanged(tableType);
}
