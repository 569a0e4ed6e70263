// The "fints" provider against a bank played in the process (its transport): the dialogs of
// a first and a later session (parameter data read anonymously, synchronisation, cache kept
// and refreshed by version), jobs with their answers in the result context, the TAN steps
// (flicker code, decoupled approval), a refused PIN, statements over two pages and the
// account list with its limits.
#include "fints/provider.h"
#include "fints/cache.h"
#include "pain001.h"
#include "session_internal.h"
#include "scripted_gui.h"
#include "zvtest.h"

#include <zentavo/holders.h>

#include <velkano/error.h>
#include <velkano/logger.h>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <sstream>

using namespace zv::fints;
using namespace zvtest;
using Answer = ScriptedGui::Answer;

namespace {

// The test account's IBAN. It contains the bank code 12030000 and the account number 1234567890
// that the fixture and the bank's answers use.
const char *const kIban = "DE45120300001234567890";
// The HHD 1.4 data of the bank's challenge and the flicker code the user is shown for it.
const char *const kHhdChallenge = "0248A0120452019980812345678";
const char *const kFlicker = "0D85012045201998041234567855";

// Writes a binary element: the length, then the bytes as they are. bin("0388Z1") gives
// "@6@0388Z1". Colons, plus signs and line ends inside need no escape.
std::string bin(const std::string &bytes) {
  return "@" + std::to_string(bytes.size()) + "@" + bytes;
}

// A bank that answers from the request's segments and records every request.
class FakeBank {
public:
  // Compared with the version in HKVVB. Bank parameters go out only when the client's number is
  // lower, so raising this value in a test makes the next login deliver new ones.
  int bankVersion = 5;
  // Works like bankVersion, but user parameters go out only in answer to a signed message.
  int userVersion = 2;
  // Compared with the PIN in the signature trailer of each signed message.
  std::string pin = "84629";
  // The one TAN that the second step of an order takes.
  std::string tan = "123456";
  // With 1 the first query is answered "open" and the second one approves, so the client asks once
  // more than this number.
  int pendingPolls = 1;  // decoupled: status queries answered "still open"
  // Empty until a test fills it; that has to happen before the list of standing orders is asked
  // for.
  std::string standingOrder;  // pain.001 of the standing order the bank keeps
  bool camt = false;          // statements offered as camt.052 as well
  bool latin1 = false;        // the bank's texts carry ISO-8859-1 umlauts
  int mediumRequired = 0;     // 2: the chipTAN method needs the TAN medium's name
  // Answers of jobs in place of the usual ones: job code → the answer's segments (HIRMG
  // first) for the job's segment; numbers are set when the answer is framed.
  std::map<std::string, std::function<std::vector<std::string>(const Segment &job)>> replies;
  // Changes the framed answer to the i-th message received (as a proxy would).
  std::function<void(size_t i, std::string &answer)> rewrite;
  // Messages that never reach the bank: for those the transport fails as for a refused
  // server certificate, before the bank sees them.
  std::function<bool(const std::vector<Segment> &message)> lost;
  // Only messages that arrived, in order. Lost ones are missing here, and those refused for their
  // PIN are included. Tests clear it to count a session from 0.
  std::vector<std::vector<Segment>> received;

  // Returns a function that makes a transport for a user; the transport in turn handles one
  // message per call. Both keep a pointer to this object and no copy of its settings, so a field
  // changed in the middle of a test takes effect with the next message.
  TransportMaker maker() {
    return [this](const ZV_USER *) {
      return [this](const std::string &message, std::string *answer, std::string *) {
        std::vector<Segment> request;
        std::string error;
        // A request that cannot be opened is a failure of the client under test, so it is reported
        // here, next to its cause.
        EXPECT_TRUE(openMessage(message, &request, &error)) << error;
        // Comes before the recording: a lost message must leave no trace at the bank.
        if (lost && lost(request))
          return VELK_ERROR_NOT_AVAILABLE;
        // Recorded before the answer is made, since rewrite gets the index of this message, which
        // is the last one.
        received.push_back(request);
        *answer = answerTo(request);
        if (rewrite)
          rewrite(received.size() - 1, *answer);
        return 0;
      };
    };
  }

  // "HKIDN HKVVB HKTAN" of message i: its order segments without frame and signature.
  std::string orders(size_t i) const {
    std::string out;
    for (const Segment &s : received.at(i)) {
      // What is left out is the head and end of the message and the two parts of the signature;
      // the rest tells what the client asked for.
      std::string code = s.code();
      if (code != "HNHBK" && code != "HNHBS" && code != "HNSHK" && code != "HNSHA")
        out += (out.empty() ? "" : " ") + code;
    }
    return out;
  }
  // Index of the last message that carried the segment, received.size() when none did.
  size_t lastWith(const std::string &code) const {
    // Starts with the value for "none". It is not a valid index, so callers check it against
    // received.size() before they use it.
    size_t at = received.size();
    // Runs through to the end without stopping, which makes the last match win.
    for (size_t i = 0; i < received.size(); i++)
      if (find(i, code))
        at = i;
    return at;
  }
  // Gives the first segment of that code in message i, or nullptr. The pointer leads into received
  // and is no longer valid once that is cleared. at() throws for an index out of range, which also
  // catches "n - 3" when fewer than three messages came in.
  const Segment *find(size_t i, const std::string &code) const {
    for (const Segment &s : received.at(i))
      if (s.code() == code)
        return &s;
    return nullptr;
  }

  // One day's statement with a single credit of 100,00, which takes the balance from 1000,00 to
  // 1100,00. The first page is dated 2 December and the other one 3 December 2026, so the two
  // bookings differ in day and purpose. Field "?32" carries the payee.
  static std::string mt940(bool firstPage, const std::string &payee = "Max Muster") {
    std::string day = firstPage ? "1202" : "1203";
    return ":20:STARTUMSE\r\n:25:12030000/1234567890\r\n:28C:00000/001\r\n:60F:C26" + day +
           "EUR1000,00\r\n:61:26" + day + day + "C100,00NTRFNONREF\r\n:86:166?00GUTSCHRIFT?20Page " +
           (firstPage ? "one" : "two") + "?32" + payee + "\r\n:62F:C26" + day + "EUR1100,00\r\n-\r\n";
  }

private:
  // Works in three stages: a wrong PIN ends the message at once, then a scripted reply takes over
  // if there is one, and otherwise each segment gets its usual answer in the order of the request.
  std::string answerTo(const std::vector<Segment> &request) {
    // The first segment is the message head; frame() takes the message number from it.
    const Segment &head = request.front();
    std::vector<std::string> out;
    // Adds the return codes for one segment of the request, named by its number. The 0 in front is
    // the place of the answer's own number, which frame() fills in.
    auto rms = [&](int ref, const std::string &codes) {
      out.push_back("HIRMS:0:2:" + std::to_string(ref) + "+" + codes + "'");
    };
    // Stays nullptr for an anonymous dialog. The branches below use that to tell both kinds of
    // login apart.
    const Segment *signature = nullptr;
    for (const Segment &s : request)
      if (s.code() == "HNSHA")
        signature = &s;
    // The PIN is the first part of the trailer's third element, the TAN the second. Nothing of a
    // message with a wrong PIN is carried out, whatever it asks for.
    if (signature && signature->text(3, 0) != pin) {
      out.push_back("HIRMG:0:2+9800::Dialog abgebrochen'");
      rms(3, "9340::PIN falsch");
      return frame(out, head);
    }
    for (const Segment &s : request)
      if (replies.count(s.code()))
        return frame(replies[s.code()](s), head);
    out.push_back("HIRMG:0:2+0010::Nachricht entgegengenommen'");
    // A message may carry several orders, as "HKIDN HKVVB HKSYN" does, and each adds its own
    // segments to the same answer.
    for (const Segment &s : request) {
      const std::string code = s.code();
      const int n = s.number();
      if (code == "HKIDN") {
        // Code 3920 lists the methods this user may use. Only a signed login gets it, so an
        // anonymous dialog cannot tell the client which of the bank's methods are open to the
        // user.
        rms(n, signature ? "0020::Auftrag ausgefuehrt+3920::Zugelassene Verfahren:921:946" : "0020::ok");
      } else if (code == "HKVVB") {
        // A client without stored data sends 0, which is lower than 5, and gets the parameters.
        // One that already has version 5 gets none.
        if (std::atoi(s.text(1).c_str()) < bankVersion)
          bankParams(out);
        if (signature && std::atoi(s.text(2).c_str()) < userVersion)
          userParams(out);
        rms(n, "0020::ok");
      } else if (code == "HKSYN") {
        // Gives the system id that the client has to repeat in later dialogs.
        out.push_back("HISYN:0:4:" + std::to_string(n) + "+SYS-1'");
        rms(n, "0020::ok");
      } else if (code == "HKSAL") {
        out.push_back("HISAL:0:7:" + std::to_string(n) + "+" + kIban +
                      ":TESTDEFFXXX+Girokonto+EUR+C:1523,45:EUR:20261214'");
        // 0xfc is the letter u with two dots in ISO-8859-1. Alone it is not valid UTF-8, so a text
        // passed on without conversion would be noticed.
        rms(n, latin1 ? "0020::Saldo ermittelt f\xfcr Konto" : "0020::ok");
      } else if (code == "HKKAZ") {
        // Element 6 is the touchdown. Empty means the first page; with any value the second and
        // last page is sent.
        bool first = s.text(6).empty();
        out.push_back("HIKAZ:0:7:" + std::to_string(n) + "+" +
                      bin(mt940(first, latin1 ? "J\xfcrgen Gr\xfc\xdf" : "Max Muster")) + "'");
        // Code 3040 with "P2" asks the client to come back with that value; 0020 closes the list.
        rms(n, first ? "3040::Weitere Umsaetze:P2" : "0020::ok");
      } else if (code == "HKCAZ") {
        out.push_back("HICAZ:0:1:" + std::to_string(n) + "+" + kIban + ":TESTDEFFXXX+" + s.text(2) + "+" +
                      bin(camtReport()) + "'");
        rms(n, "0020::ok");
      } else if (code == "HKSPA") {
        out.push_back("HISPA:0:1:" + std::to_string(n) + "+J:" + kIban +
                      ":TESTDEFFXXX:1234567890::280:12030000'");
        rms(n, "0020::ok");
      } else if (code == "HKCDB") {
        // The schedule, monthly on the 15th from 15 January 2026, stands in the segment and not in
        // the document, so the client has to bring both together.
        out.push_back("HICDB:0:1:" + std::to_string(n) + "+" + kIban + ":TESTDEFFXXX+urn?:p+" + bin(standingOrder) +
                      "+ORD-1+20260115:M:1:15'");
        rms(n, "0020::ok");
      } else if (code == "HKTAB") {
        // The group names one medium; its name is the last part, as the reader of TAN media
        // expects.
        out.push_back("HITAB:0:4:" + std::to_string(n) + "+1+M:1:::::::::::Erikas Handy'");
        rms(n, "0020::ok");
      } else if (code == "HKCDE") {
        // The order itself gets no return code yet. A transfer (HKCCS) has no branch here at all:
        // for both, the TAN segment in the same message decides what is answered.
        createdOrder_ = true;  // confirmed with its id once the TAN came
      } else if (code == "HKTAN") {
        tanStep(s, signature, out, rms);
      } else if (code == "HKEND") {
        // Adds a second HIRMG to the general one above, with code 0100 for the ended dialog.
        out.push_back("HIRMG:0:2+0100::Dialog beendet'");
      }
    }
    return frame(out, head);
  }

