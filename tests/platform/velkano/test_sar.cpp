// Signed archives: packing, checking, verifying and unpacking, and the refusal of damaged
// archives, foreign signatures and names that leave the target folder.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <velkano/crypt.h>
#include <velkano/error.h>
#include <velkano/holders.h>
#include <velkano/sar.h>

#include <filesystem>
#include <memory>
#include <string>

#include "release_fixture.h"
#include "testsupport.h"

namespace {

using testsupport::readFile;
using testsupport::writeFile;

// Gives each test a fresh folder with two source files, while the two key pairs are made once and
// shared by the whole suite. The signer's key is the expected one; the stranger's stands for a
// foreign signature.
class SarTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    keys_ = new testsupport::TempDir;
    signer_ = new testsupport::TestKey(testsupport::makeTestKey(keys_->file("signer.pem")));
    stranger_ = new testsupport::TestKey(testsupport::makeTestKey(keys_->file("stranger.pem")));
  }
  // The keys' PEM files lie in the folder of keys_, so that folder is deleted last.
  static void TearDownTestSuite() {
    delete signer_;
    delete stranger_;
    delete keys_;
  }

  void SetUp() override {
    writeFile(dir_.file("prog"), "#!/bin/sh\n");
    writeFile(dir_.file("readme"), std::string(100000, 'r'));
  }

  // An archive of a folder, a program in it and a nested file, signed by pem.
  std::string makeArchive(const std::string &pem, const std::string &signer = "MARROWGATE") {
    // The name is fixed, so a second call in the same test replaces the first archive.
    std::string path = dir_.file("a.sar");
    VELK_SAR_WRITER *w = VELK_SarWriter_new(path.c_str());
    EXPECT_EQ(0, VELK_SarWriter_AddFolder(w, "bin"));
    EXPECT_EQ(0, VELK_SarWriter_AddFile(w, "bin/prog", dir_.file("prog").c_str(), VELK_SAR_FILE_FLAGS_EXECUTABLE));
    EXPECT_EQ(0, VELK_SarWriter_AddFile(w, "share/doc/readme", dir_.file("readme").c_str(), 0));
    EXPECT_EQ(0, VELK_SarWriter_Finish(w, signer.c_str(), pem.c_str()));
    VELK_SarWriter_free(w);
    return path;
  }

  // The caller owns the returned key; the holder frees it at the end of the test.
  static velk::CryptKeyPtr key(const testsupport::TestKey *k) { return velk::CryptKeyPtr(k->publicKey()); }

  // Static because SetUpTestSuite runs without a fixture object; pointers let the keys be made and
  // deleted at set times.
  static testsupport::TempDir *keys_;
  static testsupport::TestKey *signer_;
  static testsupport::TestKey *stranger_;
  testsupport::TempDir dir_;
};

testsupport::TempDir *SarTest::keys_ = nullptr;
testsupport::TestKey *SarTest::signer_ = nullptr;
testsupport::TestKey *SarTest::stranger_ = nullptr;

TEST_F(SarTest, PackedTreeChecksVerifiesAndUnpacks) {
  std::string archive = makeArchive(signer_->pemPath);
  velk::CryptKeyPtr pub = key(signer_);
  // The check takes no key or signer name; only verification ties the archive to a signer.
  EXPECT_EQ(0, VELK_Sar_CheckArchive(archive.c_str()));
  EXPECT_EQ(0, VELK_Sar_VerifyArchive(archive.c_str(), "MARROWGATE", pub.get()));

  std::string out = dir_.file("out");
  ASSERT_EQ(0, VELK_Sar_UnpackArchive(archive.c_str(), out.c_str()));
  EXPECT_EQ("#!/bin/sh\n", readFile(out + "/bin/prog"));
  // The archive has no entry for share/doc, so unpacking has to create the parent folders of a
  // file itself.
  EXPECT_EQ(std::string(100000, 'r'), readFile(out + "/share/doc/readme"));
  struct stat st {};
  ASSERT_EQ(0, stat((out + "/bin/prog").c_str(), &st));
  // The mask drops the file type bits. The executable flag gives the owner 0700 and a plain file
  // gets 0600; neither grants group or others anything.
  EXPECT_EQ(0700u, st.st_mode & 0777);
  ASSERT_EQ(0, stat((out + "/share/doc/readme").c_str(), &st));
  EXPECT_EQ(0600u, st.st_mode & 0777);

  // Unpacking never overwrites what is there.
  EXPECT_EQ(VELK_ERROR_FOUND, VELK_Sar_UnpackArchive(archive.c_str(), out.c_str()));
}

