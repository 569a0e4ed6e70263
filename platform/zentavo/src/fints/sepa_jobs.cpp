// SEPA job segments (camt statements, SEPA accounts, standing orders) and their answers.
#include "jobs.h"

#include <cstdlib>

namespace zv::fints {
namespace {

// Takes one to six digits and gives 0 for everything else, so a missing number and a sent "0" look
// the same to the caller: "05" gives 5, while "", "-1" and "1234567" give 0.
int ruleNumber(const std::string &text) {
  if (text.empty() || text.size() > 6 || text.find_first_not_of("0123456789") != std::string::npos)
    return 0;
  // With at most six digits the value cannot exceed 999999, so it fits an int.
  return std::atoi(text.c_str());
}

// The item order here must match the positions ruleOf reads. Numbers go out without padding, so
// day 5 is written "5".
Element ruleElement(const StandingOrderRule &r) {
  return Element{Item(r.firstYmd), Item(r.unit), Item(std::to_string(r.cycle)), Item(std::to_string(r.day)),
                 Item(r.lastYmd)};
}

StandingOrderRule ruleOf(const Element &e) {
  // A rule may end early: positions past its last item read as empty text, which leaves the dates
  // empty and the numbers 0.
  auto at = [&](size_t i) { return i < e.size() ? e[i].value : std::string(); };
  StandingOrderRule r;
  r.firstYmd = at(0);
  r.unit = at(1);
  r.cycle = ruleNumber(at(2));
  r.day = ruleNumber(at(3));
  r.lastYmd = at(4);
  return r;
}

}  // namespace

// The elements are positional: the empty one after the dates holds its place so that touchdown
// stays the seventh after the head.
Segment camtStatementRequest(int version, const AccountRef &account, const std::string &camtUrn,
                             const std::string &fromYmd, const std::string &toYmd, const std::string &touchdown) {
  Segment s("HKCAZ", version);
  s.add(internationalAccount(account))
      .add({Item(camtUrn)})
      .add({"N"})
      .add({Item(fromYmd)})
      .add({Item(toYmd)})
      .add({""})
      .add({Item(touchdown)});
  return s;
}

// One segment can yield several documents, since each item of its third element is one; text items
// and empty ones are passed over.
std::vector<std::string> bookedCamtDocuments(const std::vector<Segment> &answer) {
  std::vector<std::string> documents;
  for (const Segment &s : answer)
    if (s.code() == "HICAZ")
      for (const Item &item : s.element(3))
        if (item.binary && !item.value.empty())
          documents.push_back(item.value);
  return documents;
}

std::vector<AccountRef> readSepaAccounts(const std::vector<Segment> &answer) {
  std::vector<AccountRef> accounts;
  for (const Segment &s : answer) {
    if (s.code() != "HISPA")
      continue;
    // Each account: SEPA J/N, IBAN, BIC, account number, sub-account, country, bank code.
    for (size_t e = 1; e < s.elements.size(); e++) {
      AccountRef a;
      a.iban = s.text(e, 1);
      a.bic = s.text(e, 2);
      a.accountNumber = s.text(e, 3);
      a.subAccount = s.text(e, 4);
      // Item 5, the country, is not kept, hence the step from 4 to 6.
      a.bankCode = s.text(e, 6);
      // An entry with neither an IBAN nor an account number identifies nothing and is dropped.
      if (!a.iban.empty() || !a.accountNumber.empty())
        accounts.push_back(std::move(a));
    }
  }
  return accounts;
}

Segment standingOrderRequest(const char *code, const AccountRef &account, const std::string &painUrn,
                             const std::string &painDocument, const std::string &orderId,
                             const StandingOrderRule &rule) {
  Segment s(code, 1);
  s.add(internationalAccount(account)).add({Item(painUrn)}).add({Item::bin(painDocument)});
  // Only HKCDE goes without an order id, so its rule is the fourth element, while for other codes
  // the id is fourth and the rule fifth.
  if (std::string(code) != "HKCDE")
    s.add({Item(orderId)});
  s.add(ruleElement(rule));
  return s;
}

Segment standingOrderListRequest(const AccountRef &account, const std::vector<std::string> &painUrns,
                                 const std::string &touchdown) {
  Segment s("HKCDB", 1);
  // The URNs share one element, an item each, so their count does not shift the elements after it.
  Element urns;
  for (const std::string &u : painUrns)
    urns.push_back(Item(u));
  s.add(internationalAccount(account)).add(std::move(urns)).add({""}).add({Item(touchdown)});
  return s;
}

std::vector<StandingOrderAnswer> readStandingOrders(const std::vector<Segment> &answer) {
  std::vector<StandingOrderAnswer> orders;
  for (const Segment &s : answer) {
    if (s.code() != "HICDB")
      continue;
    // Account, format URN, pain document, order id, rule.
    StandingOrderAnswer o;
    // The emptiness test must come first, as the next one reads item 0. An entry without a binary
    // document is left out of the list.
    if (s.element(3).empty() || !s.element(3)[0].binary)
      continue;
    o.painDocument = s.text(3);
    o.orderId = s.text(4);
    o.rule = ruleOf(s.element(5));
    orders.push_back(std::move(o));
  }
  return orders;
}

// The first segment with this code decides: when it holds no usable id the result is empty, even
// if a later one has an id.
std::string readOrderId(const std::vector<Segment> &answer, const char *code) {
  // The order id is the first data element after the head, one item: a group there (an
  // account) is no id.
  for (const Segment &s : answer)
    if (s.code() == code)
      return s.element(1).size() == 1 && !s.element(1)[0].binary ? s.text(1) : "";
  return "";
}

}  // namespace zv::fints
