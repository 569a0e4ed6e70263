// Feeds arbitrary bytes to the camt reader, as a statement file is read.
#include <string_view>

#include "camt_import.h"
#include "statement_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  return fuzzStatementReader(
      [](const zv::StatementProfile &profile, std::string_view text, ZV_IMEXPORTER_CONTEXT *context,
         zv::StatementError *error) { return zv::importCamt(profile, text, context, error); },
      data, size);
}
