/*
 * Plays a code text as a sequence of black and white bars. setFlickerCode stores the framed text,
 * start arms a timer, and each timeout advances half and position, requests a repaint and arms the
 * timer again. getFrame derives the bars from the code and these two counters, and onPaint draws
 * what it returns.
 */
#include <dialogs/tan/ff_flickerwidget.h>

#include <cctype>

#include <velkano/logger.h>

FXDEFMAP(FF_FlickerWidget) FF_FlickerWidgetMap[] = {
    FXMAPFUNC(SEL_PAINT, 0, FF_FlickerWidget::onPaint),
    FXMAPFUNC(SEL_TIMEOUT, FF_FlickerWidget::ID_TIMER, FF_FlickerWidget::onTimeout),
};
FXIMPLEMENT(FF_FlickerWidget, FXFrame, FF_FlickerWidgetMap, ARRAYNUMBER(FF_FlickerWidgetMap))

FF_FlickerWidget::FF_FlickerWidget(FXComposite *parent, FXuint opts, FXint x, FXint y, FXint w, FXint h)
    : FXFrame(parent, opts, x, y, w, h) {}

// The application's timer list refers to this widget, so a pending timeout must be removed before
// the object goes.
FF_FlickerWidget::~FF_FlickerWidget() { getApp()->removeTimeout(this, ID_TIMER); }

void FF_FlickerWidget::setFlickerCode(const char *input) {
  if (!input) return;
  const bool wasRunning = running;
  if (wasRunning) stop();
  FXString framed = "F0FF";
  const FXint n = static_cast<FXint>(strlen(input));
  // Digits travel in swapped pairs; an odd last digit has no partner and is left out.
  if (n % 2) VELK_LOG_WARN(VELK_LOGDOMAIN, "Flicker code of odd length %d, last digit left out", n);
  // The input "1204" gives "F0FF2140": the pair 12 becomes 21 and 04 becomes 40.
  for (FXint i = 0; i + 1 < n; i += 2) {
    framed.append(input[i + 1]);
    framed.append(input[i]);
  }
  code = framed;
  position = 0;
  half = 0;
  if (wasRunning) start();
}

void FF_FlickerWidget::start() {
  if (code.empty()) return;
  position = 0;
  half = 0;
  running = true;
  getApp()->addTimeout(this, ID_TIMER, period);
}

void FF_FlickerWidget::stop() {
  getApp()->removeTimeout(this, ID_TIMER);
  running = false;
}

long FF_FlickerWidget::onTimeout(FXObject *, FXSelector, void *) {
  // After the last digit position equals the length for one period; getFrame returns -1 then and
  // the widget stays white until this line wraps around.
  if (position >= code.length()) position = 0;
  if (++half > 1) {
    half = 0;
    position++;
  }
  update();
  getApp()->addTimeout(this, ID_TIMER, period);
  return 1;
}

int FF_FlickerWidget::getFrame() const {
  if (position < 0 || position >= code.length()) return -1;
  const int c = std::toupper(static_cast<unsigned char>(code[position]));
  int value = c - '0';
  if (value > 9) value = c - 'A' + 10;
  // The digit moves up one bit to leave bit 0 for the clock. For '5' the shift gives 01010, and
  // the first half adds the clock to make 01011, so bars 0, 1 and 3 are white.
  int bits = value << 1;
  if (half == 0) bits |= 1;  // the clock
  return bits & 0x1f;
}

long FF_FlickerWidget::onPaint(FXObject *, FXSelector, void *ptr) {
  FXDCWindow dc(this, static_cast<FXEvent *>(ptr));
  dc.setForeground(FXRGB(255, 255, 255));
  dc.fillRectangle(0, 0, width, height);
  const int frame = getFrame();
  if (frame < 0) return 1;
  const FXint barWidth = width / 5;
  for (int i = 0; i < 5; i++) {
    dc.setForeground((frame >> i) & 1 ? FXRGB(255, 255, 255) : FXRGB(0, 0, 0));
    dc.fillRectangle(i * barWidth + kMargin, kMargin, barWidth - 2 * kMargin, height - 2 * kMargin);
  }
  return 1;
}
