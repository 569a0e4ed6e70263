// pain.001 documents made from transfer jobs: well-formed, in the ISO 20022 structure of
// each version, with SEPA texts and refusals of jobs that cannot be sent.
#include "pain001.h"
#include "zvtest.h"

#include <velkano/holders.h>
#include <velkano/vtime.h>
#include <velkano/xml.h>

#include <gtest/gtest.h>

#include <cstring>

using namespace zvtest;

namespace {

// One complete, valid transfer job is the starting point of the document tests: they turn it into
// XML with makePain001 and look up single elements by path, or read the document back with
// readPain001. The refusal tests spoil one property of the job and expect a reason that names it.
// The Pain001 fixture fixes the clock, since the creation time goes into the document. The
// Pain001Version tests need no job; they check which format is chosen from the list a bank offers.
zv::TransactionPtr transferJob() {
  zv::TransactionPtr t(ZV_Transaction_new());
  ZV_Transaction_SetLocalName(t.get(), "Jana Example");
  ZV_Transaction_SetLocalIban(t.get(), "DE89 3704 0044 0532 0130 00");
  ZV_Transaction_SetLocalBic(t.get(), "COBADEFFXXX");
  ZV_Transaction_SetRemoteName(t.get(), "M\xc3\xbcller & S\xc3\xb6hne <GmbH>");
  ZV_Transaction_SetRemoteIban(t.get(), "DE02120300000000202051");
  ZV_Transaction_SetRemoteBic(t.get(), "BYLADEM1001");
  ZV_Transaction_SetPurpose(t.get(), "Invoice 4711\nCustomer 12");
  ZV_Transaction_SetEndToEndReference(t.get(), "E2E-1");
  ZV_Transaction_SetValue(t.get(), value("49.9", "EUR").get());
  ZV_Transaction_SetDate(t.get(), date("20250115").get());
  return t;
}

// Text of the element at the path (local names) below node, "<missing>" when absent.
std::string at(const VELK_XMLNODE *node, std::initializer_list<const char *> path) {
  // Each step goes down to the first child element of that name. An absent element gives
  // "<missing>" while a present one without text gives "", so a failed comparison shows which of
  // the two happened.
  for (const char *step : path) {
    node = VELK_XMLNode_FindFirstTag(node, step, nullptr, nullptr);
    if (node == nullptr)
      return "<missing>";
  }
  const VELK_XMLNODE *data = VELK_XMLNode_GetChild(node);
  return data && VELK_XMLNode_GetType(data) == VELK_XMLNodeTypeData ? VELK_XMLNode_GetData(data) : "";
}

class Pain001 : public testing::Test {
protected:
  void SetUp() override {
    velk::TimePtr now(VELK_Time_new(2025, 0, 10, 9, 30, 0, 0));
    // GrpHdr/CreDtTm is taken from the clock, so without a fixed time the expected
    // "2025-01-10T09:30:00" could not be compared.
    VELK_Time_SetFakeNow(now.get());
  }
  // The fake time does not belong to the fixture object, so it has to be cleared, or tests that
  // run later in the same process would still see it.
  void TearDown() override { VELK_Time_SetFakeNow(nullptr); }
};

// Holds what differs between the versions in the elements checked: the namespace, the tag of the
// BIC, and whether the execution date sits directly in ReqdExctnDt or one level deeper in Dt.
struct VersionCase {
  zv::Pain001Version version;
  const char *urn;
  const char *bicTag;
  bool dateInDt;
};

}  // namespace

