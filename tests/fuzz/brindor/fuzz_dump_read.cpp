// Feeds arbitrary bytes as a book dump to the dump reader, inside an edit of an empty book
// that is then discarded: whatever the file holds, the reader returns, and leaves nothing
// behind once the edit is discarded.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <engine/be_engine.h>
#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_book_open.h>
#include <engine/lib/exchange/xml/be_xml.h>
#include <strovia/strovia.h>
#include <velkano/logger.h>

namespace {

struct Fixture {
  std::string folder;
  std::string dump;
  BE_BOOK *book = nullptr;
};

// One empty book with every table, made once for the whole run.
Fixture &fixture() {
  static Fixture f = [] {
    Fixture made;
    char pattern[] = "/tmp/fuzz-dump-XXXXXX";
    if (!mkdtemp(pattern)) abort();
    made.folder = pattern;
    made.dump = made.folder + "/dump.xml";
    if (STV_Init() < 0) abort();
    BE_Init(nullptr);
    // Refused dumps are logged; keep the run quiet.
    for (const char *domain : {static_cast<const char *>(nullptr), "be", "strovia", VELK_LOGDOMAIN})
      VELK_Logger_SetLevel(domain, VELK_LoggerLevel_Emergency);
    STV_DB *db = nullptr;
    if (STV_DbFactory(("dir://" + made.folder + "/book").c_str(), &db) < 0) abort();
    made.book = BE_Book_new(db);
    STV_DB_free(db);
    if (BE_Book_Create(made.book, 0) < 0 || BE_Book_Open(made.book, BE_BOOK_FLAGS_READWRITE) < 0 ||
        BE_Book_OpenTables(made.book, BE_BOOK_FLAGS_READWRITE) < 0)
      abort();
    return made;
  }();
  return f;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  Fixture &f = fixture();
  FILE *out = fopen(f.dump.c_str(), "wb");
  if (!out) abort();
  if (size && fwrite(data, 1, size, out) != size) abort();
  fclose(out);
  if (BE_Book_BeginEdit(f.book, 0) < 0) abort();
  BE_Book_ReadXml(f.book, f.dump.c_str(), 1);
  if (BE_Book_EndEdit(f.book, BE_BOOK_FLAGS_ABORT) < 0) abort();
  return 0;
}
