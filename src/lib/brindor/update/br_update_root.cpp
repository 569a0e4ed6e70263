// The installation root of the running program, from where the program lies.
#include <update/br_update_root.h>

#include <filesystem>
#include <string>

#include <velkano/buffer.h>
#include <velkano/directory.h>
#include <velkano/error.h>

// Takes the program's canonical prefix, requires its parent to be named "program" and appends the
// folder above, so /opt/x/program/r1 gives /opt/x.
int BR_Update_GetInstallationRoot(VELK_BUFFER *buf) {
  if (buf == nullptr) return VELK_ERROR_INVALID;
  char prefix[4096];
  if (int rv = VELK_Directory_GetPrefixDirectory(prefix, sizeof prefix); rv < 0) return rv;
  std::error_code ec;
  // Symbolic links are resolved first, so the real folder's parent is tested, not the link's.
  const std::filesystem::path release = std::filesystem::weakly_canonical(prefix, ec);
  if (ec) return VELK_ERROR_IO;
  const std::filesystem::path programs = release.parent_path();
  // A filesystem root is its own parent.
  if (release == programs || programs.filename() != "program") return VELK_ERROR_NOT_FOUND;
  const std::string root = programs.parent_path().string();
  VELK_Buffer_AppendString(buf, root.c_str());
  return 0;
}
