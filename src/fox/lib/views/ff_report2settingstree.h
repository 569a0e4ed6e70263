#pragma once
// The stored profiles of the graph reports in the folders of their report group, with name and
// description, one row per profile; each item owns its profile.
#include <fx.h>
#include <widgora/foxclass.h>

#include <report2/br_report2_settings.h>

#include "views/ff_grouptree.h"

class FF_Report2SettingsTreeItem : public FF_GroupTreeItem {
  FXX_DECLARE(FF_Report2SettingsTreeItem)
public:
  // Sets the row from the profile's name and description.
  void updateText();
  FF_GROUPTREE_LABELLED_ITEM(FF_Report2SettingsTreeItem, BR_REPORT2_SETTINGS, br::Report2SettingsPtr, getSettings)
};

class FF_Report2SettingsTree : public FF_GroupTree {
  FXX_DECLARE(FF_Report2SettingsTree)
public:
  // The columns in header order.
  enum Column { COLUMN_NAME, COLUMN_DESCRIPTION, COLUMN_COUNT };

  FF_Report2SettingsTree(FXComposite *p, FXObject *tgt = nullptr, FXSelector sel = 0, FXuint opts = 0, FXint x = 0,
                         FXint y = 0, FXint w = 0, FXint h = 0);

  // Takes s over and appends its row under the folder of its group id (root for 0 and, logged,
  // for a group id without folder); the const form adds a copy.
  void addSettings(BR_REPORT2_SETTINGS *s);
  void addSettings(const BR_REPORT2_SETTINGS *s);

  // findSettingsItemById, findSettingsItemByPtr, getCurrentSettings, getFirstSelectedSettings,
  // selectSettings, selectSettingsByPtr, makeSettingsVisible, getSelectedSettings (pointers)
  // and getSettings (list mode, other modes as 2): views/ff_grouptree.h.
  FF_GROUPTREE_ROWS(FF_Report2SettingsTreeItem, getSettings, BR_REPORT2_SETTINGS, BR_REPORT2_SETTINGS_LIST2,
                    BR_Report2_Settings)
  FF_GROUPTREE_LOOKUPS(Settings, SettingsItem)
  FF_GROUPTREE_PTR_LOOKUPS(Settings, SettingsItem)
  FF_GROUPTREE_SELECTED(Settings)
  FF_GROUPTREE_ALL_IN_MODE(Settings, FF_LIST_REFERENCES)

  // Names compare without regard to case; none for a missing name.
  FF_Report2SettingsTreeItem *findSettingsItemByName(const char *name) const;
  // Row state only: no repaint, no message.
  void selectSettingsByName(const char *name, FXbool on);
  void makeSettingsVisibleByName(const char *name);

  void sortByColumn(FXint col, FXbool up) override;
};
