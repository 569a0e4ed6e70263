#pragma once
// The item lines of the job editor: which columns a job type shows on which side, the
// letter its generated codes begin with, and the running total of its lines. The table ends
// with one empty line for the next item, which is never part of the job.
#include <vector>

#include <fx.h>

#include <engine/lib/book/be_ratesums.h>
#include <strovia/holders.h>

class FF_ItemTable;
typedef struct BE_ITEM BE_ITEM;

// Releases (5) and deliveries (6) list goods only: no tax, no sums, no total, no currency check.
bool ffJobShowsTotals(int jobType);

// The item table's column types: Code, Memo, then with totals the side's Tax, then Amount,
// then with totals the side's Net Sum, Tax Sum and Total (buy prices when incoming, else sell
// prices).
std::vector<int> ffJobItemColumns(bool showTotals, bool incoming);

// The first letter of a generated code by job type ("A" request ... "K" cancellation, "R"
// invoice); NULL for a type without one.
const char *ffJobCodePrefix(int jobType);

// The item of every line but the last (the empty one), in table order; lines without an item
// are left out.
std::vector<const BE_ITEM *> ffJobItemLines(const FF_ItemTable *table);

// The lines' sums per tax rate (buy side when incoming, else sell side), each rate's tax
// computed once from its net.
be::RateSumsPtr ffJobItemsRateSums(const FF_ItemTable *table, bool incoming);
// The gross total of the lines: their net sums plus the tax per rate.
stv::ValuePtr ffJobItemsTotal(const FF_ItemTable *table, bool incoming);

// The total of the lines for the job editor's Total label: the amount with the currency of
// the lines (the table's default, the job's or partner's, while no line names one); the
// plain amount when the lines' currencies differ.
FXString ffJobItemsTotalText(const FF_ItemTable *table, bool incoming);