TEST_F(SarTest, VerificationNeedsTheSignersKey) {
  // Each kind of refusal has its own code: no key is invalid, a key that doesn't match is bad
  // data, and a signer name the archive lacks is not found.
  std::string archive = makeArchive(signer_->pemPath);
  velk::CryptKeyPtr pub = key(signer_), other = key(stranger_);
  EXPECT_EQ(VELK_ERROR_INVALID, VELK_Sar_VerifyArchive(archive.c_str(), "MARROWGATE", nullptr));
  EXPECT_EQ(VELK_ERROR_BAD_DATA, VELK_Sar_VerifyArchive(archive.c_str(), "MARROWGATE", other.get()));
  EXPECT_EQ(VELK_ERROR_NOT_FOUND, VELK_Sar_VerifyArchive(archive.c_str(), "SOMEONE", pub.get()));
  // Signed by the stranger under the expected name: still refused with the signer's key.
  archive = makeArchive(stranger_->pemPath);
  EXPECT_EQ(VELK_ERROR_BAD_DATA, VELK_Sar_VerifyArchive(archive.c_str(), "MARROWGATE", pub.get()));
}

TEST_F(SarTest, DamagedArchivesAreRefusedBeforeAnythingIsWritten) {
  const std::string good = readFile(makeArchive(signer_->pemPath));
  // The search works because file contents lie unchanged in the archive; the offset lets the cases
  // below damage the program's data precisely.
  const size_t dataAt = good.find("#!/bin/sh");
  struct Case {
    const char *what;
    std::string bytes;
  };
  std::string flipped = good;
  // Flips the lowest bit of one byte, turning # (0x23) into a double quote (0x22), with the
  // archive's length unchanged.
  flipped[dataAt] ^= 1;
  std::string header = good;
  header[0] = 'X';
  const Case cases[] = {
      {"truncated", good.substr(0, good.size() - 10)},
      {"contents cut", good.substr(0, dataAt + 3)},
      {"data changed", flipped},
      {"unknown header", header},
      {"bytes after the signatures", good + "x"},
      {"empty", ""},
  };
  velk::CryptKeyPtr pub = key(signer_);
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    writeFile(dir_.file("bad.sar"), c.bytes);
    EXPECT_EQ(VELK_ERROR_BAD_DATA, VELK_Sar_CheckArchive(dir_.file("bad.sar").c_str()));
    // Only failure is asked for here, since verification may report another code than the plain
    // check.
    EXPECT_NE(0, VELK_Sar_VerifyArchive(dir_.file("bad.sar").c_str(), "MARROWGATE", pub.get()));
  }
  // A file that can't be opened is an I/O error, distinct from one with damaged contents.
  EXPECT_EQ(VELK_ERROR_IO, VELK_Sar_CheckArchive(dir_.file("missing.sar").c_str()));
}

