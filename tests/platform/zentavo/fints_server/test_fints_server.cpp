// The FinTS test server spoken to with the layer's own codec and dialog over HTTPS with the
// server's certificate as the CA file: parameter data, synchronisation, a refused PIN, the
// account jobs, a transfer with a flicker TAN, refused transfers, a decoupled approval and
// broken message frames; and the requests the server recorded.
#include "bank_server.h"
#include "fints/dialog.h"

#include <velkano/base64.h>
#include <velkano/error.h>
#include <velkano/holders.h>
#include <velkano/http.h>
#include <velkano/vtime.h>

#include <gtest/gtest.h>

#include <algorithm>

using namespace zv::fints;

namespace {

// The system id in the third field is the one the bank hands out in the synchronisation test, so a
// login with this party needs no HKSYN first.
const Party erika{"12030000", "erika", "SYS-4711"};
const AccountRef giro{"DE45120300001234567890", "TESTDEFFXXX", "1234567890", "", "12030000"};
const AccountRef savings{"DE18120300001234567891", "TESTDEFFXXX", "1234567891", "", "12030000"};
const std::string payee = "DE59100200309876543210";
// Used both as the namespace of the document that pain() builds and as the format named in the
// HKCCS segment, so the two agree.
const char *const pain09 = "urn:iso:std:iso:20022:tech:xsd:pain.001.001.09";
const char *const camt08 = "urn:iso:std:iso:20022:tech:xsd:camt.052.001.08";

// Posts a message to the server, trusting only its certificate.
int post(const fintstest::BankServer &bank, const std::string &message, std::string *answer) {
  // Base64 turns three bytes into four characters, so twice the size plus 16 leaves room: a
  // message of 300 bytes becomes 400 characters in a buffer of 616.
  velk::BufferPtr body(VELK_Buffer_new(nullptr, uint32_t(message.size()) * 2 + 16, 0, 0));
  VELK_Base64_Encode(reinterpret_cast<const uint8_t *>(message.data()), uint32_t(message.size()), body.get(), 0);
  velk::HttpSessionPtr s(VELK_HttpSession_new(bank.url().c_str(), "https", 0));
  VELK_HttpSession_SetCaFile(s.get(), bank.caFile().c_str());
  int rv = VELK_HttpSession_Init(s.get());
  // A connection that cannot be set up ends here with the library's own negative error, before
  // anything is sent.
  if (rv < 0)
    return rv;
  VELK_HttpSession_SendPacket(s.get(), "POST", reinterpret_cast<const uint8_t *>(VELK_Buffer_GetStart(body.get())),
                              VELK_Buffer_GetUsedBytes(body.get()));
  velk::BufferPtr reply(VELK_Buffer_new(nullptr, 4096, 0, 0));
  rv = VELK_HttpSession_RecvPacket(s.get(), reply.get());
  // The session is closed before the status is looked at, so that the error return below leaves no
  // open connection either.
  VELK_HttpSession_Fini(s.get());
  // The receive call gives the HTTP status or a negative error. A negative value is passed on
  // unchanged, while another status such as 503 becomes VELK_ERROR_IO, so a caller never mistakes
  // an HTTP status for a result.
  if (rv != 200)
    return rv < 0 ? rv : VELK_ERROR_IO;
  velk::BufferPtr decoded(VELK_Buffer_new(nullptr, VELK_Buffer_GetUsedBytes(reply.get()) + 16, 0, 0));
  rv = VELK_Base64_Decode(reinterpret_cast<const uint8_t *>(VELK_Buffer_GetStart(reply.get())),
                          VELK_Buffer_GetUsedBytes(reply.get()), decoded.get());
  // Copied by length and not as a C string, because a FinTS answer may carry binary data in which
  // a zero byte would cut the text short.
  answer->assign(VELK_Buffer_GetStart(decoded.get()), VELK_Buffer_GetUsedBytes(decoded.get()));
  return rv;
}

// The returned function keeps a reference to the bank, so the bank must outlive each Dialog built
// on it. The third parameter, the failure text, is ignored, which is why a caller may pass nullptr
// for it.
Transport transportTo(const fintstest::BankServer &bank) {
  return [&bank](const std::string &message, std::string *answer, std::string *) { return post(bank, message, answer); };
}

// "code" of every return code of an answer for segment (0: the message), in order.
std::vector<std::string> codesOf(const Answer &a, int segment) {
  // The segment number is that of the request being answered. An unsigned message has its first
  // order at 2, after the header; a signed one has it at 3, because HNSHK takes number 2. In a
  // signed login, HKIDN is thus 3, HKVVB 4 and HKTAN 5.
  std::vector<std::string> out;
  for (const ReturnCode &rc : a.codes)
    if (rc.segment == segment)
      out.push_back(rc.code);
  return out;
}

// Gives the first segment with that code, or nullptr. The pointer leads into the answer's own
// vector, so it must not be used once the same Answer has been passed to another send.
const Segment *find(const Answer &a, const char *code) {
  for (const Segment &s : a.segments)
    if (s.code() == code)
      return &s;
  return nullptr;
}

// The smallest pain.001 document these tests need, with a fixed amount of 12.50 EUR. The arguments
// go into the XML unescaped, which suits IBANs and dates. As the day, 1999-01-01 stands for "at
// once"; a real date in an HKCCS order is refused with 9150.
std::string pain(const std::string &debtor, const std::string &creditor, const std::string &day) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Document xmlns=\"" + std::string(pain09) +
         "\"><CstmrCdtTrfInitn><PmtInf><ReqdExctnDt><Dt>" + day + "</Dt></ReqdExctnDt><DbtrAcct><Id><IBAN>" +
         debtor + "</IBAN></Id></DbtrAcct><CdtTrfTxInf><Amt><InstdAmt Ccy=\"EUR\">12.50</InstdAmt></Amt>" +
         "<CdtrAcct><Id><IBAN>" + creditor + "</IBAN></Id></CdtrAcct></CdtTrfTxInf></PmtInf>" +
         "</CstmrCdtTrfInitn></Document>";
}