  template <typename Rms>
  void tanStep(const Segment &s, const Segment *signature, std::vector<std::string> &out, Rms rms) {
    // "4" announces an order, "2" brings the TAN for it, and "S" asks whether a decoupled approval
    // has been given.
    const std::string process = s.text(1);
    // Goes by the method the test has set on the bank, not by the one named in the message's
    // signature head. The fixture keeps both in step.
    const bool decoupled = signature && signatureFunction_ == "946";
    // The login asks for a TAN segment too. Code 3076 says that none is needed, so no test has to
    // script a TAN for logging in.
    if (process == "4" && s.text(2) == "HKIDN") {
      out.push_back("HITAN:0:7:" + std::to_string(s.number()) + "+4++noref+nochallenge'");
      rms(s.number(), "3076::Keine starke Authentifizierung noetig");
    } else if (process == "4" && decoupled) {
      // Has a reference and a text but no challenge data. REF-2 sets it apart from the REF-1 of
      // the flicker method, so a test can see which one the client repeats.
      out.push_back("HITAN:0:7:" + std::to_string(s.number()) + "+4++REF-2+Bitte in der App freigeben'");
      rms(s.number(), "3955::Freigabe in der App");
      // Counting starts again with each order; otherwise a second order would be approved at its
      // first query.
      polls_ = 0;
    } else if (process == "4") {
      // The literal is split after \xdc because a hexadecimal escape takes all hex digits that
      // follow, and "be" would be read as two of them.
      out.push_back("HITAN:0:7:" + std::to_string(s.number()) + "+4++REF-1+" +
                    (latin1 ? "Bitte TAN f\xfcr die \xdc" "berweisung" : "Bitte TAN eingeben") + "+" + bin(kHhdChallenge) +
                    "'");
      rms(s.number(), "0030::TAN erforderlich");
    } else if (process == "2") {
      // The second part of the trailer's third element. A message of process "2" has to be signed,
      // since this line reads the signature without asking whether there is one.
      bool good = signature->text(3, 1) == tan;
      // The new order's id is sent only now, with the right TAN. A transfer gets no such segment.
      if (good && createdOrder_)
        out.push_back("HICDE:0:1:" + std::to_string(s.number()) + "+ORD-2'");
      // Cleared after a wrong TAN as well, so a later TAN for some other order cannot confirm this
      // one.
      createdOrder_ = false;
      rms(s.number(), good ? "0020::Auftrag ausgefuehrt" : "9941::TAN ungueltig");
    } else if (process == "S") {
      // Compares first and counts afterwards. With pendingPolls at 1 the queries see 0 < 1, still
      // open, and then 1 < 1, which is false and approves.
      rms(s.number(), polls_++ < pendingPolls ? "3956::Freigabe ausstehend" : "0020::Auftrag ausgefuehrt");
    }
  }

  // Offers each job through its parameter segment. The client can only use what appears here, so a
  // test changes the bank's abilities by the fields read below.
  void bankParams(std::vector<std::string> &out) const {
    const std::string v = std::to_string(bankVersion);
    out.push_back("HIBPA:0:3+" + v + "+280:12030000+" + (latin1 ? "Fakebank K\xf6ln" : "Fakebank") + "+3+1+300'");
    out.push_back("HIKOM:0:4+280:12030000+1+3:https?://bank.example/fints'");
    // Transfers and new standing orders need a TAN (J); balances, statements and lists do not (N).
    out.push_back("HIPINS:0:1+1+1+0+5:20:6:USERID:CUSTID:HKSAL:N:HKKAZ:N:HKCCS:J:HKSPA:N:HKCDE:J:HKCDB:N:HKTAB:N'");
    // Two methods in the version 7 layout: 921 with a six-digit TAN and 946, which is approved in
    // an app. Only 921 takes mediumRequired.
    out.push_back("HITANS:0:7+1+1+0+N:N:0:"
                  "921:2:HHD1.4:HHD:1.4:chipTAN optisch:6:1:TAN:6:N:1:N:0:0:N:N:00:" +
                  std::to_string(mediumRequired) +
                  ":N:1:0:0:0:N:N:"
                  "946:2:Decoupled:Decoupled::Freigabe-App:0:1:Freigabe:0:N:1:N:0:0:N:N:00:0:N:1:5:0:0:N:J'");
    // The limits for new standing orders. "0106" and "0115" are lists of two-digit values: the
    // months 1 and 6 and the days 1 and 15, which the test of standing orders finds again in the
    // account's limits.
    out.push_back("HICDES:0:1+1+1+0+1:90:0106:0115:01:1'");
    // The older format stands first, so a client that simply takes the first entry would pick the
    // wrong one.
    if (camt)
      out.push_back("HICAZS:0:1+1+1+0+450:N:N:urn?:iso?:std?:iso?:20022?:tech?:xsd?:camt.052.001.02:"
                    "urn?:iso?:std?:iso?:20022?:tech?:xsd?:camt.052.001.08'");
    for (const char *job : {"HISALS:0:7", "HIKAZS:0:7", "HISPAS:0:1", "HICCSS:0:1", "HICDBS:0:1"})
      out.push_back(std::string(job) + "+1+1+0'");
    // The list of TAN media is offered only when a method needs one.
    if (mediumRequired)
      out.push_back("HITABS:0:4+1+1+0'");
  }

  void userParams(std::vector<std::string> &out) const {
    out.push_back("HIUPA:0:4+erika+" + std::to_string(userVersion) + "+0'");
    // HKCAZ is allowed here even when camt is false. What then keeps the client on HKKAZ is the
    // missing parameter segment of the bank: a job has to be both offered and allowed.
    out.push_back("HIUPD:0:6+1234567890::280:12030000+" + std::string(kIban) + "+erika+1+EUR+" +
                  (latin1 ? "J\xfcrgen M\xfcller" : "Erika Mustermann") +
                  "++Girokonto++HKSAL:1+HKKAZ:1+HKCAZ:1+HKCCS:1+HKCDE:1+HKCDB:1'");
  }

