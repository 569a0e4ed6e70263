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
  // Takes s over.
  FF_Report2SettingsTreeItem(BR_REPORT2_SETTINGS *s, FXIcon *openIcon, FXIcon *closedIcon, void *data);
  ~FF_Report2SettingsTreeItem() override;

  // Sets the row from the profile's name and description.
  void updateText();
  BR_REPORT2_SETTINGS *getSettings() const { return settings.get(); }

private:
  br::Report2SettingsPtr settings;
};

class FF_Report2SettingsTree : public FF_GroupTree {
  FXX_DECLARE(FF_Report2SettingsTree)
public:
  // The columns in header order.
  enum Column { COLUMN_NAME, COLUMN_DESCRIPTION, COLUMN_COUNT };

  FF_Report2SettingsTree(FXComposite *p, FXObject *tgt = nullptr, FXSelector sel = 0, FXuint opts = 0, FXint x = 0,
                         FXint y = 0, FXint w = 0, FXint h = 0);
  ~FF_Report2SettingsTree() override;

  void create() override;

  // Takes s over and appends its row under the folder of its group id (root for 0 and, logged,
  // for a group id without folder); the const form adds a copy.
  void addSettings(BR_REPORT2_SETTINGS *s);
  void addSettings(const BR_REPORT2_SETTINGS *s);

  FF_Report2SettingsTreeItem *findSettingsItemById(int id) const;
  // Names compare without regard to case; none for a missing name.
  FF_Report2SettingsTreeItem *findSettingsItemByName(const char *name) const;
  FF_Report2SettingsTreeItem *findSettingsItemByPtr(const BR_REPORT2_SETTINGS *s) const;
  BR_REPORT2_SETTINGS *getCurrentSettings() const;
  BR_REPORT2_SETTINGS *getFirstSelectedSettings() const;
  // Appends the profiles of all selected rows as pointers (the tree keeps them).
  void getSelectedSettings(BR_REPORT2_SETTINGS_LIST2 *list) const;
  // Appends the profiles of all rows in list mode (FF_ListMode); other modes act as 2.
  void getSettings(BR_REPORT2_SETTINGS_LIST2 *list, int mode) const;
  // Row state only: no repaint, no message.
  void selectSettingsByName(const char *name, FXbool on);
  void selectSettingsByPtr(const BR_REPORT2_SETTINGS *s, FXbool on);
  void makeSettingsVisibleByName(const char *name);

  void sortByColumn(FXint col, FXbool up) override;
};
