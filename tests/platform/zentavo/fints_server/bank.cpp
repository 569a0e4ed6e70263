/*
 * Plays the bank's side of a FinTS conversation for tests: it takes a customer message as text and
 * returns the bank's message as text. Each message is checked for frame, dialog and signature,
 * then its segments are handled in order and their codes and data gathered in a reply, which is
 * numbered and framed at the end. Orders that need a TAN pass through three places: held in the
 * message, pending in the dialog under a reference, then run once the release arrives. Dialogs,
 * the order counter, the standing orders and the fixture's countdowns live in the bank object, so
 * answers depend on what was sent before.
 */
#include "bank.h"

#include "fints/message.h"

#include <openssl/evp.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>

namespace fintsbank {

using zv::fints::Element;
using zv::fints::Item;

namespace {

// Gives two lower-case hex digits per byte, high half first: the byte 0xAF becomes "af". PINs and
// TANs are compared with the fixture's hashes as plain strings, so those hashes must be lower case
// too.
std::string sha256Hex(const std::string &text) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_Digest(text.data(), text.size(), digest, &length, EVP_sha256(), nullptr);
  static const char hex[] = "0123456789abcdef";
  std::string out;
  for (unsigned i = 0; i < length; i++) {
    out += hex[digest[i] >> 4];
    out += hex[digest[i] & 15];
  }
  return out;
}

// Yields -1 for text that is empty, holds a non-digit or is longer than nine characters; nine
// digits still fit an int, so the conversion cannot overflow. Leading zeros are accepted: "0012"
// gives 12.
int number(const std::string &text) {
  return text.empty() || text.find_first_not_of("0123456789") != std::string::npos || text.size() > 9
             ? -1
             : std::atoi(text.c_str());
}

// One answer code with its text and optional parameters. A default-made Code has an empty code,
// which the order checks use to mean "no refusal".
struct Code {
  std::string code, text;
  std::vector<std::string> params;
  Code(std::string c = "", std::string t = "", std::vector<std::string> p = {})
      : code(std::move(c)), text(std::move(t)), params(std::move(p)) {}
};

// Items in order: the code, an empty one, the text, then the parameters.
Element codeElement(const Code &c) {
  Element e{Item(c.code), Item(""), Item(c.text)};
  for (const std::string &p : c.params)
    e.push_back(Item(p));
  return e;
}

// A bank segment that answers the customer segment with number answerTo.
Segment answering(const std::string &code, int version, int answerTo) {
  Segment s(code, version);
  // The fourth item of the head element holds the number of the customer segment being answered,
  // so the head is brought to four items before it is set.
  s.elements[0].resize(4);
  s.elements[0][3] = Item(std::to_string(answerTo));
  return s;
}

// Works on its own copy: the parameter segments in the fixture are sent again in later dialogs and
// must stay without a reference.
Segment withReference(Segment s, int answerTo) {
  s.elements[0].resize(4);
  s.elements[0][3] = Item(std::to_string(answerTo));
  return s;
}

// The text of <inner> inside the first <outer> of an XML document, whatever namespace prefix
// the document uses; "" when absent.
std::string xmlText(const std::string &doc, const std::string &outer, const std::string &inner) {
  // Returns the position just after "name>". The character before the name must be '<' or ':', so
  // a longer tag that merely ends in the same letters does not match; a tag with attributes is not
  // found either.
  auto openTag = [&](const std::string &name, size_t from) {
    for (size_t at = doc.find(name + ">", from); at != std::string::npos; at = doc.find(name + ">", at + 1))
      if (at > 0 && (doc[at - 1] == '<' || doc[at - 1] == ':') && (at < 2 || doc[at - 2] != '/'))
        return at + name.size() + 1;
    return std::string::npos;
  };
  size_t at = openTag(outer, 0);
  if (at == std::string::npos)
    return "";
  at = openTag(inner, at);
  if (at == std::string::npos)
    return "";
  // Takes the text up to the next '<', so <DbtrAcct><Id><IBAN>DE12</IBAN> yields "DE12"; without a
  // further '<' it runs to the end of the document.
  return doc.substr(at, doc.find('<', at) - at);
}

// The requested execution day of a pain.001 document ("YYYY-MM-DD"), "" when absent.
std::string executionDay(const std::string &pain) {
  size_t at = pain.find("ReqdExctnDt>");
  if (at == std::string::npos)
    return "";
  // Scans a short stretch from the tag for a digit with dashes four and seven places on, so the
  // day is found directly in the element or in one nested inside it. The bound i + 10 keeps both
  // look-aheads and the cut inside the text.
  for (size_t i = at; i + 10 <= pain.size() && i < at + 64; i++)
    if (isdigit(static_cast<unsigned char>(pain[i])) && pain[i + 4] == '-' && pain[i + 7] == '-')
      return pain.substr(i, 10);
  return "";
}

// These segments are evaluated by answer() itself and must not reach handle(), which would answer
// them like orders.
bool isFrame(const std::string &code) {
  return code == "HNHBK" || code == "HNHBS" || code == "HNSHK" || code == "HNSHA";
}

}  // namespace

