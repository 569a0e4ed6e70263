#pragma once
// The "Admin" page of the graph-report profile dialogs: the profile's name, description and
// report group, chosen in a group view of the kind's group table (where groups can also be
// added and edited). One design for the three kinds, which differ in texts and table.
#include <fx.h>
#include <widgora/foxclass.h>

#include <report2/br_report2_settings.h>
#include <velkano/dbnode.h>

#include <app/ff_dialogwidgets.h>
#include <dialogs/reports/ff_report2fields.h>

class FF_GroupView;

struct FF_Report2AdminKind {
  const char *keyPrefix;  // of the group-box keys, e.g. "FF_View_Report2Db|"
  int groupTable;         // BE_BOOK_TABLE_TYPE_ of the report groups
};

class FF_Report2AdminPage : public FXHorizontalFrame {
  FXX_DECLARE(FF_Report2AdminPage)
public:
  enum { ID_NAME = FXHorizontalFrame::ID_LAST, ID_DESCRIPTION, ID_GROUPVIEW, ID_LAST };
  static_assert(ID_NAME == 54 && ID_GROUPVIEW == 56, "ids of the Admin page");

  FF_Report2AdminPage(const FF_Report2AdminKind &kind, FXComposite *p, FXuint opts = 0, FXint x = 0, FXint y = 0,
                      FXint w = 0, FXint h = 0);

  // The group view's columns in the sub-group "groupView" of db.
  void init(VELK_DB_NODE *db);
  void fini(VELK_DB_NODE *db);
  void toGui(const BR_REPORT2_SETTINGS *s);
  // Name, description and the first selected group (0: none) → always true.
  bool fromGui(BR_REPORT2_SETTINGS *s);

private:
  FF_DIALOG_WIDGET(FXTextField, nameField, getNameField);
  FF_DIALOG_WIDGET(FXTextField, descriptionField, getDescriptionField);
  FF_DIALOG_WIDGET(FF_GroupView, groupView, getGroupView);
};

// The Admin pages of the three kinds.
FF_REPORT2_KIND_PAGE(FF_View_Report2Db, FF_Report2AdminPage);

FF_REPORT2_KIND_PAGE(FF_View_Report2CounterDb, FF_Report2AdminPage);

FF_REPORT2_KIND_PAGE(FF_View_Report2CategoryDb, FF_Report2AdminPage);
