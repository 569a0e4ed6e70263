/*
 * Shows HTML through widgora's HtmlContext in two FOX widgets: a label that reports a size fitted
 * to its text, and a scroll area that wraps the text to its own width. Both create the context on
 * first use, keep it, and lay it out again only when the wanted width differs from the last one.
 * Size queries, layout and painting all go through that one step, so each works on lines broken
 * for the width it needs. A new text is followed by recalc() and update(), which bring on a new
 * layout and repaint.
 */
#include <velkgui/fox16_html.h>

#include <algorithm>

namespace {
// Width used for "unlimited": lines break only where the text breaks them.
constexpr FXint kUnlimited = 30000;
constexpr FXint kTextMargin = 4;

// The layout context of a widget: the application's normal font and text colour.
std::unique_ptr<widgora::HtmlContext> newHtml(FXApp *app, const FXString &text) {
  auto html = std::make_unique<widgora::HtmlContext>(app, nullptr);
  html->setForegroundColor(app->getForeColor());
  html->setText(text.text());
  return html;
}
}  // namespace

// ---- FOX16_HtmlCtx

FOX16_HtmlCtx::FOX16_HtmlCtx(uint32_t flags, int resolutionX, int resolutionY)
    : widgora::HtmlContext(FXApp::instance(), nullptr, flags, resolutionX, resolutionY) {}

// The fill must come first: drawn after the text, it would cover it.
void FOX16_HtmlCtx::paint(FXDC &dc, int x, int y) {
  dc.setForeground(getBackgroundColor());
  dc.fillRectangle(x, y, getWidth(), getHeight());
  widgora::HtmlContext::paint(dc, x, y);
}

// ---- FOX16_HtmlLabel

FXDEFMAP(FOX16_HtmlLabel) FOX16_HtmlLabelMap[] = {
    FXMAPFUNC(SEL_PAINT, 0, FOX16_HtmlLabel::onPaint),
    FXMAPFUNC(SEL_CHORE, FOX16_HtmlLabel::ID_RELAYOUT, FOX16_HtmlLabel::onRelayout),
};
FXIMPLEMENT(FOX16_HtmlLabel, FXFrame, FOX16_HtmlLabelMap, ARRAYNUMBER(FOX16_HtmlLabelMap))

FOX16_HtmlLabel::FOX16_HtmlLabel(FXComposite *parent, const FXString &txt, FXObject *tgt, FXSelector sel, FXuint opts,
                                 FXint x, FXint y, FXint w, FXint h, FXint pl, FXint pr, FXint pt, FXint pb)
    : FXFrame(parent, opts, x, y, w, h, pl, pr, pt, pb), text(txt) {
  setTarget(tgt);
  setSelector(sel);
}

// A pending chore holds a pointer to this label and would be delivered to a deleted object.
FOX16_HtmlLabel::~FOX16_HtmlLabel() { getApp()->removeChore(this, ID_RELAYOUT); }

void FOX16_HtmlLabel::create() {
  FXFrame::create();
  layoutAt(defaultTextWidth());
}

// An equal text returns early, which spares the layout and the repaint.
void FOX16_HtmlLabel::setText(const FXString &t) {
  if (t == text) return;
  text = t;
  // Without a context the text just waits in the member; newHtml() picks it up on first use.
  if (html) html->setText(text.text());
  // The new text may need another height at the same width, so layout() has to be free to ask
  // again.
  askedAt = -1;
  recalc();
  update();
}

void FOX16_HtmlLabel::setWidthHint(FXint w) {
  // 0 stands for "no hint", and negative values are treated the same way.
  widthHint = std::max(0, w);
  recalc();
}

const widgora::HtmlContext *FOX16_HtmlLabel::getHtml() {
  if (!html) html = newHtml(getApp(), text);
  return html.get();
}

FXint FOX16_HtmlLabel::defaultTextWidth() { return widthHint > 0 ? widthHint : kUnlimited; }

void FOX16_HtmlLabel::layoutAt(FXint w) {
  // Makes sure html exists, since callers use it directly after this call.
  getHtml();
  w = std::max(1, w);
  if (html->getLayoutWidth() != w) html->layout(w, 0);
}

FXint FOX16_HtmlLabel::getDefaultWidth() {
  // The width the parent gave plays no part here, so the answer stays the same while the label is
  // resized. Text 120 wide with paddings of 4 and a border of 2 gives 132.
  layoutAt(defaultTextWidth());
  return html->getWidth() + padleft + padright + 2 * border;
}

FXint FOX16_HtmlLabel::getDefaultHeight() {
  // Before the parent has set a width, inner is 1 or less; the height is then that of the lines at
  // the hinted or unlimited width.
  const FXint inner = width - padleft - padright - 2 * border;
  layoutAt((options & FOX16_HTMLLABEL_WRAP) && inner > 1 ? inner : defaultTextWidth());
  return html->getHeight() + padtop + padbottom + 2 * border;
}