TEST_F(Pain001, BothVersionsHaveTheIsoStructure) {
  // Version 001.003.03 has the same tags as 001.001.03 here and differs from it only in the
  // namespace.
  for (const VersionCase &c : {VersionCase{zv::Pain001Version::V03, "urn:iso:std:iso:20022:tech:xsd:pain.001.001.03", "BIC", false},
                               VersionCase{zv::Pain001Version::V09, "urn:iso:std:iso:20022:tech:xsd:pain.001.001.09", "BICFI", true},
                               VersionCase{zv::Pain001Version::V0303, "urn:iso:std:iso:20022:tech:xsd:pain.001.003.03", "BIC", false}}) {
    SCOPED_TRACE(c.urn);
    zv::TransactionPtr job = transferJob();
    std::string doc, reason;
    ASSERT_TRUE(zv::makePain001(job.get(), c.version, false, "MSG-1", &doc, &reason)) << reason;
    // Finding the text at position 0 means the document starts with the XML declaration, with no
    // blank or byte order mark before it.
    EXPECT_EQ(doc.rfind("<?xml", 0), 0u) << doc;
    velk::XmlNodePtr root(VELK_XMLNode_fromString(doc.data(), uint32_t(doc.size()), 0));
    ASSERT_TRUE(root) << doc;
    const VELK_XMLNODE *document = VELK_XMLNode_FindFirstTag(root.get(), "Document", nullptr, nullptr);
    ASSERT_NE(document, nullptr);
    EXPECT_STREQ(VELK_XMLNode_GetProperty(document, "xmlns", ""), c.urn);
    const VELK_XMLNODE *init = VELK_XMLNode_FindFirstTag(document, "CstmrCdtTrfInitn", nullptr, nullptr);
    EXPECT_EQ(at(init, {"GrpHdr", "MsgId"}), "MSG-1");
    EXPECT_EQ(at(init, {"GrpHdr", "CreDtTm"}), "2025-01-10T09:30:00");
    EXPECT_EQ(at(init, {"GrpHdr", "NbOfTxs"}), "1");
    EXPECT_EQ(at(init, {"GrpHdr", "CtrlSum"}), "49.90");
    EXPECT_EQ(at(init, {"GrpHdr", "InitgPty", "Nm"}), "Jana Example");
    const VELK_XMLNODE *pmt = VELK_XMLNode_FindFirstTag(init, "PmtInf", nullptr, nullptr);
    EXPECT_EQ(at(pmt, {"PmtMtd"}), "TRF");
    EXPECT_EQ(at(pmt, {"CtrlSum"}), "49.90");
    EXPECT_EQ(at(pmt, {"PmtTpInf", "SvcLvl", "Cd"}), "SEPA");
    // The job has the date 2025-01-15, but makePain001 was called with false for a dated transfer.
    // The document then carries the fixed date 1999-01-01 and the job's own date is left out.
    EXPECT_EQ(c.dateInDt ? at(pmt, {"ReqdExctnDt", "Dt"}) : at(pmt, {"ReqdExctnDt"}), "1999-01-01");
    EXPECT_EQ(at(pmt, {"DbtrAcct", "Id", "IBAN"}), "DE89370400440532013000");
    EXPECT_EQ(at(pmt, {"DbtrAgt", "FinInstnId", c.bicTag}), "COBADEFFXXX");
    EXPECT_EQ(at(pmt, {"ChrgBr"}), "SLEV");
    const VELK_XMLNODE *tx = VELK_XMLNode_FindFirstTag(pmt, "CdtTrfTxInf", nullptr, nullptr);
    EXPECT_EQ(at(tx, {"PmtId", "EndToEndId"}), "E2E-1");
    EXPECT_EQ(at(tx, {"Amt", "InstdAmt"}), "49.90");
    // The currency is an attribute of InstdAmt, which at() cannot read because it returns only
    // element text.
    EXPECT_STREQ(VELK_XMLNode_GetProperty(VELK_XMLNode_FindFirstTag(VELK_XMLNode_FindFirstTag(tx, "Amt", nullptr, nullptr),
                                                                    "InstdAmt", nullptr, nullptr),
                                          "Ccy", ""),
                 "EUR");
    EXPECT_EQ(at(tx, {"CdtrAgt", "FinInstnId", c.bicTag}), "BYLADEM1001");
    // Umlauts spelt out, characters outside the SEPA set replaced.
    EXPECT_EQ(at(tx, {"Cdtr", "Nm"}), "Mueller + Soehne .GmbH.");
    EXPECT_EQ(at(tx, {"CdtrAcct", "Id", "IBAN"}), "DE02120300000000202051");
    EXPECT_EQ(at(tx, {"RmtInf", "Ustrd"}), "Invoice 4711 Customer 12");
  }
}

