#pragma once
// Fills a job tree with the open tasks of one side of the business: each task a row with its
// jobs below it, every row with its status bits. The task page and the job picker show the
// same rows.
#include <fx.h>

typedef struct BE_BOOK BE_BOOK;
class FF_JobTree;

// Appends the book's open tasks of the buy side (incoming) or the sell side with their jobs
// and sorts the tree; the jobs belong to the tree afterwards. → 0, or the read's code (logged
// as "Error getting open bills (%d)"; nothing appended).
int ffAddOpenTasks(FF_JobTree *tree, BE_BOOK *book, bool incoming);

// Makes row the only selected row and the current one (no notification) and scrolls it into
// view.
void ffSelectOnlyRow(FF_JobTree *tree, FXFoldingItem *row);