// Each test gets a bank of its own, so dialog ids start again at DLG-1 and the recorded requests
// at index 0. The tests rely on this when they address messages and segments by number.
class FintsServerTest : public ::testing::Test {
protected:
  // An empty address means that the server did not start; a fatal failure here keeps the test body
  // from running.
  void SetUp() override { ASSERT_FALSE(bank.url().empty()); }

  // A personal dialog signed under the security function, opened with the current parameter
  // versions and the TAN segment for the login.
  std::unique_ptr<Dialog> login(const char *securityFunction, const char *pin = "12345") {
    auto dialog = std::make_unique<Dialog>(transportTo(bank), erika, securityFunction, pin);
    Answer a;
    // EXPECT and not ASSERT, since the fatal form returns without a value and cannot be used in a
    // function that returns the dialog. This login is message 0 at the bank, so a test's own first
    // message is bank.codes(1).
    EXPECT_EQ(0, dialog->send({identification("12030000", "erika", "SYS-4711", false),
                               processingPreparation(12, 3, "BRINDOR", "1.0"), tanProcess4(7, "HKIDN", "")},
                              "", &a));
    // Kept for tests that look at the answer to the login itself, such as its HITAN segment.
    opened = a;
    return dialog;
  }

  // A good transfer from the giro account, with the TAN segment of process 4.
  void sendTransfer(Dialog &dialog, const char *medium, Answer *a) {
    // The order becomes segment 3 and its TAN segment 4, the numbers the callers judge. The medium
    // is empty under "921", while "946" is used with a device name. A failed ASSERT leaves this
    // helper but not the calling test.
    ASSERT_EQ(0, dialog.send({transferRequest("HKCCS", giro, pain09, pain(giro.iban, payee, "1999-01-01")),
                              tanProcess4(7, "HKCCS", medium)},
                             "", a));
  }

