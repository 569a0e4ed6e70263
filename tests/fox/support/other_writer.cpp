// Another program on a book, for the tests that need one beside the GUI. "change" changes
// one transaction's date or memo through the engine, against the version it reads in the
// same run, as a second brindor stores an edit; "transfer" changes a bank transfer's status or
// payee name and "partner" a partner's note the same way. "hold" begins an edit (the book's
// write lock is then this program's), creates FILE to say so and keeps the lock until FILE is
// removed (two minutes at most), then ends the edit without a change. Each ends 0; a failure
// is named on stderr and ends 1.
//
//   fox_other_writer URL change TRANSACTION-ID (date YYYYMMDD | memo TEXT)
//   fox_other_writer URL transfer TRANSFER-ID (status NUMBER | name TEXT)
//   fox_other_writer URL partner PARTNER-ID note TEXT
//   fox_other_writer URL hold FILE
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include <engine/be_engine.h>
#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_book_apply.h>
#include <engine/lib/book/be_book_edit_guard.h>
#include <engine/lib/book/be_book_families.h>
#include <engine/lib/book/be_book_open.h>
#include <engine/lib/book/be_book_replace.h>
#include <engine/lib/book/be_partner.h>
#include <engine/lib/book/be_statement.h>
#include <engine/lib/book/be_transaction.h>
#include <strovia/db.h>
#include <strovia/init.h>
#include <velkano/date.h>
#include <velkano/holders.h>

