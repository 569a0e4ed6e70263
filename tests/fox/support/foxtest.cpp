/*
 * Keeps one application object usable across test cases and lets a test act while a modal dialog
 * blocks it. FoxTest detaches the book and listener from that shared object before and after each
 * case. Wizards and message boxes run event loops of their own, so what the test does to them is
 * queued through guitest beforehand and runs inside those loops. MessageBoxes shares its State
 * with a poll that keeps rescheduling itself until the destructor clears active.
 */
#include "foxtest.h"

#include <dialogs/ff_wizard.h>
#include <engine/lib/book/be_book.h>
#include <strovia/db.h>
#include <velkgui/fox16_dialogs.h>
#include <modules/ff_modulemanager.h>
#include <views/ff_grouptree.h>
#include "user_actions.h"

namespace foxtest {

namespace {
FXXApp *makeApp(const FXString &name) { return new FF_App(name, name); }
}  // namespace

// The factory must be set before guitest::app() first creates the object; the cast gives NULL if
// that object is not an FF_App.
FF_App *app() {
  guitest::setAppFactory(makeApp);
  return dynamic_cast<FF_App *>(guitest::app());
}

FF_ModuleManager *moduleManager() { return dynamic_cast<FF_ModuleManager *>(app()->getListener()); }

void FoxTest::SetUp() {
  brindortest::EngineTest::SetUp();
  FF_App *a = app();
  a->setBook(nullptr);
  a->setListener(nullptr);
  a->setBanking(nullptr);
  a->setRestartRequested(false);
  // Test cases may share one process: the settings start at their values of construction.
  a->setPdfViewer("");
  a->setEmailClient("");
  a->setShowBankAccountGraphs(true);
  a->setCacheMaxEntries(10000);
  a->setCacheMaxSize(10485760);
  a->setUsePasswordStore(true);
  a->setAcceptedMaturity(0);
  a->setEnableExperimentalModules(false);
  a->setDefaultAppSpecs(FF_App::defaultPdfViewers(), FF_App::defaultEmailClients());
}

void FoxTest::TearDown() {
  FF_App *a = app();
  a->setBook(nullptr);
  a->setListener(nullptr);
  guitest::flush();
  // An action left queued could otherwise run in a later test case of the same process.
  guitest::dropPendingActions();
  brindortest::EngineTest::TearDown();
}

std::string FoxTest::makeBook(const std::string &name) {
  std::vector<int> types;
  for (const int *t = BE_Book_GetTableIdList(nullptr); *t != BE_BOOK_TABLE_TYPE_END; t++) types.push_back(*t);
  EXPECT_TRUE(placeMadeBook(name, types));
  return url(name);
}

std::vector<std::string> treeLines(FXFoldingList *tree, const std::function<std::string(FXFoldingItem *)> &line) {
  std::vector<std::string> out;
  // Depth is the number of ancestors, so an item with two of them is indented by four blanks.
  for (FXFoldingItem *i = tree->getFirstItem(); i; i = FF_GroupTree::nextItem(i)) {
    int depth = 0;
    for (FXFoldingItem *p = i->getParent(); p; p = p->getParent()) depth++;
    out.push_back(std::string(2 * depth, ' ') + line(i));
  }
  return out;
}

std::vector<std::string> treeRows(FXFoldingList *tree) {
  return treeLines(tree, [](FXFoldingItem *i) { return std::string(i->getText().text()); });
}

std::vector<std::string> tabTitles(FXTabBook *tabs) {
  std::vector<std::string> titles;
  for (FXWindow *w = tabs->getFirst(); w; w = w->getNext())
    if (auto *item = dynamic_cast<FXTabItem *>(w)) titles.emplace_back(item->getText().text());
  return titles;
}

MessageBoxes::MessageBoxes() : state_(std::make_shared<State>()) { poll(state_); }

// The queued poll holds its own reference to the state, so it can still read active after this
// object is gone, and then stops.
MessageBoxes::~MessageBoxes() { state_->active = false; }

bool MessageBoxes::any(const std::string &titlePart) const {
  for (const Box &b : state_->boxes)
    if (b.title.find(titlePart) != std::string::npos) return true;
  return false;
}

std::vector<std::string> MessageBoxes::shown() const {
  std::vector<std::string> out;
  for (const Box &b : state_->boxes) out.push_back(b.title + ": " + b.text);
  return out;
}

// A wrong title fails the test but the button is still pressed.
void answerNextBox(const std::string &title, FXuint button) {
  guitest::laterWithModal<FXMessageBox>([title, button](FXMessageBox *box) {
    EXPECT_EQ(title, std::string(box->getTitle().text()));
    useractions::press(box, button);
  });
}

std::vector<std::string> inputErrorBoxes(const char *text) {
  if (text == nullptr) return {};
  return {std::string("Input Error: ") + text};
}

void MessageBoxes::answer(const std::string &titlePart, FXuint button) { answer(titlePart, button, nullptr); }

// Answers are kept after use, and the last match wins: NO queued after YES for the same title
// gives NO.
void MessageBoxes::answer(const std::string &titlePart, FXuint button, std::function<void()> meanwhile) {
  state_->answers.push_back({titlePart, button, std::move(meanwhile)});
}

void MessageBoxes::poll(std::shared_ptr<State> state) {
  if (!state->active) return;
  FXWindow *modal = guitest::findModal();
  auto *box = dynamic_cast<FXMessageBox *>(modal);
  // The utility library's messages (VELK_Gui_ShowError and the like) on FOX.
  auto *message = dynamic_cast<FOX16_MessageDialog *>(modal);
  if (box || message) {
    auto *dialog = static_cast<FXDialogBox *>(modal);
    Box b;
    b.title = dialog->getTitle().text();
    // FXButton derives from FXLabel, so buttons must be excluded or a caption could be taken for
    // the message.
    if (auto *label = guitest::findChild<FXLabel>(
            dialog, [](FXLabel *l) { return !l->getText().empty() && dynamic_cast<FXButton *>(l) == nullptr; }))
      b.text = label->getText().text();
    state->boxes.push_back(b);
    // Unless the test asks otherwise, Ok, or the box's safe answer where it asks a question.
    FXuint button = FXMessageBox::ID_CLICKED_OK;
    // The first button present wins, so a Yes/No/Cancel box gets No.
    for (FXuint safe : {FXMessageBox::ID_CLICKED_OK, FXMessageBox::ID_CLICKED_NO, FXMessageBox::ID_CLICKED_CANCEL})
      if (box && usersteps::buttonWithId(box, safe)) {
        button = safe;
        break;
      }
    // A copy, because meanwhile may itself call answer() and reallocate the list.
    std::function<void()> meanwhile;
    for (const Answer &a : state->answers)
      if (b.title.find(a.titlePart) != std::string::npos) {
        button = a.button;
        meanwhile = a.meanwhile;
      }
    if (meanwhile) meanwhile();
    // A FOX16_MessageDialog gets its first button whatever answer() asked for, though a matching
    // meanwhile has run.
    useractions::press(dialog, box ? button : (FXuint)FOX16_MessageDialog::ID_BUTTON1);
  }
  // Rescheduled only after the press, so this poll does not answer a box that meanwhile opens and
  // waits on.
  guitest::later([state] { poll(state); }, 20);
}

// The action is queued first because run() blocks; it has to end the wizard itself.
FXuint runWizard(FF_Wizard *wizard, const std::function<void(FXDialogBox *)> &action) {
  guitest::later([wizard, action] {
    guitest::flush();
    action(wizard);
  });
  return wizard->run() ? 1 : 0;
}

}  // namespace foxtest
