// Installs a release whose signed archive holds one file of incompressible data (200 MB by
// default) from a local HTTP server: download, decompression, consistency and signature
// checks, unpacking and the digest check. The installation runs in a child process so that
// its peak resident memory can be reported on its own. Its floor is what the outside tools
// do at the least for the same archive: curl fetching it from the same server, gzip
// unpacking the stream and sha256sum taking one digest over it, in one pipeline. Both are
// taken in pairs in turn (installation, pipeline, …) until the ratio settles; it prints the
// medians and the ratio's median and range.
//
// bench_update [megabytes]
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <update/br_update.h>
#include <velkano/buffer.h>
#include <velkano/crypt.h>
#include <velkano/dbnode.h>
#include <velkano/digest.h>
#include <velkano/init.h>
#include <velkano/holders.h>
#include <velkano/text.h>

#include "bench_book_support.h"
#include "bench_pairs.h"
#include "relpack.h"

namespace {

using bench::check;
using bench::secondsOf;

const char *kServer =
    "import functools,http.server,sys\n"
    "class Q(http.server.SimpleHTTPRequestHandler):\n"
    "  def log_message(self,*a): pass\n"
    "s=http.server.ThreadingHTTPServer(('127.0.0.1',0),functools.partial(Q,directory=sys.argv[1]))\n"
    "print(s.server_address[1],flush=True)\n"
    "s.serve_forever()\n";

const char *kDescription =
    "name = \"brindor\"\nsystem = \"linux\"\narchitecture = \"x86_64\"\nversionMajor = 1\n"
    "versionMinor = %d\nversionPatchLevel = 0\nversionBuild = 1\nmaturityLevel = 0\n";

void writeText(const std::string &path, const std::string &text) { std::ofstream(path) << text; }

std::string description(int minor) {
  char text[512];
  snprintf(text, sizeof(text), kDescription, minor);
  return text;
}

// Writes size bytes of pseudo-random data in blocks.
void writeNoise(const std::string &path, uint64_t size) {
  std::ofstream out(path, std::ios::binary);
  std::vector<uint64_t> block(8192);
  uint64_t x = 88172645463325252ull;
  for (uint64_t done = 0; done < size;) {
    for (uint64_t &v : block) {
      x ^= x << 13, x ^= x >> 7, x ^= x << 17;
      v = x;
    }
    uint64_t n = std::min<uint64_t>(size - done, block.size() * 8);
    out.write(reinterpret_cast<const char *>(block.data()), static_cast<std::streamsize>(n));
    done += n;
  }
}

// A fresh signing key: the private half into pemPath, the public half as a key object.
VELK_CRYPT_KEY *makeKey(const std::string &pemPath) {
  std::string modulusHex, exponentHex;
  check(relpack::makeSigningKey(pemPath, 2048, modulusHex, exponentHex), "key");
  velk::BufferPtr n = velk::newBuffer(512), e = velk::newBuffer(8);
  VELK_Text_FromHexBuffer(modulusHex.c_str(), n.get());
  VELK_Text_FromHexBuffer(exponentHex.c_str(), e.get());
  auto bytes = [](const velk::BufferPtr &b) { return reinterpret_cast<const uint8_t *>(VELK_Buffer_GetStart(b.get())); };
  return VELK_Crypt_KeyRsa_fromModExp(VELK_Buffer_GetUsedBytes(n.get()), bytes(n), VELK_Buffer_GetUsedBytes(n.get()),
                                      bytes(e), VELK_Buffer_GetUsedBytes(e.get()));
}

// The installation root as before any installation: one installed release, version 1.0.
void resetRoot(const std::string &root) {
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(root + "/program/20260101120000");
  writeText(root + "/program/current", "20260101120000\n");
  writeText(root + "/program/20260101120000/version.conf", description(0));
}

// Waits for the child → its peak resident memory in KiB; when it failed, stops the HTTP server
// and ends the benchmark.
long waitFor(pid_t child, pid_t server, const char *what) {
  int status = 0;
  struct rusage usage {};
  wait4(child, &status, 0, &usage);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    kill(server, SIGTERM);
    waitpid(server, nullptr, 0);
    check(-1, what);
  }
  return usage.ru_maxrss;
}

}  // namespace

