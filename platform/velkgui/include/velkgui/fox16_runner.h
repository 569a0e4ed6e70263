#pragma once
// The dialog window FOX16_Gui builds for a dialog description (VELK_DIALOG).
#include <memory>
#include <string>
#include <vector>

#include <fx.h>
#include <widgora/foxclass.h>

#include <velkano/gui.h>

class FOX16_DialogRunner : public FXDialogBox {
  FXX_DECLARE(FOX16_DialogRunner)
public:
  enum {
    ID_BACK = FXDialogBox::ID_LAST,
    ID_NEXT,
    ID_WIDGET,
    ID_WIDGET_LAST = ID_WIDGET + 999,
    ID_CHOOSE_FILE,
    ID_LAST
  };
  FOX16_DialogRunner(FXWindow *owner, VELK_DIALOG *dlg);

  long onWidget(FXObject *, FXSelector, void *);
  long onCmdBack(FXObject *, FXSelector, void *);
  long onCmdNext(FXObject *, FXSelector, void *);
  long onCmdFinish(FXObject *, FXSelector, void *);
  long onCmdAbort(FXObject *, FXSelector, void *);
  // The "Choose..." button beside a file name field: a file dialog fills the field.
  long onCmdChooseFile(FXObject *, FXSelector, void *);
  long onKeyPress(FXObject *, FXSelector, void *);
  // Shown with the first field focused, as every dialog of the program.
  void show(FXuint placement) override;
  using FXDialogBox::show;

  // The widget built for a described widget, or NULL.
  FXWindow *widget(const char *name) const;
  int getPage() const { return page; }
  int getNumPages() const { return static_cast<int>(pages.size()); }
  void toWidgets();

private:
  void build(FXComposite *parent, const char *parentName);
  void alignRowLabels();
  FXComposite *pageParent(FXComposite *parent);
  void showPage(int p);
  const char *currentPageName() const;

  VELK_DIALOG *dlg = nullptr;
  bool wizard = false;
  bool finished = false;
  int page = 0;
  std::vector<std::string> names;
  std::vector<FXWindow *> windows;
  std::vector<FXWindow *> pages;
  FXSwitcher *switcher = nullptr;
  FXTabBook *tabs = nullptr;
  FXButton *backButton = nullptr;
  FXButton *nextButton = nullptr;
  FXButton *finishButton = nullptr;
  std::unique_ptr<FXFont> titleFont;
};
