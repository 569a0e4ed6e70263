#pragma once
// One deletion conflict in the conflicts dialog: its description on a light red label and
// one radio button per solution. The chosen solution is written into the conflict at once.
#include <fx.h>
#include <widgora/foxclass.h>

typedef struct BE_DBCONFLICT BE_DBCONFLICT;

class FF_ConflictWidget : public FXVerticalFrame {
  FXX_DECLARE(FF_ConflictWidget)
public:
  enum { ID_SOLUTION = FXVerticalFrame::ID_LAST, ID_LAST };

  // The conflict stays the caller's and must outlive the widget; its first solution is
  // selected.
  FF_ConflictWidget(FXComposite *parent, BE_DBCONFLICT *conflict, FXuint opts = 0);

  BE_DBCONFLICT *getConflict() const { return conflict; }
  // The 1-based position of the chosen solution.
  FXint getSelection() const { return selection; }

  long onCmdSolution(FXObject *, FXSelector, void *);

private:
  BE_DBCONFLICT *conflict = nullptr;
  FXint selection = 1;
  FXDataTarget target;
};
