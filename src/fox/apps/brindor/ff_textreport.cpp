#include "ff_textreport.h"

#include <algorithm>

#include <app/ff_tr.h>

namespace {

constexpr const char *kTextReportSettingsName = "FF_TextReport";
// The width the box opens with while no size is kept; the text wraps at it.
constexpr FXint kTextReportWidth = 560;
constexpr FXint kTextReportColumns = 60;
// The text shows the report's lines, at least this few and at most this many: a longer report
// is read by scrolling, so that the box fits a small screen and the OK button stays in reach.
constexpr FXint kTextReportMinRows = 6;
constexpr FXint kTextReportMaxRows = 30;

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
  text->setVisibleColumns(kTextReportColumns);
  text->setVisibleRows(std::clamp(report.contains('\n') + 1, kTextReportMinRows, kTextReportMaxRows));
  keepSettings(kTextReportSettingsName, FF_FallbackSize(0, kTextReportWidth));
}

void FF_TextReport::showReport(FXWindow *owner, const FXString &title, const FXString &report) {
  FF_TextReport dialog(owner, title, report);
  ffRunDialog(dialog, nullptr, nullptr);
}
