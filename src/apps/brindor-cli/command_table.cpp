// The command table: command words, their handlers and their lines in the usage text.
#include "commands.h"

#include <engine/lib/book/be_book_tabletypes.h>

namespace brindorcli {

namespace {

const Command kCommands[] = {
    {"dbinit", BRM_DbInit, "   Initialize Brindor database\n"},
    {"toxml", BRM_ToXml, "   Dump an Brindor database to an XML file\n"},
    {"fromxml", BRM_FromXml,
     "   Read a Brindor database previously dumped to an XML file into a new database\n"},
    {"dbrecon", BRM_DbRecon, "   Reconcile transfers using transactions (both from Brindor database)\n"},
    {"dblisttrans", BRM_DbListTrans, "   Export transactions from the Brindor database\n"},
    {"dblisttransfers", BRM_DbListTransfers, "   Export transfers from the Brindor database\n"},
    {"dbhtmlsplitreport", BRM_DbHtmlSplitReport, "   Write an HTML report of the splits per account\n"},
    {"dbgraphreport", BRM_DbGraphReport, nullptr},
    {"dbgraphreport2", BRM_DbGraphReport2, nullptr},
    {"dbimport", BRM_DbImport, "   import data into the Brindor database\n"},
    {"exportStm",
     [](ZV_BANKING *banking, VELK_DB_NODE *args, int argc, char **argv) {
       return BRM_ExportStm(BE_BOOK_TABLE_TYPE_BANKSTATEMENT, banking, args, argc, argv);
     },
     "   Export statements from the Brindor database\n"},
    {"adddepot", BRM_AddDepot, nullptr},
    {"listdepots", BRM_ListDepots, nullptr},
    {"listshares", BRM_ListShares, nullptr},
    {"importshares", BRM_ImportShares, nullptr},
    {"importprices", BRM_ImportPrices, nullptr},
    {"dbtest", BRM_DbTest, nullptr},
    {"update", BRM_Update, "   Update Brindor)\n"},
    {"check", BRM_Check, "   Check the Brindor database\n"},
};

}  // namespace

std::span<const Command> commandTable() { return kCommands; }

}  // namespace brindorcli
