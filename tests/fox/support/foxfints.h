#pragma once
// The GUI program against the FinTS test server: the banking layer's setup dialog filled as
// a user fills it (a "fints" user of the server's bank with its address and certificate).
// The server's bank takes the same PIN and TAN as the scripted test bank (SessionAnswers).
#include <string>

class FOX16_DialogRunner;

namespace foxfints {

// The test server user's accounts.
extern const char *const kGiroIban;
extern const char *const kSavingsIban;

// Sends the command of the setup dialog's push button with that name.
void press(FOX16_DialogRunner *runner, const char *button);
// The text the setup dialog shows in the label (or text field) with that name.
std::string textOf(FOX16_DialogRunner *runner, const char *name);

// In the shown setup dialog: "New User", provider "fints", bank code, user id, customer id,
// server address, CA file and TAN method "921" typed, and saved → "" or what went wrong.
std::string enterUser(FOX16_DialogRunner *runner, const std::string &url, const std::string &caFile);

}  // namespace foxfints