  fintstest::BankServer bank;
  Answer opened;
};

TEST_F(FintsServerTest, AnonymousDialogGivesBankParametersWhenOutdated) {
  // Version 0 says that the client holds no parameters and gets them sent; 12 is the bank's
  // current version, so nothing needs to come back.
  for (int version : {0, 12}) {
    // With an empty PIN the message goes out unsigned, so HKVVB is segment 3 here and not 4 as in
    // a signed login.
    Dialog dialog(transportTo(bank), Party{"12030000", "", "0"}, "999", "");
    Answer a;
    ASSERT_EQ(0, dialog.send({identification("12030000", "", "0", true), processingPreparation(version, 0, "BRINDOR", "1.0")},
                             "", &a));
    BankParams params;
    if (version == 0) {
      EXPECT_EQ((std::vector<std::string>{"0020", "3050"}), codesOf(a, 3));
      ASSERT_TRUE(readBankParams(a.segments, &params));
      EXPECT_EQ(12, params.version);
      EXPECT_EQ(7, params.tanVersion);
      ASSERT_EQ(2u, params.tanMethods.size());
      EXPECT_EQ("921", params.tanMethods[0].securityFunction);
      EXPECT_TRUE(params.tanMethods[1].decoupled);
      EXPECT_EQ(0, params.tanMethods[1].firstWait);  // the tests' poll interval
      EXPECT_TRUE(params.tanRequired["HKCCS"]);
      EXPECT_EQ(std::vector<std::string>{camt08}, params.camtFormats);
    } else {
      EXPECT_EQ(std::vector<std::string>{"0020"}, codesOf(a, 3));
      // Without parameter segments in the answer the reader reports false, which tells "nothing
      // new" from a set that was read.
      EXPECT_FALSE(readBankParams(a.segments, &params));
    }
    ASSERT_EQ(0, dialog.send({dialogEnd(dialog.dialogId())}, "", &a));
    EXPECT_EQ(std::vector<std::string>{"0100"}, codesOf(a, 0));
  }
  // The index counts messages from 0 over all dialogs: 0 opens the first dialog and 1 ends it.
  EXPECT_EQ((std::vector<std::string>{"HNHBK:1", "HKIDN:2", "HKVVB:3", "HNHBS:4"}), bank.codes(0));
  EXPECT_EQ((std::vector<std::string>{"HNHBK:1", "HKEND:2", "HNHBS:3"}), bank.codes(1));
  auto requests = bank.requests();
  // Two dialogs, each with an opening of four segments and an end of three: 2 * (4 + 3) = 14.
  // Index 4 is therefore the header of the first dialog's second message, and index 7 starts the
  // second dialog.
  ASSERT_EQ(14u, requests.size());
  // The opening message is recorded under the id the bank assigned to it, though the client could
  // not know that id yet.
  EXPECT_EQ("DLG-1", requests[0].dialogId);
  EXPECT_EQ("9999999999", requests[1].segment.text(2));
  EXPECT_EQ(2, requests[4].messageNumber);
  EXPECT_EQ("DLG-2", requests[7].dialogId);
}

// No fixture class here, because the options have to be given when the server is constructed.
TEST(FintsServerVariation, HiddenJobsAndFixtureWaits) {
  fintstest::ServerOptions options;
  // A negative value leaves the waiting times of the fixture in place, 5 and 2 seconds below; the
  // default replaces the first wait by 0.
  options.pollSeconds = -1;
  options.hiddenJobs = {"HKCAZ"};
  fintstest::BankServer bank(options);
  Dialog dialog(transportTo(bank), Party{"12030000", "", "0"}, "999", "");
  Answer a;
  ASSERT_EQ(0, dialog.send({identification("12030000", "", "0", true), processingPreparation(0, 0, "BRINDOR", "1.0")}, "",
                           &a));
  BankParams params;
  ASSERT_TRUE(readBankParams(a.segments, &params));
  EXPECT_EQ(0u, params.jobVersions.count("HKCAZ"));
  // The camt formats come with the HKCAZ parameters, so hiding that job empties them too, while
  // the MT940 job HKKAZ stays on offer.
  EXPECT_TRUE(params.camtFormats.empty());
  EXPECT_EQ(1u, params.jobVersions.count("HKKAZ"));
  EXPECT_EQ(5, params.tanMethods[1].firstWait);
  EXPECT_EQ(2, params.tanMethods[1].nextWait);
}

