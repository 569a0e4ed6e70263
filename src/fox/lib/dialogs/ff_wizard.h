#pragma once
// A modal dialog that leads through a fixed sequence of pages with "Back", "Next" (on the
// last page "Finish") and "Cancel", and keeps its size and each page's settings in the
// dialog configuration of its name. Its buttons form the dialogs' one row: "Cancel" at the
// right edge, the forward button (the default, so that Enter advances) to its left and
// "Back" left of that.
#include <velkano/dbnode.h>
#include <widgora/foxclass.h>

#include <app/ff_dialog.h>

class FF_Wizard;

class FF_WizardPage : public FXVerticalFrame {
  FXX_DECLARE(FF_WizardPage)
public:
  FF_WizardPage(FF_Wizard *wizard, const FXString &name, FXuint opts = 0, FXint x = 0, FXint y = 0, FXint w = 0,
                FXint h = 0, FXint pl = DEFAULT_SPACING, FXint pr = DEFAULT_SPACING, FXint pt = DEFAULT_SPACING,
                FXint pb = DEFAULT_SPACING, FXint hs = DEFAULT_SPACING, FXint vs = DEFAULT_SPACING);

  const FXString &getName() const { return name; }
  int getIndex() const { return index; }
  FF_Wizard *getWizard() const { return wizard; }

  // Made current by "Next" (or as the first page when the wizard starts), or by "Back".
  virtual void enterForward() {}
  virtual void enterBackward() {}
  // Asked before "Next" (or "Finish") leaves the page: false keeps the page, after it has told
  // the user why (the "Input Error" box) and focused the field to mend.
  virtual bool acceptForward() { return true; }
  // About to be left by "Next" (pages copy their input into the wizard here) or "Back".
  virtual void leaveForward() {}
  virtual void leaveBackward() {}
  // Once per run before the wizard is shown, with the page's stored settings; once after
  // the run with a fresh group to fill.
  virtual void init(VELK_DB_NODE *group) {}
  virtual void fini(VELK_DB_NODE *group) {}

private:
  FF_Wizard *wizard = nullptr;
  FXString name;
  int index = 0;
};

class FF_Wizard : public FF_Dialog {
  FXX_DECLARE(FF_Wizard)
public:
  enum { ID_NEXT = FF_Dialog::ID_LAST, ID_BACK, ID_LAST };

  FF_Wizard(FXWindow *owner, const FXString &title, const FXString &configName, FXImage *image, FXuint opts = DECOR_ALL,
            FXint x = 0, FXint y = 0, FXint w = 0, FXint h = 0, FXint pl = 0, FXint pr = 0, FXint pt = 0, FXint pb = 0,
            FXint hs = 0, FXint vs = 0);

  long onCmdNext(FXObject *, FXSelector, void *);
  long onCmdBack(FXObject *, FXSelector, void *);

  void create() override;
  // Runs the wizard with ffRunDialog → true when finished, false when cancelled; fromGui
  // (may be empty) reads what the finished wizard gathered.
  bool run(const std::function<int()> &fromGui = nullptr);
  // The kept size and each page's settings, then the first page entered.
  void init() override;
  void fini() override;

  // The page at position i, or NULL.
  FF_WizardPage *pageAtIndex(int i) const;
  int getPageCount() const { return pageCount; }
  FF_WizardPage *getCurrentPage() const;

  void enableNextButton();
  void disableNextButton();
  ThemeButton *getNextButton() const { return nextButton; }
  ThemeButton *getBackButton() const { return backButton; }
  const FXString &getConfigName() const { return configName; }

private:
  friend class FF_WizardPage;
  void showPage(int i);
  // Gives the focus to page i's first input, else to the forward button while it is enabled.
  void focusPage(int i);
  void labelForward(int current);

  FXString configName;
  FXImage *image = nullptr;
  int pageCount = 0;
  FXImageFrame *imageFrame = nullptr;
  FXSwitcher *switcher = nullptr;
  ThemeButton *nextButton = nullptr;
  ThemeButton *backButton = nullptr;
};