// What one customer message holds, beyond its orders.
struct Bank::Request {
  // Also decides whether the answer goes out in the envelope that frame() builds.
  bool signedMessage = false;
  // Stays "999", signing with the PIN alone, when the message has no signature head.
  std::string securityFunction = "999";
  std::string pin, tan;
  std::set<std::string> tanSegmentFor;         // codes a TAN segment of process 4 names
  // Lives only as long as the message: an order that its TAN segment does not pick up is dropped
  // with it. One order per code fits, a later one of the same code takes its place.
  std::map<std::string, Segment> awaitingTan;  // jobs held for their TAN segment, by code
  bool synchronisation = false;                // the message asks for a system id
  bool stop = false;                           // the rest of the message is not processed
};

// The answer being put together: message codes, and per customer segment its codes and data.
struct Bank::Reply {
  // When left empty, frame() chooses the general code from the flags below; a refusal fills it
  // beforehand.
  std::vector<Code> messageCodes;
  std::vector<Segment> segments;
  bool endDialog = false;
  bool warnings = false, errors = false;

  // Adds one HIRMS segment for the customer segment answerTo. The first digit of a code gives its
  // class, '3' a warning and '9' an error, and sets the flags that frame() reads.
  void codes(int answerTo, const std::vector<Code> &list) {
    Segment s = answering("HIRMS", 2, answerTo);
    for (const Code &c : list) {
      s.add(codeElement(c));
      warnings = warnings || c.code[0] == '3';
      errors = errors || c.code[0] == '9';
    }
    segments.push_back(std::move(s));
  }
  void data(Segment s) { segments.push_back(std::move(s)); }
};

Bank::Bank(Fixture fixture, std::string recordFile)
    : fixture_(std::move(fixture)), recordFile_(std::move(recordFile)) {}

// The pointer leads into the fixture and is kept in pending orders, so the list of methods must
// not change while the bank runs. Null means that the function is not a method of this bank.
const TanMethod *Bank::methodOf(const std::string &securityFunction) const {
  for (const TanMethod &m : fixture_.tanMethods)
    if (m.securityFunction == securityFunction)
      return &m;
  return nullptr;
}

// Tells an order without account details from one that names an account the bank does not have;
// the two get different texts.
bool Bank::namesAccount(const Segment &job) const {
  for (const Item &item : job.element(1))
    if (!item.value.empty())
      return true;
  return false;
}

// By the IBAN, else by account number, sub-account and bank code: the national part of the
// international account (after IBAN and BIC), or the national account of balance and
// statement versions below 7.
const Account *Bank::accountOf(const Segment &job) const {
  const Element &named = job.element(1);
  auto item = [&](size_t i) { return i < named.size() ? named[i].value : std::string(); };
  const bool international = (job.code() != "HKSAL" && job.code() != "HKKAZ") || job.version() >= 7;
  const std::string iban = international ? item(0) : "";
  // The position of the account number. In the international form items 0 and 1 are IBAN and BIC,
  // so number, sub-account and bank code sit at 2, 3 and 5; in the national form at 0, 1 and 3.
  const size_t national = international ? 2 : 0;
  const std::string number = item(national), sub = item(national + 1), bankCode = item(national + 3);
  // A given IBAN decides alone and the national part is then not compared. Without an IBAN an
  // empty account number matches no account.
  for (const Account &a : fixture_.accounts) {
    if (!iban.empty() ? a.iban == iban
                      : !number.empty() && a.accountNumber == number && a.subAccount == sub &&
                            bankCode == fixture_.bankCode)
      return &a;
  }
  return nullptr;
}