TEST_F(FintsServerTest, SynchronisationGivesSystemIdUserParamsAndTanMethods) {
  // System id "0" means that the client has none yet; HKSYN asks for one.
  Dialog dialog(transportTo(bank), Party{"12030000", "erika", "0"}, "999", "12345");
  Answer a;
  ASSERT_EQ(0, dialog.send({identification("12030000", "erika", "0", false), processingPreparation(12, 0, "BRINDOR", "1.0"),
                            tanProcess4(7, "HKIDN", ""), synchronisation()},
                           "", &a));
  EXPECT_EQ((std::vector<std::string>{"3076"}), codesOf(a, 5)) << "no TAN under the PIN only";
  const Segment *sync = find(a, "HISYN");
  ASSERT_NE(nullptr, sync);
  EXPECT_EQ("SYS-4711", sync->text(1));
  // The orders of this signed message are HKIDN 3, HKVVB 4, HKTAN 5 and HKSYN 6, so HISYN must
  // refer to 6.
  EXPECT_EQ(6, sync->reference());
  UserParams user;
  ASSERT_TRUE(readUserParams(a.segments, &user));
  EXPECT_EQ(3, user.version);
  ASSERT_EQ(2u, user.accounts.size());
  EXPECT_EQ("DE18120300001234567891", user.accounts[1].iban);
  // Looked for among all the codes, so the test does not depend on the segment that 3920 is
  // attached to.
  auto tanMethods = std::find_if(a.codes.begin(), a.codes.end(), [](const ReturnCode &rc) { return rc.code == "3920"; });
  ASSERT_NE(a.codes.end(), tanMethods);
  EXPECT_EQ((std::vector<std::string>{"921", "946"}), tanMethods->params);
  // No orders in a synchronisation dialog.
  ASSERT_EQ(0, dialog.send({balanceRequest(7, giro)}, "", &a));
  // A new message numbers its segments afresh, so the refused balance request is 3 again.
  EXPECT_EQ(std::vector<std::string>{"9110"}, codesOf(a, 3));
  // The PIN is checked but not recorded.
  auto requests = bank.requests();
  // Index 6 is the seventh segment of the first message: header, HNSHK, four orders, then the
  // signature trailer with the PIN.
  const Segment &trailer = requests[6].segment;
  ASSERT_EQ("HNSHA", trailer.code());
  EXPECT_EQ("***", trailer.text(3));
  EXPECT_EQ("PIN", requests[1].segment.text(1, 0));
  // Signing under "999", the PIN alone, is marked 1 here; the decoupled test expects 2 under its
  // TAN method.
  EXPECT_EQ("1", requests[1].segment.text(1, 1));
}

