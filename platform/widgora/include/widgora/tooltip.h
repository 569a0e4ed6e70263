#pragma once
// The application's tool tip window. A tip that starts with "<html>" is drawn with the
// mark-up renderer (bold, italic, colours, headings, tables); any other tip is plain text.
#include <memory>

#include <fx.h>

#include <widgora/markup.h>

class FXXToolTip : public FXToolTip {
  FXDECLARE(FXXToolTip)
protected:
  FXXToolTip() = default;

public:
  FXXToolTip(FXApp *app, FXuint opts = TOOLTIP_NORMAL, FXint x = 0, FXint y = 0, FXint w = 0, FXint h = 0);
  ~FXXToolTip() override;

  long onPaint(FXObject *, FXSelector, void *);
  void create() override;
  FXint getDefaultWidth() override;
  FXint getDefaultHeight() override;

  // Whether a tip text is meant as mark-up.
  static bool isMarkup(const FXString &text);

private:
  void parse();
  FXString parsedFor;
  widgora::MarkupText markup;
  std::unique_ptr<widgora::MarkupFonts> fonts;
};
