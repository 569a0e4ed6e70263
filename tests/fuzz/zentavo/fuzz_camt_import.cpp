// Feeds arbitrary bytes to the camt reader.
#include "camt_import.h"
#include "statement_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  return fuzzStatementReader(zv::importCamt, data, size);
}
