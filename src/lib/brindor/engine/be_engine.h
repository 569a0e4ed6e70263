#pragma once
// Start and stop of the engine, its user data folder and settings store, the print
// templates of business documents kept in that store, and the units of measure.
#include <cstdint>

typedef struct VELK_CONFIGMGR VELK_CONFIGMGR;
typedef struct VELK_STRINGLIST VELK_STRINGLIST;
typedef struct BR_PRINT_TABLEDESCR BR_PRINT_TABLEDESCR;
typedef struct VELK_DB_NODE VELK_DB_NODE;

// dataFolder NULL: $BRINDOR_HOME, else ".brindor" in the home folder. 0, the utility
// library's code when it cannot start, VELK_ERROR_INTERNAL when the folder or settings store fail.
int BE_Init(const char *dataFolder);
int BE_Fini(void);
// Absolute user data folder, NULL without engine state; belongs to the engine.
const char *BE_GetUserDataFolder(void);
// The settings store ("dir://<folder>/settings"), NULL without engine state.
VELK_CONFIGMGR *BE_GetConfigManager(void);
// A new list of the installed data folders ("share/brindor"); the caller frees it.
VELK_STRINGLIST *BE_GetGlobalDataDirs(void);

// Print templates per kind of job document. A getter's result belongs to the engine and
// lives until the next call of the same getter (copy it at once); setters keep nothing of
// the caller's template. While the user has stored none, a getter gives the kind's ready
// German template.
BR_PRINT_TABLEDESCR *BE_GetPsInvoice(void);
BR_PRINT_TABLEDESCR *BE_GetPsRequest(void);
BR_PRINT_TABLEDESCR *BE_GetPsOffer(void);
BR_PRINT_TABLEDESCR *BE_GetPsConfirmation(void);
BR_PRINT_TABLEDESCR *BE_GetPsDelivery(void);
BR_PRINT_TABLEDESCR *BE_GetPsRelease(void);
BR_PRINT_TABLEDESCR *BE_GetPsReminder(void);
BR_PRINT_TABLEDESCR *BE_GetPsBuyOrder(void);
BR_PRINT_TABLEDESCR *BE_GetPsSellOrder(void);
BR_PRINT_TABLEDESCR *BE_GetPsPayment(void);
BR_PRINT_TABLEDESCR *BE_GetPsCancellation(void);
// The record of a document the business received (see BE_GetPsForJob).
BR_PRINT_TABLEDESCR *BE_GetPsReceived(void);
// The template a job of that BE_Job_Type prints with: an order as a buy order when incoming,
// else as a sell order; payments and cancellations have ready templates of their own. Any
// other incoming job (a supplier's offer, delivery, invoice ..., a payment the business made)
// prints with the template "Received", a record of the document, never a demand. NULL for
// another type or without engine state. Belongs to the engine, as above.
BR_PRINT_TABLEDESCR *BE_GetPsForJob(int jobType, int incoming);
void BE_SetPsInvoice(const BR_PRINT_TABLEDESCR *ps);
void BE_SetPsRequest(const BR_PRINT_TABLEDESCR *ps);
void BE_SetPsOffer(const BR_PRINT_TABLEDESCR *ps);
void BE_SetPsConfirmation(const BR_PRINT_TABLEDESCR *ps);
void BE_SetPsDelivery(const BR_PRINT_TABLEDESCR *ps);
void BE_SetPsRelease(const BR_PRINT_TABLEDESCR *ps);
void BE_SetPsReminder(const BR_PRINT_TABLEDESCR *ps);
void BE_SetPsBuyOrder(const BR_PRINT_TABLEDESCR *ps);
void BE_SetPsSellOrder(const BR_PRINT_TABLEDESCR *ps);
void BE_SetPsPayment(const BR_PRINT_TABLEDESCR *ps);
void BE_SetPsCancellation(const BR_PRINT_TABLEDESCR *ps);
void BE_SetPsReceived(const BR_PRINT_TABLEDESCR *ps);
// The invoice template of one partner, else a copy of the general one; the caller frees it.
BR_PRINT_TABLEDESCR *BE_ReadPsInvoiceForPartner(uint32_t partnerId);
void BE_WritePsInvoiceForPartner(const BR_PRINT_TABLEDESCR *ps, uint32_t partnerId);
// The business's own data that its documents print as the sender (variables "name",
// "street", "zipCode", "city", "phone", "email", "taxNumber", "vatId", "bankName", "iban",
// "bic"): a new group the caller frees (empty when none is stored), NULL without engine
// state. Write stores a copy → 0 or the settings store's code.
VELK_DB_NODE *BE_ReadSenderSettings(void);
int BE_WriteSenderSettings(const VELK_DB_NODE *sender);

// Units of measure 0-7 ("none", "liters", … "hours"); -1 for no valid unit text.
int BE_Units_fromString(const char *text);
// The unit's text, "unknown" for other numbers; constant.
const char *BE_Units_toString(int units);
