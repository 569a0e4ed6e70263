#include <dialogs/sessions/ff_sessiondlg.h>

#include <algorithm>

#include <engine/lib/book/be_book.h>
#include <strovia/db.h>
#include <strovia/holders.h>
#include <velkano/error.h>
#include <velkano/logger.h>
#include <widgora/question.h>

#include <app/ff_app.h>
#include <app/ff_errorbox.h>
#include <app/ff_touchedrecords.h>
#include <app/ff_tr.h>
#include <dialogs/sessions/ff_sessionlist.h>

namespace {

constexpr const char *kRollbackQuestion = FF_N_(
    "Rolling back the selected change and all changes\nafter that means that really all those changes\nwill be "
    "undone.\n\nThis action can NOT be undone!!\n\nIf you rollback to before the first session entry\nin the list "
    "then the whole database becomes empty!!\n\nAre you sure you want to undo the selected change and\nall changes "
    "after that one, removing all those changes\nirretrievably?");

BE_BOOK *openBook(FXApp *app) {
  auto *ffApp = dynamic_cast<FF_App *>(app);
  return ffApp ? ffApp->getBook() : nullptr;
}

// What the undo tells goes into the records it touched.
struct Undone {
  const BE_BOOK *book;
  FF_TouchedRecords touched;
};

void noteUndone(uint32_t tableId, uint32_t first, uint32_t last, void *data) {
  auto *undone = static_cast<Undone *>(data);
  undone->touched.note(undone->book, tableId, first, last);
}

}  // namespace

FXDEFMAP(FF_SessionDlg) FF_SessionDlgMap[] = {
    FXMAPFUNC(SEL_COMMAND, FF_SessionDlg::ID_ROLLBACK, FF_SessionDlg::onCmdRollback),
};
FXIMPLEMENT(FF_SessionDlg, FF_Dialog, FF_SessionDlgMap, ARRAYNUMBER(FF_SessionDlgMap))

FF_SessionDlg::FF_SessionDlg(FXWindow *owner, const FXString &title, FXuint opts) : FF_Dialog(owner, title, opts) {
  FXVerticalFrame *frame = ffDialogFrame(this);
  list = new FF_SessionList(frame, this, ID_LIST,
                            FOLDINGLIST_BROWSESELECT | FRAME_SUNKEN | FRAME_THICK | LAYOUT_FILL_X | LAYOUT_FILL_Y);
  new FXHorizontalSeparator(frame, SEPARATOR_GROOVE | LAYOUT_FILL_X);
  auto *row = new FXHorizontalFrame(frame, LAYOUT_FILL_X | PACK_UNIFORM_WIDTH, 0, 0, 0, 0, 0, 0, 0, 0);
  new ThemeButton(row, FF_Tr("Close"), nullptr, this, ID_CANCEL,
                  BUTTON_NORMAL | BUTTON_DEFAULT | BUTTON_INITIAL | LAYOUT_RIGHT);
  new ThemeButton(row, FF_Tr("Rollback"), nullptr, this, ID_ROLLBACK, BUTTON_NORMAL | LAYOUT_RIGHT);
  // Wide enough for all six columns (the fitted Timestamp column is wider than 100).
  keepSettings("FF_SessionDlg", FF_FallbackSize(0, 700, 400), list);
}

FF_SessionDlg::~FF_SessionDlg() = default;

bool FF_SessionDlg::editSessions(FXWindow *owner, const FXString &title) {
  FF_SessionDlg dialog(ffDialogOwner(owner), title, DECOR_ALL);
  ffRunDialog(
      dialog,
      [&] {
        dialog.readSessions();
        return 0;
      },
      nullptr);
  return false;
}

void FF_SessionDlg::readSessions() {
  list->clearItems();
  newestShown = 0;
  BE_BOOK *book = openBook(getApp());
  if (book == nullptr) return;
  stv::SessionDescrListPtr sessions(STV_SessionDescr_List_new());
  const int rv = STV_DB_GetRollbackSessions(BE_Book_GetDataBase(book), sessions.get());
  if (rv < 0) {
    FF_ShowErrorBox(getApp(), this, "Session Error",
                    ffStepErrorText("Unable to retrieve the list of rollback sessions (%d)", rv));
  } else {
    while (STV_SESSIONDESCR *d = STV_SessionDescr_List_First(sessions.get())) {
      newestShown = std::max<FXuint>(newestShown, STV_SessionDescr_GetSessionId(d));
      STV_SessionDescr_List_Del(d);
      list->addSession(d);
    }
  }
  FXint column = 0;
  bool up = true;
  if (ffSortArrow(list, column, up)) list->sortByColumn(column, up);
  list->selectNewestSession();
}

int FF_SessionDlg::rollback() {
  const STV_SESSIONDESCR *session = list->getFirstSelectedSession();
  BE_BOOK *book = openBook(getApp());
  if (session == nullptr || book == nullptr) return 0;
  const uint32_t id = STV_SessionDescr_GetSessionId(session);
  if (FXXQuestion(this, MBOX_YES_NO | MBOX_SAFE_DEFAULT, FF_Tr("Rollback Changes?"), FF_Tr(kRollbackQuestion)) !=
      MBOX_CLICKED_YES) {
    VELK_LOG_DEBUG(FF_LOG_DOMAIN, "Aborted");
    return 0;
  }
  Undone undone{book, {}};
  const int rv = STV_DB_UndoSessionsThroughTelling(BE_Book_GetDataBase(book), id, newestShown, noteUndone, &undone);
  if (rv == STV_ERROR_CHANGED)
    FF_ShowErrorBox(getApp(), this, "Session Error",
                    FF_Tr("Another program changed the book after this list was read, and a rollback would undo "
                          "its work too. Nothing was undone; the list now shows the book as it is."));
  else if (rv < 0)
    FF_ShowErrorBox(getApp(), this, "Session Error",
                    FXStringFormat(FF_Tr("Error undoing session %lu (%d)"), (unsigned long)id, rv));
  // Any table may have changed: every page follows the records the undo named, or reloads
  // (always after a failure, which keeps nothing it named).
  if (auto *app = dynamic_cast<FF_App *>(getApp())) {
    if (rv == 0)
      app->signalRecordsChanged(undone.touched);
    else
      app->signalTableChanged(0);
  }
  readSessions();
  return rv < 0 ? rv : 0;
}

long FF_SessionDlg::onCmdRollback(FXObject *, FXSelector, void *) {
  rollback();
  return 1;
}
