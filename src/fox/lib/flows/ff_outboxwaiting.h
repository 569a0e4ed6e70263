#pragma once
// What becomes of outbox jobs that have not reached the bank: the question before the book
// closes or the program ends while jobs wait, and, when a book opens, the book transfers
// marked queued for which no job waits in the outbox (the program ended before sending
// them), which the user queues again or marks aborted.
#include <fx.h>

class FF_App;
class FOX16_MessageDialog;

// The jobs of the application's outbox that have not gone to the bank (new or queued).
int ffWaitingJobCount(FF_App *app);

enum class FF_WaitingJobsAnswer { Send, Discard, Stay };

// The question about count waiting jobs ("Send Now", "Discard", "Stay"; Stay is the
// default), built but not run, for the caller to execute or show.
FOX16_MessageDialog *ffNewWaitingJobsQuestion(FXWindow *owner, int count);
// Asks what becomes of the waiting jobs; a question closed without an answer stays.
FF_WaitingJobsAnswer ffAskAboutWaitingJobs(FXWindow *owner, int count);

// The question about count transfers marked queued without a job ("Queue Again", "Mark
// Aborted"; Mark Aborted is the default), built but not run; names lists the transfers.
FOX16_MessageDialog *ffNewOrphanedTransfersQuestion(FXWindow *owner, int count, const FXString &names);
// Finds the book's transfers marked queued for which the outbox holds no job and asks the
// user: queued again they get a job each (a transfer that cannot be queued is marked
// aborted, as at its first queuing); otherwise, and when the question is closed without an
// answer, each is marked aborted, so that none keeps a promise nothing keeps. → the number
// of transfers found, or the book's error.
int ffSettleOrphanedTransfers(FF_App *app, FXWindow *owner);