  // A report with one booked debit of 42.00 EUR and the purpose "Strom".
  static std::string camtReport() {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Document xmlns=\"urn:iso:std:iso:20022:tech:xsd:camt.052.001.08\">"
           "<BkToCstmrAcctRpt><Rpt><Acct><Id><IBAN>" + std::string(kIban) + "</IBAN></Id><Ccy>EUR</Ccy></Acct>"
           "<Ntry><Amt Ccy=\"EUR\">42.00</Amt><CdtDbtInd>DBIT</CdtDbtInd><Sts><Cd>BOOK</Cd></Sts>"
           "<BookgDt><Dt>2026-12-02</Dt></BookgDt><ValDt><Dt>2026-12-02</Dt></ValDt>"
           "<NtryDtls><TxDtls><RmtInf><Ustrd>Strom</Ustrd></RmtInf></TxDtls></NtryDtls></Ntry></Rpt>"
           "</BkToCstmrAcctRpt></Document>";
  }

  // The answer to the message of that header, with its segments numbered (they are
  // written with number 0).
  static std::string frame(const std::vector<std::string> &segments, const Segment &head) {
    std::string body;
    // Starts at 2, because the head written below is segment 1.
    int number = 2;
    for (const std::string &s : segments) {
      // Replaces what stands between the first two colons: "HISAL:0:7:4+..." as the first segment
      // becomes "HISAL:2:7:4+...". The reference to the request, here 4, stays as it is.
      size_t colon = s.find(':');
      body += s.substr(0, colon + 1) + std::to_string(number++) + s.substr(s.find(':', colon + 1));
    }
    // The client's message number comes back three times: as the answer's own number, in the
    // reference behind the dialog id, and in the closing segment.
    const std::string message = head.text(4);
    // The zeros hold the place of the message size. withSize comes last, when the text is complete
    // and its length no longer changes.
    return zvtest::withSize("HNHBK:1:3+000000000000+300+DLG-1+" + message + "+DLG-1:" + message + "'" + body +
                            "HNHBS:99:1+" + message + "'");
  }

public:
  // Has to name the same method as the user's setting; setTanMethod() changes both.
  std::string signatureFunction_ = "921";

private:
  // Status queries seen since the last decoupled order.
  int polls_ = 0;
  // True between a new standing order and the TAN step that ends it.
  bool createdOrder_ = false;
};

// Sets up one user with the flicker method 921 and one account at the bank played by FakeBank. No
// PIN or parameter data are stored, so the first session of a test begins with no knowledge of the
// bank.
class FintsProviderTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Registers the real provider with the fake transport, so everything except the network runs
    // as in the program.
    ASSERT_EQ(zv::addProvider(banking.get(), makeProvider(bank.maker())), 0);
    zv::UserPtr user(ZV_User_new());
    ZV_User_SetProvider(user.get(), "fints");
    ZV_User_SetUserId(user.get(), "erika");
    ZV_User_SetCountry(user.get(), "de");
    ZV_User_SetBankCode(user.get(), "12030000");
    ZV_User_SetServerUrl(user.get(), "https://bank.example/fints");
    ZV_User_SetTanMethod(user.get(), "921");
    ASSERT_EQ(ZV_Banking_AddUser(banking.get(), user.get()), 0);
    // Read after the user has been added; the account below is tied to the user by this id.
    userId = ZV_User_GetUniqueId(user.get());
    zv::AccountSpecPtr spec(ZV_AccountSpec_new());
    ZV_AccountSpec_SetBankCode(spec.get(), "12030000");
    ZV_AccountSpec_SetAccountNumber(spec.get(), "1234567890");
    ZV_AccountSpec_SetIban(spec.get(), kIban);
    ZV_AccountSpec_SetBic(spec.get(), "TESTDEFFXXX");
    ZV_AccountSpec_SetOwnerName(spec.get(), "Erika Mustermann");
    ZV_AccountSpec_SetUniqueUserId(spec.get(), userId);
    ASSERT_EQ(ZV_Banking_AddAccountSpec(banking.get(), spec.get()), 0);
    accountId = ZV_AccountSpec_GetUniqueId(spec.get());
  }

  // Changes the method on both sides, in the stored user and in the bank. Changing only one would
  // let the client sign for one method while the bank answers for the other.
  void setTanMethod(const char *method) {
    ZV_USER *user = nullptr;
    ASSERT_EQ(ZV_Banking_GetUserByUniqueId(banking.get(), userId, &user), 0);
    // Takes over the user handed out by the call above, so it is released at the end of this
    // function.
    zv::UserPtr held(user);
    ZV_User_SetTanMethod(user, method);
    // Adding the user again stores the change under the id it already has.
    ASSERT_EQ(ZV_Banking_AddUser(banking.get(), user), 0);
    bank.signatureFunction_ = method;
  }

  ZV_TRANSACTION *job(int command) { return zvtest::queueJob(banking.get(), outbox.get(), command, accountId); }

  // A complete transfer of 12.50 EUR. Other tests turn it into a standing order by adding a
  // period, a day and a first date.
  ZV_TRANSACTION *transfer() {
    ZV_TRANSACTION *t = job(ZV_Transaction_CommandSepaTransfer);
    ZV_Transaction_SetValue(t, zvtest::value("12.50", "EUR").get());
    ZV_Transaction_SetRemoteIban(t, "DE02120300000000202051");
    ZV_Transaction_SetRemoteName(t, "Someone");
    ZV_Transaction_SetPurpose(t, "Rent");
    return t;
  }

  int send(const std::vector<ZV_TRANSACTION *> &jobs) { return zvtest::sendJobs(banking.get(), jobs, ctx.get()); }

  // Fetches the user's accounts → the stored spec of the test's account (NULL on failure).
  zv::AccountSpecPtr fetchedAccount() {
    EXPECT_EQ(ZV_Banking_FetchAccounts(banking.get(), userId), 0);
    ZV_ACCOUNTSPEC *spec = nullptr;
    EXPECT_EQ(ZV_Banking_GetAccountSpecByUniqueId(banking.get(), accountId, &spec), 0);
    return zv::AccountSpecPtr(spec);
  }

  // Loads what the provider has stored, so a test sees what the next session will start from.
  UserCache cache() {
    UserCache c;
    EXPECT_EQ(loadCache(banking.get(), userId, "12030000", "erika", &c), 0);
    return c;
  }

  Banking banking;
  FakeBank bank;
  uint32_t userId = 0, accountId = 0;
  zv::TransactionListPtr outbox{ZV_Transaction_List_new()};
  zv::ContextPtr ctx{ZV_ImExporterContext_new()};
};