// The bank's parameters want a TAN for the identification ("HKIDN:J"): a dialog
// initialisation without the TAN segment for it is refused and the dialog ends, whatever the
// message is signed with and whether it synchronises.
TEST_F(FintsServerTest, InitialisationWithoutTanSegmentIsRefused) {
  struct Case {
    const char *securityFunction, *systemId;
    bool synchronise;
  } cases[] = {{"999", "0", true}, {"921", "0", true}, {"921", "SYS-4711", false}, {"999", "SYS-4711", false}};
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.securityFunction) + (c.synchronise ? " sync" : " login"));
    Dialog dialog(transportTo(bank), Party{"12030000", "erika", c.systemId}, c.securityFunction, "12345");
    std::vector<Segment> orders{identification("12030000", "erika", c.systemId, false),
                                processingPreparation(12, 3, "BRINDOR", "1.0")};
    if (c.synchronise)
      orders.push_back(synchronisation());
    Answer a;
    ASSERT_EQ(0, dialog.send(orders, "", &a));
    EXPECT_EQ(std::vector<std::string>{"9800"}, codesOf(a, 0));
    // The PIN is right in all four cases, so the refusal comes from the missing TAN segment, and
    // it is reported on HKIDN, segment 3.
    EXPECT_EQ(std::vector<std::string>{"9075"}, codesOf(a, 3));
    EXPECT_EQ(nullptr, find(a, "HISYN"));
    EXPECT_EQ(nullptr, find(a, "HIUPD"));
    EXPECT_TRUE(dialog.ended());
  }
}

TEST_F(FintsServerTest, WrongPinOrUnknownUserEndsTheDialog) {
  struct Case {
    const char *user, *pin;
  } cases[] = {{"erika", "54321"}, {"erika", ""}, {"mallory", "12345"}};
  for (const Case &c : cases) {
    Dialog dialog(transportTo(bank), Party{"12030000", c.user, "0"}, "921", c.pin);
    Answer a;
    // These logins carry no TAN segment either, yet the answer is 9340 and not 9075: the bank
    // checks the PIN before it looks for the TAN segment.
    ASSERT_EQ(0, dialog.send({identification("12030000", c.user, "0", false), processingPreparation(12, 3, "BRINDOR", "1.0")},
                             "", &a));
    EXPECT_EQ(std::vector<std::string>{"9800"}, codesOf(a, 0)) << c.user << " " << c.pin;
    // The empty PIN goes unsigned: identification is then the first segment after the header.
    EXPECT_EQ(std::vector<std::string>{"9340"}, codesOf(a, dialog.numberOf(0)));
    EXPECT_EQ(Outcome::PinRefused, judge(a.codes, dialog.numberOf(0)).outcome);
    // The client's dialog takes no more messages, and the bank's is gone: a message sent
    // into it anyway is refused.
    EXPECT_TRUE(dialog.pinRefused());
    EXPECT_EQ(VELK_ERROR_NOT_OPEN, dialog.send({balanceRequest(7, giro)}, "", &a));
    velk::TimePtr now(VELK_CurrentTime());
    std::string reply;
    // Built by hand because the Dialog object refuses to send. Message number 2 would be the next
    // one in this dialog, so the number is not what the bank objects to; the null signature leaves
    // the message unsigned.
    ASSERT_EQ(0, transportTo(bank)(buildMessage(dialog.dialogId(), 2, {balanceRequest(7, giro)},
                                                Party{"12030000", c.user, "0"}, nullptr, now.get()),
                                   &reply, nullptr));
    Answer gone;
    std::string error;
    ASSERT_TRUE(openMessage(reply, &gone.segments, &error)) << error;
    // Done by hand, since this reply did not pass through a Dialog that would fill in the codes.
    gone.codes = returnCodes(gone.segments);
    // The first 9800 says that the dialog was aborted, the second gives the reason, here a dialog
    // the bank does not know.
    EXPECT_EQ((std::vector<std::string>{"9800", "9800"}), codesOf(gone, 0));
  }
}

