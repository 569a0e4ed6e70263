#pragma once
// HTML on FOX: the layout context bound to FOX drawing, a label and a scrollable text view.
// All three lay out the HTML dialect of the utility library's layout context with the
// application's normal font as the standard font and FOX colour names. The label and the text
// view have no media folders: a picture their text names is left out.
#include <cstdint>
#include <memory>

#include <fx.h>
#include <widgora/foxclass.h>

#include <widgora/htmlcontext.h>

// The layout context bound to FOX drawing, for painting HTML on any device context.
class FOX16_HtmlCtx : public widgora::HtmlContext {
public:
  FOX16_HtmlCtx(uint32_t flags = 0, int resolutionX = 75, int resolutionY = 75);
  // Fills the laid-out box with the background colour and paints the text at (x, y).
  void paint(FXDC &dc, int x, int y);
};

// Option of FOX16_HtmlLabel: the text wraps at the label's current width (otherwise at the
// width hint, or not at all without one).
#define FOX16_HTMLLABEL_WRAP 0x40000u

class FOX16_HtmlLabel : public FXFrame {
  FXX_DECLARE(FOX16_HtmlLabel)
public:
  enum { ID_RELAYOUT = FXFrame::ID_LAST, ID_LAST };

  FOX16_HtmlLabel(FXComposite *parent, const FXString &text, FXObject *target = nullptr, FXSelector sel = 0,
                  FXuint opts = 0, FXint x = 0, FXint y = 0, FXint w = 0, FXint h = 0, FXint pl = DEFAULT_PAD,
                  FXint pr = DEFAULT_PAD, FXint pt = DEFAULT_PAD, FXint pb = DEFAULT_PAD);
  ~FOX16_HtmlLabel() override;

  void create() override;
  void layout() override;
  FXint getDefaultWidth() override;
  FXint getDefaultHeight() override;
  long onPaint(FXObject *, FXSelector, void *);
  long onRelayout(FXObject *, FXSelector, void *);

  void setText(const FXString &text);
  FXString getText() const { return text; }
  // The width the text is laid out at for the label's default size (0: unlimited).
  void setWidthHint(FXint w);
  FXint getWidthHint() const { return widthHint; }
  // The laid-out text (for tests and subclasses).
  const widgora::HtmlContext *getHtml();

private:
  // Lays the text out at width (0: unlimited) unless it already is.
  void layoutAt(FXint width);
  FXint defaultTextWidth();
  FXString text;
  FXint widthHint = 0;
  FXint askedAt = -1;  // the width at which the label last asked its parent for a new layout
  std::unique_ptr<widgora::HtmlContext> html;
};

// A static, scrollable HTML text: the text wraps at the visible width.
class FOX16_HtmlText : public FXScrollArea {
  FXX_DECLARE(FOX16_HtmlText)
public:
  FOX16_HtmlText(FXComposite *parent, const FXString &text, FXuint opts = 0, FXint x = 0, FXint y = 0, FXint w = 0,
                 FXint h = 0);
  ~FOX16_HtmlText() override;

  void create() override;
  void layout() override;
  FXint getContentWidth() override;
  FXint getContentHeight() override;
  long onPaint(FXObject *, FXSelector, void *);

  void setText(const FXString &text);
  FXString getText() const { return text; }
  const widgora::HtmlContext *getHtml();

private:
  void layoutText();
  FXString text;
  std::unique_ptr<widgora::HtmlContext> html;
};
