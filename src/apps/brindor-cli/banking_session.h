#pragma once
// The banking library initialised around the work of one command.
#include <functional>

typedef struct ZV_BANKING ZV_BANKING;

namespace brindorcli {

// Initialises the banking library, runs work and deinitialises the library again → the
// exit status: 2 when the library does not start, work's status when it is not 0 (the
// library is then deinitialised all the same), 5 when the library does not end, else 0.
int runWithBanking(ZV_BANKING *banking, const std::function<int()> &work);

}  // namespace brindorcli
