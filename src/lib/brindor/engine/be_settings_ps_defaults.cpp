// The ready print templates of job documents, in German: what a kind of document prints
// until the user stores a template of its own (Edit > Document Templates). Each names the
// document, greets, lists the job's lines and, where it carries prices, the net, tax and
// gross per tax rate and in total, with the payment terms and the bank account where
// money is asked for. Sender, recipient, number, dates and page numbers stand in the boxes
// of the document template (the job letter).
#include <string>

#include "engine/be_engine_p.h"
#include "print/br_print_table_descr.h"

namespace {

// Item columns with their heads: with prices, and without for documents of goods only.
constexpr const char *kPricedColumns =
    "value=Menge\tname=Bezeichnung\tsellUnitPrice=Einzelpreis\tsellTaxName=Steuer\tsellPriceValue=Gesamt netto";
constexpr const char *kGoodsColumns = "value=Menge\tcode=Art.-Nr.\tname=Bezeichnung";

// The sums per tax rate (one row each) and in total.
constexpr const char *kTotals =
    "<table width=\"100%\">"
    "<tr><th align=\"left\">Steuersatz</th><th align=\"right\">Netto</th><th align=\"right\">Steuer</th>"
    "<th align=\"right\">Brutto</th></tr>"
    "<tr><td>$(rate/name)</td><td align=\"right\">$(rate/net)</td><td align=\"right\">$(rate/tax)</td>"
    "<td align=\"right\">$(rate/gross)</td></tr>"
    "<tr><td><b>Summe</b></td><td align=\"right\"><b>$(job/netSum)</b></td><td align=\"right\"><b>$(job/taxSum)</b>"
    "</td><td align=\"right\"><b>$(job/totalSum)</b></td></tr>"
    "</table>";

constexpr const char *kPayment =
    "<p>Bitte zahlen Sie den Gesamtbetrag von $(job/totalSum) ohne Abzug bis zum $(job/dueDate) auf unser "
    "Konto bei $(sender/bankName), IBAN $(sender/iban), BIC $(sender/bic), mit der Nummer $(job/code) als "
    "Verwendungszweck.</p>";

constexpr const char *kGreeting = "<p>Mit freundlichen Grüßen<br>$(sender/name)</p>";

constexpr const char *kEmailBody =
    "Sehr geehrte Damen und Herren,\n\nanbei erhalten Sie unser Dokument $(job/code).\n\nMit freundlichen "
    "Grüßen\n";

struct DefaultPs {
  const char *title;  // the document's name, printed as its heading
  const char *lead;   // the sentence before the lines
  bool priced;        // lines with prices and the sums per rate
  const char *terms;  // what follows the sums (payment terms), may be empty
};

// In slot order of BeDocKind.
const DefaultPs kDefaults[BeDocKind_Count] = {
    {"Rechnung", "für unsere Lieferungen und Leistungen berechnen wir Ihnen:", true, kPayment},
    {"Anfrage", "bitte senden Sie uns Ihr Angebot für:", false, ""},
    {"Angebot", "gerne bieten wir Ihnen an:", true, "<p>Dieses Angebot gilt bis zum $(job/dueDate).</p>"},
    {"Auftragsbestätigung", "vielen Dank für Ihren Auftrag, den wir wie folgt bestätigen:", true, ""},
    {"Lieferschein", "wir liefern Ihnen:", false, ""},
    {"Freigabe", "hiermit geben wir frei:", false, ""},
    {"Zahlungserinnerung", "sicher haben Sie übersehen, dass der folgende Betrag noch offen ist:", true, kPayment},
    {"Bestellung", "hiermit bestellen wir:", true, ""},
    {"Auftrag", "Ihr Auftrag umfasst:", true, ""},
    {"Zahlungsbestätigung", "wir bestätigen dankend den Eingang Ihrer Zahlung:", true, ""},
    {"Stornierung", "hiermit stornieren wir:", true, ""},
};

}  // namespace

BR_PRINT_TABLEDESCR *BE_Engine_DefaultPs(BeDocKind kind) {
  const DefaultPs &d = kDefaults[kind];
  BR_PRINT_TABLEDESCR *ps = BR_PrintTableDescr_new();
  BR_PrintTableDescr_SetName(ps, d.title);
  const std::string prologue = std::string("<p><b>$(document/name) Nr. $(job/code)</b></p>") +
                               "<p>Sehr geehrte Damen und Herren,</p><p>" + d.lead + "</p>";
  BR_PrintTableDescr_SetPrologue(ps, prologue.c_str());
  BR_PrintTableDescr_SetColumnList(ps, d.priced ? kPricedColumns : kGoodsColumns);
  const std::string epilogue = std::string(d.priced ? kTotals : "") + d.terms + kGreeting;
  BR_PrintTableDescr_SetEpilogue(ps, epilogue.c_str());
  BR_PrintTableDescr_SetEmailBody(ps, kEmailBody);
  BR_PrintTableDescr_SetLanguage(ps, "de");
  return ps;
}
