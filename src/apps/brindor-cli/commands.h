#pragma once
// The command handlers and the command table. Each handler takes the banking handle, the
// arguments group, and argc and argv with the command word as argv[0] followed by the
// command's own options; the result is the exit status.
#include <span>

typedef struct ZV_BANKING ZV_BANKING;
typedef struct VELK_DB_NODE VELK_DB_NODE;

using BRM_COMMAND_FN = int (*)(ZV_BANKING *banking, VELK_DB_NODE *args, int argc, char **argv);

// Book commands.
int BRM_DbInit(ZV_BANKING *banking, VELK_DB_NODE *args, int argc, char **argv);
int BRM_Check(ZV_BANKING *banking, VELK_DB_NODE *args, int argc, char **argv);
int BRM_ToXml(ZV_BANKING *banking, VELK_DB_NODE *args, int argc, char **argv);
int BRM_FromXml(ZV_BANKING *banking, VELK_DB_NODE *args, int argc, char **argv);

// Statement commands.
int BRM_DbImport(ZV_BANKING *banking, VELK_DB_NODE *args, int argc, char **argv);
int BRM_DbRecon(ZV_BANKING *banking, VELK_DB_NODE *args, int argc, char **argv);
// Exports the statements of one table type (bank statements 14 or transfers 15).
int BRM_ExportStm(int tableType, ZV_BANKING *banking, VELK_DB_NODE *args, int argc, char **argv);
int BRM_DbListTrans(ZV_BANKING *banking, VELK_DB_NODE *args, int argc, char **argv);
int BRM_DbListTransfers(ZV_BANKING *banking, VELK_DB_NODE *args, int argc, char **argv);

// Report commands.
int BRM_DbHtmlSplitReport(ZV_BANKING *banking, VELK_DB_NODE *args, int argc, char **argv);
int BRM_DbGraphReport(ZV_BANKING *banking, VELK_DB_NODE *args, int argc, char **argv);
int BRM_DbGraphReport2(ZV_BANKING *banking, VELK_DB_NODE *args, int argc, char **argv);

// Depot, price and test commands.
int BRM_AddDepot(ZV_BANKING *banking, VELK_DB_NODE *args, int argc, char **argv);
int BRM_ListDepots(ZV_BANKING *banking, VELK_DB_NODE *args, int argc, char **argv);
int BRM_ListShares(ZV_BANKING *banking, VELK_DB_NODE *args, int argc, char **argv);
int BRM_ImportShares(ZV_BANKING *banking, VELK_DB_NODE *args, int argc, char **argv);
int BRM_ImportPrices(ZV_BANKING *banking, VELK_DB_NODE *args, int argc, char **argv);
int BRM_DbTest(ZV_BANKING *banking, VELK_DB_NODE *args, int argc, char **argv);

// Release update.
int BRM_Update(ZV_BANKING *banking, VELK_DB_NODE *args, int argc, char **argv);

namespace brindorcli {

struct Command {
  const char *word;        // matched ignoring case
  BRM_COMMAND_FN handler;
  const char *description;  // line of the usage text; nullptr for commands it does not list
};

// The commands in the order in which the command word is compared.
std::span<const Command> commandTable();

}  // namespace brindorcli
