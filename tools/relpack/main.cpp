// relpack: the release packer.
//   relpack keygen -o PRIVATE.pem [-b BITS]
//   relpack pack -i FOLDER -o ARCHIVE.gz -k PRIVATE.pem [-s SIGNER]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include <brindor_version.h>
#include <update/br_update.h>
#include <velkano/init.h>

#include "relpack.h"

namespace {

// The usage text → the exit status: 0 when it was asked for, else 1.
int usage(bool asked = false) {
  fprintf(asked ? stdout : stderr,
          "Usage:\n"
          "  relpack keygen -o PRIVATE.pem [-b BITS]      make a signing key (4096 to 16384 bits, default 4096)\n"
          "  relpack pack -i FOLDER -o ARCHIVE.gz -k PRIVATE.pem [-s SIGNER]\n"
          "                                               sign and compress a release folder\n"
          "  relpack --version                            show the version of this program\n");
  return asked ? 0 : 1;
}

// Reads "-x value" pairs → false on anything else.
bool readOptions(int argc, char **argv, std::map<char, std::string> &options) {
  for (int i = 2; i < argc; i += 2) {
    if (argv[i][0] != '-' || strlen(argv[i]) != 2 || i + 1 >= argc) return false;
    options[argv[i][1]] = argv[i + 1];
  }
  return true;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc < 2) return usage();
  if (strcmp(argv[1], "-h") == 0 || strcmp(argv[1], "--help") == 0) return usage(true);
  if (strcmp(argv[1], "--version") == 0) {
    fprintf(stdout, "relpack %s\n", BRINDOR_VERSION);
    return 0;
  }
  std::map<char, std::string> options;
  if (!readOptions(argc, argv, options)) return usage();
  VELK_Init();
  int status = 1;
  std::string command = argv[1];
  if (command == "keygen" && options.count('o')) {
    status = relpack::keygenCommand(options['o'], options.count('b') ? options['b'] : "4096");
  } else if (command == "pack" && options.count('i') && options.count('o') && options.count('k')) {
    status = relpack::packCommand(options['i'], options['o'], options['k'],
                         options.count('s') ? options['s'] : std::string(BR_UPDATE_SIGNER));
  } else {
    status = usage();
  }
  VELK_Fini();
  return status;
}
