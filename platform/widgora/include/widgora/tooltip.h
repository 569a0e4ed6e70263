#pragma once
// The application's tool tip window. A tip that starts with "<html>" is laid out with the
// HTML layout context (bold, italic, colours, headings, tables), wrapped at kTipWidth;
// any other tip is plain text. While a modal dialog runs, only its own widgets show tips.
#include <memory>

#include <fx.h>
#include <widgora/foxclass.h>

#include <widgora/htmlcontext.h>
#include <widgora/markup.h>

class FXXToolTip : public FXToolTip {
  FXX_DECLARE(FXXToolTip)
public:
  FXXToolTip(FXApp *app, FXuint opts = TOOLTIP_NORMAL, FXint x = 0, FXint y = 0, FXint w = 0, FXint h = 0);
  ~FXXToolTip() override;

  long onPaint(FXObject *, FXSelector, void *);
  long onUpdate(FXObject *, FXSelector, void *);
  long onTipShow(FXObject *, FXSelector, void *);
  void create() override;
  FXint getDefaultWidth() override;
  FXint getDefaultHeight() override;

  // Whether a tip text is meant as mark-up.
  static bool isMarkup(const FXString &text);
  // Mark-up tips wrap at this width in pixels.
  static constexpr FXint kTipWidth = 480;

private:
  void parse();
  // A modal dialog runs and the tip belongs to a window outside it: the tip is hidden.
  bool blockedByModal() const;
  long hideBlocked();
  FXString parsedFor;
  bool html = false;
  widgora::MarkupText markup;  // plain tips
  std::unique_ptr<widgora::MarkupFonts> fonts;
  std::unique_ptr<widgora::HtmlContext> layout;  // mark-up tips
};