// Follows the message order of two sessions in a row. The first needs three dialogs before the
// balance is answered, the second only one.
TEST_F(FintsProviderTest, AFirstSessionLearnsTheBankAndALaterOneGoesStraightToTheJobs) {
  ScriptedGui gui;
  gui.passwords = {{0, "84629"}, {0, "84629"}};
  ZV_TRANSACTION *balance = job(ZV_Transaction_CommandGetBalance);
  ASSERT_EQ(send({balance}), 0);
  EXPECT_EQ(ZV_Transaction_GetStatus(balance), ZV_Transaction_StatusAccepted);
  std::vector<std::string> first;
  // Written down as strings so that a mismatch prints the whole course of the session.
  for (size_t i = 0; i < bank.received.size(); i++)
    first.push_back(bank.orders(i));
  // The first synchronisation goes without TAN segment: the allowed methods come with it.
  EXPECT_EQ(first, (std::vector<std::string>{"HKIDN HKVVB", "HKEND", "HKIDN HKVVB HKSYN", "HKEND",
                                             "HKIDN HKVVB HKTAN", "HKSAL", "HKEND"}));
  // Anonymous, then the synchronisation signed with the PIN only, then the login with the
  // user's two-step method; the system id once known.
  EXPECT_EQ(bank.find(0, "HKIDN")->text(2), "9999999999");
  EXPECT_EQ(bank.find(0, "HNSHK"), nullptr);
  EXPECT_EQ(bank.find(2, "HNSHK")->text(1, 1), "1");
  EXPECT_EQ(bank.find(2, "HNSHK")->text(2), "999");
  EXPECT_EQ(bank.find(4, "HNSHK")->text(1, 1), "2");
  EXPECT_EQ(bank.find(4, "HNSHK")->text(2), "921");
  EXPECT_EQ(bank.find(4, "HKIDN")->text(3), "SYS-1");
  EXPECT_EQ(bank.find(4, "HNSHK")->text(6, 2), "SYS-1");
  EXPECT_EQ(bank.find(4, "HKTAN")->text(2), "HKIDN");

  ZV_IMEXPORTER_ACCOUNTINFO *info = ZV_ImExporterContext_GetFirstAccountInfo(ctx.get());
  ASSERT_NE(info, nullptr);
  ZV_BALANCE *booked = ZV_Balance_List_GetLatestByType(ZV_ImExporterAccountInfo_GetBalanceList(info), 2);
  ASSERT_NE(booked, nullptr);
  // The bank's "1523,45" has become a value, printed with a point.
  EXPECT_EQ(text(ZV_Balance_GetValue(booked)), "1523.45");
  EXPECT_EQ(text(ZV_Balance_GetDate(booked)), "20261214");

  // All of this was learned in the session: the system id from the synchronisation, the versions
  // from the parameter data, the allowed methods from code 3920.
  UserCache kept = cache();
  EXPECT_EQ(kept.systemId, "SYS-1");
  EXPECT_EQ(kept.bank.version, 5);
  EXPECT_EQ(kept.user.version, 2);
  EXPECT_EQ(kept.allowedMethods, (std::vector<std::string>{"921", "946"}));
  // Reads the file as raw text, because the PIN must not be in it under any name.
  std::ifstream file(cacheFile(banking.get(), userId));
  std::stringstream stored;
  stored << file.rdbuf();
  EXPECT_EQ(stored.str().find("84629"), std::string::npos);

  // The next session sends the cached versions and needs neither step again.
  bank.received.clear();
  ZV_TRANSACTION *again = job(ZV_Transaction_CommandGetBalance);
  ASSERT_EQ(send({again}), 0);
  // One dialog is left: the login, the balance and the end. Asserted, because the lines below look
  // into message 0.
  ASSERT_EQ(bank.received.size(), 3u);
  EXPECT_EQ(bank.orders(0), "HKIDN HKVVB HKTAN");
  EXPECT_EQ(bank.find(0, "HKVVB")->text(1), "5");
  EXPECT_EQ(bank.find(0, "HKVVB")->text(2), "2");
}

// The first session fills the cache with versions 5 and 2; then the bank moves on to 6 and 3.
TEST_F(FintsProviderTest, NewerParameterDataOfTheBankReplaceTheCachedOnes) {
  ScriptedGui gui;
  gui.passwords = {{0, "84629"}, {0, "84629"}};
  ASSERT_EQ(send({job(ZV_Transaction_CommandGetBalance)}), 0);
  bank.bankVersion = 6;
  bank.userVersion = 3;
  bank.received.clear();
  ASSERT_EQ(send({job(ZV_Transaction_CommandGetBalance)}), 0);
  // The login still names the old version. That is what makes the bank send the new data in its
  // answer, with no extra dialog.
  EXPECT_EQ(bank.find(0, "HKVVB")->text(1), "5");
  UserCache kept = cache();
  EXPECT_EQ(kept.bank.version, 6);
  EXPECT_EQ(kept.user.version, 3);
  // New parameter data replace only themselves; the system id must outlive them, or the next
  // session would have to synchronise again.
  EXPECT_EQ(kept.systemId, "SYS-1");
}

// Sends a wrong PIN once and checks that the provider stops, tells the user interface that the PIN
// was bad, and leaves the order as it was.
TEST_F(FintsProviderTest, ARefusedPinIsForgottenAndNothingIsSentWithItAgain) {
  ScriptedGui gui;
  gui.passwords = {{0, "27182"}};
  ZV_TRANSACTION *t = transfer();
  EXPECT_LT(send({t}), 0);
  // Anonymous dialog, then the synchronisation that the bank refuses; no job went out.
  EXPECT_EQ(bank.received.size(), 3u);
  // The transfer never left the client, so it keeps the status of an order that can still be sent.
  EXPECT_EQ(ZV_Transaction_GetStatus(t), ZV_Transaction_StatusNone);
  ASSERT_FALSE(gui.passwordStatuses.empty());
  EXPECT_EQ(gui.passwordStatuses.back().second, VELK_Gui_PasswordStatus_Bad);
  EXPECT_EQ(gui.everythingShown().find("27182"), std::string::npos);
}

// Runs the same transfer twice in one fixture, first with the right TAN and then with a wrong one.
TEST_F(FintsProviderTest, ATransferGoesThroughTheFlickerTanOrIsRejectedForAWrongOne) {
  struct Case {
    const char *tan;
    int status;
  };
  for (const Case &c : {Case{"123456", ZV_Transaction_StatusAccepted}, Case{"000000", ZV_Transaction_StatusRejected}}) {
    SCOPED_TRACE(c.tan);
    ScriptedGui gui;
    // The first entry answers the request for the PIN, the second the request for the TAN.
    gui.passwords = {{0, "84629"}, {0, c.tan}};
    bank.received.clear();
    ZV_TRANSACTION *t = transfer();
    // The session succeeds in both rounds. A wrong TAN is the outcome of this one job and shows in
    // its status only.
    ASSERT_EQ(send({t}), 0);
    EXPECT_EQ(ZV_Transaction_GetStatus(t), c.status);
    ASSERT_EQ(gui.requests.size(), 2u);
    EXPECT_EQ(gui.requests[1].tanMethodId, 3);
    // The window gets the finished flicker code and not the bank's raw data.
    EXPECT_EQ(gui.requests[1].challenge, kFlicker);
    // The order with its TAN segment, then the TAN alone in process 2 for the bank's reference.
    size_t n = bank.received.size();
    EXPECT_EQ(bank.orders(n - 3), "HKCCS HKTAN");
    EXPECT_EQ(bank.find(n - 3, "HKCCS")->text(1), kIban);
    EXPECT_NE(bank.find(n - 3, "HKCCS")->text(3).find("<ReqdExctnDt>"), std::string::npos);
    EXPECT_EQ(bank.orders(n - 2), "HKTAN");
    EXPECT_EQ(bank.find(n - 2, "HKTAN")->text(1), "2");
    // The reference ties the TAN to the order the bank is holding.
    EXPECT_EQ(bank.find(n - 2, "HKTAN")->text(5), "REF-1");
    EXPECT_EQ(bank.find(n - 2, "HNSHA")->text(3, 1), c.tan);
    // Neither texts nor log entries may contain the PIN.
    EXPECT_EQ(gui.everythingShown().find("84629"), std::string::npos);
  }
}

// The remote side is given by bank code and account number only. The IBAN that the order needs has
// to come from the user's other stored account.
TEST_F(FintsProviderTest, AnInternalTransferGoesToTheUsersOtherAccountByItsIban) {
  zv::AccountSpecPtr savings(ZV_AccountSpec_new());
  ZV_AccountSpec_SetBankCode(savings.get(), "12030000");
  ZV_AccountSpec_SetAccountNumber(savings.get(), "1234567891");
  ZV_AccountSpec_SetIban(savings.get(), "DE18120300001234567891");
  ZV_AccountSpec_SetOwnerName(savings.get(), "Erika Mustermann");
  // The same user as the sending account, which makes this one a possible target of an internal
  // transfer.
  ZV_AccountSpec_SetUniqueUserId(savings.get(), userId);
  ASSERT_EQ(ZV_Banking_AddAccountSpec(banking.get(), savings.get()), 0);
  ScriptedGui gui;
  gui.passwords = {{0, "84629"}, {0, "123456"}};
  ZV_TRANSACTION *t = job(ZV_Transaction_CommandInternalTransfer);
  ZV_Transaction_SetValue(t, zvtest::value("100", "EUR").get());
  ZV_Transaction_SetRemoteBankCode(t, "12030000");
  ZV_Transaction_SetRemoteAccountNumber(t, "1234567891");
  ASSERT_EQ(send({t}), 0);
  EXPECT_EQ(ZV_Transaction_GetStatus(t), ZV_Transaction_StatusAccepted);
  const Segment *order = nullptr;
  // Stops at the first message with the transfer; the second condition ends the loop once it is
  // found.
  for (size_t i = 0; i < bank.received.size() && !order; i++)
    order = bank.find(i, "HKCCS");
  ASSERT_NE(order, nullptr);
  EXPECT_NE(order->text(3).find("<IBAN>DE18120300001234567891</IBAN>"), std::string::npos);
}