TEST_F(FintsServerTest, AccountJobs) {
  auto dialog = login("921");
  EXPECT_EQ((std::vector<std::string>{"3076"}), codesOf(opened, 5));
  const Segment *loginTan = find(opened, "HITAN");
  ASSERT_NE(nullptr, loginTan);
  EXPECT_EQ("noref", loginTan->text(3));

  Answer a;
  // The two requests use different segment versions, 7 and 6, and the bank takes both in one
  // message.
  ASSERT_EQ(0, dialog->send({balanceRequest(7, giro), balanceRequest(6, savings)}, "", &a));
  BalanceAnswer balance;
  ASSERT_TRUE(readBalance(a.segments, &balance));
  // The giro account's balance, equal to the closing balance of its MT940 statement further down.
  EXPECT_EQ("1523,45", balance.amount);
  EXPECT_EQ("20261214", balance.dateYmd);
  EXPECT_EQ((std::vector<std::string>{"0020"}), codesOf(a, 4));

  // Statements in two pages.
  ASSERT_EQ(0, dialog->send({statementRequest(7, giro, "20261201", "20261214", "")}, "", &a));
  Verdict first = judge(a.codes, 3);
  EXPECT_EQ(Outcome::MoreData, first.outcome);
  EXPECT_EQ("P2", first.touchdown);
  // Taken out before the next send, which puts the second page into the same Answer.
  std::string mt940 = bookedStatements(a.segments);
  // The follow-up repeats the request unchanged except for the touchdown point, which tells the
  // bank where to go on.
  ASSERT_EQ(0, dialog->send({statementRequest(7, giro, "20261201", "20261214", first.touchdown)}, "", &a));
  EXPECT_EQ(Outcome::Done, judge(a.codes, 3).outcome);
  mt940 += bookedStatements(a.segments);
  // The opening balance of 30 November and, below, the closing one of 14 December: finding both
  // shows that the joined pages cover the whole statement.
  EXPECT_NE(std::string::npos, mt940.find(":60F:C261130EUR1200,00"));
  EXPECT_NE(std::string::npos, mt940.find(":62F:C261214EUR1523,45"));

  ASSERT_EQ(0, dialog->send({Segment("HKCAZ", 1).add({Item(giro.iban), Item(giro.bic)}).add({Item(camt08)}).add({"N"}),
                             Segment("HKCAZ", 1).add({Item(savings.iban), Item(savings.bic)}).add({Item(camt08)}).add({"N"})},
                            "", &a));
  const Segment *camt = find(a, "HICAZ");
  ASSERT_NE(nullptr, camt);
  EXPECT_EQ(camt08, camt->text(2));
  // Both reports arrive as binary items of one data element, so the second is text(3, 1) and not a
  // further element.
  ASSERT_EQ(2u, camt->element(3).size());
  EXPECT_TRUE(camt->element(3)[1].binary);
  EXPECT_NE(std::string::npos, camt->text(3, 1).find("<IBAN>" + payee + "</IBAN>"));
  // Segment 4 is the savings account's request: having no entries is answered with a notice, not
  // an error.
  EXPECT_EQ(std::vector<std::string>{"3010"}, codesOf(a, 4));

  ASSERT_EQ(0, dialog->send({sepaAccountsRequest(1), Segment("HKTAB", 5).add({"0"}).add({"A"})}, "", &a));
  const Segment *accounts = find(a, "HISPA");
  ASSERT_NE(nullptr, accounts);
  // Each account has an element of its own, with the IBAN as its second item.
  EXPECT_EQ("DE45120300001234567890", accounts->text(1, 1));
  EXPECT_EQ("DE18120300001234567891", accounts->text(2, 1));
  const Segment *media = find(a, "HITAB");
  ASSERT_NE(nullptr, media);
  EXPECT_EQ("Erikas Handy", media->element(2).back().value);

  // Message 0 was the login and 1 the two balances; 2 and 3 are the two statement pages.
  EXPECT_EQ((std::vector<std::string>{"HNHBK:1", "HNSHK:2", "HKSAL:3", "HKSAL:4", "HNSHA:5", "HNHBS:6"}), bank.codes(1));
  EXPECT_EQ((std::vector<std::string>{"HNHBK:1", "HNSHK:2", "HKKAZ:3", "HNSHA:4", "HNHBS:5"}), bank.codes(3));
}

