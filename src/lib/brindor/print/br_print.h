#pragma once
// The print engine: a print run copies a page template, takes HTML texts into the boxes
// of its current page, adds pages on request and finally paints every page into a PDF or
// PostScript file. Also the two standard templates, finding a stored template by name and
// the print-out of a business job.
#include <cstdint>

#include <print/br_print_doc.h>
#include <print/br_print_table_descr.h>
#include <velkano/holders.h>

typedef struct BR_PRINT BR_PRINT;
typedef struct BE_COMMODITY_LIST BE_COMMODITY_LIST;
typedef struct BE_TAX_LIST BE_TAX_LIST;
typedef struct BE_JOB BE_JOB;
typedef struct BE_BOOK BE_BOOK;
typedef struct VELK_DB_NODE VELK_DB_NODE;
typedef struct VELK_BUFFER VELK_BUFFER;

// Result flags of BR_Print_CheckText.
#define BR_PRINT_CHECK_TOO_WIDE 0x1
#define BR_PRINT_CHECK_TOO_HIGH 0x2

// A run writing fileName on a copy of docTemplate (borrowed: keep it until the run is
// freed), or NULL when the template has no first page, its resolution or a page size lies
// outside the sane ranges (10 to 10000 units per inch, 1 to 14400 points a side), or the
// file cannot be created. Pages are the first page's size in points: its units times 72
// divided by the template's resolution. The file is written beside fileName and takes its
// place only when Finish succeeds: a failed or abandoned run leaves fileName as it was.
BR_PRINT *BR_Print_newForPdf(const char *fileName, BR_PRINT_DOC *docTemplate);
// The same writing PostScript (which shows no images).
BR_PRINT *BR_Print_newForPs(const char *fileName, BR_PRINT_DOC *docTemplate);
// Frees the run without painting anything (NULL is ignored).
void BR_Print_free(BR_PRINT *print);

// The run's template copy; its last page is the current page.
BR_PRINT_DOC *BR_Print_GetCurrentDoc(const BR_PRINT *print);
// Appends a folder to those searched for images.
void BR_Print_AddMediaPath(BR_PRINT *print, const char *folder);

// Whether text fits the box of that id on the current page: 0, else the BR_PRINT_CHECK_
// flags; VELK_ERROR_INVALID when the current page has no such box, the box does not lie on
// its page (font size from 1 unit to the page's height), its font is higher than the box or
// one line of its font does not fit it (the log names the box). Changes no box.
int BR_Print_CheckText(BR_PRINT *print, int boxId, const char *text);
// Puts a copy of text into the box (NULL clears it) → 0, or VELK_ERROR_INVALID when there is no such
// box.
int BR_Print_SetText(BR_PRINT *print, int boxId, const char *text);
// Adds a page made from the template's following page (or its first page) → 0.
int BR_Print_NextPage(BR_PRINT *print);
// When the text of the box boxId on the current page is higher than the box, opens as many
// pages as its rest needs, each with the same text in its box of that id showing the part
// below the one before (cut between lines). A picture or line higher than the box but not
// than the following page's box starts that page, the box on its own page left empty. → 0,
// or VELK_ERROR_INVALID when a page has no such box, the box cannot hold its text (see
// CheckText), or a part of the text is wider than the box or a picture or line higher than
// it and than the following page's box (the log names the box).
int BR_Print_ContinueText(BR_PRINT *print, int boxId);
// Paints every page, each box's text only inside its box, and completes the file → 0,
// VELK_ERROR_INVALID when a box with text cannot hold it (does not lie on its page, font
// higher than the box, or text, or its part on a continued page, larger than the box; the
// log names box and page), or VELK_ERROR_IO when the file could not be written or drawn on.
// Only free may follow.
int BR_Print_Finish(BR_PRINT *print);

// New templates for dpi units per inch (the caller frees them): A4 with one content box,
// and a two-page A4 letter with header, logo, address and content boxes.
BR_PRINT_DOC *BR_Print_GenerateTemplate_A4(double dpi);
BR_PRINT_DOC *BR_Print_GenerateTemplate_A4Letter(double dpi);
// The ready document template of business jobs (the caller frees it): a German A4 letter
// after DIN 5008 form B whose boxes print the sender ("sender/..."), the recipient in the
// window of a window envelope, the document's name ("document/name"), number and dates,
// and on every page the sender's tax and bank data and "Seite N von M" with the job number.
BR_PRINT_DOC *BR_Print_GenerateTemplate_JobLetter(double dpi);
// The first stored template ("*.db" below the user data folder's "templates/printdocs")
// named name (case ignored) → 0 with *pDoc (the caller frees it), or VELK_ERROR_NOT_FOUND.
int BR_Print_LoadDocTemplate(const char *name, BR_PRINT_DOC **pDoc);