namespace {

int fail(const char *step, int rv) {
  fprintf(stderr, "fox_other_writer: %s (%d)\n", step, rv);
  return 1;
}

// Reads a record (read fills the holder's raw pointer), lets edit change a copy of it and
// stores the copy against the version read (store(changed, seen)), as a second program stores
// an edit.
template <typename Ptr, typename Read, typename Dup, typename Edit, typename Store>
int changeRecord(const char *readStep, Read read, Dup dup, Edit edit, Store store) {
  typename Ptr::pointer raw = nullptr;
  int rv = read(&raw);
  Ptr seen(raw);
  if (rv < 0) return fail(readStep, rv);
  Ptr changed(dup(seen.get()));
  edit(changed.get());
  rv = store(changed.get(), seen.get());
  return rv < 0 ? fail("store the change", rv) : 0;
}

int change(BE_BOOK *book, uint32_t id, const char *field, const char *value) {
  return changeRecord<be::TransactionPtr>(
      "read the transaction",
      [&](BE_TRANSACTION **raw) {
        int rv = BE_Book_ReadTransaction(book, BE_BOOK_TABLE_TYPE_TRANSACTION, id, raw);
        return rv >= 0 ? BE_Book_ReadTransactionSubObjects(book, *raw) : rv;
      },
      BE_Transaction_dup,
      [&](BE_TRANSACTION *t) {
        if (strcmp(field, "date") == 0) {
          velk::DatePtr date(VELK_Date_fromString(value));
          BE_Transaction_SetDate(t, date.get());
        } else {
          BE_Transaction_SetMemo(t, value);
        }
        BE_Transaction_AddRuntimeFlags(t, BE_TRANSACTION_RTFLAGS_MODIFIED);
      },
      [&](BE_TRANSACTION *changed, BE_TRANSACTION *seen) { return BE_Book_ApplyTransaction(book, changed, seen, 1); });
}

int changeTransfer(BE_BOOK *book, uint32_t id, const char *field, const char *value) {
  return changeRecord<be::StatementPtr>(
      "read the transfer",
      [&](BE_STATEMENT **raw) { return BE_Book_ReadStatement(book, BE_BOOK_TABLE_TYPE_BANKTRANSFER, id, raw); },
      BE_Statement_dup,
      [&](BE_STATEMENT *st) {
        if (strcmp(field, "status") == 0)
          BE_Statement_SetStatus(st, atoi(value));
        else
          BE_Statement_SetRemoteName(st, value);
      },
      [&](BE_STATEMENT *changed, BE_STATEMENT *seen) {
        return BE_Book_ReplaceStatement(book, BE_BOOK_TABLE_TYPE_BANKTRANSFER, changed, seen, 1);
      });
}

int changePartner(BE_BOOK *book, uint32_t id, const char *value) {
  return changeRecord<be::PartnerPtr>(
      "read the partner",
      [&](BE_PARTNER **raw) {
        int rv = BE_Book_ReadPartner(book, BE_BOOK_TABLE_TYPE_PARTNER, id, raw);
        return rv >= 0 ? BE_Book_ReadPartnerSubObjects(book, *raw) : rv;
      },
      BE_Partner_dup, [&](BE_PARTNER *p) { BE_Partner_SetNote(p, value); },
      [&](BE_PARTNER *changed, BE_PARTNER *seen) { return BE_Book_ApplyPartner(book, changed, seen, 1); });
}

// The change the arguments name (after URL and the word), on the open book.
int changeNamed(BE_BOOK *book, char **argv) {
  const uint32_t id = (uint32_t)strtoul(argv[3], nullptr, 10);
  if (strcmp(argv[2], "transfer") == 0) return changeTransfer(book, id, argv[4], argv[5]);
  if (strcmp(argv[2], "partner") == 0) return changePartner(book, id, argv[5]);
  return change(book, id, argv[4], argv[5]);
}

int hold(BE_BOOK *book, const char *file) {
  be::EditGuard edit(book, 1);
  int rv = edit.begin();
  if (rv < 0) return fail("begin an edit", rv);
  std::ofstream(file) << "held\n";
  for (int waited = 0; access(file, F_OK) == 0 && waited < 120000; waited += 10) usleep(10000);
  rv = edit.finish();
  return rv < 0 ? fail("end the edit", rv) : 0;
}

int run(int argc, char **argv) {
  STV_DB *db = nullptr;
  int rv = STV_DbFactory(argv[1], &db);
  if (rv < 0) return fail("reach the book", rv);
  be::BookPtr book(BE_Book_new(db));
  STV_DB_free(db);  // the book holds its own reference
  rv = BE_Book_Open(book.get(), BE_BOOK_FLAGS_READWRITE);
  if (rv >= 0) rv = BE_Book_OpenTables(book.get(), BE_BOOK_FLAGS_READWRITE);
  if (rv < 0) return fail("open the book", rv);
  const int done = argc == 4 ? hold(book.get(), argv[3]) : changeNamed(book.get(), argv);
  rv = BE_Book_Close(book.get(), 0);
  return done != 0 ? done : rv < 0 ? fail("close the book", rv) : 0;
}

bool usable(int argc, char **argv) {
  if (argc == 4) return strcmp(argv[2], "hold") == 0;
  if (argc != 6) return false;
  const auto is = [](const char *arg, const char *word) { return strcmp(arg, word) == 0; };
  if (is(argv[2], "change")) return is(argv[4], "date") || is(argv[4], "memo");
  if (is(argv[2], "transfer")) return is(argv[4], "status") || is(argv[4], "name");
  return is(argv[2], "partner") && is(argv[4], "note");
}

}  // namespace

int main(int argc, char **argv) {
  if (!usable(argc, argv)) {
    fprintf(stderr,
            "usage: fox_other_writer URL change TRANSACTION-ID (date YYYYMMDD | memo TEXT)\n"
            "       fox_other_writer URL transfer TRANSFER-ID (status NUMBER | name TEXT)\n"
            "       fox_other_writer URL partner PARTNER-ID note TEXT\n"
            "       fox_other_writer URL hold FILE\n");
    return 2;
  }
  if (STV_Init() < 0 || BE_Init(nullptr) < 0) return fail("start the engine", -1);
  const int rv = run(argc, argv);
  BE_Fini();
  STV_Fini();
  return rv;
}
