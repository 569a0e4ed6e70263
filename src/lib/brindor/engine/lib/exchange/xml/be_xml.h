#pragma once
// The XML dump of a whole book: every stored object of every table, column by column, in
// the database's own column types. Written by BE_Book_WriteXml, read back into an empty
// book by BE_Book_ReadXml.
//
//   <?xml version="1.0" encoding="utf-8"?>
//   <brindor>
//   <table name="commodity">
//     <object id="3">
//       <column name="id">3</column>
//       <column name="name">Euro &amp; Cent</column>
//     </object>
//   </table>
//   ...
//   </brindor>
//
// Every table of the book's table order appears once, also when empty; objects in the
// database's order with their object id; every column of the table in column order, one
// line each. Column texts: integers in decimal, texts XML-escaped (a carriage return as
// "&#13;"), binary data as upper-case hex pairs separated by blanks, dates "YYYYMMDD",
// timestamps "YYYYMMDD-hhmmss" in UTC, exact values in their exact text. A text that XML
// cannot carry (not UTF-8, control characters other than TAB, LF and CR) is written as the
// hexadecimal pairs of its bytes on an element marked encoding="hex". An unset field
// (and an empty text) is an element without text and reads back unset. The reader also
// takes older dumps: a bare "<?xml ?>" or no declaration, objects without id (added under
// their record id, or one the database chooses when they have none). After a restore every
// id counter is at least the highest id of its table, and a dump without account balances
// gets them computed from its splits.

#include <cstdint>

typedef struct BE_BOOK BE_BOOK;
typedef struct BE_BOOK_ID_CHECKS BE_BOOK_ID_CHECKS;
typedef struct BE_BOOK_RECORD_CHECKS BE_BOOK_RECORD_CHECKS;
typedef struct STV_DB_OBJECT_CHECKS STV_DB_OBJECT_CHECKS;

// Writes the dump of the open book to path (mode 0600). The dump is written to a new file
// beside path that replaces path only when complete: on failure an older file at path
// stays as it was and nothing else is left behind.
// openTables non-zero: each table is opened read-only for its dump and closed after it;
// 0: every table must be open already. → 0, VELK_ERROR_IO on file errors, or the code of the first
// failing table.
int BE_Book_WriteXml(BE_BOOK *book, const char *path, int openTables);
// As BE_Book_WriteXml, showing the dump's progress in the installed GUI's progress display
// progressId (0: none, as BE_Book_WriteXml): one step per table of the book's table order
// (BE_Book_GetTableIdList), the display kept answering every few thousand objects. → as
// BE_Book_WriteXml, or VELK_ERROR_USER_ABORTED when the user aborted there (no dump written).
int BE_Book_WriteXmlShowingProgress(BE_BOOK *book, const char *path, int openTables, uint32_t progressId);
// As BE_Book_WriteXml, handing every object it writes to ids (BE_Book_IdChecks_Take), to
// objects (STV_DB_ObjectChecks_Take) and to records (BE_Book_RecordChecks_Take), each table begun
// (and ended) there: the dump's check then reads no object again for them
// (STV_DB_CheckAfterRead, BE_Book_CheckRecordsOfDump).
int BE_Book_WriteXmlChecking(BE_BOOK *book, const char *path, int openTables, BE_BOOK_ID_CHECKS *ids,
                             STV_DB_OBJECT_CHECKS *objects, BE_BOOK_RECORD_CHECKS *records);

// Adds the objects of the dump at path to the tables of the open book. The caller holds
// the book's edit around the call and aborts it when the call fails. With
// doOpenAndCloseTables each table is opened (and created when missing) for its element and
// closed after it. → 0 when the whole file was read, otherwise negative (VELK_ERROR_BAD_DATA for a dump
// that does not read, the book's or database's code otherwise); the error is logged with
// the line of the dump where reading stopped.
int BE_Book_ReadXml(BE_BOOK *book, const char *path, int doOpenAndCloseTables);

// Whether the book just restored (inside the caller's edit) holds together as a book: →
// VELK_ERROR_BAD_DATA, the first fault logged, when records refer to missing ones (a split's
// transaction, account or commodity, an account's parent or currency, a balance's account) or
// a transaction does not sum to zero in each commodity, an account's parents come back to it,
// a split belongs to no transaction (id 0), or a currency's smallest unit is none
// (BE_Book_CheckSmallestUnits: a stored 100 would round every tax away); 0 when it is sound (splits in another
// commodity than their account's are); another code when it cannot be read. The programs'
// restores run it after BE_Book_ReadXml and abort their edit on a failure.
int BE_Book_CheckRestore(BE_BOOK *book);
