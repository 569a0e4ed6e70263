/*
 * Connects the radio buttons of one conflict to the integer selection through an FXDataTarget. A
 * click makes the target store the button's number in selection and then send ID_SOLUTION to the
 * widget, whose handler copies the number into the conflict.
 */
#include <dialogs/ff_conflictwidget.h>

#include <engine/lib/book/be_dbconflict.h>
#include <engine/lib/book/be_dbconflictsolution.h>
#include <velkgui/fox16_html.h>

#include <app/ff_dialog.h>

namespace {
constexpr FXColor kConflictColor = FXRGB(255, 166, 166);
}

FXDEFMAP(FF_ConflictWidget) FF_ConflictWidgetMap[] = {
    FXMAPFUNC(SEL_COMMAND, FF_ConflictWidget::ID_SOLUTION, FF_ConflictWidget::onCmdSolution),
};

FXIMPLEMENT(FF_ConflictWidget, FXVerticalFrame, FF_ConflictWidgetMap, ARRAYNUMBER(FF_ConflictWidgetMap))

FF_ConflictWidget::FF_ConflictWidget(FXComposite *parent, BE_DBCONFLICT *conflict, FXuint opts)
    : FXVerticalFrame(parent, opts, 0, 0, 0, 0, 4, 4, 4, 4, 4, 4),
      conflict(conflict),
      target(selection, this, ID_SOLUTION) {
  const char *text = BE_DbConflict_GetText(conflict);
  // Wrapped at the list's width: the scrolled list never grows wider than the dialog for it.
  FOX16_HtmlLabel *label = ffExplanation(this, text ? text : "");
  label->setBackColor(kConflictColor);
  // Matches the initial value of selection, so a conflict the user never clicks still carries
  // solution 1.
  BE_DbConflict_SetSelectedSolutionIndex(conflict, 1);
  int i = 1;
  for (BE_DBCONFLICTSOLUTION *s = BE_DbConflictSolution_List_First(BE_DbConflict_GetSolutionList(conflict)); s;
       s = BE_DbConflictSolution_List_Next(s), i++) {
    const char *solutionText = BE_DbConflictSolution_GetText(s);
    // The data target reads ID_OPTION + i as the value i: the second solution sends ID_OPTION + 2
    // and selection becomes 2.
    auto *radio = new FXRadioButton(this, solutionText ? solutionText : "", &target, FXDataTarget::ID_OPTION + i,
                                    FXuint(RADIOBUTTON_NORMAL) | JUSTIFY_LEFT | LAYOUT_FILL_X, 0, 0, 0, 0, 2, 2, 2, 2);
    radio->setCheck(i == selection);  // shown before the data target's first update
  }
}

long FF_ConflictWidget::onCmdSolution(FXObject *, FXSelector, void *) {
  // The target stores the new value before it forwards the command, so selection is already
  // current here.
  BE_DbConflict_SetSelectedSolutionIndex(conflict, selection);
  return 1;
}
