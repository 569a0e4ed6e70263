// The ready document template of business jobs: a German business letter on A4 after DIN
// 5008 (form B), whose boxes name the print-out's variables: the sender above, the
// recipient in the window of a window envelope, number and dates beside it, and on every
// page the sender's tax and bank data, the document's name and number and the page number.
#include <print/br_print.h>

#include <cmath>

#include <print/br_print_box.h>
#include <print/br_print_doc.h>
#include <print/br_print_page.h>

#include "br_print_p.h"

namespace {

// Every page's foot: sender with tax number or VAT id, bank account, document and page.
constexpr const char *kFooter =
    "<table width=\"100%\"><tr>"
    "<td>$(sender/name)<br>$(sender/street), $(sender/zipCode) $(sender/city)<br>"
    "Steuernummer/USt-IdNr.: $(sender/taxId)</td>"
    "<td>$(sender/bankName)<br>IBAN $(sender/iban)<br>BIC $(sender/bic)</td>"
    "<td align=\"right\">$(document/name) $(job/code)<br>Seite $(page) von $(pages)</td>"
    "</tr></table>";

// In a table cell, whose padding keeps the right-aligned words' last letters inside the box.
constexpr const char *kLetterHead =
    "<table width=\"100%\"><tr><td align=\"right\"><b>$(sender/name)</b><br>$(sender/street)<br>$(sender/zipCode) "
    "$(sender/city)<br>$(sender/phone)<br>$(sender/email)</td></tr></table>";

// One line above the recipient, read through the window as the return address.
constexpr const char *kReturnAddress = "$(sender/name), $(sender/street), $(sender/zipCode) $(sender/city)";

// After DIN 5008: name, department, street, place and a foreign country each on a line of
// its own; a line without value is left out (the rows of the print-out's address rule).
constexpr const char *kRecipient =
    "<table width=\"100%\" cellpadding=\"0\" cellspacing=\"0\">"
    "<tr><td>$(job/addressName)</td></tr><tr><td>$(job/addressDept)</td></tr>"
    "<tr><td>$(job/addressStreetNum)</td></tr><tr><td>$(job/addressZipCode) $(job/addressLocation)</td></tr>"
    "<tr><td>$(job/addressForeignCountry)</td></tr></table>";

// Number, dates and page; the number only for a job that has one, the due date only on a
// document that asks for payment.
constexpr const char *kInfoBlock =
    "<table width=\"100%\">"
    "<tr><td>$(document/name) Nr.</td><td align=\"right\">$(document/number)</td></tr>"
    "<tr><td>Datum</td><td align=\"right\">$(job/enterDate)</td></tr>"
    "<tr><td>Fällig am</td><td align=\"right\">$(payment/dueDate)</td></tr>"
    "<tr><td>Seite</td><td align=\"right\">$(page) von $(pages)</td></tr>"
    "</table>";

// The head of the pages after the first.
constexpr const char *kFollowingHead =
    "<table width=\"100%\"><tr><td>$(sender/name)</td>"
    "<td align=\"right\">$(document/name) $(job/code) vom $(job/enterDate), Seite $(page) von $(pages)</td>"
    "</tr></table>";

// The id of the information block, a box of the user's range.
constexpr int kInfoBox = BR_PrintBox_Id_UserBox;

struct Units {
  double dpi;
  int mm(double millimetres) const { return static_cast<int>(std::lround(millimetres / 25.4 * dpi)); }
  int pt(double points) const { return static_cast<int>(std::lround(points / 72.0 * dpi)); }
};

void addTextBox(BR_PRINT_PAGE *page, int id, int x, int y, int width, int height, int fontSize, const char *what,
                const char *text) {
  BR_PrintBox_SetText(brAddTemplateBox(page, id, x, y, width, height, fontSize, what), text);
}

// A page with the margins of the letter: text from 25 mm to 190 mm, the foot from 275 mm.
BR_PRINT_PAGE *letterPage(const Units &u, int id) {
  BR_PRINT_PAGE *page = brNewTemplatePage(id, static_cast<int>(std::lround(kA4WidthInches * u.dpi)),
                                          static_cast<int>(std::lround(kA4HeightInches * u.dpi)));
  BR_PrintPage_SetLeftBorder(page, u.mm(25));
  BR_PrintPage_SetRightBorder(page, u.mm(20));
  BR_PrintPage_SetTopBorder(page, u.mm(10));
  BR_PrintPage_SetBottomBorder(page, u.mm(10));
  addTextBox(page, BR_PrintBox_Id_FooterBox, u.mm(25), u.mm(275), u.mm(165), u.mm(14), u.pt(7), "Footer", kFooter);
  return page;
}

}  // namespace

BR_PRINT_DOC *BR_Print_GenerateTemplate_JobLetter(double dpi) {
  const Units u{dpi};
  BR_PRINT_DOC *doc = BR_PrintDoc_new();
  BR_PrintDoc_SetResolution(doc, dpi);
  BR_PrintDoc_SetName(doc, "Geschäftsbrief");
  BR_PrintDoc_SetCategory(doc, "Briefe");

  BR_PRINT_PAGE *first = letterPage(u, 1);
  addTextBox(first, BR_PrintBox_Id_HeaderBox, u.mm(25), u.mm(10), u.mm(165), u.mm(32), u.pt(9), "Header", kLetterHead);
  // The address field of form B: 45 mm from the top, 85 × 45 mm from 20 mm; the return
  // address in its upper zone, the recipient in its lower 27.3 mm.
  addTextBox(first, BR_PrintBox_Id_SenderAddressBox, u.mm(25), u.mm(55), u.mm(80), u.mm(6), u.pt(6.5), "Sender address",
             kReturnAddress);
  addTextBox(first, BR_PrintBox_Id_RecipientAddressBox, u.mm(25), u.mm(62.7), u.mm(80), u.mm(27.3), u.pt(10),
             "Recipient address", kRecipient);
  addTextBox(first, kInfoBox, u.mm(125), u.mm(50), u.mm(65), u.mm(30), u.pt(9), "Information", kInfoBlock);
  addTextBox(first, BR_PrintBox_Id_ContentBox, u.mm(25), u.mm(98.5), u.mm(165), u.mm(172), u.pt(10), "content",
             nullptr);
  BR_PrintPage_List_Add(first, BR_PrintDoc_GetPrintPages(doc));

  BR_PRINT_PAGE *following = letterPage(u, 2);
  addTextBox(following, BR_PrintBox_Id_HeaderBox, u.mm(25), u.mm(10), u.mm(165), u.mm(8), u.pt(8), "Header",
             kFollowingHead);
  addTextBox(following, BR_PrintBox_Id_ContentBox, u.mm(25), u.mm(22), u.mm(165), u.mm(248), u.pt(10), "content",
             nullptr);
  BR_PrintPage_List_Add(following, BR_PrintDoc_GetPrintPages(doc));
  return doc;
}