TEST_F(FintsProviderTest, MessageTracesAtDebugLevelShowNeitherPinNorTan) {
  // The level is kept and put back, since it belongs to the process and would otherwise affect
  // later tests.
  const int level = VELK_Logger_GetLevel("zentavo");
  VELK_Logger_SetLevel("zentavo", VELK_LoggerLevel_Debug);
  std::string logged;
  // The usual TAN 123456 is also the start of the account number 1234567890, so looking for it in
  // the log would find the account. This one occurs nowhere else.
  bank.tan = "918273";
  {
    ScriptedGui gui;  // records the log as well
    gui.passwords = {{0, "84629"}, {0, "918273"}};
    ASSERT_EQ(send({transfer()}), 0);
    // Taken before the block ends, because the recorder goes out of scope with it.
    logged = gui.everythingShown();
  }
  VELK_Logger_SetLevel("zentavo", level);
  // Shows that messages were logged at all. Without this line and the next, an empty log would
  // pass the two checks below.
  EXPECT_NE(logged.find("HKCCS"), std::string::npos);
  EXPECT_NE(logged.find("***"), std::string::npos);
  EXPECT_EQ(logged.find("84629"), std::string::npos);
  EXPECT_EQ(logged.find("918273"), std::string::npos);
}

TEST_F(FintsProviderTest, ADecoupledApprovalIsPolledUntilTheBankHasIt) {
  setTanMethod("946");
  ScriptedGui gui;
  gui.passwords = {{0, "84629"}};
  // Two queries are answered "open" and the third approves, which gives the three polls expected
  // at the end.
  bank.pendingPolls = 2;
  ZV_TRANSACTION *t = transfer();
  ASSERT_EQ(send({t}), 0);
  EXPECT_EQ(ZV_Transaction_GetStatus(t), ZV_Transaction_StatusAccepted);
  // Compare the flicker method, where the same transfer makes two requests.
  EXPECT_EQ(gui.requests.size(), 1u);  // only the PIN: nothing to type
  size_t polls = 0;
  for (size_t i = 0; i < bank.received.size(); i++)
    if (bank.find(i, "HKTAN") && bank.find(i, "HKTAN")->text(1) == "S") {
      // Each query has to name the order it asks about.
      EXPECT_EQ(bank.find(i, "HKTAN")->text(5), "REF-2");
      polls++;
    }
  EXPECT_EQ(polls, 3u);
}

// The bank sends two pages with one booking each; both have to end up in the result.
TEST_F(FintsProviderTest, StatementsOfEveryPageArriveAsBookings) {
  ScriptedGui gui;
  gui.passwords = {{0, "84629"}};
  ZV_TRANSACTION *t = job(ZV_Transaction_CommandGetTransactions);
  ZV_Transaction_SetFirstDate(t, zvtest::date("20261201").get());
  ASSERT_EQ(send({t}), 0);
  EXPECT_EQ(ZV_Transaction_GetStatus(t), ZV_Transaction_StatusAccepted);
  // From the end: the first page, the second page, the end of the dialog.
  size_t n = bank.received.size();
  EXPECT_EQ(bank.find(n - 3, "HKKAZ")->text(3), "20261201");
  EXPECT_EQ(bank.find(n - 3, "HKKAZ")->text(6), "");
  // The second request repeats the job with the touchdown from the first answer.
  EXPECT_EQ(bank.find(n - 2, "HKKAZ")->text(6), "P2");
  ZV_IMEXPORTER_ACCOUNTINFO *info = ZV_ImExporterContext_GetFirstAccountInfo(ctx.get());
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(ZV_ImExporterAccountInfo_GetTransactionCount(info, ZV_Transaction_TypeStatement, 0), 2);
}

TEST_F(FintsProviderTest, StatementsComeAsCamtInTheNewestFormatWhereTheBankOffersIt) {
  // Set before the first session, so the format list is part of the first parameter data the
  // client reads.
  bank.camt = true;
  ScriptedGui gui;
  gui.passwords = {{0, "84629"}};
  ZV_TRANSACTION *t = job(ZV_Transaction_CommandGetTransactions);
  ASSERT_EQ(send({t}), 0);
  EXPECT_EQ(ZV_Transaction_GetStatus(t), ZV_Transaction_StatusAccepted);
  size_t n = bank.received.size();
  ASSERT_NE(bank.find(n - 2, "HKCAZ"), nullptr);
  // The bank offers version 02 and version 08 in this order; the higher one has to be chosen.
  EXPECT_EQ(bank.find(n - 2, "HKCAZ")->text(2), "urn:iso:std:iso:20022:tech:xsd:camt.052.001.08");
  ZV_IMEXPORTER_ACCOUNTINFO *info = ZV_ImExporterContext_GetFirstAccountInfo(ctx.get());
  ASSERT_NE(info, nullptr);
  ZV_TRANSACTION *booked = ZV_ImExporterAccountInfo_GetFirstTransaction(info, ZV_Transaction_TypeStatement, 0);
  ASSERT_NE(booked, nullptr);
  // The report has the amount 42.00 and the mark DBIT in separate elements; the sign comes from
  // the mark.
  EXPECT_EQ(text(ZV_Transaction_GetValue(booked)), "-42");
  EXPECT_EQ(text(ZV_Transaction_GetPurpose(booked)), "Strom");
}

// Fetches the accounts and looks at the stored account, which now combines the user parameters,
// the bank's name and the limits of each job.
TEST_F(FintsProviderTest, TheAccountListCarriesTheLimitsOfWhatTheBankAllows) {
  ScriptedGui gui;
  gui.passwords = {{0, "84629"}};
  zv::AccountSpecPtr held = fetchedAccount();
  ZV_ACCOUNTSPEC *spec = held.get();
  ASSERT_NE(spec, nullptr);
  EXPECT_EQ(text(ZV_AccountSpec_GetOwnerName(spec)), "Erika Mustermann");
  EXPECT_EQ(text(ZV_AccountSpec_GetAccountName(spec)), "Girokonto");
  EXPECT_EQ(text(ZV_AccountSpec_GetBankName(spec)), "Fakebank");
  const ZV_TRANSACTIONLIMITS *sepa = ZV_AccountSpec_GetTransactionLimitsForCommand(spec, ZV_Transaction_CommandSepaTransfer);
  ASSERT_NE(sepa, nullptr);
  // The product is compared because the limit may be split into lines in more than one way; 140
  // characters is the SEPA limit for the purpose.
  EXPECT_EQ(ZV_TransactionLimits_GetMaxLenPurpose(sepa) * ZV_TransactionLimits_GetMaxLinesPurpose(sepa), 140);
  EXPECT_NE(ZV_AccountSpec_GetTransactionLimitsForCommand(spec, ZV_Transaction_CommandGetBalance), nullptr);
  // Offered by neither the bank nor the user parameters.
  EXPECT_EQ(ZV_AccountSpec_GetTransactionLimitsForCommand(spec, ZV_Transaction_CommandSepaCreateDatedTransfer),
            nullptr);
  // The message before the end of the dialog. It is searched and not compared whole, as other
  // segments may stand beside HKSPA.
  EXPECT_NE(bank.orders(bank.received.size() - 2).find("HKSPA"), std::string::npos);
}

