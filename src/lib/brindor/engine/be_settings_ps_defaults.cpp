// The ready print templates of job documents, in German: what a kind of document prints
// until the user stores a template of its own (Edit > Document Templates). Each names the
// document, greets, lists the job's lines and, where it carries prices, the net, tax and
// gross per tax rate and in total, with the payment terms and the bank account where
// money is asked for. A reminder and a payment confirmation name the invoice with its
// amount, what is paid and what is open; a cancellation names the invoice it cancels. A
// document the business received prints as a record of it, never as a demand. Sender, recipient, number, dates and page numbers stand in the boxes
// of the document template (the job letter).
#include <string>

#include "engine/be_engine_p.h"
#include "print/br_print_table_descr.h"

namespace {

// Item columns with their heads: with prices, and without for documents of goods only.
constexpr const char *kPricedColumns =
    "value=Menge\tname=Bezeichnung\tsellUnitPrice=Einzelpreis\tsellTaxName=Steuer\tsellPriceValue=Gesamt netto";
constexpr const char *kGoodsColumns = "value=Menge\tcode=Art.-Nr.\tname=Bezeichnung";

// The sums per tax rate (one row each) and in total; an invoice in another currency than the
// euro also its tax in euro, per rate and in total.
constexpr const char *kTotals =
    "<table width=\"100%\">"
    "<tr><th align=\"left\">Steuersatz</th><th align=\"right\">Netto</th><th align=\"right\">Steuer</th>"
    "<th align=\"right\">Brutto</th></tr>"
    "<tr><td>$(rate/label)</td><td align=\"right\">$(rate/net)</td><td align=\"right\">$(rate/tax)</td>"
    "<td align=\"right\">$(rate/gross)</td></tr>"
    "<tr><td><b>Summe</b></td><td align=\"right\"><b>$(job/netSum)</b></td><td align=\"right\"><b>$(job/taxSum)</b>"
    "</td><td align=\"right\"><b>$(job/totalSum)</b></td></tr>"
    "<tr><td>Umsatzsteuer in Euro (1 $(euro/currency) = $(euro/rate) EUR am $(euro/date))</td><td></td>"
    "<td align=\"right\">$(euro/taxSum)</td><td></td></tr>"
    "<tr><td>davon $(rate/label) in Euro</td><td></td><td align=\"right\">$(rate/euroTax)</td><td></td></tr>"
    "</table>";

// An invoice names its date of supply, then its payment terms.
constexpr const char *kInvoiceTerms =
    "<p>$(document/supply)</p><p>Bitte zahlen Sie den Gesamtbetrag von $(job/totalSum) ohne Abzug bis zum $(job/dueDate) auf unser "
    "Konto bei $(sender/bankName), IBAN $(sender/iban), BIC $(sender/bic), mit der Nummer $(job/code) als "
    "Verwendungszweck.</p>";

// The invoice a reminder, a payment or a cancellation refers to: amount, paid and open. The
// rows are left out of a document that names no invoice.
constexpr const char *kInvoiceState =
    "<table width=\"100%\">"
    "<tr><td>Rechnung Nr. $(invoice/code) vom $(invoice/enterDate)</td>"
    "<td align=\"right\">$(invoice/totalSum)</td></tr>"
    "<tr><td>davon bezahlt</td><td align=\"right\">$(invoice/paidSum)</td></tr>"
    "<tr><td><b>noch offen</b></td><td align=\"right\"><b>$(invoice/openSum)</b></td></tr>"
    "</table>";

// A reminder asks for the invoice's open amount with the invoice's number, so that the
// payment can be matched to it.
constexpr const char *kReminderPayment =
    "<p>Bitte zahlen Sie den offenen Betrag von $(invoice/openSum) bis zum $(job/dueDate) auf unser Konto bei "
    "$(sender/bankName), IBAN $(sender/iban), BIC $(sender/bic), mit der Rechnungsnummer $(invoice/code) als "
    "Verwendungszweck. Sollten Sie die Zahlung inzwischen geleistet haben, betrachten Sie dieses Schreiben bitte "
    "als gegenstandslos.</p>";

constexpr const char *kGreeting = "<p>Mit freundlichen Grüßen<br>$(sender/name)</p>";

constexpr const char *kEmailBody =
    "Sehr geehrte Damen und Herren,\n\nanbei erhalten Sie: $(document/title).\n\nMit freundlichen "
    "Grüßen\n$(sender/name)\n";

struct DefaultPs {
  const char *title;    // the document's name, printed as its heading
  const char *lead;     // the sentence before the lines
  const char *columns;  // the columns of the lines, empty for none
  bool totals;          // the sums per rate after the lines
  const char *terms;    // what follows the sums (payment terms), may be empty
};

// In slot order of BeDocKind.
const DefaultPs kDefaults[BeDocKind_Count] = {
    {"Rechnung", "für unsere Lieferungen und Leistungen berechnen wir Ihnen:", kPricedColumns, true, kInvoiceTerms},
    {"Anfrage", "bitte senden Sie uns Ihr Angebot für:", kGoodsColumns, false, ""},
    {"Angebot", "gerne bieten wir Ihnen an:", kPricedColumns, true,
     "<p>Dieses Angebot gilt bis zum $(job/dueDate).</p>"},
    {"Auftragsbestätigung", "vielen Dank für Ihren Auftrag, den wir wie folgt bestätigen:", kPricedColumns, true, ""},
    {"Lieferschein", "wir liefern Ihnen:", kGoodsColumns, false, ""},
    {"Freigabe", "hiermit geben wir frei:", kGoodsColumns, false, ""},
    {"Zahlungserinnerung",
     "sicher haben Sie übersehen, dass unsere Rechnung Nr. $(invoice/code) vom $(invoice/enterDate) noch nicht "
     "vollständig bezahlt ist:",
     "", false, kReminderPayment},
    {"Bestellung", "hiermit bestellen wir:", kPricedColumns, true, ""},
    {"Auftrag", "Ihr Auftrag umfasst:", kPricedColumns, true, ""},
    {"Zahlungsbestätigung",
     "wir bestätigen dankend den Eingang Ihrer Zahlung von $(job/totalSum) vom $(job/enterDate) auf unsere "
     "Rechnung Nr. $(invoice/code) vom $(invoice/enterDate):",
     "", false, ""},
    {"Stornierung",
     "hiermit stornieren wir<table><tr><td>unsere Rechnung Nr. $(invoice/code) vom $(invoice/enterDate) über "
     "$(invoice/totalSum)</td></tr></table>mit den folgenden Positionen:",
     kPricedColumns, true, ""},
    {"Eingangsbeleg",
     "Beleg über: $(document/kind) Nr. $(job/code) vom $(job/enterDate), Geschäftspartner $(job/addressName)",
     kPricedColumns, true, ""},
};

}  // namespace

