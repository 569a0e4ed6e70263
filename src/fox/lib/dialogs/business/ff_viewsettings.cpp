/*
 * Reads and writes the settings of several views as sub-groups of one dialog's configuration.
 */
#include <dialogs/business/ff_viewsettings.h>

#include <velkano/dbnode.h>
#include <velkano/holders.h>

#include <app/ff_dialogconfig.h>

void ffRestoreViewSettings(FXApp *app, const char *dialogName, std::initializer_list<FF_ViewSettings> views) {
  velk::DbNodePtr config = ffReadDialogConfig(app, dialogName);
  // A missing group is not created here; the view gets NULL.
  for (const FF_ViewSettings &v : views) v.read(VELK_DB_GetGroup(config.get(), VELK_DB_FLAGS_PATHMUSTEXIST, v.group));
}

void ffStoreViewSettings(FXTopWindow *dialog, const char *dialogName, std::initializer_list<FF_ViewSettings> views) {
  // The new configuration starts with the dialog's size, and the views add their groups before it
  // is written once.
  velk::DbNodePtr config = ffSizeConfig(dialog);
  for (const FF_ViewSettings &v : views) v.write(VELK_DB_GetGroup(config.get(), VELK_DB_FLAGS_CREATE_GROUP, v.group));
  ffWriteDialogConfig(dialog->getApp(), dialogName, config.get());
}
