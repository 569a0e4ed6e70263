#pragma once
// A report of many lines (the database check's, one line per table) in a box that fits the
// screen: the text scrolls, so that the OK button stays within reach.
#include <fx.h>
#include <widgora/foxclass.h>

#include <app/ff_dialog.h>

class FF_TextReport : public FF_Dialog {
  FXX_DECLARE(FF_TextReport)
public:
  FF_TextReport(FXWindow *owner, const FXString &title, const FXString &report);

  FXText *getText() const { return text; }

  // Shows the report modally until the user closes it.
  static void showReport(FXWindow *owner, const FXString &title, const FXString &report);

private:
  FXText *text = nullptr;
};
