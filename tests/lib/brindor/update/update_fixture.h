#pragma once
// An installation root with one installed release, an update server folder served over
// HTTP, and a throw-away signing key: the setting of every release update test.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <update/br_update.h>
#include <update/br_update_release.h>

#include "http_server.h"
#include "release_fixture.h"
#include "testsupport.h"

namespace updatetest {

using UpdatePtr = br::UpdatePtr;
using ReleaseListPtr = br::UpdateReleaseListPtr;
using ReleasePtr = br::UpdateReleasePtr;

// The installed release's folder name below "program/".
inline constexpr const char *kInstalledFolder = "20260101120000";

class UpdateTest : public ::testing::Test {
protected:
  static void SetUpTestSuite();
  static void TearDownTestSuite();
  void SetUp() override;

  // The installation root holding release `installed` as the current one.
  std::string root() const { return root_.path(); }
  std::string current() const { return testsupport::readFile(root() + "/program/current"); }
  // A client on the server, initialised, holding the signer's key.
  UpdatePtr client(bool withKey = true);

  // Publishes the release list text for the installed line.
  void publishList(const std::string &text);
  // Publishes a release: its info (with its archive URL) and its archive, signed with
  // pem; `change` may alter the release folder after its digest list was written.
  // → the release's description record as the server lists it.
  ReleasePtr publish(testsupport::ReleaseIdentity id, const std::string &pem = "",
                     void (*change)(const std::string &folder) = nullptr);
  // Writes bytes as the archive of a release and returns its description record.
  ReleasePtr publishRaw(testsupport::ReleaseIdentity id, const std::string &archiveBytes);

  static testsupport::TempDir *keys_;
  static testsupport::TestKey *signer_;
  static testsupport::TestKey *stranger_;

  testsupport::ReleaseIdentity installed_;
  testsupport::TempDir root_;
  testsupport::TempDir served_;
  testsupport::TempDir work_;
  testsupport::HttpServer server_{served_.path()};
  testsupport::ScopedEnv tmp_{"TMPDIR", work_.path().c_str()};
};

}  // namespace updatetest
