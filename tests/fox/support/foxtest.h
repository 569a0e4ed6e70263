#pragma once
// Support for the tests of the GUI program: the process's application object is an FF_App,
// the engine runs on a temporary user data folder, books are made on disk, and message
// boxes that code under test opens are answered and recorded.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <app/ff_app.h>

class FF_ModuleManager;

#include "brindor_test_support.h"
#include "guitest.h"

class FF_Wizard;

namespace foxtest {

// The process's application object, created on first use.
FF_App *app();
// The module manager the application object broadcasts to, or NULL.
FF_ModuleManager *moduleManager();

// The engine on a temporary user data folder, and the application object in its state
// after construction (no book, no module manager, settings at their defaults).
class FoxTest : public brindortest::EngineTest {
protected:
  void SetUp() override;
  void TearDown() override;

  // URL of a book "dir://<home>/<name>" created with every table (closed again).
  std::string makeBook(const std::string &name = "book");
  std::string url(const std::string &name) { return "dir://" + home_.file(name); }
};

// Runs wizard as the program does (FF_Wizard::run) while action runs once it is shown
// → 1 when finished, 0 when cancelled.
FXuint runWizard(FF_Wizard *wizard, const std::function<void(FXDialogBox *)> &action);

// The lines line(item) of a tree's items in depth-first order (open or closed), children
// indented by two blanks per level.
std::vector<std::string> treeLines(FXFoldingList *tree, const std::function<std::string(FXFoldingItem *)> &line);
// The labels of a tree's items as treeLines gives them.
std::vector<std::string> treeRows(FXFoldingList *tree);

// The titles of a tab book's tabs, in order.
std::vector<std::string> tabTitles(FXTabBook *tabs);

// What MessageBoxes::shown() holds after one "Input Error" box with text; nothing for NULL.
std::vector<std::string> inputErrorBoxes(const char *text);

// Queues the answer button (FXMessageBox::ID_CLICKED_...) to the next message box, which must
// be titled title.
void answerNextBox(const std::string &title, FXuint button);

// While it lives, every message box that opens (the toolkit's and the utility library's
// messages) is recorded and answered with its first button (OK), or a toolkit box with the
// button set by answer(). A test that answers a question box must do it here, not with a
// second poller for message boxes: the two would race for each box.
class MessageBoxes {
public:
  struct Box {
    std::string title;
    std::string text;
  };
  MessageBoxes();
  ~MessageBoxes();
  const std::vector<Box> &boxes() const { return state_->boxes; }
  bool any(const std::string &titlePart) const;
  // The boxes opened so far, each as "title: text", in order.
  std::vector<std::string> shown() const;
  // Answers the toolkit's boxes whose title holds titlePart with button (FXMessageBox::ID_CLICKED_…).
  void answer(const std::string &titlePart, FXuint button);
  // The same, running meanwhile (while the box is up, before it is answered) what happens
  // elsewhere as the user reads it: another program writing, the window losing the focus.
  void answer(const std::string &titlePart, FXuint button, std::function<void()> meanwhile);

private:
  struct Answer {
    std::string titlePart;
    FXuint button;
    std::function<void()> meanwhile;
  };
  struct State {
    bool active = true;
    std::vector<Box> boxes;
    std::vector<Answer> answers;
  };
  static void poll(std::shared_ptr<State> state);
  std::shared_ptr<State> state_;
};

}  // namespace foxtest
