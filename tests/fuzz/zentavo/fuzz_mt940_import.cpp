// Feeds arbitrary bytes to the MT940 reader.
#include "mt940_import.h"
#include "statement_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  return fuzzStatementReader(zv::importMt940, data, size);
}
