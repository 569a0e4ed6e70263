// Bank and user parameter data read from a bank's answer, the versions picked from them,
// and their stored form read back unchanged.
#include "fints/params.h"
#include "zvtest.h"

#include <gtest/gtest.h>

using namespace zv::fints;

namespace {

// Parameter data as a bank sends them in answer to a dialog initialisation.
const char *parameterAnswer =
    "HIRMG:2:2+0010::Nachricht entgegengenommen.'"
    "HIBPA:3:3:3+17+280:12030000+Beispielbank+3+1+300+100'"
    "HIKOM:4:4:3+280:12030000+1+3:https?://banking.example/fints'"
    "HISHV:5:3:3+J+PIN:1'"
    "HIPINS:6:1:3+1+1+0+5:20:6:Benutzer ID::HKSAL:N:HKKAZ:N:HKCCS:J:HKIDN:J:HKTAB:N'"
    "HITANS:7:6:3+1+1+0+N:N:0:"
    "921:2:HHD1.4:HHD:1.4:chipTAN optisch:6:1:TAN:999:N:1:N:0:0:N:N:00:0:N:1'"
    "HITANS:8:7:3+1+1+0+N:N:0:"
    "921:2:HHD1.4:HHD:1.4:chipTAN optisch:6:1:TAN:999:N:1:N:0:0:N:N:00:0:N:1:0:0:0:N:N:"
    "946:2:Decoupled:Decoupled::App-Freigabe:0:1:Freigabe:999:N:1:N:0:0:N:N:00:2:N:1:10:5:2:J:J'"
    "HISALS:9:5:3+1+1+0'HISALS:10:7:3+1+1+0'HIKAZS:11:7:3+1+1+0+360:J:N'"
    "HICAZS:12:1:3+1+1+0+450:N:N:urn?:iso?:std?:iso?:20022?:tech?:xsd?:camt.052.001.08'"
    "HISPAS:13:1:3+1+1+0+J:N:N:urn?:iso?:std?:iso?:20022?:tech?:xsd?:pain.001.001.03:"
    "urn?:iso?:std?:iso?:20022?:tech?:xsd?:pain.001.001.09'"
    "HICCSS:14:1:3+1+1+0'"
    "HIUPA:15:4:3+erika+5+0'"
    "HIUPD:16:6:3+1234567890::280:12030000+DE02120300001234567890+erika+1+EUR+Erika+Example+Girokonto++"
    "HKSAL:1+HKKAZ:1+HKCCS:1:Z:1000,:7'"
    "HIUPD:17:6:3+9876543210::280:12030000+DE91120300009876543210+erika+10+EUR+Erika++Tagesgeld++HKSAL:1'";

// Parses afresh on each call, so no test sees segments another one has worked with. A parse error
// is reported here with its text and not only as a failed reader later on.
std::vector<Segment> answer() {
  std::vector<Segment> segments;
  std::string error;
  EXPECT_TRUE(parseSegments(parameterAnswer, &segments, &error)) << error;
  return segments;
}

}  // namespace