std::string Bank::answer(const std::string &message) {
  Reply reply;
  std::vector<Segment> segments;
  std::string error;
  // Ends the dialog and answers with 9800 and the reason, outside the envelope. The dialog's state
  // is gone afterwards, so callers return at once.
  auto refuse = [&](const std::string &dialogId, int messageNumber, Code why) {
    dialogs_.erase(dialogId);
    Reply fault;
    fault.messageCodes = {{"9800", "Dialog abgebrochen."}, std::move(why)};
    return frame(dialogId, messageNumber, false, fault);
  };
  if (!zv::fints::openMessage(message, &segments, &error) || segments.size() < 2 ||
      segments.front().code() != "HNHBK" || segments.back().code() != "HNHBS")
    return refuse("0", 0, {"9010", "Nachricht nicht lesbar."});
  const Segment &head = segments.front();
  std::string dialogId = head.text(3);
  const int messageNumber = number(head.text(4));
  // The head states the length of the whole message as twelve digits with leading zeros. It is
  // compared as text, so "310" is refused where "000000000310" is expected.
  char size[16];
  snprintf(size, sizeof(size), "%012zu", message.size());
  if (head.text(1) != size)
    return refuse(dialogId, messageNumber, {"9010", "Nachrichtengroesse falsch."});
  if (number(segments.back().text(1)) != messageNumber)
    return refuse(dialogId, messageNumber, {"9010", "Nachrichtenabschluss passt nicht zum Kopf."});
  for (size_t i = 0; i < segments.size(); i++)
    if (segments[i].number() != int(i) + 1)
      return refuse(dialogId, messageNumber, {"9010", "Segmentnummern nicht fortlaufend."});
  // The id "0" asks for a new dialog, which must begin with message 1. The fresh state then passes
  // through the same look-up and number check as a running dialog.
  if (dialogId == "0") {
    if (messageNumber != 1)
      return refuse(dialogId, messageNumber, {"9110", "Nachrichtennummer ungueltig."});
    dialogId = "DLG-" + std::to_string(++dialogCount_);
    dialogs_[dialogId] = DialogState();
  }
  auto found = dialogs_.find(dialogId);
  if (found == dialogs_.end())
    return refuse(dialogId, messageNumber, {"9800", "Dialog unbekannt."});
  DialogState &dialog = found->second;
  // Numbers must rise by one: a repeated or skipped message ends the dialog.
  if (messageNumber != dialog.lastMessage + 1)
    return refuse(dialogId, messageNumber, {"9110", "Nachrichtennummer ungueltig."});
  dialog.lastMessage = messageNumber;
  // Recorded once the frame and numbering hold but before the signature and the orders are judged,
  // so messages refused from here on are in the record as well.
  recordSegments(recordFile_, dialogId, messageNumber, segments);
  // This uses the fault up. A timeout is answered right here, while the other kinds take effect
  // after the message has been processed normally.
  const std::string fault = faultFor(segments);
  if (fault == "timeout")
    return refuse(dialogId, messageNumber, {"9120", "Dialog wegen Zeitueberschreitung beendet, bitte neu anmelden."});

  Request request;
  auto signatureHead = std::find_if(segments.begin(), segments.end(), [](const Segment &s) { return s.code() == "HNSHK"; });
  auto signatureTail = std::find_if(segments.begin(), segments.end(), [](const Segment &s) { return s.code() == "HNSHA"; });
  request.signedMessage = signatureHead != segments.end();
  if (request.signedMessage) {
    // The tail must repeat the control reference of the head.
    if (signatureTail == segments.end() || signatureTail->text(1) != signatureHead->text(3))
      return refuse(dialogId, messageNumber, {"9010", "Signaturabschluss passt nicht zum Signaturkopf."});
    request.securityFunction = signatureHead->text(2);
    // The profile must agree with the security function: "PIN:1" goes with 999, "PIN:2" with any
    // other.
    const std::string profile = request.securityFunction == "999" ? "1" : "2";
    if (signatureHead->text(1, 0) != "PIN" || signatureHead->text(1, 1) != profile)
      return refuse(dialogId, messageNumber, {"9010", "Sicherheitsprofil passt nicht zum Verfahren."});
    request.pin = signatureTail->text(3, 0);
    request.tan = signatureTail->text(3, 1);
  }
  // Looks through the whole message first: the identification and the orders are handled before
  // the TAN or synchronisation segments that follow them, yet their answers depend on whether
  // those are present.
  for (const Segment &s : segments) {
    if (s.code() == "HKTAN" && s.text(1) == "4")
      request.tanSegmentFor.insert(s.text(2));
    request.synchronisation = request.synchronisation || s.code() == "HKSYN";
  }

  for (const Segment &s : segments) {
    if (isFrame(s.code()))
      continue;
    handle(s, request, dialog, reply);
    // Segments after the one that stopped the message get no answer at all.
    if (request.stop)
      break;
  }
  std::string answer = frame(dialogId, messageNumber, request.signedMessage, reply);
  if (request.stop || reply.endDialog)
    dialogs_.erase(dialogId);
  // "cut" drops everything from the trailer on, so the client receives a message without its end.
  // Any other kind, or none, is left for takeHttpFault().
  if (fault == "cut")
    answer.resize(answer.rfind("HNHBS:"));
  else
    httpFault_ = fault;
  return answer;
}

// Hands the fault over and clears it, so it applies to one response only.
std::string Bank::takeHttpFault() {
  std::string fault;
  fault.swap(httpFault_);
  return fault;
}

// Entries have the form "kind:CODE", such as "cut:HKKAZ", and the first whose code occurs in the
// message wins. Emptying the entry makes it fire once, as a text without a colon is skipped; an
// entry listed twice strikes two messages.
std::string Bank::faultFor(const std::vector<Segment> &segments) {
  for (std::string &f : fixture_.faults) {
    const size_t colon = f.find(':');
    if (colon == std::string::npos)
      continue;
    const std::string job = f.substr(colon + 1);
    if (std::none_of(segments.begin(), segments.end(), [&](const Segment &s) { return s.code() == job; }))
      continue;
    const std::string kind = f.substr(0, colon);
    f.clear();
    return kind;
  }
  return "";
}

// Goes round the method's list by order number: with three challenges, orders 1 to 4 get entries
// 0, 1, 2 and 0. The counter must already have been raised for an order, and an empty list returns
// before the division.
std::string Bank::hhdChallenge(const TanMethod &method) const {
  if (method.hhdChallenges.empty())
    return "";
  return method.hhdChallenges[size_t(orderCount_ - 1) % method.hhdChallenges.size()];
}