TEST_F(SarTest, NamesLeavingTheFolderAreRefused) {
  // Covers climbing out with .., an absolute path, and empty or dot elements, including the empty
  // one after a trailing slash.
  const char *names[] = {"../escape", "/etc/escape", "bin/../../escape", "bin//x", ".", "bin/./x", "x/"};
  velk::CryptKeyPtr pub = key(signer_);
  for (const char *name : names) {
    SCOPED_TRACE(name);
    std::string path = dir_.file("evil.sar");
    VELK_SAR_WRITER *w = VELK_SarWriter_new(path.c_str());
    ASSERT_EQ(0, VELK_SarWriter_AddFile(w, "fine", dir_.file("prog").c_str(), 0));
    // The writer accepts these names and signs them properly, so the refusal has to come from the
    // reading side. The harmless entry before it shows that one bad name condemns the whole
    // archive.
    ASSERT_EQ(0, VELK_SarWriter_AddFile(w, name, dir_.file("prog").c_str(), 0));
    ASSERT_EQ(0, VELK_SarWriter_Finish(w, "MARROWGATE", signer_->pemPath.c_str()));
    VELK_SarWriter_free(w);

    EXPECT_EQ(VELK_ERROR_BAD_DATA, VELK_Sar_CheckArchive(path.c_str()));
    EXPECT_EQ(VELK_ERROR_BAD_DATA, VELK_Sar_VerifyArchive(path.c_str(), "MARROWGATE", pub.get()));
    // The target sits one level down so that ../escape would land in deep/escape, inside the
    // test's own folder, where the next lines look for it.
    std::string out = dir_.file("deep/out");
    std::filesystem::create_directories(out);
    EXPECT_EQ(VELK_ERROR_BAD_DATA, VELK_Sar_UnpackArchive(path.c_str(), out.c_str()));
    EXPECT_FALSE(std::filesystem::exists(dir_.file("deep/escape")));
    EXPECT_FALSE(std::filesystem::exists("/etc/escape"));
    // Clears the target so that the next name starts without leftovers.
    std::filesystem::remove_all(dir_.file("deep"));
  }
}

TEST_F(SarTest, DuplicateEntriesAreRefused) {
  std::string path = dir_.file("dup.sar");
  VELK_SAR_WRITER *w = VELK_SarWriter_new(path.c_str());
  VELK_SarWriter_AddFile(w, "a", dir_.file("prog").c_str(), 0);
  // The second entry has the same name but other contents, so accepting it would leave open which
  // file a is.
  VELK_SarWriter_AddFile(w, "a", dir_.file("readme").c_str(), 0);
  VELK_SarWriter_Finish(w, "MARROWGATE", signer_->pemPath.c_str());
  VELK_SarWriter_free(w);
  EXPECT_EQ(VELK_ERROR_BAD_DATA, VELK_Sar_CheckArchive(path.c_str()));
}

TEST_F(SarTest, UnfinishedWriterLeavesNoFile) {
  std::string path = dir_.file("unfinished.sar");
  VELK_SAR_WRITER *w = VELK_SarWriter_new(path.c_str());
  VELK_SarWriter_AddFile(w, "a", dir_.file("prog").c_str(), 0);
  // The program file is a shell script and holds no PEM key, so signing fails after an entry was
  // already added. Once the writer is freed, no partial archive may remain at the path.
  EXPECT_EQ(VELK_ERROR_BAD_DATA, VELK_SarWriter_Finish(w, "MARROWGATE", dir_.file("prog").c_str()));
  VELK_SarWriter_free(w);
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(CryptKeyTest, RsaKeyFromModulusAndExponent) {
  testsupport::TempDir dir;
  testsupport::TestKey k = testsupport::makeTestKey(dir.file("k.pem"));
  velk::CryptKeyPtr pub(k.publicKey());
  ASSERT_NE(nullptr, pub);
  EXPECT_EQ(VELK_CRYPT_KEYRSA_FLAGS_ISPUBLIC, VELK_Crypt_KeyRsa_GetFlags(pub.get()));

  // The modulus has its top bit set and fills exactly 4 bytes, so each call below fails for its
  // own reason: a stated size of 512, the even exponent 2, or no modulus at all. The bytes 1, 0, 1
  // are the usual exponent 65537.
  const uint8_t modulus[4] = {0xc1, 2, 3, 5}, even[1] = {2}, exponent[3] = {1, 0, 1};
  // The modulus must fill the stated size; the exponent must be odd.
  EXPECT_EQ(nullptr, VELK_Crypt_KeyRsa_fromModExp(512, modulus, 4, exponent, 3));
  EXPECT_EQ(nullptr, VELK_Crypt_KeyRsa_fromModExp(4, modulus, 4, even, 1));
  EXPECT_EQ(nullptr, VELK_Crypt_KeyRsa_fromModExp(4, nullptr, 0, exponent, 3));
  VELK_Crypt_Key_free(nullptr);
}

}  // namespace
