// relpack pack: digest list, signed archive, gzip.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <zlib.h>

#include <velkano/digest.h>
#include <velkano/holders.h>
#include <velkano/outfile.h>
#include <velkano/outfile_target.h>
#include <velkano/private_path.h>
#include <velkano/regular_file.h>
#include <velkano/sar.h>

#include "relpack.h"

namespace fs = std::filesystem;

namespace relpack {

namespace {

// Adds every folder and file below folder, in path order → 0 or negative.
int addTree(VELK_SAR_WRITER *writer, const fs::path &folder) {
  std::vector<fs::directory_entry> entries;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    entries.push_back(*it);
  if (ec) return -1;
  std::sort(entries.begin(), entries.end(),
            [](const fs::directory_entry &a, const fs::directory_entry &b) { return a.path() < b.path(); });
  for (const fs::directory_entry &entry : entries) {
    std::string name = entry.path().lexically_relative(folder).generic_string();
    int rv;
    if (entry.is_symlink()) {
      fprintf(stderr, "ERROR: links cannot be packed: %s\n", name.c_str());
      return -1;
    } else if (entry.is_directory()) {
      rv = VELK_SarWriter_AddFolder(writer, name.c_str());
    } else if (entry.is_regular_file()) {
      bool executable = (entry.status().permissions() & fs::perms::owner_exec) != fs::perms::none;
      rv = VELK_SarWriter_AddFile(writer, name.c_str(), entry.path().c_str(),
                                  executable ? VELK_SAR_FILE_FLAGS_EXECUTABLE : 0);
    } else {
      fprintf(stderr, "ERROR: not a file or folder: %s\n", name.c_str());
      return -1;
    }
    if (rv < 0) return rv;
  }
  return 0;
}

// The folder must be a release (its own "version.conf") and the archive, with the plain
// archive written beside it, must lie outside it: packed into the folder, it would be
// packed into itself → 0 or the exit status after a message.
int checkReleaseFolder(const std::string &folder, const std::string &outputPath) {
  std::error_code ec;
  const fs::path root = fs::canonical(folder, ec);
  if (ec || !fs::is_directory(root)) {
    fprintf(stderr, "ERROR: %s is not a folder\n", folder.c_str());
    return 2;
  }
  if (!fs::is_regular_file(fs::symlink_status(root / "version.conf"))) {
    fprintf(stderr, "ERROR: %s holds no version.conf, so it is no release folder\n", folder.c_str());
    return 2;
  }
  const fs::path output = fs::weakly_canonical(fs::absolute(outputPath), ec);
  if (ec) {
    fprintf(stderr, "ERROR: %s: %s\n", outputPath.c_str(), ec.message().c_str());
    return 2;
  }
  if (std::mismatch(root.begin(), root.end(), output.begin(), output.end()).first == root.end()) {
    fprintf(stderr, "ERROR: the archive %s would be written inside the release folder %s\n", outputPath.c_str(),
            folder.c_str());
    return 2;
  }
  return 0;
}

}  // namespace

int gzipFile(const std::string &input, const std::string &output) {
  velk::FilePtr in(VELK_RegularFile_OpenForReading(input.c_str()));
  // Written beside the target and renamed over it when whole: a failed run leaves the old
  // archive as it was.
  velk::OutFilePtr target(VELK_OutFile_Open(output.c_str()));
  const int fd = target ? dup(VELK_OutFile_GetFd(target.get())) : -1;
  gzFile out = fd >= 0 ? gzdopen(fd, "wb9") : nullptr;
  if (!in || !out) {
    if (out) gzclose(out);
    else if (fd >= 0) close(fd);
    return -1;
  }
  std::vector<char> block(65536);
  size_t n;
  bool ok = true;
  while (ok && (n = fread(block.data(), 1, block.size(), in.get())) > 0)
    ok = gzwrite(out, block.data(), static_cast<unsigned>(n)) == static_cast<int>(n);
  ok = ok && !ferror(in.get());
  ok = gzclose(out) == Z_OK && ok;
  return ok && VELK_OutFile_SetMode(target.get(), 0644) == 0 && VELK_OutFile_Commit(target.get()) == 0 ? 0 : -1;
}

int packFolder(const std::string &folder, const std::string &archivePath, const std::string &privateKeyPath,
               const std::string &signer) {
  velk::SarWriterPtr writer(VELK_SarWriter_new(archivePath.c_str()));
  if (!writer) return -103;
  int rv = addTree(writer.get(), folder);
  if (rv == 0) rv = VELK_SarWriter_Finish(writer.get(), signer.c_str(), privateKeyPath.c_str());
  return rv;
}

int packCommand(const std::string &folder, const std::string &outputPath, const std::string &privateKeyPath,
                const std::string &signer) {
  if (int status = checkReleaseFolder(folder, outputPath); status != 0) return status;
  // Both names are checked before anything is written: neither may block the run.
  if (const char *why = VELK_OutFile_RefusedTarget(outputPath.c_str())) {
    fprintf(stderr, "ERROR: Cannot replace \"%s\": %s.\n", outputPath.c_str(), why);
    return 2;
  }
  velk::FilePtr key(VELK_RegularFile_OpenForReading(privateKeyPath.c_str()));
  if (!key) {
    fprintf(stderr, "ERROR: cannot read the key %s: %s\n", privateKeyPath.c_str(), strerror(errno));
    return 2;
  }
  // The signing key is a secret as a PIN file is: refused when others may read it.
  if (const char *why = VELK_PrivatePath_SecretFileProblem(fileno(key.get()))) {
    fprintf(stderr, "ERROR: The key %s is not used: %s.\n", privateKeyPath.c_str(), why);
    return 2;
  }
  key.reset();
  velk::MDigestPtr digest(VELK_MDigest_Rmd160_new());
  if (!digest || VELK_MDigest_WriteFileTreeList(digest.get(), folder.c_str(), "checksums.rmd") < 0) {
    fprintf(stderr, "ERROR: could not write the digest list of %s\n", folder.c_str());
    return 2;
  }
  std::string plain = outputPath + ".sar";
  int rv = packFolder(folder, plain, privateKeyPath, signer);
  if (rv < 0) {
    fprintf(stderr, "ERROR: could not pack %s (%d)\n", folder.c_str(), rv);
    return 2;
  }
  rv = gzipFile(plain, outputPath);
  unlink(plain.c_str());
  if (rv < 0) {
    fprintf(stderr, "ERROR: could not write %s\n", outputPath.c_str());
    return 2;
  }
  return 0;
}

}  // namespace relpack
