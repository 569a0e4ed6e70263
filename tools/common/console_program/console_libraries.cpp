// Start and end of the libraries every command-line program uses.
#include "console_program/console_libraries.h"

#include <cstdio>

#include <strovia/init.h>
#include <velkano/init.h>

namespace console_program {

ConsoleLibraries::~ConsoleLibraries() {
  if (strovia_) STV_Fini();
  if (velkano_) VELK_Fini();
}

bool ConsoleLibraries::init() {
  if (VELK_Init() != 0) {
    fprintf(stderr, "ERROR: Unable to init Velk.\n");
    return false;
  }
  velkano_ = true;
  if (STV_Init() != 0) {
    fprintf(stderr, "ERROR: Unable to init Strovia.\n");
    return false;
  }
  strovia_ = true;
  return true;
}

}  // namespace console_program
