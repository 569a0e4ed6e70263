#pragma once
// The end of a command's standard output.

namespace console_program {

// Flushes standard output. When that or an earlier write to it failed (a full disk, a closed
// descriptor) a command that ended with 0 has not delivered its output: → failureStatus
// after a message on standard error. Otherwise → status.
int finishStandardOutput(int status, int failureStatus);

// The exit status a program documents: a command's status from 0 to highest stays; any other
// (an engine's negative code, which the system would report modulo 256) → fallback, after a
// log line naming it.
int documentedStatus(int status, int highest, int fallback);

}  // namespace console_program
