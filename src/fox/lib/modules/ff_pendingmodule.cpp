/*
 * Stands in for a module with a single label naming it.
 */
#include <modules/ff_pendingmodule.h>

#include <app/ff_app.h>
#include <app/ff_tr.h>

FF_PendingModule::FF_PendingModule(FF_ModuleManager *manager, int id, const FXString &name, const char *iconName)
    : FF_Module(manager, id, name) {
  // The base constructor was given no icon name, so the icon is fetched here.
  if (FF_App *app = getApp()) icon = app->getIcon(iconName);
}

FF_PendingModule::~FF_PendingModule() = default;

void FF_PendingModule::init(FXComposite *parent) {
  auto *frame = new FXVerticalFrame(parent, LAYOUT_FILL_X | LAYOUT_FILL_Y);
  new FXLabel(frame, FXStringFormat(FF_Tr("The module \"%s\" is not available in this version yet."), name.text()),
              nullptr, JUSTIFY_LEFT | LAYOUT_FILL_X);
  page = frame;
}

void FF_PendingModule::fini() {
  // Deleting the frame takes the label with it; page is NULL if init never ran.
  delete page;
  page = nullptr;
}