// Prints a job with its items on a fresh run: the description's prologue, a table of the
// items with its columns and its epilogue flow over the pages' content boxes; the other
// boxes get their variables (page numbers, job data) replaced; then the run is finished.
// Texts taken from the job and its items are escaped as HTML. Every text may name the sums
// of the job's sell side: "job/netSum", "job/taxSum", "job/totalSum" (gross) and per tax
// rate "tax1/name", "tax1/rate", "tax1/net", "tax1/tax", "tax1/gross", "tax2/..." ("taxCount"
// rates), each rate's tax computed once from its net; "job/openSum" is the job's open sum.
// The tax-name columns show no name (see BR_Print_JobWithTaxes). → 0, or the first failing
// step's negative code (VELK_ERROR_INVALID when a page has no content box); the caller frees
// the run in every case.
int BR_Print_Job(BR_PRINT *print, const BR_PRINT_TABLEDESCR *tableDescr, const BE_COMMODITY_LIST *commodities,
                 const BE_JOB *job);
// The same, with the book's taxes naming the items' buy and sell taxes. A table row ("<tr"
// to "</tr>") of the prologue or epilogue that names "$(rate/...)" is printed once per tax
// rate, "rate" then standing for that rate's "taxN". Columns of the column list may carry
// their head after "=" ("value=Menge"); "sellUnitPrice" is a line's unit price (its net sum
// divided by its quantity for a line stored without one).
int BR_Print_JobWithTaxes(BR_PRINT *print, const BR_PRINT_TABLEDESCR *tableDescr, const BE_COMMODITY_LIST *commodities,
                          const BE_TAX_LIST *taxes, const BE_JOB *job);
// The same with further variables (groups and values copied beside the job's).
int BR_Print_JobWithVars(BR_PRINT *print, const BR_PRINT_TABLEDESCR *tableDescr, const BE_COMMODITY_LIST *commodities,
                         const BE_TAX_LIST *taxes, const BE_JOB *job, const VELK_DB_NODE *moreVars);
// Sets "document/number" of vars to the job's code (absent without one) and
// "document/title" to "document/name", "Nr." and the code (the name alone without code),
// as the print-out and the e-mail of a job's document name it.
void BR_Print_SetDocumentTitle(VELK_DB_NODE *vars, const BE_JOB *job);
// Whether the job's document needs a price the book lacks: an invoice of the business in
// another currency than the euro states its tax in euro too, converted with the book's price
// of its currency on its day → 1 and words naming the missing price ("price of JPY in
// EUR on 18.12.2026") appended to words (may be NULL); 0 when none is missing.
int BR_Print_MissingEuroPrice(BE_BOOK *book, const BE_JOB *job, int incoming, VELK_BUFFER *words);
// A copy of the template a job of the side prints with (BE_GetPsForJob; an outgoing invoice
// the partner's own), NULL when there is none; the caller frees it.
BR_PRINT_TABLEDESCR *BR_Print_JobTemplate(const BE_JOB *job, int incoming);
// Prints a job of the book as its document into the PDF file fileName: the template of its
// type (BE_GetPsForJob; an outgoing invoice the partner's own), the document template that
// names or else the ready job letter, the book's taxes and currencies, the sender from the
// settings (BE_ReadSenderSettings, "sender/taxId" the VAT id or else the tax number) and
// "document/name" the template's name; an incoming job prints the buy side of its lines
// (their buy prices and taxes). → 0, VELK_ERROR_NOT_FOUND without a template (or a
// named document template missing), VELK_ERROR_IO when the file cannot be made, or the
// print-out's code; a failed print-out leaves fileName as it was.
int BR_Print_JobDocument(BE_BOOK *book, const BE_JOB *job, int incoming, const char *fileName);

// The owning holder: frees what it holds with its _free when it goes out of scope.
namespace br {

using PrintPtr = velk::Owned<BR_PRINT, BR_Print_free>;

}  // namespace br
