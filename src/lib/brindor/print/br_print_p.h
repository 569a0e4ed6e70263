#pragma once
#include <string>

// The print run's members, shared by the engine and the job print-out.
#include <print/br_print.h>
#include <print/br_print_box.h>
#include <print/br_print_page.h>
#include <velkano/html.h>

#ifndef BE_LOGDOMAIN
#define BE_LOGDOMAIN "be"
#endif
#ifndef BE_TEXTDOMAIN
#define BE_TEXTDOMAIN "brindor"
#endif

// A4 paper, 210 × 297 mm, in inches: 595.28 × 841.89 points.
constexpr double kA4WidthInches = 210 / 25.4, kA4HeightInches = 297 / 25.4;

// A new template page of that id and size in units.
BR_PRINT_PAGE *brNewTemplatePage(int id, int width, int height);
// Adds a box to a template page (what names it in the log) → the box, the page's.
BR_PRINT_BOX *brAddTemplateBox(BR_PRINT_PAGE *page, int id, int x, int y, int width, int height, int fontSize,
                               const char *what);

typedef struct BE_COMMODITY_LIST BE_COMMODITY_LIST;
typedef struct STV_VALUE STV_VALUE;
typedef struct VELK_DATE VELK_DATE;
typedef struct VELK_DB_NODE VELK_DB_NODE;

// How a print-out writes amounts and dates: the program's own way, or German ("1.234,56",
// "01.12.2026") for a template in German.
struct Style {
  bool german = false;
};
Style styleOf(const BR_PRINT_TABLEDESCR *descr);
// Sets the variable name of group to the date as the style writes it; nothing without a date.
void brSetPrintDate(VELK_DB_NODE *group, const char *name, const VELK_DATE *date, const Style &style);
// Sets the variable name of group to the amount with its currency as the style writes it;
// removes it without a value.
void brSetPrintAmount(VELK_DB_NODE *group, const char *name, const STV_VALUE *value, uint32_t commodityId,
                      const BE_COMMODITY_LIST *commodities, const Style &style);

typedef struct BE_BOOK BE_BOOK;
typedef struct BE_JOB BE_JOB;
// What the document of the job says of the other jobs of its task, read from the book. For a
// reminder, a payment or a cancellation: the group "invoice" of vars with the invoice it
// refers to ("code", "enterDate", "dueDate", "totalSum", "paidSum", "openSum"). For an
// invoice: "job/supplyDate", the date of the task's delivery, and "document/supply", the
// sentence naming the date of supply. → 0 (also for other jobs and a cancellation of no
// invoice), VELK_ERROR_NOT_FOUND for a reminder or payment that names no invoice (logged),
// or the read's code.
int brAddTaskVars(BE_BOOK *book, const BE_JOB *job, int incoming, const BE_COMMODITY_LIST *currencies,
                     const Style &style, VELK_DB_NODE *vars);

typedef struct BE_TAX_LIST BE_TAX_LIST;
// For an invoice of the business in another currency than the euro: the group "euro" of vars
// with the job's tax in euro per rate ("tax1", "tax2", ... in the order of the job's rate
// sums, each rounded once) and in total ("taxSum", their sum), the price used ("rate", one unit in euro), the
// invoice's "currency" and the "date" of the price → 0 (also for every other job),
// VELK_ERROR_NOT_FOUND when the book has no price of that day (logged, naming it).
int brAddEuroVars(BE_BOOK *book, const BE_JOB *job, int incoming, const BE_COMMODITY_LIST *currencies,
                  const BE_TAX_LIST *taxes, const Style &style, VELK_DB_NODE *vars);
// A number as the program writes it in the style ("1234.5" → "1.234,5" in German).
std::string brStyledNumber(const std::string &text, const Style &style);

struct BR_PRINT {
  BR_PRINT_DOC *docTemplate = nullptr;  // the caller's
  BR_PRINT_DOC *currentDoc = nullptr;   // owned: the pages of this run
  VELK_XML_CONTEXT *htmlCtx = nullptr;  // one reference
};