TEST_F(FintsServerTest, TransferWithFlickerTan) {
  auto dialog = login("921");
  Answer a;
  sendTransfer(*dialog, "", &a);
  // The order and its TAN segment are judged together, because the two form one job and the codes
  // of either may decide it.
  EXPECT_EQ(Outcome::TanNeeded, judge(a.codes, {3, 4}).outcome);
  TanAnswer tan;
  ASSERT_TRUE(readTanAnswer(a.segments, zv::TanKind::Flicker, &tan));
  EXPECT_EQ("0D85012045201998041234567855", tan.challenge.flickerCode);
  EXPECT_NE(std::string::npos, tan.challenge.text.find("TAN-Generator"));

  ASSERT_EQ(0, dialog->send({tanProcess2(7, tan.orderReference)}, "000000", &a));
  // A refused TAN leaves the order open: the same reference is accepted with the right TAN in the
  // next message.
  EXPECT_EQ(Outcome::TanRefused, judge(a.codes, 3).outcome);
  ASSERT_EQ(0, dialog->send({tanProcess2(7, tan.orderReference)}, "123456", &a));
  EXPECT_EQ(std::vector<std::string>{"0020"}, codesOf(a, 3));
  EXPECT_EQ(std::vector<std::string>{"0010"}, codesOf(a, 0));
  // The order is done: its reference is spent.
  ASSERT_EQ(0, dialog->send({tanProcess2(7, tan.orderReference)}, "123456", &a));
  EXPECT_EQ(std::vector<std::string>{"9210"}, codesOf(a, 3));

  auto requests = bank.requests();
  // The TAN travels as a second item beside the PIN in HNSHA and is recorded as stars too. Three
  // messages carried one: the wrong TAN, the right one and the repeat; the login and the order had
  // the PIN alone.
  auto tanTrailers = std::count_if(requests.begin(), requests.end(), [](const fintstest::Received &r) {
    return r.segment.code() == "HNSHA" && r.segment.element(3).size() == 2 && r.segment.text(3, 1) == "***";
  });
  EXPECT_EQ(3, tanTrailers);
  EXPECT_EQ((std::vector<std::string>{"HNHBK:1", "HNSHK:2", "HKCCS:3", "HKTAN:4", "HNSHA:5", "HNHBS:6"}), bank.codes(1));
}

TEST_F(FintsServerTest, RefusedTransfers) {
  // Each case breaks one rule of an otherwise good transfer. In the third, the segment names the
  // giro account while the document debits the savings account, so the bank has to compare the
  // two.
  struct Case {
    const char *what;
    std::string painDoc;
    bool withTan;
    const char *code;
  } cases[] = {
      {"blocked creditor", pain(giro.iban, "DE58120300005555555555", "1999-01-01"), true, "9210"},
      {"dated immediate transfer", pain(giro.iban, payee, "2026-12-24"), true, "9150"},
      {"debtor not the account", pain(savings.iban, payee, "1999-01-01"), true, "9010"},
      {"no TAN segment", pain(giro.iban, payee, "1999-01-01"), false, "9075"},
  };
  // One dialog serves all the cases: a refused order gives 9050 for the message and, unlike 9800,
  // leaves the dialog open.
  auto dialog = login("921");
  for (const Case &c : cases) {
    std::vector<Segment> orders{transferRequest("HKCCS", giro, pain09, c.painDoc)};
    if (c.withTan)
      orders.push_back(tanProcess4(7, "HKCCS", ""));
    Answer a;
    ASSERT_EQ(0, dialog->send(orders, "", &a)) << c.what;
    EXPECT_EQ(std::vector<std::string>{c.code}, codesOf(a, 3)) << c.what;
    EXPECT_EQ(std::vector<std::string>{"9050"}, codesOf(a, 0)) << c.what;
    // No HITAN means that the user is not asked for a TAN for an order the bank has refused.
    EXPECT_EQ(nullptr, find(a, "HITAN")) << c.what;
  }
}

