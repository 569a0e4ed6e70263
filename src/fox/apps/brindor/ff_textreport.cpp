#include "ff_textreport.h"

#include <algorithm>

#include <app/ff_tr.h>

namespace {

// The box takes at most this share of the screen's height, so that it fits a small screen
// together with the window frame and the desktop's panels.
constexpr FXint kScreenShareNumerator = 2;
constexpr FXint kScreenShareDenominator = 3;
constexpr FXint kWidth = 560;
// Never taller than this, whatever the screen: a report that long is read by scrolling.
constexpr FXint kMaxHeight = 600;
constexpr FXint kMinTextHeight = 120;

}  // namespace

FXIMPLEMENT(FF_TextReport, FF_Dialog, nullptr, 0)

FF_TextReport::FF_TextReport(FXWindow *owner, const FXString &title, const FXString &report)
    : FF_Dialog(owner, title, DECOR_ALL, 0, 0, 0, 0, 10, 10, 10, 10, 4, 4) {
  auto *buttons = new FXHorizontalFrame(this, LAYOUT_SIDE_BOTTOM | LAYOUT_FILL_X | PACK_UNIFORM_WIDTH);
  new FXButton(buttons, FF_Tr("Ok"), nullptr, this, ID_ACCEPT,
               BUTTON_INITIAL | BUTTON_DEFAULT | FRAME_RAISED | FRAME_THICK | LAYOUT_RIGHT, 0, 0, 0, 0, 12, 12, 3, 3);
  new FXHorizontalSeparator(this, SEPARATOR_GROOVE | LAYOUT_SIDE_BOTTOM | LAYOUT_FILL_X);
  auto *frame =
      new FXVerticalFrame(this, FRAME_SUNKEN | FRAME_THICK | LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0);
  text = new FXText(frame, nullptr, 0, TEXT_READONLY | TEXT_WORDWRAP | LAYOUT_FILL_X | LAYOUT_FILL_Y);
  text->setText(report);
  text->setVisibleColumns(60);
  // As tall as the report, but no taller than the screen allows: longer reports scroll.
  const FXint lines = std::max(1, report.contains('\n') + 1);
  const FXint wanted = std::max(kMinTextHeight, lines * text->getFont()->getFontHeight() + 8);
  const FXint chrome = buttons->getDefaultHeight() + 40;
  const FXint limit =
      std::min(kMaxHeight, getApp()->getRootWindow()->getHeight() * kScreenShareNumerator / kScreenShareDenominator);
  resize(kWidth, std::min(wanted + chrome, std::max(limit, kMinTextHeight + chrome)));
}

void FF_TextReport::showReport(FXWindow *owner, const FXString &title, const FXString &report) {
  // The box sizes itself to the report: it is run without the runner's fitting.
  FF_TextReport dialog(owner, title, report);
  ffRunModal(dialog);
}
