/*
 * Saves a dialog's width and height in a configuration group and applies them again; the two
 * functions meet only through className and the two key names, which must agree.
 */
#include "dialog_size.h"

#include <velkano/holders.h>
#include <velkano/logger.h>
#include <widgora/app.h>

void restoreDialogSize(FXXApp *app, FXTopWindow *dialog, const char *className) {
  velk::DbNodePtr db(app ? app->getDialogConfig(className) : nullptr);
  // An empty group stands in when nothing is stored, so both reads give 0 and the fallback size
  // applies.
  if (!db)
    db.reset(VELK_DB_Group_new("config"));
  const int w = VELK_DB_GetIntValue(db.get(), "width", 0, 0);
  const int h = VELK_DB_GetIntValue(db.get(), "height", 0, 0);
  if (w < 1 || h < 1)
    dialog->resize(480, 400);
  else
    dialog->resize(w, h);
}

void storeDialogSize(FXXApp *app, FXTopWindow *dialog, const char *className) {
  if (app == nullptr)
    return;
  velk::DbNodePtr db(VELK_DB_Group_new("config"));
  VELK_DB_SetIntValue(db.get(), VELK_DB_FLAGS_OVERWRITE_VARS, "width", dialog->getWidth());
  VELK_DB_SetIntValue(db.get(), VELK_DB_FLAGS_OVERWRITE_VARS, "height", dialog->getHeight());
  int rv = app->setDialogConfig(className, db.get());
  if (rv < 0)
    VELK_LOG_ERROR("brindor", "here (%d)", rv);
}
