#pragma once
// Answers the dialogs of online-banking sessions and imports from the event loop while it
// lives, as the user of the test banks answers them: the PIN "12345" (or another), the flicker TAN
// "123456" (or a cancel of either), the bank-account choice with the first account, the
// transactions to book (or a cancel of either, confirmed), message boxes accepted and a session
// log kept open closed. Records what it
// saw: "pin", "flicker", "select <n accounts>", "transactions <n>", "box <title>",
// "message <title>".
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <fx.h>

namespace foxtest {

class SessionAnswers {
public:
  struct State {
    bool active = true;
    bool cancelPin = false;
    // The PIN typed (the test bank's is "12345").
    std::string pin = "12345";
    bool cancelTan = false;
    bool acceptAccount = true;
    bool acceptTransactions = true;
    std::vector<std::string> seen;
    // The text of each message box, in order.
    std::vector<std::string> boxTexts;
    // Gets each PIN, TAN and transactions dialog before it is answered (for pictures).
    std::function<void(FXDialogBox *)> onShown;
    // The windows being answered now: a click's events run the next poll before the window
    // has taken it, and that poll must leave the window to the answer under way.
    std::vector<FXWindow *> answering;
  };
  SessionAnswers();
  ~SessionAnswers();
  SessionAnswers(const SessionAnswers &) = delete;
  SessionAnswers &operator=(const SessionAnswers &) = delete;
  State &state() { return *state_; }

private:
  static void poll(std::shared_ptr<State> state);
  std::shared_ptr<State> state_;
};

}  // namespace foxtest