// The order of the branches is the rule for who may do what: identification, parameters and dialog
// end are open to anonymous dialogs, everything after them needs a logged-in user, and in a
// synchronisation dialog only TAN segments still follow.
void Bank::handle(const Segment &s, Request &request, DialogState &dialog, Reply &reply) {
  const std::string code = s.code();
  const int at = s.number();
  if (code == "HKIDN") {
    // On each refusal of the login the message codes are set by hand, so that 9800 appears in
    // place of the general error code, and stop ends the dialog.
    if (s.text(1, 1) != fixture_.bankCode) {
      reply.messageCodes = {{"9800", "Dialog abgebrochen."}};
      reply.codes(at, {{"9010", "Kreditinstitut unbekannt."}});
      request.stop = true;
      return;
    }
    if (s.text(2) == "9999999999") {
      dialog.anonymous = true;
      reply.codes(at, {{"0020", "Information fehlerfrei entgegengenommen."}});
      return;
    }
    // When the fixture has a renamed id, it is accepted besides the old one.
    const std::string &loginId = s.text(2);
    const User *user = nullptr;
    for (const User &u : fixture_.users)
      if (u.userId == loginId || (!fixture_.renamedUserId.empty() && fixture_.renamedUserId == loginId))
        user = &u;
    // An unknown user is answered like a wrong PIN, so that user ids cannot be probed.
    if (!request.signedMessage || user == nullptr || sha256Hex(request.pin) != user->pinSha256) {
      reply.messageCodes = {{"9800", "Dialog abgebrochen."}};
      reply.codes(at, {{"9340", "PIN ungueltig."}});
      request.stop = true;
      return;
    }
    // A user with a list of allowed methods signs with one of them, or with the PIN only.
    const auto &allowed = user->allowedMethods;
    // An empty list allows every method, and the parameter answer below reports it in the same
    // way.
    if (!allowed.empty() && request.securityFunction != "999" &&
        std::find(allowed.begin(), allowed.end(), request.securityFunction) == allowed.end()) {
      reply.messageCodes = {{"9800", "Dialog abgebrochen."}};
      reply.codes(at, {{"9955", "Sicherheitsverfahren fuer den Benutzer nicht zugelassen."}});
      request.stop = true;
      return;
    }
    // "0" means that the client has no system id yet and is never refused here. The counter spans
    // dialogs: with 2, the first two logins that bring an id fail and the third gets through.
    if (s.text(3) != "0" && fixture_.systemIdRefusals > 0) {
      fixture_.systemIdRefusals--;
      reply.messageCodes = {{"9800", "Dialog abgebrochen."}};
      reply.codes(at, {{"9391", "Kundensystem-ID ungueltig."}});
      request.stop = true;
      return;
    }
    // A bank whose parameters want a TAN for the identification (HIPINS "HKIDN:J") refuses
    // every personal dialog initialisation without the TAN segment of process 4 for it,
    // whatever the message is signed with (the synchronisation under the PIN only too).
    if (fixture_.params.tanRequired["HKIDN"] && request.tanSegmentFor.count("HKIDN") == 0) {
      reply.messageCodes = {{"9800", "Dialog abgebrochen."}};
      reply.codes(at, {{"9075", "Starke Kundenauthentifizierung notwendig."}});
      request.stop = true;
      return;
    }
    dialog.anonymous = false;
    dialog.user = user;
    // The renamed id is sent twice, as user id and as customer id, and only when the login used
    // the old one outside a synchronisation.
    std::vector<Code> codes{{"0020", "Information fehlerfrei entgegengenommen."}};
    if (!fixture_.renamedUserId.empty() && loginId == user->userId && !request.synchronisation)
      codes.push_back({"3072", "Benutzerkennung und Kunden-ID geaendert.",
                       {fixture_.renamedUserId, fixture_.renamedUserId}});
    reply.codes(at, codes);
    return;
  }
  if (code == "HKVVB") {
    std::vector<Code> codes{{"0020", "Informationen fehlerfrei entgegengenommen."}};
    // Collected first and added after the codes, so that the HIRMS segment precedes the parameters
    // it announces.
    std::vector<Segment> data;
    // The client names the version it holds, and parameters go out only when that is older than
    // the bank's. An unreadable version counts as -1 and so fetches them too.
    if (number(s.text(1)) < fixture_.params.version) {
      codes.push_back({"3050", "BPD nicht mehr aktuell, aktuelle Version enthalten."});
      for (const Segment &p : fixture_.bankParams)
        data.push_back(withReference(p, at));
    }
    if (!dialog.anonymous && dialog.user != nullptr) {
      if (number(s.text(2)) < dialog.user->userParamsVersion) {
        codes.push_back({"3050", "UPD nicht mehr aktuell, aktuelle Version enthalten."});
        for (const Segment &p : dialog.user->userParams)
          data.push_back(withReference(p, at));
      }
      Code allowed{"3920", "Zugelassene Zwei-Schritt-Verfahren fuer den Benutzer.", dialog.user->allowedMethods};
      if (allowed.params.empty())
        for (const TanMethod &m : fixture_.tanMethods)
          allowed.params.push_back(m.securityFunction);
      codes.push_back(allowed);
    }
    reply.codes(at, codes);
    for (Segment &d : data)
      reply.data(std::move(d));
    return;
  }
  if (code == "HKEND") {
    reply.codes(at, {{"0100", "Dialog beendet."}});
    reply.endDialog = true;
    return;
  }
  if (dialog.anonymous || dialog.user == nullptr) {
    reply.codes(at, {{"9110", "Auftrag im anonymen Dialog nicht erlaubt."}});
    return;
  }
  if (code == "HKSYN") {
    // From here on the dialog takes no orders; the flag lasts until the dialog ends.
    dialog.synchronising = true;
    reply.codes(at, {{"0020", "Auftrag ausgefuehrt."}});
    Segment answer = answering("HISYN", 4, at);
    answer.add({Item(fixture_.systemId)});
    reply.data(std::move(answer));
    return;
  }
  // Comes before the synchronisation check, so the login of a synchronisation dialog can still be
  // released with a TAN.
  if (code == "HKTAN") {
    handleTan(s, request, dialog, reply);
    return;
  }
  if (dialog.synchronising) {
    reply.codes(at, {{"9110", "Kein Geschaeftsvorfall im Synchronisierungsdialog erlaubt."}});
    return;
  }
  // An order that the parameters do not list is treated like one listed as needing no TAN and runs
  // at once.
  auto needsTan = fixture_.params.tanRequired.find(code);
  if (needsTan == fixture_.params.tanRequired.end() || !needsTan->second) {
    runJob(s, at, reply);
    return;
  }
  // An order that needs a TAN: checked at once, executed after the TAN steps.
  if (code == "HKCCS" || code == "HKCSE" || code.rfind("HKCD", 0) == 0) {
    // Account, format and payment document are checked before the missing TAN segment is, so a
    // faulty order gets its own reason instead of 9075.
    const Account *account = accountOf(s);
    const std::string &pain = s.text(3);
    const std::string day = executionDay(pain);
    const auto &formats = fixture_.params.sepaFormats;
    // The first test that fails sets the refusal. The last one ties the day to the kind of order:
    // HKCCS must carry 1999-01-01 and HKCSE must not, so HKCCS with 2024-03-05 gets 9150 while
    // HKCSE with the same day passes. Standing orders are not bound by it.
    Code refusal;
    if (!namesAccount(s))
      refusal = {"9010", "Kontoverbindung fehlt."};
    else if (account == nullptr)
      refusal = {"9010", "Konto unbekannt."};
    else if (std::find(formats.begin(), formats.end(), s.text(2)) == formats.end())
      refusal = {"9010", "SEPA-Format nicht unterstuetzt."};
    else if (xmlText(pain, "DbtrAcct", "IBAN") != account->iban)
      refusal = {"9010", "Auftraggeberkonto passt nicht zum Auftrag."};
    else if (!fixture_.refusedCreditorIban.empty() && xmlText(pain, "CdtrAcct", "IBAN") == fixture_.refusedCreditorIban)
      refusal = {"9210", "Auftrag abgelehnt - Empfaengerkonto gesperrt."};
    else if ((code == "HKCCS" || code == "HKCSE") && (code == "HKCCS") != (day == "1999-01-01"))
      refusal = {"9150", "Ausfuehrungsdatum nicht zulaessig."};
    if (!refusal.code.empty()) {
      reply.codes(at, {refusal});
      return;
    }
  }
  if (request.tanSegmentFor.count(code) == 0) {
    reply.codes(at, {{"9075", "Starke Kundenauthentifizierung notwendig."}});
    return;
  }
  // No code is sent yet: the TAN segment, which must follow the order in the same message, picks
  // it up from here and answers.
  request.awaitingTan[code] = s;
}

