#pragma once
// The log and the translations of a command-line program.

namespace console_program {

// Opens the default log on the console under ident, showing warnings and worse.
void openConsoleLog(const char *ident);

// Binds domain to the catalogues under "share/locale" → false after a logged error.
bool bindTextDomainFolder(const char *domain);
// Has domain's translations handed out in UTF-8; a failure is logged.
void setTextDomainCodeset(const char *domain);

}  // namespace console_program
