// The command table: command words, their handlers and their lines in the usage text.
#include "commands.h"

#include <engine/lib/book/be_book_tabletypes.h>

namespace brindorcli {

namespace {

// Each description brings its own three-space indent and line end, so a new row needs both to line
// up with the others. Words are matched ignoring case, so two rows must not differ in case alone:
// "exportstm" already selects exportStm.
const Command kCommands[] = {
    {"dbinit", BRM_DbInit, "   Initialize Brindor database\n"},
    {"toxml", BRM_ToXml, "   Dump a Brindor database to an XML file\n"},
    {"fromxml", BRM_FromXml, "   Read a Brindor database previously dumped to an XML file into a new database\n"},
    {"dbrecon", BRM_DbRecon, "   Reconcile transfers using transactions (both from Brindor database)\n"},
    {"dblisttrans", BRM_DbListTrans, "   Export transactions from the Brindor database\n"},
    {"dblisttransfers", BRM_DbListTransfers, "   Export transfers from the Brindor database\n"},
    {"dbhtmlsplitreport", BRM_DbHtmlSplitReport, "   Write an HTML report of the splits per account\n"},
    {"dbgraphreport", BRM_DbGraphReport, "   Draw monthly income and expenses of accounts into a PNG file\n"},
    {"dbgraphreport2", BRM_DbGraphReport2, "   Draw monthly sums of accounts into a PNG file\n"},
    {"dbimport", BRM_DbImport, "   import data into the Brindor database\n"},
    {"exportStm",
     [](ZV_BANKING *banking, VELK_DB_NODE *args, int argc, char **argv) {
       // BRM_ExportStm takes a table type before the usual four parameters and so does not fit
       // BRM_COMMAND_FN. The lambda fixes that type to bank statements; it must capture nothing,
       // since only then does it convert to a plain function pointer.
       return BRM_ExportStm(BE_BOOK_TABLE_TYPE_BANKSTATEMENT, banking, args, argc, argv);
     },
     "   Export statements from the Brindor database\n"},
    {"adddepot", BRM_AddDepot, "   Add a depot to the Brindor database\n"},
    {"listdepots", BRM_ListDepots, "   List the depots of the Brindor database\n"},
    {"listshares", BRM_ListShares, "   List the shares, lots and trades of the depots\n"},
    {"importshares", BRM_ImportShares, "   Import the trades of a file into a depot\n"},
    {"importprices", BRM_ImportPrices, "   Import share prices from a file\n"},
    // A diagnostic, not listed.
    {"dbtest", BRM_DbTest, nullptr},
    {"update", BRM_Update, "   Update Brindor\n"},
    {"check", BRM_Check, "   Check the Brindor database\n"},
};

}  // namespace

// The span takes its length from the array, so an added row needs no count changed, and it stays
// valid because the array lasts as long as the program.
std::span<const Command> commandTable() { return kCommands; }

}  // namespace brindorcli