// Process 4 opens the release of an order and hands out a reference; with that reference, process
// 2 delivers a TAN and process S asks whether a decoupled release has been given.
void Bank::handleTan(const Segment &s, Request &request, DialogState &dialog, Reply &reply) {
  const int at = s.number();
  const std::string process = s.text(1);
  // Replies in the version that the client used. An empty challenge is left out altogether.
  auto tanAnswer = [&](const std::string &orderReference, const std::string &challenge) {
    Segment a = answering("HITAN", s.version(), at);
    a.add({Item(process)}).add({""}).add({Item(orderReference)});
    if (!challenge.empty())
      a.add({Item(challenge)});
    return a;
  };
  if (process == "4") {
    auto held = request.awaitingTan.find(s.text(2));
    // The login's TAN segment is taken in any version (the client may know only older
    // parameters); an order's must be of a version the parameters offer.
    if (s.text(2) != "HKIDN" && zv::fints::pickVersion(fixture_.params, "HKTAN", {s.version()}) == 0) {
      reply.codes(at, {{"9010", "TAN-Segment-Version nicht unterstuetzt."}});
      return;
    }
    const TanMethod *loginMethod = methodOf(request.securityFunction);
    // The login is never held by handle(), so when the fixture wants a TAN for it an HKIDN job is
    // put in here; from then on it takes the same way as an order. Signing with the PIN alone
    // names no method and skips this.
    if (held == request.awaitingTan.end() && s.text(2) == "HKIDN" && fixture_.loginTan && loginMethod != nullptr)
      held = request.awaitingTan.emplace("HKIDN", Segment("HKIDN", 2)).first;
    // Nothing is held: the login or the job needs no TAN, or the order was refused before and has
    // had its answer.
    if (held == request.awaitingTan.end()) {
      // Version 5 knows no authentication of the login unless the bank's parameters ask for it.
      if (s.text(2) == "HKIDN" && s.version() < 6 && !fixture_.params.tanRequired["HKIDN"]) {
        reply.codes(at, {{"9010", "Segmentkennung im TAN-Segment nicht zulaessig."}});
        return;
      }
      // Identification, or a job that needs no TAN (a refused job gets no answer here).
      if (s.text(2) == "HKIDN" || !fixture_.params.tanRequired[s.text(2)]) {
        reply.codes(at, {{"3076", "Starke Kundenauthentifizierung nicht notwendig."}});
        reply.data(tanAnswer("noref", "nochallenge"));
      }
      return;
    }
    // A held order whose message was signed without a two-step method cannot be released; it is
    // not moved to the dialog.
    const TanMethod *method = methodOf(request.securityFunction);
    if (method == nullptr) {
      reply.codes(at, {{"9075", "Starke Kundenauthentifizierung notwendig."}});
      return;
    }
    const std::string reference = "ORDER-" + std::to_string(++orderCount_);
    // Moves the order from the message into the dialog, because the release comes in a later
    // message. Polls and retries are counted per order, and the order is lost if the dialog ends
    // first.
    dialog.pending[reference] = PendingOrder{held->second, method, fixture_.decoupledPolls, fixture_.tanRetries};
    request.awaitingTan.erase(held);
    if (method->decoupled) {
      reply.codes(at, {{"3955", "Sicherheitsfreigabe erfolgt ueber anderen Kanal."}});
      reply.data(tanAnswer(reference, method->challenge));
    } else {
      reply.codes(at, {{"0030", "Auftrag empfangen - Sicherheitsfreigabe erforderlich."}});
      Segment a = tanAnswer(reference, method->challenge);
      // Only methods with a TAN to type in get this further binary element; a decoupled one has
      // just the text.
      a.add({Item::bin(hhdChallenge(*method))});
      reply.data(std::move(a));
    }
    return;
  }
  if (process != "2" && process != "S") {
    reply.codes(at, {{"9010", "TAN-Prozess nicht unterstuetzt."}});
    return;
  }
  // "Further TAN follows" comes after the TAN list number in version 5, before it in 6 and 7.
  if (s.text(s.version() <= 5 ? 7 : 6) != "N") {
    reply.codes(at, {{"9010", "TAN-Segment nicht im Format seiner Version."}});
    return;
  }
  const std::string reference = s.text(5);
  auto pending = dialog.pending.find(reference);
  // The process has to fit the method: S for decoupled, 2 for the others. A mismatch is answered
  // like an unknown reference.
  if (pending == dialog.pending.end() || pending->second.method->decoupled != (process == "S")) {
    reply.codes(at, {{"9210", "Auftragsreferenz unbekannt."}});
    return;
  }
  PendingOrder &order = pending->second;
  // The TAN arrives in the signature tail of the message, not in the TAN segment, and only its
  // hash is known here.
  if (process == "2" && sha256Hex(request.tan) != order.method->tanSha256) {
    reply.codes(at, {{"9941", "TAN ungueltig."}});
    // While tries are left the bank says so with the order's challenge again.
    if (order.retriesLeft > 0) {
      // With two retries, the first two wrong TANs bring the challenge back and the third gets the
      // code alone.
      order.retriesLeft--;
      Segment again = tanAnswer(reference, order.method->challenge);
      again.add({Item::bin(hhdChallenge(*order.method))});
      reply.data(std::move(again));
    }
    return;
  }
  if (process == "S" && order.pollsLeft > 0) {
    // With two polls set, the first two questions get 3956 and the third runs the order.
    order.pollsLeft--;
    reply.codes(at, {{"3956", "Sicherheitsfreigabe steht noch aus."}});
    reply.data(tanAnswer(reference, ""));
    return;
  }
  // Copied before the erase, which destroys the entry that the reference order points into. With
  // the entry gone, the same reference cannot run the order twice.
  Segment job = order.order;
  dialog.pending.erase(pending);
  // The result refers to this TAN segment, as the order's own segment belongs to an earlier
  // message.
  runJob(job, at, reply);
  reply.data(tanAnswer(reference, ""));
}