// Follows single values from the wire text above into BankParams, then asks pickVersion about the
// same data.
TEST(FintsParams, BankParametersOfAnAnswer) {
  BankParams p;
  // Asserted, since everything below would only report defaults if the read had failed.
  ASSERT_TRUE(readBankParams(answer(), &p));
  EXPECT_EQ(p.version, 17);
  EXPECT_EQ(p.bankName, "Beispielbank");
  // The wire text has "https?://"; the escape is gone once the value is read.
  EXPECT_EQ(p.url, "https://banking.example/fints");
  // HIPINS lists pairs of job code and J or N: "HKCCS:J" gives true, "HKSAL:N" gives false. at()
  // throws for a job that is not in the list, so a missing entry cannot pass as false.
  EXPECT_TRUE(p.tanRequired.at("HKCCS"));
  EXPECT_FALSE(p.tanRequired.at("HKSAL"));
  EXPECT_EQ(p.tanVersion, 7);
  // The answer has HITANS in versions 6 and 7, and both list 921. Only the methods of version 7
  // are taken, so there are two entries and not three.
  ASSERT_EQ(p.tanMethods.size(), 2u);
  EXPECT_EQ(p.tanMethods[0].securityFunction, "921");
  EXPECT_EQ(p.tanMethods[0].name, "chipTAN optisch");
  EXPECT_EQ(p.tanMethods[0].maxTanLength, 6);
  EXPECT_FALSE(p.tanMethods[0].decoupled);
  EXPECT_EQ(p.tanMethods[1].securityFunction, "946");
  EXPECT_TRUE(p.tanMethods[1].decoupled);
  // The group of method 946 ends in "10:5:2:J:J": ten status queries at most, 5 before the first,
  // 2 before each later one, then the two flags.
  EXPECT_EQ(p.tanMethods[1].maxStatusQueries, 10);
  EXPECT_EQ(p.tanMethods[1].firstWait, 5);
  EXPECT_EQ(p.tanMethods[1].nextWait, 2);
  EXPECT_TRUE(p.tanMethods[1].autoPolling);
  EXPECT_EQ(p.tanMethods[1].mediumRequired, 2);
  EXPECT_EQ(p.sepaFormats, (std::vector<std::string>{"urn:iso:std:iso:20022:tech:xsd:pain.001.001.03",
                                                      "urn:iso:std:iso:20022:tech:xsd:pain.001.001.09"}));
  // In HICAZS the formats start behind "450:N:N", in HISPAS behind "J:N:N"; these leading values
  // must not turn up in the lists.
  EXPECT_EQ(p.camtFormats, (std::vector<std::string>{"urn:iso:std:iso:20022:tech:xsd:camt.052.001.08"}));
  // The highest version both sides speak; nothing for a job the bank does not offer.
  EXPECT_EQ(pickVersion(p, "HKSAL", {5, 6, 7}), 7);
  // The bank has HISALS in versions 5 and 7. With 5 and 6 on the client's side only 5 is common to
  // both.
  EXPECT_EQ(pickVersion(p, "HKSAL", {5, 6}), 5);
  // The job is offered, but only in version 7, so nothing is common and the result is 0, the same
  // as for a job without a parameter segment.
  EXPECT_EQ(pickVersion(p, "HKKAZ", {5, 6}), 0);
  EXPECT_EQ(pickVersion(p, "HKCDE", {1}), 0);
  // The TAN segment goes through the same choice, fed by the versions of HITANS.
  EXPECT_EQ(pickVersion(p, "HKTAN", {6, 7}), 7);
}

// HIUPA gives the version, and each HIUPD segment gives one account.
TEST(FintsParams, UserParametersOfAnAnswer) {
  UserParams u;
  ASSERT_TRUE(readUserParams(answer(), &u));
  EXPECT_EQ(u.version, 5);
  ASSERT_EQ(u.accounts.size(), 2u);
  const UserAccount &giro = u.accounts[0];
  EXPECT_EQ(giro.accountNumber, "1234567890");
  EXPECT_EQ(giro.bankCode, "12030000");
  EXPECT_EQ(giro.iban, "DE02120300001234567890");
  EXPECT_EQ(giro.accountType, 1);
  // The name comes in two elements, "Erika" and "Example", which are joined with a blank.
  EXPECT_EQ(giro.ownerName, "Erika Example");
  EXPECT_EQ(giro.productName, "Girokonto");
  // Only the job codes are kept here. The limit behind the third one, "HKCCS:1:Z:1000,:7", does
  // not become part of its name.
  EXPECT_EQ(giro.allowedJobs, (std::vector<std::string>{"HKSAL", "HKKAZ", "HKCCS"}));
  EXPECT_EQ(u.accounts[1].allowedJobs, (std::vector<std::string>{"HKSAL"}));
}

// A bank sends parameter data only when they have changed. A plain answer must therefore return
// false and leave the caller's copy alone.
TEST(FintsParams, AnswerWithoutParametersKeepsTheCachedOnes) {
  std::vector<Segment> plain;
  std::string error;
  ASSERT_TRUE(parseSegments("HIRMG:2:2+0010::ok'HIRMS:3:2:3+0020::ok'", &plain, &error));
  BankParams p;
  // Values other than 0, so that a reader which clears its target before finding out there is
  // nothing to read would be noticed.
  p.version = 3;
  UserParams u;
  u.version = 2;
  EXPECT_FALSE(readBankParams(plain, &p));
  EXPECT_FALSE(readUserParams(plain, &u));
  EXPECT_EQ(p.version, 3);
  EXPECT_EQ(u.version, 2);
}

