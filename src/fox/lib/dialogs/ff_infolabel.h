#pragma once
// The explanatory text at the top of dialogs and wizard pages: a label showing an HTML
// text's words, paragraphs and line breaks (the markup itself is dropped).
#include <fx.h>

// The text shown for html: tags removed, a line break for "<br>" and between paragraphs,
// the entities &amp; &lt; &gt; decoded.
FXString ffInfoText(const FXString &html);

class FF_InfoLabel : public FXLabel {
  FXDECLARE(FF_InfoLabel)
protected:
  FF_InfoLabel() = default;

public:
  FF_InfoLabel(FXComposite *p, const FXString &html, FXuint opts = 0, FXint pl = DEFAULT_PAD, FXint pr = DEFAULT_PAD,
               FXint pt = DEFAULT_PAD, FXint pb = DEFAULT_PAD);
  // Replaces the HTML text.
  void setHtml(const FXString &html);
  const FXString &getHtml() const { return html; }

private:
  FXString html;
};
