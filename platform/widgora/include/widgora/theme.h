#pragma once
// Themed versions of the toolkit's widgets: same constructor arguments and behaviour, a
// flatter look with rounded buttons.
#include <fx.h>
#include <widgora/foxclass.h>

class ThemeButton : public FXButton {
  FXX_DECLARE(ThemeButton)
public:
  ThemeButton(FXComposite *p, const FXString &text, FXIcon *ic = nullptr, FXObject *tgt = nullptr, FXSelector sel = 0,
              FXuint opts = BUTTON_NORMAL, FXint x = 0, FXint y = 0, FXint w = 0, FXint h = 0, FXint pl = DEFAULT_PAD,
              FXint pr = DEFAULT_PAD, FXint pt = DEFAULT_PAD, FXint pb = DEFAULT_PAD);
  long onPaint(FXObject *, FXSelector, void *);
};

class ThemeComboBox : public FXComboBox {
  FXX_DECLARE(ThemeComboBox)
public:
  ThemeComboBox(FXComposite *p, FXint cols, FXObject *tgt = nullptr, FXSelector sel = 0, FXuint opts = COMBOBOX_NORMAL,
                FXint x = 0, FXint y = 0, FXint w = 0, FXint h = 0, FXint pl = DEFAULT_PAD, FXint pr = DEFAULT_PAD,
                FXint pt = DEFAULT_PAD, FXint pb = DEFAULT_PAD);
  enum { ID_ARROW = FXComboBox::ID_LAST, ID_LAST };
  // Escape on the open list closes the list only; Return chooses its marked entry.
  long onKeyPress(FXObject *, FXSelector, void *);
  // The list drops down as wide as its longest entry.
  void layout() override;
  // A click on the open list chooses the entry under the pointer.
  long onListButton(FXObject *, FXSelector, void *);
  // The arrow keys, Page Up/Down, Home and End on the open list only move its mark; Return
  // or a click chooses. On the closed box Up and Down open the list instead of choosing the
  // entry before or after.
  long onListKeyPress(FXObject *, FXSelector, void *);
  long onFocusArrow(FXObject *, FXSelector, void *);
  // The list opens with the entry the box shows marked (none for a text no entry has).
  long onArrowPress(FXObject *, FXSelector, void *);
  // Marks the entry whose text the box shows, ignoring case, or none.
  void markShownEntry();
  // Marks the entry whose text the box shows and drops the list down.
  void openList();
  // Tab and Shift+Tab leave the box at once: it is one stop of the tab order, its text and
  // arrow are not stops of their own.
  long onFocusOn(FXObject *, FXSelector, void *);
};

class ThemeListBox : public FXListBox {
  FXX_DECLARE(ThemeListBox)
public:
  ThemeListBox(FXComposite *p, FXObject *tgt = nullptr, FXSelector sel = 0,
               FXuint opts = FXuint(FRAME_SUNKEN) | FRAME_THICK | LISTBOX_NORMAL, FXint x = 0, FXint y = 0, FXint w = 0,
               FXint h = 0, FXint pl = DEFAULT_PAD, FXint pr = DEFAULT_PAD, FXint pt = DEFAULT_PAD,
               FXint pb = DEFAULT_PAD);
  // The list drops down as wide as its longest entry.
  void layout() override;
};

class ThemeLabel : public FXLabel {
  FXX_DECLARE(ThemeLabel)
public:
  ThemeLabel(FXComposite *p, const FXString &text, FXIcon *ic = nullptr, FXuint opts = LABEL_NORMAL, FXint x = 0,
             FXint y = 0, FXint w = 0, FXint h = 0, FXint pl = DEFAULT_PAD, FXint pr = DEFAULT_PAD,
             FXint pt = DEFAULT_PAD, FXint pb = DEFAULT_PAD);
};

class ThemeMenuButton : public FXMenuButton {
  FXX_DECLARE(ThemeMenuButton)
public:
  ThemeMenuButton(FXComposite *p, const FXString &text, FXIcon *ic = nullptr, FXPopup *pup = nullptr,
                  FXuint opts = FXuint(JUSTIFY_NORMAL) | FXuint(ICON_BEFORE_TEXT) | FXuint(MENUBUTTON_DOWN),
                  FXint x = 0, FXint y = 0, FXint w = 0, FXint h = 0, FXint pl = DEFAULT_PAD, FXint pr = DEFAULT_PAD,
                  FXint pt = DEFAULT_PAD, FXint pb = DEFAULT_PAD);
};

// A tab whose left-button press goes to its target first (with the event), so the owner
// can close the tab when the click hits the close icon drawn after the title.
class ThemeTabItem : public FXTabItem {
  FXX_DECLARE(ThemeTabItem)
public:
  ThemeTabItem(FXTabBar *p, const FXString &text, FXIcon *ic = nullptr, FXuint opts = TAB_TOP_NORMAL, FXint x = 0,
               FXint y = 0, FXint w = 0, FXint h = 0, FXint pl = DEFAULT_PAD, FXint pr = DEFAULT_PAD,
               FXint pt = DEFAULT_PAD, FXint pb = DEFAULT_PAD);
  long onLeftBtnPress(FXObject *, FXSelector, void *);
  // Whether window x lies on the icon drawn after the title.
  bool isOnIcon(FXint x) const;
};