BR_PRINT_TABLEDESCR *BE_Engine_DefaultPs(BeDocKind kind) {
  const DefaultPs &d = kDefaults[kind];
  BR_PRINT_TABLEDESCR *ps = BR_PrintTableDescr_new();
  BR_PrintTableDescr_SetName(ps, d.title);
  const bool received = kind == BeDocKind_Received;
  const bool refersToInvoice =
      kind == BeDocKind_Reminder || kind == BeDocKind_Payment || kind == BeDocKind_Cancellation;
  const std::string prologue = std::string("<p><b>$(document/title)</b></p>") +
                               (received ? "" : "<p>Sehr geehrte Damen und Herren,</p>") + "<p>" + d.lead + "</p>";
  BR_PrintTableDescr_SetPrologue(ps, prologue.c_str());
  BR_PrintTableDescr_SetColumnList(ps, d.columns);
  const std::string epilogue = std::string(d.totals ? kTotals : "") +
                               (refersToInvoice && kind != BeDocKind_Cancellation ? kInvoiceState : "") + d.terms +
                               (received ? "" : kGreeting);
  BR_PrintTableDescr_SetEpilogue(ps, epilogue.c_str());
  BR_PrintTableDescr_SetEmailBody(ps, kEmailBody);
  BR_PrintTableDescr_SetLanguage(ps, "de");
  return ps;
}
