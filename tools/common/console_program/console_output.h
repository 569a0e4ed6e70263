#pragma once
// The end of a command's standard output.

namespace console_program {

// Flushes standard output. When that or an earlier write to it failed (a full disk, a closed
// descriptor) a command that ended with 0 has not delivered its output: → failureStatus
// after a message on standard error. Otherwise → status.
int finishStandardOutput(int status, int failureStatus);

}  // namespace console_program
