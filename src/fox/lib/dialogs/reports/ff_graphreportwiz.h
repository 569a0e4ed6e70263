#pragma once
// The wizard that makes a new account graph-report profile: a greeting, name and group
// (only with FF_GRAPHREPORTWIZ_ADMINPAGE), time span, currency and accounts, picture size
// and titles with the choice of two extra lines, and a closing page. On Finish it writes
// the input into the profile with three lines over the chosen accounts: the amounts as
// bars, their average and their floating average (the last two as the user chose).
#include <fx.h>
#include <widgora/foxclass.h>

#include <report2/br_report2_settings.h>
#include <velkano/date.h>

#include <app/ff_dialogwidgets.h>
#include <dialogs/ff_wizard.h>
#include <dialogs/reports/ff_report2fields.h>

class FF_AccountEdit;
class FF_CommodityEdit;
class FF_DateEdit;
class FF_GroupView;
class FF_GraphReportWiz;
class FOX16_HtmlLabel;

// The frame every page of the wizard shares: title, groove, text, spring, input matrix. A
// page's check decides whether the forward button is enabled; it runs when the page is
// entered and when one of its inputs reports.
class FF_GraphReportWizPage : public FF_WizardPage {
  FXX_DECLARE(FF_GraphReportWizPage)
public:
  FF_GraphReportWizPage(FF_GraphReportWiz *wizard, const FXString &name, const char *title, const char *html,
                        bool withMatrix);

  void enterForward() override;
  void enterBackward() override;
  // Whether the page's input lets the user go on; the base always does.
  virtual bool inputComplete() const;
  // Enables or disables the forward button by inputComplete().
  void updateNextButton();
  long onInputChanged(FXObject *, FXSelector, void *);

protected:
  // A sunken text field in the matrix after its label, reporting to the page.
  FXTextField *textRow(const char *label, FXSelector id, int columns = 1);

  FF_GraphReportWiz *wiz = nullptr;
  FOX16_HtmlLabel *textLabel = nullptr;
  FXMatrix *matrix = nullptr;
};

class FF_GraphReportWiz_Intro : public FF_GraphReportWizPage {
  FXX_DECLARE(FF_GraphReportWiz_Intro)
public:
  explicit FF_GraphReportWiz_Intro(FF_GraphReportWiz *wizard);
};

class FF_GraphReportWiz_Admin : public FF_GraphReportWizPage {
  FXX_DECLARE(FF_GraphReportWiz_Admin)
public:
  enum { ID_NAME = FF_WizardPage::ID_LAST, ID_DESCRIPTION, ID_GROUPVIEW, ID_LAST };
  explicit FF_GraphReportWiz_Admin(FF_GraphReportWiz *wizard);
  void init(VELK_DB_NODE *group) override;
  void fini(VELK_DB_NODE *group) override;
  bool inputComplete() const override;
  FXString getName() const;
  FXString getDescription() const;
  uint32_t getGroupId() const;

private:
  FF_DIALOG_WIDGET(FXTextField, nameField, getNameField);
  FF_DIALOG_WIDGET(FF_GroupView, groupView, getGroupView);

  FXTextField *descriptionField = nullptr;
};

class FF_GraphReportWiz_TimeSpan : public FF_GraphReportWizPage {
  FXX_DECLARE(FF_GraphReportWiz_TimeSpan)
public:
  enum { ID_DATESPAN = FF_WizardPage::ID_LAST, ID_FIRST_DATE, ID_PICK_FIRST, ID_LAST_DATE, ID_PICK_LAST, ID_LAST };
  explicit FF_GraphReportWiz_TimeSpan(FF_GraphReportWiz *wizard);
  void init(VELK_DB_NODE *group) override;
  bool inputComplete() const override;
  int getDateSpanType() const;
  // New dates the caller frees; NULL when the field does not read as a date.
  VELK_DATE *getFirstDate() const;
  VELK_DATE *getLastDate() const;
  long onCmdDateSpan(FXObject *, FXSelector, void *);
  long onCmdPickDate(FXObject *, FXSelector, void *);
  FXComboBox *getDateSpanBox() const { return dateSpan.spanBox; }
  FF_DateEdit *getFirstDateEdit() const { return dateSpan.firstDate; }
  FF_DateEdit *getLastDateEdit() const { return dateSpan.lastDate; }

private:
  FF_DateSpanRows dateSpan;
};

