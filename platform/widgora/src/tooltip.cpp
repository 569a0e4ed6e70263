/*
 * Shows tooltips either as laid-out HTML or as plain lines. parse() turns the label into one of
 * the two forms and keeps the result; both size methods and onPaint call it first, so they work on
 * the same content. Updates and the show timer first check whether a modal window blocks the tip's
 * source.
 */
#include <widgora/tooltip.h>

#include <algorithm>

namespace {
constexpr FXint kTipPad = 4;
}

FXDEFMAP(FXXToolTip) FXXToolTipMap[] = {
    FXMAPFUNC(SEL_PAINT, 0, FXXToolTip::onPaint),
    FXMAPFUNC(SEL_UPDATE, 0, FXXToolTip::onUpdate),
    FXMAPFUNC(SEL_TIMEOUT, FXToolTip::ID_TIP_SHOW, FXXToolTip::onTipShow),
};
FXIMPLEMENT(FXXToolTip, FXToolTip, FXXToolTipMap, ARRAYNUMBER(FXXToolTipMap))

FXXToolTip::FXXToolTip(FXApp *app, FXuint opts, FXint x, FXint y, FXint w, FXint h)
    : FXToolTip(app, opts, x, y, w, h) {}

FXXToolTip::~FXXToolTip() = default;

void FXXToolTip::create() {
  FXToolTip::create();
  if (!fonts) fonts.reset(new widgora::MarkupFonts(getApp(), font));
}

// The modal window and its descendants may show tips. With no window under the pointer, an open
// modal window counts as blocking.
bool FXXToolTip::blockedByModal() const {
  const FXWindow *modal = getApp()->getModalWindow();
  if (modal == nullptr) return false;
  const FXWindow *source = getApp()->getCursorWindow();
  return source == nullptr || (source != modal && !modal->containsChild(source));
}

long FXXToolTip::hideBlocked() {
  // A show timer still pending would bring the tip back after it was hidden.
  getApp()->removeTimeout(this, ID_TIP_SHOW);
  popped = FALSE;
  if (shown()) hide();
  return 1;
}

long FXXToolTip::onUpdate(FXObject *sender, FXSelector sel, void *ptr) {
  // The window under the pointer still answers for its tip while a dialog opened elsewhere
  // takes the input: the tip would stay over the dialog.
  if (blockedByModal()) {
    // Goes to FXShell directly, skipping FXToolTip's own update, which would ask the window under
    // the pointer for its tip again.
    FXShell::onUpdate(sender, sel, ptr);
    return hideBlocked();
  }
  return FXToolTip::onUpdate(sender, sel, ptr);
}

long FXXToolTip::onTipShow(FXObject *sender, FXSelector sel, void *ptr) {
  if (blockedByModal()) return hideBlocked();
  return FXToolTip::onTipShow(sender, sel, ptr);
}

// The tag must be the very first six characters, in either case: "<HTML>" matches, a leading space
// does not.
bool FXXToolTip::isMarkup(const FXString &text) {
  FXString head = text.left(6);
  head.lower();
  return head == "<html>";
}

void FXXToolTip::parse() {
  // Covers a size request that arrives before create() has made the fonts.
  if (!fonts) fonts.reset(new widgora::MarkupFonts(getApp(), font));
  fonts->setBase(font);
  // The second condition forces a first parse even when the label equals the initial parsedFor.
  if (parsedFor == label && (html || !markup.lines.empty())) return;
  parsedFor = label;
  html = isMarkup(label);
  if (html) {
    if (!layout || layout->getFont() != font) layout.reset(new widgora::HtmlContext(getApp(), font));
    layout->setForegroundColor(textColor);
    layout->setText(widgora::cutUtf8(label, widgora::kMarkupMaxBytes).text());
    layout->layout(kTipWidth, 0);
  } else {
    // Plain text: every character is shown as it is.
    markup = widgora::MarkupText{};
    FXint start = 0;
    // The extra pass at i == length stores the last line, which has no newline: "a\nb" gives two
    // lines, and an empty label gives one empty line. Lines after the 60th are dropped.
    for (FXint i = 0; i <= label.length() && markup.lines.size() < 60; i++) {
      if (i == label.length() || label[i] == '\n') {
        widgora::MarkupLine line;
        line.cells.emplace_back();
        line.cells.back().push_back({std::string(label.text() + start, i - start), 0, false, 0});
        markup.lines.push_back(std::move(line));
        start = i + 1;
      }
    }
  }
}

FXint FXXToolTip::getDefaultWidth() {
  parse();
  const FXint w = html ? layout->getWidth() : widgora::measureMarkup(markup, *fonts).w;
  // The content is limited to the screen width before 10 pixels are added, 4 of padding and 1 of
  // border per side: 200 becomes 210. onPaint starts at 5 to match.
  return std::min(w, getRoot()->getWidth()) + 2 * kTipPad + 2;
}

FXint FXXToolTip::getDefaultHeight() {
  parse();
  const FXint h = html ? layout->getHeight() : widgora::measureMarkup(markup, *fonts).h;
  return std::min(h, getRoot()->getHeight()) + 2 * kTipPad + 2;
}

long FXXToolTip::onPaint(FXObject *, FXSelector, void *ptr) {
  FXDCWindow dc(this, static_cast<FXEvent *>(ptr));
  parse();
  dc.setForeground(backColor);
  dc.fillRectangle(0, 0, width, height);
  if (html)
    layout->paint(dc, kTipPad + 1, kTipPad + 1, 0, 0, width, height);
  else
    widgora::drawMarkup(dc, markup, *fonts, kTipPad + 1, kTipPad + 1, width - 2 * kTipPad - 2, height - 2 * kTipPad - 2,
                        textColor);
  dc.setForeground(getApp()->getBorderColor());
  dc.drawRectangle(0, 0, width - 1, height - 1);
  return 1;
}