// Carries out a job whose TAN question is settled, either straight from handle() or after the
// release, and adds codes before data.
void Bank::runJob(const Segment &job, int answerTo, Reply &reply) {
  const std::string code = job.code();
  const Code done{"0020", "Auftrag ausgefuehrt."};
  const Code nothing{"3010", "Keine Umsaetze gefunden."};
  if (code == "HKIDN") {
    // The login's strong authentication is done; what came with the login was sent before.
    reply.codes(answerTo, {{"0020", "Starke Kundenauthentifizierung erfolgreich."}});
    return;
  }
  if (code == "HKSPA") {
    reply.codes(answerTo, {done});
    Segment a = answering("HISPA", job.version(), answerTo);
    // One element per account. Without an IBAN the flag is "N" and the BIC stays empty, while the
    // national details are given in both cases.
    for (const Account &acc : fixture_.accounts)
      a.add({acc.iban.empty() ? "N" : "J", Item(acc.iban), Item(acc.iban.empty() ? "" : fixture_.bic),
             Item(acc.accountNumber), Item(acc.subAccount), "280", Item(fixture_.bankCode)});
    reply.data(std::move(a));
    return;
  }
  if (code == "HKTAB") {
    reply.codes(answerTo, {done});
    Segment a = answering("HITAB", job.version(), answerTo);
    // The name of the medium must land at a fixed place: after two items and ten empty ones it is
    // item 12 counted from 0, and from version 5 on the extra item moves it to 13.
    Element medium{"M", "1"};
    if (job.version() >= 5)
      medium.push_back(Item("946"));
    for (int i = 0; i < 10; i++)
      medium.push_back(Item(""));
    medium.push_back(Item(fixture_.tanMedium));
    a.add({"1"}).add(std::move(medium));
    reply.data(std::move(a));
    return;
  }
  const bool standing = code == "HKCDE" || code == "HKCDN" || code == "HKCDL";
  if (code != "HKSAL" && code != "HKKAZ" && code != "HKCAZ" && code != "HKCCS" && code != "HKCSE" && !standing) {
    reply.codes(answerTo, {{"9010", "Geschaeftsvorfall nicht unterstuetzt."}});
    return;
  }
  const Account *account = accountOf(job);
  if (account == nullptr) {
    reply.codes(answerTo, {{"9010", namesAccount(job) ? "Konto unbekannt." : "Kontoverbindung fehlt."}});
    return;
  }
  if (code == "HKSAL") {
    reply.codes(answerTo, {done});
    Segment a = answering("HISAL", job.version(), answerTo);
    Element balance;
    // Splits the fixture's balance at the colons, so "C:100,00:20240301" becomes three items. The
    // <= keeps an empty item after a trailing colon, and an empty text gives one empty item.
    for (size_t from = 0; from <= account->balance.size();) {
      size_t colon = account->balance.find(':', from);
      if (colon == std::string::npos)
        colon = account->balance.size();
      balance.push_back(Item(account->balance.substr(from, colon - from)));
      from = colon + 1;
    }
    a.add(job.element(1)).add({Item(account->productName)}).add({"EUR"}).add(std::move(balance));
    reply.data(std::move(a));
    return;
  }
  if (code == "HKKAZ") {
    // Pages are named "P2", "P3", ... after the first.
    const std::string &touchdown = job.text(6);
    // Counts from 0: no restart point is page 0 and "P2" is page 1. Anything unreadable becomes
    // negative and is refused.
    const int page = touchdown.empty() ? 0 : touchdown[0] == 'P' ? number(touchdown.substr(1)) - 1 : -1;
    if (page < 0 || page >= int(account->mt940Pages.size())) {
      // Page 0 is missing only when the account has no pages, which means no bookings; a page
      // beyond the end is a wrong restart point.
      reply.codes(answerTo, {page == 0 ? nothing : Code{"9010", "Aufsetzpunkt ungueltig."}});
      return;
    }
    // The parameter names the next page, counted from 1: on page 1 of three it is "P3".
    if (page + 1 < int(account->mt940Pages.size()))
      reply.codes(answerTo, {{"3040", "Es liegen weitere Informationen vor.", {"P" + std::to_string(page + 2)}}});
    else
      reply.codes(answerTo, {done});
    Segment a = answering("HIKAZ", job.version(), answerTo);
    a.add({Item::bin(account->mt940Pages[size_t(page)])});
    reply.data(std::move(a));
    return;
  }
  if (code == "HKCAZ") {
    const std::string &urn = fixture_.params.camtFormats.empty() ? "" : fixture_.params.camtFormats[0];
    const Element &asked = job.element(2);
    // Of the formats in the parameters only the first is served, and the client must have it among
    // those it asks for.
    if (std::none_of(asked.begin(), asked.end(), [&](const Item &i) { return i.value == urn; })) {
      reply.codes(answerTo, {{"9010", "camt-Format nicht unterstuetzt."}});
      return;
    }
    if (account->camtReports.empty()) {
      reply.codes(answerTo, {nothing});
      return;
    }
    reply.codes(answerTo, {done});
    Segment a = answering("HICAZ", job.version(), answerTo);
    // All reports go into one element, each as a binary item of its own.
    Element reports;
    for (const std::string &r : account->camtReports)
      reports.push_back(Item::bin(r));
    a.add(job.element(1)).add({Item(urn)}).add(std::move(reports));
    reply.data(std::move(a));
    return;
  }
  // A change or deletion names a standing order the bank keeps by its id.
  const std::string &orderId = job.text(4);
  // Checked before the success code is sent. A change leaves the stored id as it is; only a
  // deletion removes it.
  if ((code == "HKCDN" || code == "HKCDL") && standingOrders_.count(orderId) == 0) {
    reply.codes(answerTo, {{"9010", "Dauerauftrag unbekannt."}});
    return;
  }
  reply.codes(answerTo, {done});
  // The id of a new order: the first data element after the head.
  if (code == "HKCSE" || code == "HKCDE") {
    // The number is that of the latest TAN reference handed out, with released logins counted too:
    // an order that runs after a login took ORDER-1 and itself ORDER-2 becomes "DA-2".
    const std::string id = (code == "HKCSE" ? "CSE-" : "DA-") + std::to_string(orderCount_);
    Segment a = answering(code == "HKCSE" ? "HICSE" : "HICDE", job.version(), answerTo);
    a.add({Item(id)});
    reply.data(std::move(a));
    if (code == "HKCDE")
      standingOrders_.insert(id);
  }
  if (code == "HKCDL")
    standingOrders_.erase(orderId);
}