void FOX16_HtmlLabel::layout() {
  if (options & FOX16_HTMLLABEL_WRAP) {
    const FXint inner = width - padleft - padright - 2 * border;
    layoutAt(std::max(1, inner));
    // The parent asked for the default height before it gave the label its width; when the
    // lines at this width need another height, the parent lays out again once it is done.
    // Asking once per width keeps a parent that cannot grant the height from looping.
    if (inner != askedAt && html->getHeight() + padtop + padbottom + 2 * border != height) {
      askedAt = inner;
      // Deferred to a chore because the parent is still in the middle of its own layout. Example:
      // at inner 200 the lines need 60 but the height is 40, so one chore is added; if 40 remains,
      // the same width adds no second one.
      getApp()->addChore(this, ID_RELAYOUT);
    }
  }
  FXFrame::layout();
}

long FOX16_HtmlLabel::onRelayout(FXObject *, FXSelector, void *) {
  recalc();
  return 1;
}

long FOX16_HtmlLabel::onPaint(FXObject *, FXSelector, void *ptr) {
  auto *ev = static_cast<FXEvent *>(ptr);
  FXDCWindow dc(this, ev);
  dc.setForeground(backColor);
  dc.fillRectangle(ev->rect.x, ev->rect.y, ev->rect.w, ev->rect.h);
  const FXint inner = width - padleft - padright - 2 * border;
  // A size query may have left the context laid out at another width, so the lines are broken
  // again for this one if needed.
  layoutAt((options & FOX16_HTMLLABEL_WRAP) ? inner : defaultTextWidth());
  html->paint(dc, border + padleft, border + padtop, ev->rect.x, ev->rect.y, ev->rect.w, ev->rect.h);
  // Drawn last, so the border stays on top of text that runs into it.
  drawFrame(dc, 0, 0, width, height);
  return 1;
}

// ---- FOX16_HtmlText

FXDEFMAP(FOX16_HtmlText) FOX16_HtmlTextMap[] = {
    FXMAPFUNC(SEL_PAINT, 0, FOX16_HtmlText::onPaint),
};
FXIMPLEMENT(FOX16_HtmlText, FXScrollArea, FOX16_HtmlTextMap, ARRAYNUMBER(FOX16_HtmlTextMap))

FOX16_HtmlText::FOX16_HtmlText(FXComposite *parent, const FXString &txt, FXuint opts, FXint x, FXint y, FXint w,
                               FXint h)
    : FXScrollArea(parent, opts, x, y, w, h), text(txt) {
  backColor = getApp()->getBackColor();
}

FOX16_HtmlText::~FOX16_HtmlText() = default;

void FOX16_HtmlText::create() {
  FXScrollArea::create();
  getHtml();
}

const widgora::HtmlContext *FOX16_HtmlText::getHtml() {
  if (!html) html = newHtml(getApp(), text);
  return html.get();
}

void FOX16_HtmlText::setText(const FXString &t) {
  // There is no test for an equal text here: setting the same one again also scrolls back to the
  // start.
  text = t;
  getHtml();
  html->setText(text.text());
  setPosition(0, 0);
  recalc();
  update();
}

// The text wraps at the width left beside a vertical scroll bar, so showing the bar never
// changes the lines.
void FOX16_HtmlText::layoutText() {
  getHtml();
  // Example: a width of 400 with a bar of 15 leaves 400 - 15 - 8 = 377 for the lines. A very
  // narrow widget still gets 1.
  const FXint w = std::max(1, width - vertical->getDefaultWidth() - 2 * kTextMargin);
  if (html->getLayoutWidth() != w) html->layout(w, 0);
}

FXint FOX16_HtmlText::getContentWidth() {
  layoutText();
  return html->getWidth() + 2 * kTextMargin;
}

FXint FOX16_HtmlText::getContentHeight() {
  layoutText();
  return html->getHeight() + 2 * kTextMargin;
}

void FOX16_HtmlText::layout() {
  layoutText();
  FXScrollArea::layout();
  // Other line breaks can move text anywhere, so the whole area is repainted.
  update();
}

long FOX16_HtmlText::onPaint(FXObject *, FXSelector, void *ptr) {
  auto *ev = static_cast<FXEvent *>(ptr);
  FXDCWindow dc(this, ev);
  dc.setForeground(backColor);
  dc.fillRectangle(ev->rect.x, ev->rect.y, ev->rect.w, ev->rect.h);
  layoutText();
  // pos_x and pos_y are zero or negative in a FOX scroll area: scrolled down by 100, the text
  // starts at -96.
  html->paint(dc, pos_x + kTextMargin, pos_y + kTextMargin, ev->rect.x, ev->rect.y, ev->rect.w, ev->rect.h);
  return 1;
}