class FF_GraphReportWiz_Accounts : public FF_GraphReportWizPage {
  FXX_DECLARE(FF_GraphReportWiz_Accounts)
public:
  enum { ID_ACCOUNT1 = FF_WizardPage::ID_LAST, ID_ACCOUNT2, ID_CURRENCY, ID_LAST };
  explicit FF_GraphReportWiz_Accounts(FF_GraphReportWiz *wizard);
  void init(VELK_DB_NODE *group) override;
  bool inputComplete() const override;
  // Refuses an account text no account has (the one lookup of the pickers and the reports:
  // path, name of one account, or the beginning of one path) and shows every account taken
  // by its whole path, which the profile then keeps.
  bool acceptForward() override;
  FXString getAccount1() const;
  FXString getAccount2() const;
  // The BE_AccountGroup of the account a field (0 or 1) names, -1 when it names none.
  int getAccountGroup(int field) const;
  FXString getCommodity() const;

private:
  FF_DIALOG_WIDGET(FF_AccountEdit, account1, getAccountEdit1);
  FF_DIALOG_WIDGET(FF_AccountEdit, account2, getAccountEdit2);
  FF_DIALOG_WIDGET(FF_CommodityEdit, commodityEdit, getCommodityEdit);
};

class FF_GraphReportWiz_Graph : public FF_GraphReportWizPage {
  FXX_DECLARE(FF_GraphReportWiz_Graph)
public:
  enum { ID_WIDTH = FF_WizardPage::ID_LAST, ID_HEIGHT, ID_TITLE, ID_SUBTITLE, ID_AVERAGE, ID_FLOATING, ID_LAST };
  explicit FF_GraphReportWiz_Graph(FF_GraphReportWiz *wizard);
  void init(VELK_DB_NODE *group) override;
  // Width and height whole numbers from 10 to 10000 pixels.
  bool inputComplete() const override;
  int getWidth() const;
  int getHeight() const;
  FXString getTitle() const;
  FXString getSubTitle() const;
  bool withAverage() const;
  bool withFloatingAverage() const;

private:
  FF_DIALOG_WIDGET(FXTextField, widthField, getWidthField);
  FF_DIALOG_WIDGET(FXTextField, heightField, getHeightField);
  FF_DIALOG_WIDGET(FXCheckButton, averageBox, getAverageBox);
  FF_DIALOG_WIDGET(FXCheckButton, floatingBox, getFloatingAverageBox);

  FXTextField *titleField = nullptr;
  FXTextField *subTitleField = nullptr;
};

class FF_GraphReportWiz_Extro : public FF_GraphReportWizPage {
  FXX_DECLARE(FF_GraphReportWiz_Extro)
public:
  explicit FF_GraphReportWiz_Extro(FF_GraphReportWiz *wizard);
};

class FF_GraphReportWiz : public FF_Wizard {
public:
  // opts: window decorations, plus FF_GRAPHREPORTWIZ_ADMINPAGE for the name and group page.
  FF_GraphReportWiz(FXWindow *owner, const FXString &title, FXImage *image, FXuint opts, FXint x = 0, FXint y = 0,
                    FXint w = 0, FXint h = 0, FXint pl = 10, FXint pr = 10, FXint pt = 10, FXint pb = 10, FXint hs = 10,
                    FXint vs = 10);

  FXint getDefaultWidth() override;
  FXint getDefaultHeight() override;
  // Writes the pages' input into s, with the three lines.
  void fromGui(BR_REPORT2_SETTINGS *s) const;

private:
  friend FF_DialogEntries ffBuiltInDialogs();  // the one caller; others go through ffDialogs()
  // Runs the wizard → true after Finish, the input written into s; s untouched otherwise.
  static bool runWizard(FXWindow *owner, const FXString &title, BR_REPORT2_SETTINGS *s, FXuint opts);

  FF_DIALOG_WIDGET(FF_GraphReportWiz_Admin, adminPage, getAdminPage);  // NULL without it
  FF_DIALOG_WIDGET(FF_GraphReportWiz_TimeSpan, timeSpanPage, getTimeSpanPage);
  FF_DIALOG_WIDGET(FF_GraphReportWiz_Accounts, accountsPage, getAccountsPage);
  FF_DIALOG_WIDGET(FF_GraphReportWiz_Graph, graphPage, getGraphPage);

  FF_GraphReportWiz_Intro *introPage = nullptr;
  FF_GraphReportWiz_Extro *extroPage = nullptr;
};
