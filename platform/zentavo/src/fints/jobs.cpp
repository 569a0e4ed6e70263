// Building dialog and job segments and reading their answers.
#include "jobs.h"

#include <zentavo/hhd.h>

#include <algorithm>

namespace zv::fints {
namespace {

const size_t maxChallengeText = 2048;
const size_t maxChallengeBytes = 1024 * 1024;

const Segment *find(const std::vector<Segment> &answer, const char *code) {
  auto it = std::find_if(answer.begin(), answer.end(), [code](const Segment &s) { return s.code() == code; });
  return it == answer.end() ? nullptr : &*it;
}

Element ktv(const AccountRef &a) {
  return Element{Item(a.accountNumber), Item(a.subAccount), Item("280"), Item(a.bankCode)};
}

// Account as the job version names it: national (versions below 7) or international.
Element accountOf(int version, const AccountRef &a) {
  return version >= 7 ? internationalAccount(a) : ktv(a);
}

unsigned bigEndian16(const std::string &bytes, size_t at) {
  return (unsigned(static_cast<unsigned char>(bytes[at])) << 8) | static_cast<unsigned char>(bytes[at + 1]);
}

// A matrix code: 2-byte length, MIME type, 2-byte length, image bytes.
bool readImage(const std::string &bytes, TanChallenge *c) {
  if (bytes.size() < 4)
    return false;
  size_t typeLength = bigEndian16(bytes, 0);
  if (2 + typeLength + 2 > bytes.size())
    return false;
  c->mimeType = bytes.substr(2, typeLength);
  size_t imageLength = bigEndian16(bytes, 2 + typeLength);
  size_t at = 4 + typeLength;
  if (at + imageLength != bytes.size() || c->mimeType.empty())
    return false;
  c->image.assign(bytes.begin() + long(at), bytes.end());
  return true;
}

}  // namespace

Element internationalAccount(const AccountRef &a) {
  if (!a.iban.empty())
    return Element{Item(a.iban), Item(a.bic)};
  return Element{Item(""), Item(""), Item(a.accountNumber), Item(a.subAccount), Item("280"), Item(a.bankCode)};
}

Segment identification(const std::string &bankCode, const std::string &customerId, const std::string &systemId,
                       bool anonymous) {
  Segment s("HKIDN", 2);
  s.add({"280", Item(bankCode)})
      .add({Item(anonymous ? "9999999999" : customerId)})
      .add({Item(anonymous ? "0" : systemId)})
      .add({Item(anonymous ? "0" : "1")});
  return s;
}

Segment processingPreparation(int bankParamsVersion, int userParamsVersion, const std::string &productId,
                              const std::string &productVersion) {
  Segment s("HKVVB", 3);
  s.add({Item(std::to_string(bankParamsVersion))})
      .add({Item(std::to_string(userParamsVersion))})
      .add({"0"})
      .add({Item(productId)})
      .add({Item(productVersion)});
  return s;
}

Segment synchronisation() {
  Segment s("HKSYN", 3);
  s.add({"0"});
  return s;
}

Segment dialogEnd(const std::string &dialogId) {
  Segment s("HKEND", 1);
  s.add({Item(dialogId)});
  return s;
}

namespace {
// Version 5 carries a TAN list number before "further TAN follows", so its later fields lie
// one place further on than in versions 6 and 7.
size_t tanListGap(int version) {
  return version <= 5 ? 1 : 0;
}

Segment tanFollowUp(int version, const char *process, const std::string &orderReference) {
  Segment s("HKTAN", version);
  s.add({Item(process)}).add({""}).add({""}).add({""}).add({Item(orderReference)});
  if (tanListGap(version))
    s.add({""});
  s.add({"N"});
  return s;
}
}  // namespace

Segment tanProcess4(int version, const std::string &segmentCode, const std::string &medium) {
  Segment s("HKTAN", version);
  s.add({"4"}).add({Item(segmentCode)});
  if (!medium.empty()) {
    // The medium's name follows account, hash, reference, further TAN, cancel, SMS account,
    // challenge class and its parameters.
    for (size_t i = 0; i < 8 + tanListGap(version); i++)
      s.add({""});
    s.add({Item(medium)});
  }
  return s;
}

Segment tanProcess2(int version, const std::string &orderReference) {
  return tanFollowUp(version, "2", orderReference);
}

Segment tanProcessS(int version, const std::string &orderReference) {
  return tanFollowUp(version, "S", orderReference);
}

Segment balanceRequest(int version, const AccountRef &account) {
  Segment s("HKSAL", version);
  s.add(accountOf(version, account)).add({"N"});
  return s;
}

Segment statementRequest(int version, const AccountRef &account, const std::string &fromYmd,
                         const std::string &toYmd, const std::string &touchdown) {
  Segment s("HKKAZ", version);
  s.add(accountOf(version, account)).add({"N"}).add({Item(fromYmd)}).add({Item(toYmd)}).add({""}).add(
      {Item(touchdown)});
  return s;
}

Segment sepaAccountsRequest(int version) {
  return Segment("HKSPA", version);
}

Segment transferRequest(const char *code, const AccountRef &account, const std::string &painUrn,
                        const std::string &painDocument) {
  Segment s(code, 1);
  s.add(internationalAccount(account)).add({Item(painUrn)}).add({Item::bin(painDocument)});
  return s;
}

bool readTanAnswer(const std::vector<Segment> &answer, TanKind kind, TanAnswer *tan) {
  const Segment *s = find(answer, "HITAN");
  if (s == nullptr)
    return false;
  TanAnswer t;
  t.process = s->text(1);
  t.orderReference = s->text(3);
  t.challenge.kind = kind;
  t.challenge.text = s->text(4);
  const std::string &machine = s->text(5);
  // The bank's challenge is shown to the user: texts and pictures of a sane size only.
  if (t.challenge.text.size() > maxChallengeText || machine.size() > maxChallengeBytes)
    return false;
  const bool embedded = t.challenge.text.find("CHLGUC") != std::string::npos;
  if (kind == TanKind::Flicker && !machine.empty()) {
    // The bank's HHD data, turned into the code the generator reads.
    std::string error;
    if (!hhdFlickerCodeOfData(machine, &t.challenge.flickerCode, &error))
      return false;
    t.challenge.text = hhdChallengeText(t.challenge.text);
  } else if ((kind == TanKind::Flicker || kind == TanKind::Text) && embedded) {
    // Older banks put the HHD data into the text, before the text for the user.
    std::string error;
    if (!hhdFlickerCode(t.challenge.text, &t.challenge.flickerCode, &error))
      return false;
    t.challenge.kind = TanKind::Flicker;
    t.challenge.text = hhdChallengeText(t.challenge.text);
  } else if (kind == TanKind::Flicker) {
    // No code to show (the bank wants the TAN of its text, e.g. for a login): typed in.
    t.challenge.kind = TanKind::Text;
  } else if (kind == TanKind::Image) {
    if (!readImage(machine, &t.challenge))
      return false;
  }
  *tan = std::move(t);
  return true;
}

bool readBalance(const std::vector<Segment> &answer, BalanceAnswer *balance) {
  const Segment *s = find(answer, "HISAL");
  if (s == nullptr)
    return false;
  const std::string &mark = s->text(4, 0);
  if (mark != "C" && mark != "D")
    return false;
  balance->debit = mark == "D";
  balance->amount = s->text(4, 1);
  balance->currency = s->text(4, 2);
  balance->dateYmd = s->text(4, 3);
  return !balance->amount.empty();
}

std::string bookedStatements(const std::vector<Segment> &answer) {
  std::string mt940;
  for (const Segment &s : answer)
    if (s.code() == "HIKAZ")
      mt940 += s.text(1);
  return mt940;
}

}  // namespace zv::fints

namespace zv::fints {

Segment tanMediaRequest(int version) {
  Segment s("HKTAB", version);
  s.add({"0"}).add({"A"});
  return s;
}

std::vector<std::string> readTanMedia(const std::vector<Segment> &answer) {
  std::vector<std::string> names;
  for (const Segment &s : answer) {
    if (s.code() != "HITAB")
      continue;
    // Each medium: class, status, [security function from version 5], card number, card
    // sequence, card type, account (4 items), valid from, valid until, list number, name, ...
    const size_t nameAt = s.version() >= 5 ? 13 : 12;
    for (size_t e = 2; e < s.elements.size(); e++) {
      const std::string &name = s.text(e, nameAt);
      if (!name.empty())
        names.push_back(name);
    }
  }
  return names;
}

}  // namespace zv::fints