// Writes both structures into database groups and reads them into new objects, then compares the
// values that steer later sessions.
TEST(FintsParams, StoredFormReadsBack) {
  BankParams p;
  UserParams u;
  ASSERT_TRUE(readBankParams(answer(), &p));
  ASSERT_TRUE(readUserParams(answer(), &u));
  velk::DbNodePtr bank(VELK_DB_Group_new("bpd"));
  velk::DbNodePtr user(VELK_DB_Group_new("upd"));
  // These functions return 0 for success, unlike the readers above, which return true.
  ASSERT_EQ(bankParamsToDb(p, bank.get()), 0);
  ASSERT_EQ(userParamsToDb(u, user.get()), 0);
  // Fresh objects, so that a value lost in the stored form shows up as a default and not as the
  // old value.
  BankParams p2;
  UserParams u2;
  ASSERT_EQ(bankParamsFromDb(bank.get(), &p2), 0);
  ASSERT_EQ(userParamsFromDb(user.get(), &u2), 0);
  EXPECT_EQ(p2.version, 17);
  EXPECT_EQ(p2.url, p.url);
  EXPECT_EQ(p2.tanRequired, p.tanRequired);
  EXPECT_EQ(p2.jobVersions, p.jobVersions);
  EXPECT_EQ(p2.sepaFormats, p.sepaFormats);
  ASSERT_EQ(p2.tanMethods.size(), 2u);
  EXPECT_EQ(p2.tanMethods[1].name, "App-Freigabe");
  EXPECT_EQ(p2.tanMethods[1].nextWait, 2);
  EXPECT_TRUE(p2.tanMethods[1].decoupled);
  EXPECT_EQ(u2.version, 5);
  ASSERT_EQ(u2.accounts.size(), 2u);
  EXPECT_EQ(u2.accounts[0].iban, "DE02120300001234567890");
  EXPECT_EQ(u2.accounts[0].allowedJobs, u.accounts[0].allowedJobs);
  // A group with nothing in it is no error: it reads as version 0, the state of a client that has
  // no parameter data yet.
  BankParams empty;
  velk::DbNodePtr nothing(VELK_DB_Group_new("bpd"));
  ASSERT_EQ(bankParamsFromDb(nothing.get(), &empty), 0);
  EXPECT_EQ(empty.version, 0);
}

namespace {

// The four values that sit in different places, or are absent, depending on the version of the
// segment.
struct ExpectedMethod {
  std::string securityFunction, name;
  int maxTanLength;
  // Version 1 has no field for this, so its methods are expected with 0.
  int mediumRequired;
};

struct TanParamsCase {
  const char *name;
  std::string segment;  // a TAN parameter segment as banks publish them
  std::vector<ExpectedMethod> methods;
};

// Puts a HIBPA segment with number 3 in front of the given ones, which therefore count from 4.
// Reading must succeed; what a test then finds in the result comes from its own segments.
BankParams paramsWith(const std::string &segments) {
  std::vector<Segment> answer;
  std::string error;
  EXPECT_TRUE(parseSegments("HIBPA:3:3:3+5+280:10020030+Sparkasse+3+1+300+0'" + segments, &answer, &error))
      << error;
  BankParams p;
  EXPECT_TRUE(readBankParams(answer, &p));
  return p;
}

// Holds no state; each case brings its segment and the methods expected from it.
class FintsTanParams : public testing::TestWithParam<TanParamsCase> {};

}  // namespace

// Each version of the TAN parameters has its own number of fields per method (and versions
// 1 and 2 one more field before the first method).
TEST_P(FintsTanParams, MethodsReadByTheLayoutOfTheirVersion) {
  const TanParamsCase &c = GetParam();
  BankParams p = paramsWith(c.segment);
  // Also guards the layout: with a wrong number of fields per method, the second method would
  // start in the middle of the first, and the count or the names would no longer fit. The loop
  // indexes both lists and needs equal sizes.
  ASSERT_EQ(p.tanMethods.size(), c.methods.size());
  for (size_t i = 0; i < c.methods.size(); i++) {
    // The index is added to the message, because a case holds up to three methods.
    EXPECT_EQ(p.tanMethods[i].securityFunction, c.methods[i].securityFunction) << i;
    EXPECT_EQ(p.tanMethods[i].name, c.methods[i].name) << i;
    EXPECT_EQ(p.tanMethods[i].maxTanLength, c.methods[i].maxTanLength) << i;
    EXPECT_EQ(p.tanMethods[i].mediumRequired, c.methods[i].mediumRequired) << i;
  }
}

