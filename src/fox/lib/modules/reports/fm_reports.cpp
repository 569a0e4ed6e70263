#include <modules/reports/fm_reports.h>

#include <velkano/logger.h>

#include <app/ff_app.h>
#include <app/ff_tr.h>
#include <modules/ff_modulesettings.h>
#include <modules/reports/fm_reportspage.h>

namespace {
constexpr const char *kId = "reports";
}  // namespace

FM_Reports::FM_Reports(FF_ModuleManager *manager) : FF_Module(manager, FF_MODULE_ID_REPORTS, FF_Tr("Reports")) {
  if (FF_App *app = getApp()) icon = app->getIcon("reports");
}

FM_Reports::~FM_Reports() = default;

void FM_Reports::init(FXComposite *parent) {
  VELK_LOG_INFO(FF_LOG_DOMAIN, "Init");
  moduleSettings = ffReadModuleSettings(this, kId);
  if (!moduleSettings) return;
  modulePage = new FM_ReportsPage(this, parent, LAYOUT_FILL_X | LAYOUT_FILL_Y);
  modulePage->restoreSettings(moduleSettings.get());
  modulePage->show();
}

void FM_Reports::fini() {
  VELK_LOG_INFO(FF_LOG_DOMAIN, "Fini");
  if (moduleSettings && modulePage) {
    modulePage->storeSettings(moduleSettings.get());
    ffWriteModuleSettings(this, kId, moduleSettings.get());
  }
  moduleSettings.reset();
  delete modulePage;  // report tabs remove their pictures
  modulePage = nullptr;
}

void FM_Reports::activate() {
  if (modulePage) modulePage->activate();
}

void FM_Reports::deactivate() {
  if (modulePage) modulePage->deactivate();
}

void FM_Reports::spareEvent() {
  if (modulePage) modulePage->spareEvent();
}

void FM_Reports::bookOpened(BE_BOOK *book) {
  if (modulePage) modulePage->bookOpened(book);
}

void FM_Reports::bookClosing() {
  if (modulePage) modulePage->bookClosing();
}

void FM_Reports::bookClosed() {
  if (modulePage) modulePage->bookClosed();
}

void FM_Reports::tableChanged(int tableType) {
  if (modulePage) modulePage->tableChanged(tableType);
}

void FM_Reports::dump(int) {}