// Turns the gathered reply into the final text, filling in a general code if none was set: errors
// come before the end of the dialog, that before warnings, and plain acceptance is last.
std::string Bank::frame(const std::string &dialogId, int messageNumber, bool sign, Reply &reply) const {
  if (reply.messageCodes.empty()) {
    if (reply.errors)
      reply.messageCodes = {{"9050", "Die Nachricht enthaelt Fehler."}};
    else if (reply.endDialog)
      reply.messageCodes = {{"0100", "Dialog beendet."}};
    else if (reply.warnings)
      reply.messageCodes = {{"3060", "Bitte beachten Sie die enthaltenen Warnungen/Hinweise."}};
    else
      reply.messageCodes = {{"0010", "Nachricht entgegengenommen."}};
  }
  Segment messageCodes("HIRMG", 2);
  for (const Code &c : reply.messageCodes)
    messageCodes.add(codeElement(c));
  // Number 1 belongs to the header, which is written last. With two answer segments the codes get
  // 2, the segments 3 and 4, and the trailer 5.
  int next = 2;
  std::string inner;
  messageCodes.setNumber(next++);
  inner += zv::fints::writeSegment(messageCodes);
  for (Segment s : reply.segments) {
    s.setNumber(next++);
    inner += zv::fints::writeSegment(s);
  }
  std::string body;
  if (sign) {
    // The envelope carries the fixed numbers 998 and 999 outside this count; the numbered segments
    // travel inside it as one binary item, and header and trailer stay outside.
    Segment head("HNVSK", 3);
    head.setNumber(998);
    head.add({"PIN", "2"}).add({"998"}).add({"1"}).add({"2", "", ""}).add({"1", "20261214", "120000"});
    head.add({"2", "2", "13", Item::bin(std::string(8, '\0')), "5", "1"});
    head.add({"280", Item(fixture_.bankCode), "", "V", "0", "0"}).add({"0"});
    Segment container("HNVSD", 1);
    container.setNumber(999);
    container.add({Item::bin(inner)});
    body = zv::fints::writeSegment(head) + zv::fints::writeSegment(container);
  } else {
    body = inner;
  }
  Segment trailer("HNHBS", 1);
  trailer.setNumber(next);
  trailer.add({Item(std::to_string(messageNumber))});
  body += zv::fints::writeSegment(trailer);
  auto header = [&](size_t total) {
    char size[16];
    snprintf(size, sizeof(size), "%012zu", total);
    Segment h("HNHBK", 3);
    h.setNumber(1);
    h.add({Item(size)}).add({"300"}).add({Item(dialogId)}).add({Item(std::to_string(messageNumber))});
    h.add({Item(dialogId), Item(std::to_string(messageNumber))});
    return zv::fints::writeSegment(h);
  };
  // The size covers the header itself. As its field is always twelve digits wide, a header written
  // with 0 has the final length: 60 bytes of header and 240 of body give "000000000300".
  return header(header(0).size() + body.size()) + body;
}

// Appends each segment after a line with dialog id, message number and byte count. The count lets
// a reader take the segment whole, even when its binary data contains line breaks.
void recordSegments(const std::string &file, const std::string &dialogId, int messageNumber,
                    const std::vector<Segment> &segments) {
  std::ofstream out(file, std::ios::binary | std::ios::app);
  for (Segment s : segments) {
    // PIN and TAN are replaced item by item, so the record still shows how many were sent. The
    // loop works on copies, because the caller reads the real values afterwards.
    if (s.code() == "HNSHA" && s.elements.size() > 3)
      for (Item &secret : s.elements[3])
        secret = Item("***");
    const std::string bytes = zv::fints::writeSegment(s);
    out << dialogId << ' ' << messageNumber << ' ' << bytes.size() << '\n' << bytes << '\n';
  }
}

}  // namespace fintsbank