// The fields per method are 15 in version 1, 18 in versions 2 and 3, 22 in 4 and 5, 21 in 6 and 26
// in 7. The name is the fourth field up to version 3 and the sixth from version 4 on. In the
// Version6 case the last method stops one field early, after "00:0:N", and must still be read.
// Version 7 ends with a method whose TAN length is 0, since nothing is typed for it.
INSTANTIATE_TEST_SUITE_P(
    Versions, FintsTanParams,
    testing::Values(
        TanParamsCase{"Version1",
                      "HITANS:4:1:3+1+1+0+J:N:0:0:"
                      "900:2:iTAN:iTAN:6:1:TAN-Nummer:3:1:J:1:0:N:N:N:"
                      "910:2:chipTAN:chipTAN manuell:6:1:TAN-Nummer:3:1:J:1:0:N:N:N'",
                      {{"900", "iTAN", 6, 0}, {"910", "chipTAN manuell", 6, 0}}},
        TanParamsCase{"Version2",
                      "HITANS:4:2:3+1+1+0+J:N:0:0:"
                      "920:2:smsTAN:smsTAN:6:1:TAN-Nummer:3:1:J:1:0:N:N:N:00:2:5:"
                      "910:2:HHD1.3.0:chipTAN manuell:8:1:TAN-Nummer:3:1:J:1:0:N:N:N:00:0:1'",
                      {{"920", "smsTAN", 6, 2}, {"910", "chipTAN manuell", 8, 0}}},
        TanParamsCase{"Version3",
                      "HITANS:4:3:3+1+1+0+J:N:0:"
                      "910:2:HHD1.3.0:chipTAN manuell:6:1:TAN-Nummer:3:1:J:J:0:N:N:N:00:0:1:"
                      "911:2:HHD1.3.2OPT:chipTAN optisch:6:1:TAN-Nummer:3:1:J:J:0:N:N:N:00:0:1'",
                      {{"910", "chipTAN manuell", 6, 0}, {"911", "chipTAN optisch", 6, 0}}},
        TanParamsCase{"Version4",
                      "HITANS:4:4:3+1+1+0+J:N:0:"
                      "911:2:HHD1.3.2OPT:HHDOPT1:1.3.2:chipTAN optisch:6:1:TAN-Nummer:3:1:J:1:0:N:N:N:N:N:00:0:1:"
                      "920:2:MTAN1:mobileTAN:1.0:smsTAN:6:1:TAN-Nummer:3:1:J:1:0:N:N:N:N:N:00:2:5'",
                      {{"911", "chipTAN optisch", 6, 0}, {"920", "smsTAN", 6, 2}}},
        TanParamsCase{"Version5",
                      "HITANS:4:5:3+1+1+0+N:N:0:"
                      "942:2:MTAN2:mobileTAN::mobile TAN:6:1:SMS:3:1:J:1:0:N:0:2:N:J:00:1:1:"
                      "962:2:HHD1.4:HHD:1.4:Smart-TAN plus manuell:6:1:Challenge:3:1:J:1:0:N:0:2:N:J:00:0:1:"
                      "972:2:HHD1.4OPT:HHDOPT1:1.4:Smart-TAN plus optisch:6:1:Challenge:3:1:J:1:0:N:0:2:N:J:00:0:1'",
                      {{"942", "mobile TAN", 6, 1},
                       {"962", "Smart-TAN plus manuell", 6, 0},
                       {"972", "Smart-TAN plus optisch", 6, 0}}},
        TanParamsCase{"Version6",
                      "HITANS:4:6:3+1+1+0+N:N:0:"
                      "942:2:MTAN2:mobileTAN::mobile TAN:6:1:SMS:2048:J:1:N:0:0:N:J:00:1:N:1:"
                      "962:2:HHD1.4:HHD:1.4:Smart-TAN plus manuell:6:1:Challenge:2048:J:1:N:0:0:N:J:00:0:N:1:"
                      "972:2:HHD1.4OPT:HHDOPT1:1.4:Smart-TAN plus optisch:6:1:Challenge:2048:J:1:N:0:0:N:J:00:0:N'",
                      {{"942", "mobile TAN", 6, 1},
                       {"962", "Smart-TAN plus manuell", 6, 0},
                       {"972", "Smart-TAN plus optisch", 6, 0}}},
        TanParamsCase{"Version7",
                      "HITANS:4:7:3+1+1+0+N:N:0:"
                      "921:2:HHD1.4:HHD:1.4:chipTAN optisch:6:1:TAN:999:N:1:N:0:0:N:N:00:0:N:1:0:0:0:N:N:"
                      "946:2:Decoupled:Decoupled::App-Freigabe:0:1:Freigabe:999:N:1:N:0:0:N:N:00:2:N:1:10:5:2:J:J'",
                      {{"921", "chipTAN optisch", 6, 0}, {"946", "App-Freigabe", 0, 2}}}),
    [](const testing::TestParamInfo<TanParamsCase> &info) { return std::string(info.param.name); });

