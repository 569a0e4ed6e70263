#pragma once
// Draws a flicker code for an optical TAN generator: five bars, the leftmost a clock that
// is white in the first and black in the second half of each digit, the other four the
// digit's bits from the lowest to the highest (white for 1). The code is framed with the
// sync header "F0FF" and its digit pairs swapped; a timer steps through it.
#include <cstdint>

#include <fx.h>
#include <widgora/foxclass.h>

class FF_FlickerWidget : public FXFrame {
  FXX_DECLARE(FF_FlickerWidget)
public:
  enum { ID_TIMER = FXFrame::ID_LAST, ID_LAST };
  // Margin in pixels around every bar.
  static constexpr FXint kMargin = 7;

  FF_FlickerWidget(FXComposite *parent, FXuint opts = FRAME_NONE, FXint x = 0, FXint y = 0, FXint w = 0, FXint h = 0);
  ~FF_FlickerWidget() override;

  long onPaint(FXObject *, FXSelector, void *);
  long onTimeout(FXObject *, FXSelector, void *);

  // Frames and stores a new code (NULL changes nothing); a running flicker restarts.
  void setFlickerCode(const char *code);
  // Starts at the first digit when a code is set.
  void start();
  void stop();
  void setPeriod(uint32_t ms) { period = ms; }

  const FXString &getCode() const { return code; }
  bool isRunning() const { return running; }
  // The bars of the frame shown now: bit i set means bar i is white; -1 for an all-white
  // frame (no digit to show).
  int getFrame() const;

private:
  uint32_t period = 50;
  bool running = false;
  FXString code;
  int position = -1;
  int half = 0;
};
