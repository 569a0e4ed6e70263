#pragma once
// Reconciliation of the transfers the book sent with the booked statements that show them:
// single transfers first, then groups of transfers booked as one statement for their total.
typedef struct BE_BOOK BE_BOOK;

// Runs the single pass and then the group pass. With lock not 0 every reconciled transfer or
// group is written in an edit of its own; with 0 the caller holds the edit. 0 or the error
// that stopped a pass.
int BE_ReconTransfers_ReconTransfers(BE_BOOK *book, int lock);
