#pragma once
// One stored form per value: a signed 32-bit member is stored as the writers store it
// (-2147483648), never in the unsigned form of its bits (2147483648) that older dumps of
// other programs gave and earlier restores kept.
typedef struct BE_BOOK BE_BOOK;

// Rewrites every integer of a signed member's column stored in the unsigned form of its
// bits into the signed form, in the tables the book has open, in one edit of its own (none
// when nothing needs it) → the number of objects rewritten, or negative.
int BE_Book_MendSignedForms(BE_BOOK *book);
