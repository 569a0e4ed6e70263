#include <modules/business/fm_business.h>

#include <velkano/logger.h>

#include <app/ff_app.h>
#include <app/ff_tr.h>
#include <modules/business/fm_businesspage.h>
#include <modules/ff_modulesettings.h>

namespace {
constexpr const char *kId = "business";
}  // namespace

FM_Business::FM_Business(FF_ModuleManager *manager) : FF_Module(manager, FF_MODULE_ID_BUSINESS, FF_Tr("Business")) {
  if (FF_App *app = getApp()) icon = app->getIcon("business");
}

FM_Business::~FM_Business() = default;

void FM_Business::init(FXComposite *parent) {
  VELK_LOG_INFO(FF_LOG_DOMAIN, "Init");
  settings = ffReadModuleSettings(this, kId);
  if (!settings) return;
  page = new FM_BusinessPage(parent, LAYOUT_FILL_X | LAYOUT_FILL_Y);
  if (parent->id()) page->create();
  page->restoreSettings(settings.get());
  page->show();
}

void FM_Business::fini() {
  VELK_LOG_INFO(FF_LOG_DOMAIN, "Fini");
  if (settings && page) {
    page->storeSettings(settings.get());
    // Lock and write failures are logged by the application object.
    ffWriteModuleSettings(this, kId, settings.get());
  }
  settings.reset();
  delete page;
  page = nullptr;
}

void FM_Business::activate() {
  if (page) page->activate();
}

void FM_Business::deactivate() {
  if (page) page->deactivate();
}

void FM_Business::spareEvent() {
  if (page) page->spareEvent();
}

void FM_Business::bookOpened(BE_BOOK *book) {
  if (page) page->bookOpened(book);
}

void FM_Business::bookClosing() {
  if (page) page->bookClosing();
}

void FM_Business::bookClosed() {
  if (page) page->bookClosed();
}

void FM_Business::tableChanged(int tableType) {
  if (page) page->tableChanged(tableType);
}

void FM_Business::dump(int) {}
