#pragma once
// The command handlers and the command table. Each handler takes the banking handle, the
// arguments group, and argc and argv with the command word as argv[0] followed by the
// command's own options; the result is the exit status.
#include <span>

typedef struct ZV_BANKING ZV_BANKING;
typedef struct VELK_DB_NODE VELK_DB_NODE;

// The type of every handler; the handlers below are declared by it.
using BRM_COMMAND = int(ZV_BANKING *banking, VELK_DB_NODE *args, int argc, char **argv);
using BRM_COMMAND_FN = BRM_COMMAND *;

// Book commands.
BRM_COMMAND BRM_DbInit;
BRM_COMMAND BRM_Check;
BRM_COMMAND BRM_ToXml;
BRM_COMMAND BRM_FromXml;

// Statement commands.
BRM_COMMAND BRM_DbImport;
BRM_COMMAND BRM_DbRecon;
// Exports the statements of one table type (BE_BOOK_TABLE_TYPE_BANKSTATEMENT or
// BE_BOOK_TABLE_TYPE_BANKTRANSFER).
int BRM_ExportStm(int tableType, ZV_BANKING *banking, VELK_DB_NODE *args, int argc, char **argv);
BRM_COMMAND BRM_DbListTrans;
BRM_COMMAND BRM_DbListTransfers;

// Report commands.
BRM_COMMAND BRM_DbHtmlSplitReport;
BRM_COMMAND BRM_DbGraphReport;
BRM_COMMAND BRM_DbGraphReport2;

// Depot, price and test commands.
BRM_COMMAND BRM_AddDepot;
BRM_COMMAND BRM_ListDepots;
BRM_COMMAND BRM_ListShares;
BRM_COMMAND BRM_ImportShares;
BRM_COMMAND BRM_ImportPrices;
BRM_COMMAND BRM_DbTest;

// Release update.
BRM_COMMAND BRM_Update;

namespace brindorcli {

struct Command {
  const char *word;        // matched ignoring case
  BRM_COMMAND_FN handler;
  const char *description;  // line of the usage text; nullptr for commands it does not list
};

// The commands in the order in which the command word is compared.
std::span<const Command> commandTable();

}  // namespace brindorcli
