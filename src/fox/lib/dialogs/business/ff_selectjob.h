#pragma once
// Lets the user pick one job of the open tasks of one side of the business: every open task
// is a row with its jobs below it, marked with their status icons, under an explanation the
// caller gives. Only a job can be chosen; with a task row selected Ok keeps the dialog open.
// The result is the job's id.
#include <widgora/foxclass.h>

#include <cstdint>

#include <app/ff_dialog.h>
#include <app/ff_dialogwidgets.h>

class FF_App;
class FF_JobTree;

class FF_SelectJob : public FF_Dialog {
  FXX_DECLARE(FF_SelectJob)
public:
  enum { ID_TREE = FF_Dialog::ID_LAST, ID_LAST };
  // The side shown: FLAG_INCOMING the buy side (tasks of received bills); without it the sell
  // side (callers name it with FLAG_OUTGOING).
  enum { FLAG_OUTGOING = 0x4000, FLAG_INCOMING = 0x8000 };

  FF_SelectJob(FF_App *app, FXWindow *owner, const FXString &title, const FXString &text, int flags,
               FXuint opts = DECOR_ALL);
  // The same dialog of the application, without an owner window.
  FF_SelectJob(FXApp *app, const FXString &title, const FXString &text, int flags, FXuint opts = DECOR_ALL);

private:
  friend FF_DialogEntries ffBuiltInDialogs();  // the one caller; others go through ffDialogs()
  // Runs the dialog → true when the user chose a job, its id written to *jobId; false after
  // Cancel (*jobId unchanged). Nothing is preselected.
  static bool selectJob(FF_App *app, FXWindow *owner, const FXString &title, const FXString &text, uint32_t *jobId,
                        int flags);
  // The same on the application, without an owner window.
  static bool selectJobOnApp(FXApp *app, const FXString &title, const FXString &text, uint32_t *jobId, int flags);

public:
  // The kept size and columns; without kept ones the columns grow to their contents on
  // each fill.
  void init() override;

  // Fills the tree again from the open book (empty without one), sorted and expanded, and
  // selects the job (else the task) that was current before.
  void reloadJobs();
  // 0 while the selected row is a job; VELK_ERROR_NOT_FOUND for no row or a task row. No
  // message: the dialog just stays open.
  int checkInput(bool quiet) override;
  // The id of the selected row's job (0 for a task row) → 0; VELK_ERROR_NOT_FOUND, nothing
  // written, without a selected row.
  int getSelectedJobId(uint32_t *id) const;

  bool isIncoming() const { return (flags & FLAG_INCOMING) != 0; }

private:
  FF_DIALOG_WIDGET(FF_JobTree, jobTree, getJobTree);

  void setupWidgets(const FXString &text);

  FF_App *app = nullptr;
  int flags = 0;
  bool columnsKept = false;
};
