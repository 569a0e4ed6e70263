#pragma once
// The column settings of the object views inside a dialog, kept in sub-groups of the
// dialog's own settings (beside its "width" and "height").
#include <initializer_list>

#include <fx.h>

class FF_ObjectView;

struct FF_ViewSettings {
  FF_ObjectView *view;
  const char *group;  // the sub-group's name
};

// Each view reads its sub-group of the settings kept under dialogName; a missing sub-group
// leaves the view as built.
void ffRestoreViewSettings(FXApp *app, const char *dialogName, std::initializer_list<FF_ViewSettings> views);
// Stores the dialog's current size and each view's sub-group under dialogName (a failure is
// logged only).
void ffStoreViewSettings(FXTopWindow *dialog, const char *dialogName, std::initializer_list<FF_ViewSettings> views);
