#pragma once
// Actions (commands with a name, a label and an icon that appear in menus) and menu
// containers (the menu bar, menu titles and cascades).
#include <memory>
#include <string>
#include <vector>

#include <fx.h>

class FXXMenuContainer;

class FXXAction : public FXObject {
  FXDECLARE(FXXAction)
public:
  enum { ID_TRIGGER = 1, ID_LAST };

  FXXAction(const char *name, const FXString &label, FXIcon *icon = nullptr, FXObject *target = nullptr,
            FXSelector id = 0);
  // Deletes the menu entries the action made.
  ~FXXAction() override;

  long onCmdTrigger(FXObject *, FXSelector, void *);

  const std::string &getName() const { return name; }
  const FXString &getLabel() const { return label; }
  // Adds an entry for the action to the menu; showText/showIcon choose what it shows.
  void addToMenu(FXXMenuContainer *menu, int opts = 0, bool showText = true, bool showIcon = false);
  // Creates the window resources of entries added after the menu was created.
  void create();
  void enable();
  void disable();
  bool isEnabled() const { return enabled; }
  int getNumEntries() const { return static_cast<int>(entries.size()); }
  // Sends the action's command as a chosen entry does.
  void trigger() { onCmdTrigger(this, 0, nullptr); }

private:
  FXXAction() = default;
  friend class FXXActionEntry;
  void forget(FXWindow *entry);

  std::string name;
  FXString label;
  FXIcon *icon = nullptr;
  FXObject *target = nullptr;
  FXSelector selector = 0;
  bool enabled = true;
  std::vector<FXWindow *> entries;
};

// A menu bar, a menu title with its pane, or a cascade with its pane. A container owns the
// containers made below it and the panes it made.
class FXXMenuContainer {
public:
  // Delete the containers before the window that holds the menu bar.
  virtual ~FXXMenuContainer();

  static FXXMenuContainer *createMenuBar(FXComposite *window, FXuint opts = LAYOUT_SIDE_TOP | LAYOUT_FILL_X);
  static FXXMenuContainer *createMenuTitle(FXXMenuContainer *bar, const char *name, const FXString &label,
                                           FXIcon *icon = nullptr, FXIcon *icon2 = nullptr, FXuint opts = 0,
                                           FXuint opts2 = 0);
  static FXXMenuContainer *createMenuCascade(FXXMenuContainer *parent, const char *name, const FXString &label,
                                             FXIcon *icon = nullptr, FXIcon *icon2 = nullptr, FXuint opts = 0,
                                             FXuint opts2 = 0);
  // Pushes the titles added after it to the right end of the bar.
  static void insertSpacer(FXXMenuContainer *bar, int width = 1024);

  const std::string &getName() const { return name; }
  FXMenuPane *getMenuPane() const { return pane; }
  FXMenuBar *getMenuBar() const { return bar; }
  FXXMenuContainer *findContainer(const char *name);
  void enable();
  void disable();

private:
  FXXMenuContainer() = default;
  std::string name;
  FXMenuBar *bar = nullptr;
  FXMenuPane *pane = nullptr;
  FXWindow *opener = nullptr;  // the title or cascade that opens pane
  std::vector<std::unique_ptr<FXXMenuContainer>> children;
};
