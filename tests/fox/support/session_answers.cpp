/*
 * A chain of timed polls answers whichever modal window is up. Each poll queues the next one,
 * tells the window's kind by dynamic_cast, records it in the shared State unless it is a progress
 * dialog, and then types or clicks as the State's switches say. The switches are read at each
 * window, so a test may change them between two dialogs.
 */
#include "session_answers.h"

#include <algorithm>

#include <dialogs/ff_edittransactions.h>
#include <dialogs/ff_selectbankaccount.h>
#include <dialogs/tan/ff_flickerdialog.h>
#include <tables/ff_transactiontable.h>
#include <velkgui/fox16_dialogs.h>
#include <views/ff_bankaccounttree2.h>

#include "guitest.h"
#include "user_actions.h"

namespace foxtest {

SessionAnswers::SessionAnswers() : state_(std::make_shared<State>()) { poll(state_); }

// Clearing the flag is enough: the poll still queued holds its own share of the State, finds it
// inactive and queues no other.
SessionAnswers::~SessionAnswers() { state_->active = false; }

void SessionAnswers::poll(std::shared_ptr<State> s) {
  if (!s->active) return;
  // Queued first: an answer may open a nested modal window (Cancel asks a question), which
  // must be answered while the answer is still running.
  guitest::later([s] { poll(s); }, 20);
  FXWindow *modal = guitest::findModal();
  // The whole list is searched, not just its last entry: once a nested question has closed, its
  // dialog is the modal window again while its own answer still runs.
  if (modal == nullptr || std::find(s->answering.begin(), s->answering.end(), modal) != s->answering.end()) return;
  // Nested polls end before the one they interrupted, so pop_back removes this poll's own window.
  struct Answering {
    std::vector<FXWindow *> &list;
    Answering(std::vector<FXWindow *> &l, FXWindow *w) : list(l) { list.push_back(w); }
    ~Answering() { list.pop_back(); }
  } answering(s->answering, modal);
  auto *pin = dynamic_cast<FOX16_PasswordDialog *>(modal);
  auto *flicker = dynamic_cast<FF_FlickerDialog *>(modal);
  auto *edit = dynamic_cast<FF_EditTransactions *>(modal);
  // The window is already listed here, so a hook that runs events does not get it answered early.
  if ((pin || flicker || edit) && s->onShown) s->onShown(static_cast<FXDialogBox *>(modal));
  if (pin) {
    s->seen.push_back("pin");
    if (s->cancelPin) {
      useractions::clickCancel(pin);
    } else {
      usersteps::retype(pin->getField(), s->pin);
      useractions::clickOk(pin);
    }
  } else if (flicker) {
    s->seen.push_back("flicker");
    if (s->cancelTan) {
      useractions::clickCancel(flicker);
    } else {
      usersteps::retype(flicker->getTanField(), "123456");
      useractions::clickOk(flicker);
    }
  } else if (edit) {
    s->seen.push_back("transactions " + std::to_string(edit->getTable()->getNumberOfRows()));
    useractions::press(edit, s->acceptTransactions ? FXDialogBox::ID_ACCEPT : FXDialogBox::ID_CANCEL);
  } else if (auto *select = dynamic_cast<FF_SelectBankAccount *>(modal)) {
    FF_BankAccountTree2 *tree = select->getTree();
    s->seen.push_back("select " + std::to_string(tree->getNumItems()));
    // Walks down the tree past group rows to the first item that carries an object. If there is
    // none, Ok is pressed with the selection unchanged.
    if (s->acceptAccount)
      for (FXFoldingItem *i = tree->getFirstItem(); i; i = i->getBelow())
        if (FF_GroupTree2::itemData(i, FF_GroupTree2::ITEM_TYPE_OBJECT)) {
          tree->selectItem(i);
          break;
        }
    useractions::press(select, s->acceptAccount ? FXDialogBox::ID_ACCEPT : FXDialogBox::ID_CANCEL);
  } else if (auto *box = dynamic_cast<FXMessageBox *>(modal)) {
    s->seen.push_back("box " + std::string(box->getTitle().text()));
    // FXButton derives from FXLabel, so buttons are ruled out, as are labels without text, such as
    // an icon's. A box with no other label adds nothing to boxTexts, which may then be shorter
    // than the "box" entries in seen.
    if (auto *label = guitest::findChild<FXLabel>(
            box, [](FXLabel *l) { return !l->getText().empty() && dynamic_cast<FXButton *>(l) == nullptr; }))
      s->boxTexts.push_back(label->getText().text());
    // The question whether a cancelled import is to be discarded is answered Yes.
    const bool question = box->getTitle() == "Cancel Booking Import";
    useractions::press(box, question ? FXMessageBox::ID_CLICKED_YES : FXMessageBox::ID_CLICKED_OK);
  } else if (auto *message = dynamic_cast<FOX16_MessageDialog *>(modal)) {
    s->seen.push_back("message " + std::string(message->getTitle().text()));
    useractions::press(message, FOX16_MessageDialog::ID_BUTTON1);
  } else if (auto *progress = dynamic_cast<FOX16_ProgressDialog *>(modal)) {
    // A session's log kept open for its warnings or errors is read and closed.
    useractions::press(progress, FOX16_ProgressDialog::ID_CLOSE);
  }
}

}  // namespace foxtest