TEST_F(FintsServerTest, DecoupledApprovalAfterTwoPolls) {
  auto dialog = login("946");
  Answer a;
  sendTransfer(*dialog, "Erikas Handy", &a);
  EXPECT_EQ(std::vector<std::string>{"3955"}, codesOf(a, 4));
  TanAnswer tan;
  ASSERT_TRUE(readTanAnswer(a.segments, zv::TanKind::Decoupled, &tan));
  EXPECT_NE(std::string::npos, tan.challenge.text.find("Freigabe-App"));
  // Each status query is a message of its own without a TAN; the bank answers "still open" twice
  // and reports the approval on the third.
  for (const char *expected : {"3956", "3956", "0020"}) {
    ASSERT_EQ(0, dialog->send({tanProcessS(7, tan.orderReference)}, "", &a));
    EXPECT_EQ(std::vector<std::string>{expected}, codesOf(a, 3));
  }
  auto requests = bank.requests();
  // The signed login fills indexes 0 to 6; the transfer follows with its header at 7, HNSHK at 8,
  // HKCCS at 9 and HKTAN at 10.
  const Segment &tanSegment = requests[10].segment;
  ASSERT_EQ("HKTAN", tanSegment.code());
  EXPECT_EQ("Erikas Handy", tanSegment.text(11));
  EXPECT_EQ("946", requests[1].segment.text(2));
  EXPECT_EQ("2", requests[1].segment.text(1, 1));
}

TEST_F(FintsServerTest, BrokenFramesAbortTheDialog) {
  // Needed for a live dialog id: the login was message 1, so the bank now expects number 2 and a 3
  // counts as skipped.
  auto dialog = login("921");
  const std::string dialogId = dialog->dialogId();
  Signature signature{"921", "REF-1", "12345", ""};
  velk::TimePtr now(VELK_CurrentTime());
  struct Case {
    const char *what;
    std::string message;
    const char *reason;
  } cases[] = {
      {"message number skipped", buildMessage(dialogId, 3, {balanceRequest(7, giro)}, erika, &signature, now.get()), "9110"},
      {"unknown dialog", buildMessage("DLG-99", 2, {balanceRequest(7, giro)}, erika, &signature, now.get()), "9800"},
      {"new dialog not starting at 1", buildMessage("0", 2, {balanceRequest(7, giro)}, erika, &signature, now.get()), "9110"},
      {"not the protocol", "GET / HTTP/1.1", "9010"},
  };
  std::string sizeWrong = buildMessage("0", 1, {balanceRequest(7, giro)}, erika, &signature, now.get());
  // The header gives the message size as twelve digits. Overwriting the first four keeps the
  // length but changes the value: 000000000300 becomes 000100000300, so the size is the one thing
  // wrong.
  sizeWrong.replace(sizeWrong.find("+0000") + 1, 4, "0001");
  for (const Case &c : cases) {
    std::string bytes;
    // Posted directly, since a Dialog numbers its own messages and could not send these frames.
    ASSERT_EQ(0, post(bank, c.message, &bytes)) << c.what;
    Answer a;
    std::string error;
    // The abort answer is itself a well-formed message, even where the request was not FinTS at
    // all.
    ASSERT_TRUE(openMessage(bytes, &a.segments, &error)) << c.what << ": " << error;
    a.codes = returnCodes(a.segments);
    EXPECT_EQ((std::vector<std::string>{"9800", c.reason}), codesOf(a, 0)) << c.what;
  }
  std::string bytes;
  ASSERT_EQ(0, post(bank, sizeWrong, &bytes));
  // Compared as raw bytes to pin down the exact segment: HIRMG directly after the header, with the
  // abort first and its reason second.
  EXPECT_NE(std::string::npos, bytes.find("HIRMG:2:2+9800::Dialog abgebrochen.+9010::Nachrichtengroesse falsch.'"));
}

}  // namespace
