#pragma once
// The output file of a command that works on a database: what may be written, decided once
// for every writing command of the command-line programs.
typedef struct STV_DB STV_DB;

namespace console_program {

// Checks the target of an output file before the command does any work: → true, after
// telling the user on standard error, when path must not be written: it is the database's
// file or one of its side files, lies in the database's folder (db may be NULL), or names a
// folder, a pipe, a device or a write-protected file. The writers then write the file beside
// the target and rename it into place when whole, owner-only (velkano/outfile.h), which also
// removes what runs killed before left behind. dbWord names the database in the message
// ("book", "database").
bool outputFileRefused(const STV_DB *db, const char *dbWord, const char *path);

}  // namespace console_program
