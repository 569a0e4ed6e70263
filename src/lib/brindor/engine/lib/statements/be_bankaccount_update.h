#pragma once
// Bringing the link and the identifying data of the book's own bank accounts up to date
// from the banking layer's account specs.
typedef struct BE_BOOK BE_BOOK;
typedef struct ZV_BANKING ZV_BANKING;

// The number of bank accounts written, or a negative code; 0 with a NULL book or banking.
int BE_Book_UpdateBankAccounts(BE_BOOK *book, ZV_BANKING *banking);