// Covers both directions: a new order goes out with its schedule, and an existing one comes in
// from the bank.
TEST_F(FintsProviderTest, StandingOrdersAreCreatedWithATanAndListedFromTheBank) {
  ScriptedGui gui;
  gui.passwords = {{0, "84629"}, {0, "123456"}};
  // Starts as a transfer; the command and the schedule set below make it a standing order.
  ZV_TRANSACTION *create = transfer();
  ZV_Transaction_SetCommand(create, ZV_Transaction_CommandSepaCreateStandingOrder);
  ZV_Transaction_SetPeriod(create, 1);
  ZV_Transaction_SetCycle(create, 1);
  ZV_Transaction_SetExecutionDay(create, 15);
  ZV_Transaction_SetFirstDate(create, zvtest::date("20260115").get());
  std::string reason;
  // The bank's stored document is made from the same transaction. That is why the listed order
  // below is expected to carry the transfer's name and amount.
  ASSERT_TRUE(zv::makePain001(create, zv::Pain001Version::V03, false, "M1", &bank.standingOrder, &reason)) << reason;
  ZV_TRANSACTION *list = job(ZV_Transaction_CommandGetSepaStandingOrders);
  ASSERT_EQ(send({create, list}), 0);
  EXPECT_EQ(ZV_Transaction_GetStatus(create), ZV_Transaction_StatusAccepted);
  EXPECT_EQ(ZV_Transaction_GetStatus(list), ZV_Transaction_StatusAccepted);
  size_t orderAt = bank.lastWith("HKCDE");
  ASSERT_LT(orderAt, bank.received.size());
  EXPECT_EQ(bank.orders(orderAt), "HKCDE HKTAN");
  // The schedule is element 4 with the parts first date, unit, cycle and day. It must agree with
  // the values set on the transaction.
  EXPECT_EQ(bank.find(orderAt, "HKCDE")->text(4, 0), "20260115");
  EXPECT_EQ(bank.find(orderAt, "HKCDE")->text(4, 1), "M");
  EXPECT_EQ(bank.find(orderAt, "HKCDE")->text(4, 3), "15");
  // The id arrives with the TAN step and not with the order, so it has to be carried back to the
  // job that started it.
  EXPECT_EQ(text(ZV_Transaction_GetFiId(create)), "ORD-2");

  ZV_IMEXPORTER_ACCOUNTINFO *info = ZV_ImExporterContext_GetFirstAccountInfo(ctx.get());
  ASSERT_NE(info, nullptr);
  // The created order comes back as the job's result, the listed one from the bank.
  ZV_TRANSACTION *listed = ZV_ImExporterAccountInfo_GetFirstTransaction(info, ZV_Transaction_TypeStandingOrder, 0);
  // Skips the created order, whose id is ORD-2. The order of the two in the list does not matter
  // to the test.
  while (listed && text(ZV_Transaction_GetFiId(listed)) != "ORD-1")
    listed = ZV_Transaction_List_FindNextByType(listed, ZV_Transaction_TypeStandingOrder, 0);
  ASSERT_NE(listed, nullptr);
  EXPECT_EQ(text(ZV_Transaction_GetRemoteName(listed)), "Someone");
  EXPECT_EQ(text(ZV_Transaction_GetValue(listed)), "12.5");
  EXPECT_EQ(ZV_Transaction_GetPeriod(listed), 1);
  EXPECT_EQ(ZV_Transaction_GetExecutionDay(listed), 15);
  EXPECT_EQ(text(ZV_Transaction_GetFirstDate(listed)), "20260115");

  // The script is refilled for the account fetch, which is a session of its own.
  gui.passwords = {{0, "84629"}};
  zv::AccountSpecPtr held = fetchedAccount();
  ZV_ACCOUNTSPEC *spec = held.get();
  ASSERT_NE(spec, nullptr);
  const ZV_TRANSACTIONLIMITS *limits =
      ZV_AccountSpec_GetTransactionLimitsForCommand(spec, ZV_Transaction_CommandSepaCreateStandingOrder);
  ASSERT_NE(limits, nullptr);
  EXPECT_EQ(ZV_TransactionLimits_GetAllowMonthly(limits), 1);
  // Two values, from the "0106" of the bank's parameters.
  EXPECT_EQ(ZV_TransactionLimits_GetValuesCycleMonthUsed(limits), 2);
  EXPECT_EQ(ZV_TransactionLimits_GetValuesExecutionDayMonthUsed(limits), 2);
  // The second of the values 01 and 15, so the list was cut into pairs of digits.
  EXPECT_EQ(ZV_TransactionLimits_GetValuesExecutionDayMonth(limits)[1], 15);
}

TEST_F(FintsProviderTest, TheBanksTanMethodsAreOfferedByKind) {
  ScriptedGui gui;
  std::vector<zv::TanMethod> methods;
  zv::Provider *provider = zv::findProvider(banking.get(), "fints");
  ASSERT_NE(provider, nullptr);
  // Read anonymously: no PIN is needed.
  ASSERT_EQ(zv::tanMethodsOfUser(banking.get(), userId, methods), 0);
  // Both methods come in the bank's order, each with a kind that was worked out from its
  // parameters.
  ASSERT_EQ(methods.size(), 2u);
  EXPECT_EQ(methods[0].id, "921");
  EXPECT_EQ(methods[0].kind, zv::TanKind::Flicker);
  EXPECT_EQ(methods[0].maxLength, 6);
  EXPECT_EQ(methods[1].kind, zv::TanKind::Decoupled);
  // No question was put to the user, which proves that the dialog went without a PIN.
  EXPECT_TRUE(gui.requests.empty());
}

// The answer of a job, as a bank writes it: message codes, then the job's own codes and data.
std::vector<std::string> jobAnswer(const Segment &job, const std::string &messageCodes, const std::string &jobCodes,
                                   std::vector<std::string> data = {}) {
  // The general codes have to come first. As everywhere in the fake, the segments carry the number
  // 0 until they are framed.
  std::vector<std::string> out{"HIRMG:0:2+" + messageCodes + "'"};
  for (std::string &d : data)
    out.push_back(std::move(d));
  // Refers to the job by the number it had in the request, so the client can match the codes to
  // it.
  out.push_back("HIRMS:0:2:" + std::to_string(job.number()) + "+" + jobCodes + "'");
  return out;
}

// Where the bank refuses the PIN or locks the access in answer to a job (after a login it
// took), no further message goes out with that PIN: no other job, no signed dialog end.
TEST_F(FintsProviderTest, APinRefusedInsideAJobIsNeverSentAgain) {
  // Each code runs a full round in the same fixture. The cache of the first round makes the later
  // logins shorter, so the checks go by the position of the refused message and not by fixed
  // counts.
  for (const char *code : {"9340", "9910", "9930", "9942", "9931", "3938"}) {
    SCOPED_TRACE(code);
    ScriptedGui gui;
    // More entries than needed: if the provider asked again and went on, the script would let it,
    // and the extra message would be seen below.
    gui.passwords = {{0, "84629"}, {0, "84629"}, {0, "84629"}};
    bank.replies["HKSAL"] = [code](const Segment &job) {
      // The general code is only a notice, so the refusal can be found nowhere but in the job's
      // own codes.
      return jobAnswer(job, "3060::Bitte beachten Sie die Hinweise", std::string(code) + "::Zugang verweigert");
    };
    bank.received.clear();
    ZV_TRANSACTION *balance = job(ZV_Transaction_CommandGetBalance);
    ZV_TRANSACTION *t = transfer();
    // The balance goes first and is refused; the transfer behind it must not be tried.
    EXPECT_LT(send({balance, t}), 0);
    size_t refusedAt = bank.lastWith("HKSAL");
    ASSERT_LT(refusedAt, bank.received.size());
    for (size_t i = refusedAt + 1; i < bank.received.size(); i++) {
      const Segment *signature = bank.find(i, "HNSHA");
      // Names the offending message, which the total count further down would not do.
      EXPECT_TRUE(signature == nullptr || signature->text(3, 0) != "84629") << "message " << i << ": " << bank.orders(i);
    }
    EXPECT_EQ(bank.received.size(), refusedAt + 1) << "nothing at all follows the refusal";
    EXPECT_EQ(ZV_Transaction_GetStatus(t), ZV_Transaction_StatusNone) << "never reached the bank";
    ASSERT_FALSE(gui.passwordStatuses.empty());
    EXPECT_EQ(gui.passwordStatuses.back().second, VELK_Gui_PasswordStatus_Bad);
  }
}

// An order whose message provably never reached the bank goes back to be sent again (0),
// whatever step failed later is unknown (3); nothing stays at 2.
TEST_F(FintsProviderTest, AnOrderThatNeverReachedTheBankCanBeSentAgain) {
  // Two points of failure: the message with the order itself, and the later one with the TAN, when
  // the bank already holds the order.
  const struct {
    const char *lostStep;  // the TAN process of the lost message, "" for the order's first one
    int status;
  } cases[] = {{"", ZV_Transaction_StatusNone}, {"2", ZV_Transaction_StatusSent}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.lostStep);
    ScriptedGui gui;
    gui.passwords = {{0, "84629"}, {0, "123456"}};
    // With an empty lostStep this matches process "4" for HKCCS only, so the login, whose TAN
    // segment is also process "4" but names HKIDN, still goes through. With "2" any message
    // bringing a TAN is lost.
    bank.lost = [&](const std::vector<Segment> &message) {
      for (const Segment &s : message)
        if (s.code() == "HKTAN" && s.text(1) == (*c.lostStep ? c.lostStep : "4") &&
            (*c.lostStep || s.text(2) == "HKCCS"))
          return true;
      return false;
    };
    ZV_TRANSACTION *t = transfer();
    EXPECT_LT(send({t}), 0);
    // None invites sending again. Sent does not, because a second try could pay twice.
    EXPECT_EQ(ZV_Transaction_GetStatus(t), c.status);
    EXPECT_NE(gui.everythingShown().find(*c.lostStep ? "look at the account's statements" : "it can be sent again"),
              std::string::npos)
        << gui.everythingShown();
  }
  // The function refers to the loop's case, so it must not stay behind after the loop.
  bank.lost = nullptr;
}