// Methods come from the highest version the client writes (5 to 7); a bank with older
// versions only has its methods listed, but no TAN segment version to send.
TEST(FintsParams, TanSegmentVersionThatIsUsed) {
  // The three segments name different methods (942, 972 and 910), so the method found tells which
  // segment it was read from.
  const std::string v5 = "HITANS:4:5:3+1+1+0+N:N:0:942:2:MTAN2:mobileTAN::mobile TAN:6:1:SMS:3:1:J:1:0:N:0:2:N:J:00:1:1'";
  const std::string v6 = "HITANS:5:6:3+1+1+0+N:N:0:972:2:HHD1.4OPT:HHDOPT1:1.4:Smart-TAN plus optisch:6:1:Challenge:"
                         "2048:J:1:N:0:0:N:J:00:0:N:1'";
  const std::string v3 = "HITANS:6:3:3+1+1+0+J:N:0:910:2:HHD1.3.0:chipTAN manuell:6:1:TAN-Nummer:3:1:J:J:0:N:N:N:00:0:1'";
  // Here the higher version stands first, while the long answer at the top has it last. The choice
  // must not depend on the order of the segments.
  BankParams both = paramsWith(v6 + v5);
  EXPECT_EQ(both.tanVersion, 6);
  ASSERT_EQ(both.tanMethods.size(), 1u);
  // The method of version 5 is not added to the list; the lists of two versions are not merged.
  EXPECT_EQ(both.tanMethods[0].securityFunction, "972");
  EXPECT_EQ(paramsWith(v5 + v3).tanVersion, 5);
  BankParams old = paramsWith(v3);
  EXPECT_EQ(old.tanVersion, 3);
  // The version is reported as the bank has it, so code that wants to send a TAN segment must ask
  // this function first.
  EXPECT_FALSE(isWrittenTanVersion(old.tanVersion));
  ASSERT_EQ(old.tanMethods.size(), 1u);
  EXPECT_EQ(old.tanMethods[0].name, "chipTAN manuell");
}

// Formats in the older notation ("sepade:xsd:…xsd", escaped on the wire) count as well.
TEST(FintsParams, SepaFormatsInEitherNotation) {
  // Three formats are offered and two come back: pain.008 is left out, because only pain.001
  // formats are collected.
  BankParams p = paramsWith("HISPAS:4:1:3+1+1+0+J:N:N:sepade?:xsd?:pain.001.003.03.xsd:"
                            "sepade?:xsd?:pain.008.003.02.xsd:urn?:iso?:std?:iso?:20022?:tech?:xsd?:pain.001.001.03'");
  // Apart from the removed escapes the names stay as the bank wrote them, with the ".xsd" at the
  // end of the older notation.
  EXPECT_EQ(p.sepaFormats, (std::vector<std::string>{"sepade:xsd:pain.001.003.03.xsd",
                                                      "urn:iso:std:iso:20022:tech:xsd:pain.001.001.03"}));
}
