#pragma once
// The column settings of the object views inside a dialog, kept in sub-groups of the
// dialog's own settings (beside its "width" and "height").
#include <functional>
#include <initializer_list>

#include <fx.h>

typedef struct VELK_DB_NODE VELK_DB_NODE;

struct FF_ViewSettings {
  const char *group;  // the sub-group's name
  std::function<void(VELK_DB_NODE *)> read;
  std::function<void(VELK_DB_NODE *)> write;
};

// The settings of a view with readConfig (a NULL node: as built) and writeConfig.
template <class View>
FF_ViewSettings ffViewSettings(View *view, const char *group) {
  return {group, [view](VELK_DB_NODE *n) { view->readConfig(n); }, [view](VELK_DB_NODE *n) { view->writeConfig(n); }};
}

// Each view reads its sub-group of the settings kept under dialogName; a missing sub-group
// leaves the view as built.
void ffRestoreViewSettings(FXApp *app, const char *dialogName, std::initializer_list<FF_ViewSettings> views);
// Stores the dialog's current size and each view's sub-group under dialogName (a failure is
// logged only).
void ffStoreViewSettings(FXTopWindow *dialog, const char *dialogName, std::initializer_list<FF_ViewSettings> views);