// "9800 dialog aborted": the jobs not sent yet are left to be sent again, the session fails.
TEST_F(FintsProviderTest, ADialogTheBankAbortedTakesNoMoreJobs) {
  ScriptedGui gui;
  gui.passwords = {{0, "84629"}, {0, "84629"}, {0, "123456"}};
  bank.replies["HKSAL"] = [](const Segment &job) {
    return jobAnswer(job, "9800::Dialog abgebrochen", "9010::Verarbeitung nicht moeglich");
  };
  ZV_TRANSACTION *balance = job(ZV_Transaction_CommandGetBalance);
  ZV_TRANSACTION *t = transfer();
  EXPECT_LT(send({balance, t}), 0);
  // The balance did go out, so it may have any status from Sending on, but not the one of a job
  // that was never sent.
  EXPECT_GE(ZV_Transaction_GetStatus(balance), ZV_Transaction_StatusSending);
  EXPECT_EQ(ZV_Transaction_GetStatus(t), ZV_Transaction_StatusNone);
  // Not even the end of the dialog is sent, since the bank has already closed it.
  EXPECT_EQ(bank.orders(bank.received.size() - 1), "HKSAL") << "nothing went into the dead dialog";
  EXPECT_NE(gui.everythingShown().find("not sent and can be sent again"), std::string::npos);

  // The transfer goes in the next session.
  bank.replies.clear();
  ASSERT_EQ(send({t}), 0);
  EXPECT_EQ(ZV_Transaction_GetStatus(t), ZV_Transaction_StatusAccepted);
}

// Answers that do not answer the message sent, or lack what the job asked for, or do not
// parse: none is taken, and the user is told why.
TEST_F(FintsProviderTest, AnswersAreCheckedAgainstTheMessageTheyAnswer) {
  struct Case {
    const char *what;
    // Edits the framed answer, or is nullptr for no change. The text "+DLG-1:" occurs only in the
    // reference, so the character before it is the answer's own message number and the one 7
    // places on is the number referred to. The case without a trailer runs withSize again, so that
    // the size fits and only the missing segment is left to notice.
    std::function<void(std::string &answer)> change;
    bool noBalance;  // the bank leaves out HISAL
    // Damage to the message fails the whole session (1). A sound message that merely lacks the
    // balance fails only its job (0).
    int sessionFails;
    int status;
    // Part of the text the user has to see, different for each case, so that the right check is
    // known to have caught it.
    const char *told;
  } cases[] = {
      {"wrong message number", [](std::string &a) { a.replace(a.find("+DLG-1:") - 1, 1, "9"); }, false, 1,
       ZV_Transaction_StatusError, "carries message number 9"},
      {"wrong reference", [](std::string &a) { a.replace(a.find("+DLG-1:") + 7, 1, "7"); }, false, 1,
       ZV_Transaction_StatusError, "refers to message 7"},
      {"dialog id changed", [](std::string &a) { a.replace(a.find("DLG-1"), 5, "DLG-2"); }, false, 1,
       ZV_Transaction_StatusError, "belongs to dialog \"DLG-2\""},
      {"does not parse", [](std::string &a) { a.resize(a.size() - 1); }, false, 1, ZV_Transaction_StatusError,
       "The bank's answer cannot be read: "},
      {"cut after a segment", [](std::string &a) { a.resize(a.rfind("HNHBS")); }, false, 1,
       ZV_Transaction_StatusError, "incomplete (its header announces"},
      {"trailer missing", [](std::string &a) { a = zvtest::withSize(a.substr(0, a.rfind("HNHBS"))); }, false, 1,
       ZV_Transaction_StatusError, "incomplete (its closing segment is missing)"},
      {"no balance", nullptr, true, 0, ZV_Transaction_StatusError, "carries no readable balance"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    ScriptedGui gui;
    gui.passwords = {{0, "84629"}, {0, "84629"}};
    bank.replies.clear();
    if (c.noBalance)
      bank.replies["HKSAL"] = [](const Segment &job) { return jobAnswer(job, "0010::ok", "0020::ok"); };
    // Only the answer to the balance is changed. The login before it stays sound, so the dialog id
    // and the numbering are already settled when the damage comes.
    bank.rewrite = [&](size_t i, std::string &answer) {
      if (bank.find(i, "HKSAL") && c.change)
        c.change(answer);
    };
    // A new context for each case, or a balance from one round could hide in the next.
    zv::ContextPtr results(ZV_ImExporterContext_new());
    ZV_TRANSACTION *balance = job(ZV_Transaction_CommandGetBalance);
    int rv = zvtest::sendJobs(banking.get(), {balance}, results.get());
    EXPECT_EQ(rv < 0, c.sessionFails == 1);
    EXPECT_EQ(ZV_Transaction_GetStatus(balance), c.status);
    ZV_IMEXPORTER_ACCOUNTINFO *info = ZV_ImExporterContext_GetFirstAccountInfo(results.get());
    // Either no account entry or one without a balance is fine; a value from a refused answer is
    // not.
    EXPECT_TRUE(info == nullptr || ZV_Balance_List_First(ZV_ImExporterAccountInfo_GetBalanceList(info)) == nullptr);
    EXPECT_NE(gui.everythingShown().find(c.told), std::string::npos) << gui.everythingShown();
  }
  // The function refers to variables of the loop and is taken out before they are gone for good.
  bank.rewrite = nullptr;
}

// The bank writes ISO-8859-1: names and purposes of statements, return-code texts, TAN
// challenges, bank and owner names arrive in UTF-8.
TEST_F(FintsProviderTest, TheBanksLatin1TextsArriveInUtf8) {
  bank.latin1 = true;
  ScriptedGui gui;
  // PIN and TAN for the first session, then the PIN again for the account fetch.
  gui.passwords = {{0, "84629"}, {0, "123456"}, {0, "84629"}};
  ZV_TRANSACTION *statements = job(ZV_Transaction_CommandGetTransactions);
  ZV_TRANSACTION *balance = job(ZV_Transaction_CommandGetBalance);
  ZV_TRANSACTION *t = transfer();
  ASSERT_EQ(send({statements, balance, t}), 0);
  EXPECT_EQ(ZV_Transaction_GetStatus(t), ZV_Transaction_StatusAccepted);
  ZV_IMEXPORTER_ACCOUNTINFO *info = ZV_ImExporterContext_GetFirstAccountInfo(ctx.get());
  ASSERT_NE(info, nullptr);
  ZV_TRANSACTION *booked = ZV_ImExporterAccountInfo_GetFirstTransaction(info, ZV_Transaction_TypeStatement, 0);
  ASSERT_NE(booked, nullptr);
  // Each of the bank's single bytes has become two: 0xfc is now C3 BC and 0xdf is C3 9F.
  EXPECT_EQ(text(ZV_Transaction_GetRemoteName(booked)), "J\xc3\xbcrgen Gr\xc3\xbc\xc3\x9f");
  ASSERT_EQ(gui.requests.size(), 2u);
  EXPECT_NE(gui.requests[1].text.find("TAN f\xc3\xbcr die \xc3\x9c" "berweisung"), std::string::npos)
      << gui.requests[1].text;
  const std::string shown = gui.everythingShown();
  EXPECT_NE(shown.find("Saldo ermittelt f\xc3\xbcr Konto"), std::string::npos);
  // The raw byte must not be shown anywhere, not even next to a converted copy.
  EXPECT_EQ(shown.find("f\xfcr"), std::string::npos);

  zv::AccountSpecPtr spec = fetchedAccount();
  ASSERT_NE(spec, nullptr);
  EXPECT_EQ(text(ZV_AccountSpec_GetOwnerName(spec.get())), "J\xc3\xbcrgen M\xc3\xbcller");
  EXPECT_EQ(text(ZV_AccountSpec_GetBankName(spec.get())), "Fakebank K\xc3\xb6ln");
}

// Paging that does not come to an end keeps what arrived and reports the job incomplete.
TEST_F(FintsProviderTest, PagingThatStopsShortLeavesTheJobIncomplete) {
  struct Case {
    const char *what;
    const char *code;
    // An empty result means that the bank says "more data" without telling where to go on.
    std::function<std::string(int page)> touchdown;  // the bank's touchdown after that page
    // 50 is where the client gives up on a list without end. A repeated touchdown stops it after
    // 2: the first answer gives "P2", and the request with it gets "P2" again.
    int pages;                                      // requests the bank gets
  } cases[] = {
      {"statements without end", "HKKAZ", [](int page) { return "P" + std::to_string(page + 1); }, 50},
      {"statements, touchdown repeated", "HKKAZ", [](int) { return std::string("P2"); }, 2},
      {"statements, no touchdown", "HKKAZ", [](int) { return std::string(); }, 1},
      {"standing orders without end", "HKCDB", [](int page) { return "S" + std::to_string(page + 1); }, 50},
      {"standing orders, touchdown repeated", "HKCDB", [](int) { return std::string("S1"); }, 2},
  };
  std::string reason;
  // Serves only as the source of the bank's document and is never sent.
  ZV_TRANSACTION *order = transfer();
  ZV_Transaction_SetPeriod(order, 1);
  ZV_Transaction_SetExecutionDay(order, 15);
  ZV_Transaction_SetFirstDate(order, zvtest::date("20260115").get());
  ASSERT_TRUE(zv::makePain001(order, zv::Pain001Version::V03, false, "M1", &bank.standingOrder, &reason)) << reason;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    ScriptedGui gui;
    gui.passwords = {{0, "84629"}, {0, "84629"}};
    int page = 0;
    const std::string standingOrder = bank.standingOrder;
    bank.replies.clear();
    // Replies to each request for the list and counts them. It refers to variables of this round,
    // so it is replaced at the start of the next one.
    bank.replies[c.code] = [&](const Segment &s) {
      page++;
      // Each page has its own payee or order id, so the entries kept below can be counted one by
      // one and are not copies of each other.
      std::string data = std::string(c.code) == "HKKAZ"
                             ? "HIKAZ:0:7:" + std::to_string(s.number()) + "+" +
                                   bin(FakeBank::mt940(true, "Payee " + std::to_string(page))) + "'"
                             : "HICDB:0:1:" + std::to_string(s.number()) + "+" + kIban + ":TESTDEFFXXX+urn?:p+" +
                                   bin(standingOrder) + "+ORD-" + std::to_string(page) + "+20260115:M:1:15'";
      const std::string touchdown = c.touchdown(page);
      // Code 3040 is sent on every page, with the touchdown behind a colon or with none at all.
      return jobAnswer(s, "3060::Hinweise", "3040::Weitere Daten" + (touchdown.empty() ? "" : ":" + touchdown),
                       {data});
    };
    bank.received.clear();
    zv::ContextPtr results(ZV_ImExporterContext_new());
    ZV_TRANSACTION *j = job(std::string(c.code) == "HKKAZ" ? ZV_Transaction_CommandGetTransactions
                                                           : ZV_Transaction_CommandGetSepaStandingOrders);
    // The session itself succeeds; only the job is marked as incomplete.
    EXPECT_EQ(zvtest::sendJobs(banking.get(), {j}, results.get()), 0);
    EXPECT_EQ(page, c.pages);
    EXPECT_EQ(ZV_Transaction_GetStatus(j), ZV_Transaction_StatusError);
    ZV_IMEXPORTER_ACCOUNTINFO *info = ZV_ImExporterContext_GetFirstAccountInfo(results.get());
    ASSERT_NE(info, nullptr);
    const int kept = ZV_ImExporterAccountInfo_GetTransactionCount(
        info, std::string(c.code) == "HKKAZ" ? ZV_Transaction_TypeStatement : ZV_Transaction_TypeStandingOrder, 0);
    // One entry per page, so nothing that arrived before the stop has been dropped.
    EXPECT_EQ(kept, c.pages) << "what arrived is kept";
    EXPECT_NE(gui.everythingShown().find("Only part of the list was received"), std::string::npos);
  }
}

