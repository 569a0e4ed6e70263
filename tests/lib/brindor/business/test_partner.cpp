// Text search, display path, path lookup and first-element accessors of partners.
#include <engine/lib/book/be_partner.h>

#include <gtest/gtest.h>

#include <engine/lib/book/be_bankaccount.h>
#include <engine/lib/book/be_rule.h>

#include "business_test_support.h"

using namespace biztest;

namespace {

// Checks the text functions of partners: matching against a search text, building the display
// path, finding a partner by the start of that path, and converting group types. newPartner turns
// a Names record into a partner, and most tests hand it to an owning pointer or a list before
// calling the library. The path tests fix the format that the lookup tests then rely on. A
// separate test covers the accessors for the first address, bank account and rule.
struct Names {
  const char *title;
  const char *lastName;
  const char *firstName;
  const char *note;
};

// The caller has to take over the returned pointer, by wrapping it or adding it to a list. Null
// members are passed on as they are, and id 0 means that the partner has no id to show.
BE_PARTNER *newPartner(const Names &n, uint32_t id = 0) {
  BE_PARTNER *p = BE_Partner_new();
  BE_Partner_SetTitle(p, n.title);
  BE_Partner_SetLastName(p, n.lastName);
  BE_Partner_SetFirstName(p, n.firstName);
  BE_Partner_SetNote(p, n.note);
  BE_Partner_SetId(p, id);
  return p;
}

std::string pathOf(const BE_PARTNER *p) {
  Buffer b = newBuffer();
  // The path is appended to the buffer, so a fresh one is needed to get the path alone.
  EXPECT_EQ(0, BE_Partner_PathToBuffer(p, b.get()));
  return text(b.get());
}

struct MatchCase {
  Names names;
  const char *search;
  int expected;
};

class PartnerMatches : public ::testing::TestWithParam<MatchCase> {};

// The text "ier, h" occurs in the path "Meier, Hans" but in no single member, so it must not
// match.
TEST_P(PartnerMatches, TestsEachMemberOnItsOwn) {
  const MatchCase &c = GetParam();
  Partner p(newPartner(c.names));
  EXPECT_EQ(c.expected, BE_Partner_Matches(p.get(), c.search));
}

// Case is ignored for ASCII letters only: "mü" finds "Müller" because just the m differs in case,
// while "MÜ" fails on the umlaut. An empty or null search matches even a partner without any text.
INSTANTIATE_TEST_SUITE_P(
    Cases, PartnerMatches,
    ::testing::Values(MatchCase{{nullptr, "Meier", "Hans", nullptr}, "MEI", 1},
                      MatchCase{{nullptr, "Meier", "Hans", nullptr}, "ier, h", 0},
                      MatchCase{{"Dr.", nullptr, nullptr, nullptr}, "dr", 1},
                      MatchCase{{nullptr, nullptr, nullptr, "pays late"}, "LATE", 1},
                      MatchCase{{nullptr, "Meier", nullptr, nullptr}, "Schmidt", 0},
                      MatchCase{{nullptr, "Müller", nullptr, nullptr}, "MÜ", 0},
                      MatchCase{{nullptr, "Müller", nullptr, nullptr}, "mü", 1},
                      MatchCase{{"", "", "", ""}, "a", 0},
                      MatchCase{{"", "", "", ""}, "", 1},
                      MatchCase{{nullptr, nullptr, nullptr, nullptr}, nullptr, 1}));

TEST(PartnerSelect, MarksMatchesClearsOthersAndKeepsOtherBits) {
  be::PartnerListPtr list(BE_Partner_List_new());
  BE_PARTNER *meier = newPartner({nullptr, "Meier", nullptr, nullptr});
  BE_PARTNER *schmidt = newPartner({nullptr, "Schmidt", nullptr, nullptr});
  BE_Partner_List_Add(meier, list.get());
  BE_Partner_List_Add(schmidt, list.get());
  // Schmidt starts out marked as a match, so the selection has to clear that bit and leave the
  // modified bit standing.
  BE_Partner_SetRuntimeFlags(schmidt, BE_PARTNER_RTFLAGS_MODIFIED | BE_PARTNER_RTFLAGS_MATCHES);

  BE_Partner_List_SelectMatching(list.get(), "meier");
  EXPECT_EQ(uint32_t(BE_PARTNER_RTFLAGS_MATCHES), BE_Partner_GetRuntimeFlags(meier));
  EXPECT_EQ(uint32_t(BE_PARTNER_RTFLAGS_MODIFIED), BE_Partner_GetRuntimeFlags(schmidt));

  // The cast gives both list elements the type const char *. With a bare nullptr the element type
  // could not be deduced.
  for (const char *all : {"", static_cast<const char *>(nullptr)}) {
    // Reset in each round, so that the marks checked below come from this selection and not from
    // the one before.
    BE_Partner_SetRuntimeFlags(meier, 0);
    BE_Partner_SetRuntimeFlags(schmidt, 0);
    BE_Partner_List_SelectMatching(list.get(), all);
    EXPECT_EQ(uint32_t(BE_PARTNER_RTFLAGS_MATCHES), BE_Partner_GetRuntimeFlags(meier));
    EXPECT_EQ(uint32_t(BE_PARTNER_RTFLAGS_MATCHES), BE_Partner_GetRuntimeFlags(schmidt));
  }
}

struct PathCase {
  Names names;
  uint32_t id;
  const char *path;
};

class PartnerPath : public ::testing::TestWithParam<PathCase> {};

TEST_P(PartnerPath, JoinsTitleNamesAndId) {
  const PathCase &c = GetParam();
  Partner p(newPartner(c.names, c.id));
  // The path is a std::string, so this compares the characters and not the pointers.
  EXPECT_EQ(c.path, pathOf(p.get()));
}

// A comma is written only between two names, and empty texts count as absent. A title alone is no
// name, so the placeholder follows it, and a note does not help either. Id 0 leaves out the
// brackets, and the largest 32-bit id must print as unsigned.
INSTANTIATE_TEST_SUITE_P(
    Cases, PartnerPath,
    ::testing::Values(PathCase{{"Dr.", "Meier", "Hans", nullptr}, 12, "Dr. Meier, Hans [12]"},
                      PathCase{{nullptr, "Meier", "Hans", nullptr}, 12, "Meier, Hans [12]"},
                      PathCase{{nullptr, nullptr, "Hans", nullptr}, 7, "Hans [7]"},
                      PathCase{{"Dr.", nullptr, "Hans", nullptr}, 7, "Dr. Hans [7]"},
                      PathCase{{"", "Meier", "", nullptr}, 0, "Meier"},
                      PathCase{{"Dr.", nullptr, nullptr, nullptr}, 7, "Dr. -Unnamed partner- [7]"},
                      PathCase{{nullptr, nullptr, nullptr, "note only"}, 3, "-Unnamed partner- [3]"},
                      PathCase{{nullptr, "Meier", nullptr, nullptr}, 4294967295u,
                               "Meier [4294967295]"}));

TEST(PartnerPath, AppendsAfterExistingText) {
  Partner p(newPartner({nullptr, "Meier", nullptr, nullptr}, 2));
  Buffer b = newBuffer("x:");
  EXPECT_EQ(0, BE_Partner_PathToBuffer(p.get(), b.get()));
  EXPECT_EQ("x:Meier [2]", text(b.get()));
}

// The paths are "Meier, Hans [4]", "Meier" and "Dr. Schmidt [9]", in this order. The order matters
// because the lookup returns the first hit.
class PartnerLookup : public ::testing::Test {
protected:
  void SetUp() override {
    hans = add({nullptr, "Meier", "Hans", nullptr}, 4);
    unstored = add({nullptr, "Meier", nullptr, nullptr}, 0);
    schmidt = add({"Dr.", "Schmidt", nullptr, nullptr}, 9);
  }
  BE_PARTNER *add(const Names &n, uint32_t id) {
    BE_PARTNER *p = newPartner(n, id);
    BE_Partner_List_Add(p, list.get());
    return p;
  }
  // Initialized with the fixture object and thus before SetUp, which already adds partners to it.
  // The three pointers below stay valid only as long as this list.
  be::PartnerListPtr list{BE_Partner_List_new()};
  BE_PARTNER *hans = nullptr, *unstored = nullptr, *schmidt = nullptr;
};

// "Meier" is the exact path of the second partner, yet the first one wins because its path begins
// with the same text. "Schmidt" finds nothing, as that path begins with the title, and a text
// longer than the path cannot match.
TEST_F(PartnerLookup, FindsFirstPartnerWhosePathBeginsWithText) {
  EXPECT_EQ(hans, BE_Partner_List_GetByPath(list.get(), "Meier"));
  EXPECT_EQ(hans, BE_Partner_List_GetByPath(list.get(), "meier, HANS [4]"));
  EXPECT_EQ(hans, BE_Partner_List_GetByPath(list.get(), ""));
  EXPECT_EQ(schmidt, BE_Partner_List_GetByPath(list.get(), "dr. s"));
  EXPECT_EQ(nullptr, BE_Partner_List_GetByPath(list.get(), "Schmidt"));
  EXPECT_EQ(nullptr, BE_Partner_List_GetByPath(list.get(), "Meier, Hans [4] and more"));
}

// Even the empty text, which otherwise finds the first partner, gives null here.
TEST(PartnerLookupEmpty, EmptyListFindsNothing) {
  be::PartnerListPtr list(BE_Partner_List_new());
  EXPECT_EQ(nullptr, BE_Partner_List_GetByPath(list.get(), ""));
}

TEST(PartnerFirstElements, GiveFirstOfEachListOrNull) {
  Partner p(BE_Partner_new());
  EXPECT_EQ(nullptr, BE_Partner_GetFirstAddress(p.get()));
  EXPECT_EQ(nullptr, BE_Partner_GetFirstBankAccount(p.get()));
  EXPECT_EQ(nullptr, BE_Partner_GetFirstRule(p.get()));

  BE_ADDRESS *first = BE_Address_new();
  BE_Address_List_Add(first, BE_Partner_GetAddressList(p.get()));
  // The second address shows that the accessor returns the first element and not the last one
  // added.
  BE_Address_List_Add(BE_Address_new(), BE_Partner_GetAddressList(p.get()));
  BE_BANKACCOUNT *account = BE_BankAccount_new();
  BE_BankAccount_List_Add(account, BE_Partner_GetBankAccountList(p.get()));
  BE_RULE *rule = BE_Rule_new();
  BE_Rule_List_Add(rule, BE_Partner_GetRules(p.get()));
  EXPECT_EQ(first, BE_Partner_GetFirstAddress(p.get()));
  EXPECT_EQ(account, BE_Partner_GetFirstBankAccount(p.get()));
  EXPECT_EQ(rule, BE_Partner_GetFirstRule(p.get()));

  // A list that is missing altogether gives null just like an empty one.
  BE_Partner_SetAddressList(p.get(), nullptr);
  EXPECT_EQ(nullptr, BE_Partner_GetFirstAddress(p.get()));
}

// Unknown, empty and null texts all give -1, so 0 remains a real type. In the other direction an
// unknown number gives the text "unknown" and not null.
TEST(PartnerGroupType, ConvertsTextsIgnoringCase) {
  EXPECT_EQ(1, BE_Partner_Group_Type_fromString("NEW"));
  EXPECT_EQ(0, BE_Partner_Group_Type_fromString("None"));
  EXPECT_EQ(-1, BE_Partner_Group_Type_fromString(""));
  EXPECT_EQ(-1, BE_Partner_Group_Type_fromString(nullptr));
  EXPECT_EQ(-1, BE_Partner_Group_Type_fromString("old"));
  EXPECT_STREQ("new", BE_Partner_Group_Type_toString(1));
  EXPECT_STREQ("unknown", BE_Partner_Group_Type_toString(2));
}

}  // namespace