TEST_F(Pain001, DatedTransferCarriesItsDateAndMissingBicIsNotProvided) {
  zv::TransactionPtr job = transferJob();
  // Both fields are cleared to show that they are optional: the missing BIC is written as Othr/Id
  // in place of the BIC tag, and the missing reference as a text, each reading "NOTPROVIDED".
  ZV_Transaction_SetLocalBic(job.get(), nullptr);
  ZV_Transaction_SetEndToEndReference(job.get(), nullptr);
  std::string doc, reason;
  ASSERT_TRUE(zv::makePain001(job.get(), zv::Pain001Version::V03, true, "M", &doc, &reason)) << reason;
  velk::XmlNodePtr root(VELK_XMLNode_fromString(doc.data(), uint32_t(doc.size()), 0));
  const VELK_XMLNODE *pmt = VELK_XMLNode_FindFirstTag(
      VELK_XMLNode_FindFirstTag(VELK_XMLNode_FindFirstTag(root.get(), "Document", nullptr, nullptr),
                                "CstmrCdtTrfInitn", nullptr, nullptr),
      "PmtInf", nullptr, nullptr);
  EXPECT_EQ(at(pmt, {"ReqdExctnDt"}), "2025-01-15");
  EXPECT_EQ(at(pmt, {"DbtrAgt", "FinInstnId", "Othr", "Id"}), "NOTPROVIDED");
  EXPECT_EQ(at(pmt, {"CdtTrfTxInf", "PmtId", "EndToEndId"}), "NOTPROVIDED");
}

// spoil is a plain function pointer, so the lambdas in the table must not capture anything. The
// reason is only a part of the expected message.
struct RefusedJob {
  const char *name;
  void (*spoil)(ZV_TRANSACTION *);
  const char *reason;
};

class Pain001Refusals : public testing::TestWithParam<RefusedJob> {};

TEST_P(Pain001Refusals, NamesTheReason) {
  // The job is valid until spoil changes it, so the refusal can only come from that one change.
  zv::TransactionPtr job = transferJob();
  GetParam().spoil(job.get());
  std::string doc, reason;
  EXPECT_FALSE(zv::makePain001(job.get(), zv::Pain001Version::V09, false, "M", &doc, &reason));
  EXPECT_NE(reason.find(GetParam().reason), std::string::npos) << reason;
  // A refused job must leave no partial document behind that a caller could send.
  EXPECT_TRUE(doc.empty());
}

// The limits are tested just past their edge: 1.005 has one decimal too many, 141 characters are
// one more than the 140 allowed, and zero is refused like a negative amount.
INSTANTIATE_TEST_SUITE_P(
    Cases, Pain001Refusals,
    testing::Values(
        RefusedJob{"NoPayee", [](ZV_TRANSACTION *t) { ZV_Transaction_SetRemoteIban(t, nullptr); }, "payee"},
        RefusedJob{"NoDebtor", [](ZV_TRANSACTION *t) { ZV_Transaction_SetLocalName(t, nullptr); }, "paying account"},
        RefusedJob{"Negative", [](ZV_TRANSACTION *t) { ZV_Transaction_SetValue(t, value("-1", "EUR").get()); }, "positive"},
        RefusedJob{"Zero", [](ZV_TRANSACTION *t) { ZV_Transaction_SetValue(t, value("0", "EUR").get()); }, "positive"},
        RefusedJob{"ThirdDecimal", [](ZV_TRANSACTION *t) { ZV_Transaction_SetValue(t, value("1.005", "EUR").get()); },
                   "two decimals"},
        RefusedJob{"Dollars", [](ZV_TRANSACTION *t) { ZV_Transaction_SetValue(t, value("1", "USD").get()); }, "EUR"},
        RefusedJob{"LongPurpose", [](ZV_TRANSACTION *t) { ZV_Transaction_SetPurpose(t, std::string(141, 'x').c_str()); },
                   "140"}),
    [](const testing::TestParamInfo<RefusedJob> &info) { return std::string(info.param.name); });

// The bank's list comes as one string with semicolons between the formats. The newer version wins
// although it stands last, and a list with only the unsupported 001.002.03 gives false.
TEST(Pain001Version, NewestSupportedIsPicked) {
  zv::Pain001Version v;
  EXPECT_TRUE(zv::pickPain001Version(
      "urn:iso:std:iso:20022:tech:xsd:pain.001.001.03;urn:iso:std:iso:20022:tech:xsd:pain.001.001.09", &v));
  EXPECT_EQ(v, zv::Pain001Version::V09);
  EXPECT_TRUE(zv::pickPain001Version("urn:iso:std:iso:20022:tech:xsd:pain.001.001.03", &v));
  EXPECT_EQ(v, zv::Pain001Version::V03);
  EXPECT_TRUE(zv::pickPain001Version("urn:iso:std:iso:20022:tech:xsd:pain.001.003.03", &v));
  EXPECT_EQ(v, zv::Pain001Version::V0303);
  EXPECT_FALSE(zv::pickPain001Version("urn:iso:std:iso:20022:tech:xsd:pain.001.002.03", &v));
}

