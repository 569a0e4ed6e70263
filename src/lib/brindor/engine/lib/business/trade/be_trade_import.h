#pragma once
// Import of security transactions (type 260) from banking import contexts or csv files:
// trades matched to lots first in first out, and share prices.
#include <cstdint>

typedef struct BE_BOOK BE_BOOK;
typedef struct ZV_BANKING ZV_BANKING;
typedef struct ZV_IMEXPORTER_CONTEXT ZV_IMEXPORTER_CONTEXT;

// Reads the file with the banking layer's "csv" importer and the named profile, then imports
// its trades into the depot storageId. → 0 or a negative code (the book is unchanged).
int BE_TradeImport_ImportTradesUsingProfile(BE_BOOK *book, ZV_BANKING *banking, uint32_t storageId,
                                            const char *fileName, const char *profileName);

// Turns every security transaction of the context into a trade: new ISINs become shares, a
// buy opens a lot in the depot storageId, a sale takes its units from the share's lots first
// in first out, never from a lot opened after the sale's day. Trades are applied in day
// order (a day's buys before its sales). A transaction without units is skipped with a
// warning. Everything is stored in one edit; a sale of more units than are held fails with
// VELK_ERROR_GENERIC and stores nothing. → 0 or a negative code.
int BE_TradeImport_ImportTradesFromCtx(BE_BOOK *book, const ZV_IMEXPORTER_CONTEXT *ctx, uint32_t storageId);

// Reads the file as above and imports its prices. → 0 or a negative code.
int BE_TradeImport_ImportPricesUsingProfile(BE_BOOK *book, ZV_BANKING *banking, const char *fileName,
                                            const char *profileName);

// Stores a share price for every security transaction with a unit price whose ISIN a stored
// share has, unless the book holds a price of that share on that day. → 0, VELK_ERROR_NO_DATA when no
// transaction gave a price, or the negative code of a failed read or store.
int BE_TradeImport_ImportPricesFromCtx(BE_BOOK *book, const ZV_IMEXPORTER_CONTEXT *ctx);