int main(int argc, char **argv) {
  const uint64_t megabytes = argc > 1 ? strtoull(argv[1], nullptr, 10) : 200;
  char pattern[] = "/tmp/bench-update-XXXXXX";
  std::string dir = mkdtemp(pattern);
  std::string root = dir + "/root", served = dir + "/served", release = dir + "/release";
  std::filesystem::create_directories(root + "/program/20260101120000");
  std::filesystem::create_directories(served);
  std::filesystem::create_directories(release);
  setenv("TMPDIR", dir.c_str(), 1);
  VELK_Init();

  resetRoot(root);
  VELK_CRYPT_KEY *key = makeKey(dir + "/signer.pem");

  double prepare = secondsOf([&] {
    writeText(release + "/version.conf", description(1));
    writeNoise(release + "/payload.bin", megabytes * 1024 * 1024);
    VELK_MDIGEST *md = VELK_MDigest_Rmd160_new();
    check(VELK_MDigest_WriteFileTreeList(md, release.c_str(), "checksums.rmd"), "digest list");
    VELK_MDigest_free(md);
    check(relpack::packFolder(release, dir + "/r.sar", dir + "/signer.pem", BR_UPDATE_SIGNER), "pack");
    std::filesystem::remove_all(release);
    check(relpack::gzipFile(dir + "/r.sar", served + "/r.sar.gz"), "gzip");
    std::filesystem::remove(dir + "/r.sar");
  });
  const uint64_t archiveBytes = std::filesystem::file_size(served + "/r.sar.gz");

  int portPipe[2];
  check(pipe(portPipe), "pipe");
  pid_t server = fork();
  if (server == 0) {
    dup2(portPipe[1], STDOUT_FILENO);
    execlp("python3", "python3", "-c", kServer, served.c_str(), static_cast<char *>(nullptr));
    _exit(127);
  }
  close(portPipe[1]);
  FILE *portIn = fdopen(portPipe[0], "r");
  int port = 0;
  if (fscanf(portIn, "%d", &port) != 1) check(-1, "HTTP server");
  fclose(portIn);
  std::string url = "http://127.0.0.1:" + std::to_string(port);

  long installKiB = 0, pipelineKiB = 0;
  auto install = [&] {
    resetRoot(root);
    return secondsOf([&] {
      pid_t child = fork();
      if (child == 0) {
        BR_UPDATE *upd = BR_Update_new(url.c_str(), root.c_str());
        BR_Update_SetPubKey(upd, key);
        int rv = BR_Update_Init(upd);
        VELK_DB_NODE *info = VELK_DB_Group_new("release");
        std::string text = description(1) + "url = \"" + url + "/r.sar.gz\"\n";
        VELK_DB_ReadFromString(info, text.c_str(), text.size(), 0x10f80000);
        BR_UPDATE_RELEASE *r = BR_UpdateRelease_fromDb(info);
        if (rv == 0) rv = BR_Update_InstallRelease(upd, r, 0);
        _exit(rv == 0 ? 0 : 1);
      }
      installKiB = std::max(installKiB, waitFor(child, server, "installation"));
    });
  };
  const std::string pipeline = "curl -sf " + url + "/r.sar.gz | gzip -dc | sha256sum > /dev/null";
  auto floor = [&] {
    return secondsOf([&] {
      pid_t child = fork();
      if (child == 0) {
        execlp("sh", "sh", "-c", pipeline.c_str(), static_cast<char *>(nullptr));
        _exit(127);
      }
      pipelineKiB = std::max(pipelineKiB, waitFor(child, server, "curl | gzip | sha256sum"));
    });
  };
  const bench::Pairs p = bench::measurePairs(install, floor);
  kill(server, SIGTERM);
  waitpid(server, nullptr, 0);
  VELK_Crypt_Key_free(key);
  std::filesystem::remove_all(dir);

  const double mb = archiveBytes / 1048576.0;
  printf("release archive: %.1f MB (prepared in %.2f s)\n", mb, prepare);
  printf("download + verification + installation: %.2f s, %.1f MB/s (median)\n", p.medianWork(), mb / p.medianWork());
  printf("curl | gzip -dc | sha256sum of the same archive: %.2f s, %.1f MB/s (median)\n", p.medianFloor(),
         mb / p.medianFloor());
  printf("installation / pipeline: %s\n", p.ratioText().c_str());
  printf("peak resident memory of the installing process: %.1f MB\n", installKiB / 1024.0);
  printf("peak resident memory of the pipeline's largest process: %.1f MB\n", pipelineKiB / 1024.0);
  VELK_Fini();
  return 0;
}
