#pragma once
// The utility library and the object database for the life of a command-line program.

namespace console_program {

// Starts both libraries and ends them in reverse order; a program that starts more
// libraries on top ends those first.
class ConsoleLibraries {
public:
  ConsoleLibraries() = default;
  ~ConsoleLibraries();
  ConsoleLibraries(const ConsoleLibraries &) = delete;
  ConsoleLibraries &operator=(const ConsoleLibraries &) = delete;

  // → false after a message on standard error when a library did not start.
  bool init();

private:
  bool velkano_ = false;
  bool strovia_ = false;
};

}  // namespace console_program
