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

std::vector<Segment> answer() {
  std::vector<Segment> segments;
  std::string error;
  EXPECT_TRUE(parseSegments(parameterAnswer, &segments, &error)) << error;
  return segments;
}

}  // namespace

TEST(FintsParams, BankParametersOfAnAnswer) {
  BankParams p;
  ASSERT_TRUE(readBankParams(answer(), &p));
  EXPECT_EQ(p.version, 17);
  EXPECT_EQ(p.bankName, "Beispielbank");
  EXPECT_EQ(p.url, "https://banking.example/fints");
  EXPECT_TRUE(p.tanRequired.at("HKCCS"));
  EXPECT_FALSE(p.tanRequired.at("HKSAL"));
  EXPECT_EQ(p.tanVersion, 7);
  ASSERT_EQ(p.tanMethods.size(), 2u);
  EXPECT_EQ(p.tanMethods[0].securityFunction, "921");
  EXPECT_EQ(p.tanMethods[0].name, "chipTAN optisch");
  EXPECT_EQ(p.tanMethods[0].maxTanLength, 6);
  EXPECT_FALSE(p.tanMethods[0].decoupled);
  EXPECT_EQ(p.tanMethods[1].securityFunction, "946");
  EXPECT_TRUE(p.tanMethods[1].decoupled);
  EXPECT_EQ(p.tanMethods[1].maxStatusQueries, 10);
  EXPECT_EQ(p.tanMethods[1].firstWait, 5);
  EXPECT_EQ(p.tanMethods[1].nextWait, 2);
  EXPECT_TRUE(p.tanMethods[1].autoPolling);
  EXPECT_EQ(p.tanMethods[1].mediumRequired, 2);
  EXPECT_EQ(p.sepaFormats, (std::vector<std::string>{"urn:iso:std:iso:20022:tech:xsd:pain.001.001.03",
                                                      "urn:iso:std:iso:20022:tech:xsd:pain.001.001.09"}));
  EXPECT_EQ(p.camtFormats, (std::vector<std::string>{"urn:iso:std:iso:20022:tech:xsd:camt.052.001.08"}));
  // The highest version both sides speak; nothing for a job the bank does not offer.
  EXPECT_EQ(pickVersion(p, "HKSAL", {5, 6, 7}), 7);
  EXPECT_EQ(pickVersion(p, "HKSAL", {5, 6}), 5);
  EXPECT_EQ(pickVersion(p, "HKKAZ", {5, 6}), 0);
  EXPECT_EQ(pickVersion(p, "HKCDE", {1}), 0);
  EXPECT_EQ(pickVersion(p, "HKTAN", {6, 7}), 7);
}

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
  EXPECT_EQ(giro.ownerName, "Erika Example");
  EXPECT_EQ(giro.productName, "Girokonto");
  EXPECT_EQ(giro.allowedJobs, (std::vector<std::string>{"HKSAL", "HKKAZ", "HKCCS"}));
  EXPECT_EQ(u.accounts[1].allowedJobs, (std::vector<std::string>{"HKSAL"}));
}

TEST(FintsParams, AnswerWithoutParametersKeepsTheCachedOnes) {
  std::vector<Segment> plain;
  std::string error;
  ASSERT_TRUE(parseSegments("HIRMG:2:2+0010::ok'HIRMS:3:2:3+0020::ok'", &plain, &error));
  BankParams p;
  p.version = 3;
  UserParams u;
  u.version = 2;
  EXPECT_FALSE(readBankParams(plain, &p));
  EXPECT_FALSE(readUserParams(plain, &u));
  EXPECT_EQ(p.version, 3);
  EXPECT_EQ(u.version, 2);
}

TEST(FintsParams, StoredFormReadsBack) {
  BankParams p;
  UserParams u;
  ASSERT_TRUE(readBankParams(answer(), &p));
  ASSERT_TRUE(readUserParams(answer(), &u));
  velk::DbNodePtr bank(VELK_DB_Group_new("bpd"));
  velk::DbNodePtr user(VELK_DB_Group_new("upd"));
  ASSERT_EQ(bankParamsToDb(p, bank.get()), 0);
  ASSERT_EQ(userParamsToDb(u, user.get()), 0);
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
  BankParams empty;
  velk::DbNodePtr nothing(VELK_DB_Group_new("bpd"));
  ASSERT_EQ(bankParamsFromDb(nothing.get(), &empty), 0);
  EXPECT_EQ(empty.version, 0);
}
