/*
 * Checks how extension data is attached to a host struct under an id made from a name, and who
 * disposes of it. Data is set with a release function and found again by its id; freeing the host
 * releases it unless it was unlinked before. The release function notes names in a shared vector,
 * which the tests clear first so that they can judge calls and their order.
 */
#include <gtest/gtest.h>
#include <velkano/error.h>
#include <velkano/inherit.h>

#include <string>
#include <vector>

namespace {

// A small inheritable host type, as a record type would declare it.
struct TEST_HOST {
  VELK_INHERIT_ELEMENT(TEST_HOST);
  int value;
};

VELK_INHERIT_FUNCTION_DEFS(TEST_HOST);
VELK_INHERIT_FUNCTIONS(TEST_HOST)

TEST_HOST *TestHost_new() {
  auto *host = new TEST_HOST{};
  // The element is initialised before the host is handed out, and finished in TestHost_free while
  // the host's memory is still valid.
  VELK_INHERIT_INIT(TEST_HOST, host);
  return host;
}

void TestHost_free(TEST_HOST *host) {
  if (!host) return;
  VELK_INHERIT_FINI(TEST_HOST, host);
  delete host;
}

std::vector<std::string> released;

struct Extension {
  std::string name;
};

// Owns the extension once called: it notes the name first, because the delete destroys it.
void releaseExtension(void *baseData, void *data) {
  auto *ext = static_cast<Extension *>(data);
  EXPECT_NE(nullptr, baseData);
  released.push_back(ext->name);
  delete ext;
}

}  // namespace

TEST(VelkInherit, MakeIdIsStablePerName) {
  const uint32_t cairo = VELK_Inherit_MakeId("BR_GRAPHICS_CAIRO");
  EXPECT_EQ(cairo, VELK_Inherit_MakeId("BR_GRAPHICS_CAIRO"));
  EXPECT_NE(cairo, VELK_Inherit_MakeId("BR_HTMLCTX_CAIRO"));
}

TEST(VelkInherit, FreeingTheHostReleasesEveryItem) {
  released.clear();
  const uint32_t keyA = VELK_Inherit_MakeId("test-a");
  const uint32_t keyB = VELK_Inherit_MakeId("test-b");
  TEST_HOST *host = TestHost_new();
  TEST_HOST__INHERIT_SETDATA(host, "test-a", keyA, new Extension{"a"}, releaseExtension);
  TEST_HOST__INHERIT_SETDATA(host, "test-b", keyB, new Extension{"b"}, releaseExtension);
  EXPECT_TRUE(TEST_HOST__INHERIT_ISOFTYPE(host, keyA));
  auto *found = static_cast<Extension *>(VELK_Inherit_FindData(TEST_HOST__INHERIT_GETLIST(host), keyB, 0));
  ASSERT_NE(nullptr, found);
  EXPECT_EQ("b", found->name);
  EXPECT_EQ(nullptr, VELK_Inherit_FindData(TEST_HOST__INHERIT_GETLIST(host), VELK_Inherit_MakeId("other"), 0));
  TestHost_free(host);
  // Items are released in reverse order of setting, so "a" then "b" gives "b", "a".
  EXPECT_EQ((std::vector<std::string>{"b", "a"}), released);
}

TEST(VelkInherit, UnlinkDetachesWithoutRelease) {
  released.clear();
  const uint32_t key = VELK_Inherit_MakeId("test-unlink");
  TEST_HOST *host = TestHost_new();
  auto *ext = new Extension{"kept"};
  TEST_HOST__INHERIT_SETDATA(host, "test-unlink", key, ext, releaseExtension);
  TEST_HOST__INHERIT_UNLINK(host, "test-unlink", key);
  EXPECT_FALSE(TEST_HOST__INHERIT_ISOFTYPE(host, key));
  TestHost_free(host);
  EXPECT_TRUE(released.empty());
  // Unlinking gave the extension back to the test, so it has to be deleted here.
  delete ext;
}

TEST(VelkInheritDeathTest, SecondItemUnderOneKeyAborts) {
  const uint32_t key = VELK_Inherit_MakeId("test-twice");
  // The statement runs in a child process, so the abort does not end the test program.
  EXPECT_DEATH(
      {
        TEST_HOST *host = TestHost_new();
        TEST_HOST__INHERIT_SETDATA(host, "test-twice", key, nullptr, nullptr);
        TEST_HOST__INHERIT_SETDATA(host, "test-twice", key, nullptr, nullptr);
      },
      "already inherited");
}
