#pragma once
// The GUI program against the FinTS test server, driven as a user drives it: the banking
// layer's setup dialog (Extra > Online Banking Setup) makes a "fints" user of the server's
// bank with its address and certificate, lists its TAN methods and fetches its accounts;
// File > Create Database takes the fetched accounts into a new book; jobs of the book's bank
// accounts are queued and sent with the outbox page. The dialogs of the sessions are
// answered by foxtest::SessionAnswers (the server's bank takes the same PIN and TAN).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <fx.h>

class FOX16_DialogRunner;
class MainWindow;
typedef struct BE_BANKACCOUNT BE_BANKACCOUNT;
typedef struct BE_BANKACCOUNT_LIST BE_BANKACCOUNT_LIST;

namespace foxfints {

// The test server user's accounts and a payee.
extern const char *const kGiroIban;
extern const char *const kSavingsIban;
extern const char *const kPayeeIban;

// Clicks the setup dialog's push button with that name.
void press(FOX16_DialogRunner *runner, const char *button);
// The text the setup dialog shows in the label (or text field) with that name.
std::string textOf(FOX16_DialogRunner *runner, const char *name);

// In the shown setup dialog: "New User", provider "fints", bank code, user id, customer id,
// server address, CA file and TAN method "921" typed, and saved → "" or what went wrong.
std::string enterUser(FOX16_DialogRunner *runner, const std::string &url, const std::string &caFile);

// Gets the setup dialog at its steps "setup-user" (user saved, TAN methods listed) and
// "setup-accounts" (accounts fetched, their page shown): for pictures.
using SetupPictures = std::function<void(FOX16_DialogRunner *runner, const char *step)>;

// Extra > Online Banking Setup on the main window: the user entered, its TAN methods listed
// and its accounts fetched, then Ok → the status texts after listing and fetching and the
// accounts page's text; empty when the dialog did not show or the user was not stored.
std::vector<std::string> setUpUser(MainWindow *win, const std::string &url, const std::string &caFile,
                                   const SetupPictures &pictures = nullptr);

// File > Close, then File > Create Database at path: the setup wizard with every account of
// its bank page ticked → the number ticked; the new book is open when the wizard finished.
int createBookWithOnlineAccounts(MainWindow *win, const std::string &path);

// The book's own bank accounts with their balances (a new list).
BE_BANKACCOUNT_LIST *bankAccountsWithBalances(MainWindow *win);
// The bank account with that IBAN in the list, NULL when none.
const BE_BANKACCOUNT *findByIban(BE_BANKACCOUNT_LIST *list, const char *iban);

// Queues a request job (balance, statements) of the book's bank account with that IBAN, as
// the bank-account page's online update does → false when the account or its banking
// account is unknown.
bool queueRequest(MainWindow *win, const char *iban, int command);
// Stores a SEPA transfer of 126.65 EUR from the giro account to the payee in the book and
// queues it → its id, 0 on failure.
uint32_t queueTransfer(MainWindow *win);
// Shows the outbox page and presses its "send all".
void sendAll(MainWindow *win);

}  // namespace foxfints