// A method that needs the TAN medium's name gets it from the bank's list before its first
// order, without an account fetch first.
TEST_F(FintsProviderTest, TheTanMediumIsReadWhereTheMethodNeedsIt) {
  // Makes the bank mark method 921 as needing a medium and offer the list of media as well.
  bank.mediumRequired = 2;
  ScriptedGui gui;
  gui.passwords = {{0, "84629"}, {0, "123456"}};
  ZV_TRANSACTION *t = transfer();
  ASSERT_EQ(send({t}), 0);
  EXPECT_EQ(ZV_Transaction_GetStatus(t), ZV_Transaction_StatusAccepted);
  size_t orderAt = bank.lastWith("HKCCS");
  ASSERT_LT(orderAt, bank.received.size());
  // Element 11 is the place of the medium's name in version 7 of the TAN segment.
  EXPECT_EQ(bank.find(orderAt, "HKTAN")->text(11), "Erikas Handy");
  ZV_USER *user = nullptr;
  ASSERT_EQ(ZV_Banking_GetUserByUniqueId(banking.get(), userId, &user), 0);
  zv::UserPtr held(user);
  // The name is also stored with the user, read here from the database and not from the object
  // used before, so a later session can find it.
  EXPECT_STREQ(VELK_DB_GetCharValue(ZV_User_GetProviderData(user), "tanMedium", 0, nullptr), "Erikas Handy");
}

}  // namespace

// A TAN request whose challenge cannot be shown: the bank holds the order waiting for its
// TAN, so the job is neither refused nor sendable again; the user is told.
TEST_F(FintsProviderTest, AnOrderWhoseChallengeCannotBeShownIsHeldNotRejected) {
  ScriptedGui gui;
  gui.passwords = {{0, "84629"}, {0, "84629"}};
  bank.replies["HKCCS"] = [](const Segment &job) {
    // The TAN answer refers to the job's number plus one, as the TAN segment directly follows the
    // order in the request.
    return jobAnswer(job, "3060::Bitte beachten Sie die Hinweise", "0030::TAN erforderlich",
                     {"HITAN:0:7:" + std::to_string(job.number() + 1) + "+4++REF-7+Bitte TAN+" + bin("0388Z1") + "'"});
  };
  ZV_TRANSACTION *t = transfer();
  EXPECT_EQ(send({t}), 0);
  // Sent is the honest middle: the bank has the order, but nothing tells whether it will be
  // carried out.
  EXPECT_EQ(ZV_Transaction_GetStatus(t), ZV_Transaction_StatusSent);
  EXPECT_EQ(gui.requests.size(), 1u) << "the PIN only: no TAN box without a challenge";
  EXPECT_NE(gui.everythingShown().find("holds the order without TAN"), std::string::npos);
}

// A refused PIN in answer to the SEPA account list is reported as such, and forgotten.
TEST_F(FintsProviderTest, APinRefusedAtTheAccountListIsReportedAsSuch) {
  ScriptedGui gui;
  gui.passwords = {{0, "84629"}, {0, "84629"}};
  bank.replies["HKSPA"] = [](const Segment &job) {
    return jobAnswer(job, "9800::Dialog abgebrochen", "9340::PIN falsch");
  };
  EXPECT_LT(ZV_Banking_FetchAccounts(banking.get(), userId), 0);
  const std::string shown = gui.everythingShown();
  EXPECT_NE(shown.find("The bank refused the PIN: 9340"), std::string::npos) << shown;
  // The general complaint about a missing list would hide the real cause, so it must not appear in
  // addition.
  EXPECT_EQ(shown.find("No SEPA account list"), std::string::npos) << shown;
  ASSERT_FALSE(gui.passwordStatuses.empty());
  EXPECT_EQ(gui.passwordStatuses.back().second, VELK_Gui_PasswordStatus_Bad);
}

// Statements the bank delivered with a line that does not read: the job was not refused by
// the bank; what reads is kept and the job says that the rest did not.
TEST_F(FintsProviderTest, StatementsThatPartlyDoNotReadAreKeptAndReported) {
  ScriptedGui gui;
  gui.passwords = {{0, "84629"}};
  bank.replies["HKKAZ"] = [](const Segment &job) {
    // The line with "DR," has no digits in front of the comma, so it has no amount to read.
    const std::string bad = ":20:STARTUMSE\r\n:25:12030000/1234567890\r\n:60F:C261204EUR1100,00\r\n"
                            ":61:2612041204DR,NTRFNONREF//EMPTY\r\n:62F:C261204EUR1100,00\r\n-\r\n";
    return jobAnswer(job, "0010::Nachricht entgegengenommen", "0020::Auftrag ausgefuehrt",
                     {"HIKAZ:0:7:" + std::to_string(job.number()) + "+" + bin(FakeBank::mt940(true) + bad) + "'"});
  };
  ZV_TRANSACTION *statements = job(ZV_Transaction_CommandGetTransactions);
  EXPECT_EQ(send({statements}), 0);
  EXPECT_EQ(ZV_Transaction_GetStatus(statements), ZV_Transaction_StatusError) << "not rejected: the bank delivered";
  // The booking of the first statement is there and the broken one has left no entry, not even one
  // with an amount of zero.
  EXPECT_EQ(zvtest::transactionCountOf(ctx.get(), accountId, ZV_Transaction_TypeStatement), 1);
  EXPECT_NE(gui.everythingShown().find("received, but part of them cannot be read"), std::string::npos);
}
