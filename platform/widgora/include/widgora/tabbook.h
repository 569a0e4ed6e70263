#pragma once
// A tab book whose strip of tabs scrolls when the tabs do not fit its width: the tabs that
// fit are shown whole, two arrows at the strip's right end scroll it by a tab, and the
// current tab is always in view (a tab chosen by keys scrolls there). Tabs on top only.
#include <fx.h>

#include <widgora/foxclass.h>

class FXXTabBook : public FXTabBook {
  FXX_DECLARE(FXXTabBook)
public:
  FXXTabBook(FXComposite *p, FXObject *tgt = nullptr, FXSelector sel = 0, FXuint opts = TABBOOK_NORMAL, FXint x = 0,
             FXint y = 0, FXint w = 0, FXint h = 0, FXint pl = DEFAULT_SPACING, FXint pr = DEFAULT_SPACING,
             FXint pt = DEFAULT_SPACING, FXint pb = DEFAULT_SPACING);

  void layout() override;

  long onPaint(FXObject *, FXSelector, void *);
  long onLeftBtnPress(FXObject *, FXSelector, void *);

  // Whether the tabs overflow the strip, so that it scrolls and shows its arrows.
  bool isScrolling() const { return scrolling; }
  // The index of the first tab shown (0 while the tabs fit).
  FXint getFirstShownTab() const { return firstShown; }
  // The arrows' places in the book's coordinates (empty while the tabs fit).
  FXRectangle getScrollLeftArrow() const;
  FXRectangle getScrollRightArrow() const;
  // Scrolls the strip by count tabs (negative: to the left; to the right only while the last
  // tab is out of view); the current tab stays current.
  void scrollTabs(FXint count);

private:
  FXint tabCount() const;
  FXint stripHeight() const;

  FXint firstShown = 0;
  FXint lastCount = 0;
  FXint lastCurrent = -1;
  bool scrolling = false;
  bool lastInView = true;
  bool followCurrent = true;
};