// The newest format both sides know, in the notation the bank lists it in; none when the
// bank lists only formats this program does not write.
TEST(Pain001Version, FormatPickedInTheBanksNotation) {
  struct Case {
    std::vector<std::string> formats;
    bool found;
    zv::Pain001Version version;
    std::string format;
  };
  const std::string urn03 = "urn:iso:std:iso:20022:tech:xsd:pain.001.001.03";
  // Rank decides, not position: 001.003.03 comes first in the second and fourth list, yet
  // 001.001.03 is picked. In the first list the pain.008 entry is passed over. The fifth finds
  // nothing, because 001.002.03 is not supported and "sepade:xsd:pain.001.003.03" lacks the ending
  // ".xsd" that this notation needs.
  for (const Case &c : {
           Case{{"sepade:xsd:pain.001.003.03.xsd", "sepade:xsd:pain.008.003.02.xsd"}, true,
                zv::Pain001Version::V0303, "sepade:xsd:pain.001.003.03.xsd"},
           Case{{"sepade:xsd:pain.001.003.03.xsd", "sepade:xsd:pain.001.001.03.xsd"}, true, zv::Pain001Version::V03,
                "sepade:xsd:pain.001.001.03.xsd"},
           Case{{urn03, "urn:iso:std:iso:20022:tech:xsd:pain.001.001.09"}, true, zv::Pain001Version::V09,
                "urn:iso:std:iso:20022:tech:xsd:pain.001.001.09"},
           Case{{"urn:iso:std:iso:20022:tech:xsd:pain.001.003.03", urn03}, true, zv::Pain001Version::V03, urn03},
           Case{{"sepade:xsd:pain.001.002.03.xsd", "sepade:xsd:pain.001.003.03"}, false, zv::Pain001Version::V03, ""},
           Case{{}, false, zv::Pain001Version::V03, ""},
       }) {
    zv::Pain001Version v = zv::Pain001Version::V03;
    std::string format;
    EXPECT_EQ(zv::pickPain001Format(c.formats, &v, &format), c.found) << c.format;
    // Without a match only the return value counts, so the version and format in those cases are
    // mere fillers.
    if (c.found) {
      EXPECT_EQ(v, c.version) << c.format;
      EXPECT_EQ(format, c.format);
    }
  }
}

TEST_F(Pain001, ADocumentReadsBackIntoTheTransferItCameFrom) {
  for (zv::Pain001Version version : {zv::Pain001Version::V03, zv::Pain001Version::V09}) {
    zv::TransactionPtr job = transferJob();
    std::string document, reason;
    ASSERT_TRUE(zv::makePain001(job.get(), version, false, "MSG-1", &document, &reason)) << reason;
    zv::TransactionPtr back(ZV_Transaction_new());
    ASSERT_TRUE(zv::readPain001(document, back.get(), &reason)) << reason;
    // The document says "49.90" and the value reads back as "49.9". The name comes back in its
    // SEPA spelling and the paying IBAN without blanks, because the conversion on writing is not
    // undone.
    EXPECT_EQ(text(ZV_Transaction_GetValue(back.get())), "49.9");
    EXPECT_EQ(text(ZV_Transaction_GetRemoteIban(back.get())), "DE02120300000000202051");
    EXPECT_EQ(text(ZV_Transaction_GetRemoteBic(back.get())), "BYLADEM1001");
    EXPECT_EQ(text(ZV_Transaction_GetRemoteName(back.get())), "Mueller + Soehne .GmbH.");
    EXPECT_EQ(text(ZV_Transaction_GetEndToEndReference(back.get())), "E2E-1");
    EXPECT_EQ(text(ZV_Transaction_GetLocalIban(back.get())), "DE89370400440532013000");
  }
  std::string reason;
  zv::TransactionPtr t(ZV_Transaction_new());
  // The first text is well-formed but holds no transfer, the second is not even a complete tag;
  // reading must refuse both.
  EXPECT_FALSE(zv::readPain001("<Document/>", t.get(), &reason));
  EXPECT_FALSE(zv::readPain001("<Document", t.get(), &reason));
}
