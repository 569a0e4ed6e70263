/*
 * Starts and stops both library layers around the whole test run and gives the record tests a
 * throwaway database, which the constructor creates and opens, createAndOpen adds tables to, and
 * the destructor closes.
 */
#include "record_test_support.h"

#include <gtest/gtest.h>

#include <velkano/init.h>

#include "testsupport.h"

namespace rectest {

namespace {
// Both layers are initialised once for the whole test program.
class LayerEnvironment : public ::testing::Environment {
public:
  void SetUp() override {
    ASSERT_GE(VELK_Init(), 0);
    ASSERT_GE(STV_Init(), 0);
  }
  void TearDown() override {
    STV_Fini();
    VELK_Fini();
  }
};
// Registration happens during static initialisation, before the tests run; gtest owns the
// environment from then on and deletes it itself.
const auto *const environment = ::testing::AddGlobalTestEnvironment(new LayerEnvironment);
}  // namespace

int valueCount(VELK_DB_NODE *group, const char *name) { return VELK_DB_ValueCount(group, name); }

int64_t int64Field(const STV_OBJECT *object, int i) {
  int64_t v = 0;
  EXPECT_EQ(STV_Object_GetFieldInt64(object, i, &v), 0);
  return v;
}

struct TempDatabase::Impl {
  testsupport::TempDir dir;
};

TempDatabase::TempDatabase() : impl_(new Impl) {
  std::string url = "dir://" + impl_->dir.file("db");
  EXPECT_EQ(STV_DbFactory(url.c_str(), &db_), 0);
  EXPECT_EQ(STV_DB_Create(db_, 0), 0);
  EXPECT_EQ(STV_DB_Open(db_, 0x60000), 0);
}

TempDatabase::~TempDatabase() {
  if (db_) {
    // Close comes before free, and impl_ is destroyed only after this body, so the folder outlives
    // the open database.
    STV_DB_Close(db_, 0);
    STV_DB_free(db_);
  }
}

uint32_t TempDatabase::createAndOpen(int (*createTable)(STV_DB *, const char *, uint32_t),
                                     const char *name) {
  uint32_t id = 0;
  EXPECT_EQ(createTable(db_, name, 0x60000), 0);
  EXPECT_EQ(STV_DB_OpenTable(db_, name, 0x60000, &id), 0);
  return id;
}

}  // namespace rectest
