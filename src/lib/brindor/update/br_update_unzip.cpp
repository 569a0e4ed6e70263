// Streaming decompression of a downloaded release archive (gzip or zlib) in fixed blocks,
// with a bound on the decompressed size.
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include <zlib.h>

#include <velkano/error.h>
#include <velkano/gui.h>
#include <velkano/holders.h>
#include <velkano/init.h>
#include <velkano/logger.h>
#include <velkano/sar.h>
#include <velkano/progress_scope.h>
#include <velkano/syncio.h>

#include "update/br_update_p.h"

using namespace br_update;

namespace {

constexpr uint32_t kBlockSize = 2048;

// zlib's inflate stream, ended and freed with its holder.
void endInflate(z_stream *zs) {
  inflateEnd(zs);
  delete zs;
}
using InflatePtr = velk::Owned<z_stream, endInflate>;

// A started stream that detects a gzip or zlib header (window bits 15 + 32); NULL when
// zlib cannot start.
InflatePtr startInflate() {
  auto *zs = new z_stream{};
  if (inflateInit2(zs, 47) != Z_OK) {
    delete zs;
    return nullptr;
  }
  return InflatePtr(zs);
}

// Inflates one chunk of input and writes what comes out → 0, 1 at the end of the stream,
// or negative (with cause the system's reason when writing failed).
int inflateChunk(z_stream &zs, uint8_t *in, uint32_t len, VELK_SYNCIO *out, uint64_t &written, uint64_t maxOut,
                 bool archiveOnly, std::string &cause) {
  uint8_t block[kBlockSize];
  zs.next_in = in;
  zs.avail_in = len;
  do {
    zs.next_out = block;
    zs.avail_out = kBlockSize;
    int zr = inflate(&zs, Z_NO_FLUSH);
    if (zr == Z_STREAM_ERROR) {
      VELK_LOG_ERROR(BR_UPDATE_LOGDOMAIN, "inflate(): %d", zr);
      return VELK_ERROR_BAD_DATA;
    }
    if (zr == Z_NEED_DICT) zr = Z_DATA_ERROR;
    if (zr == Z_DATA_ERROR || zr == Z_MEM_ERROR) {
      VELK_LOG_ERROR(BR_UPDATE_LOGDOMAIN, "Error on inflate(): %d (%s)", zr, zs.msg ? zs.msg : "");
      return VELK_ERROR_BAD_DATA;
    }
    uint32_t produced = kBlockSize - zs.avail_out;
    // What is no signed archive is refused at its first bytes, not after gigabytes.
    if (archiveOnly && VELK_Sar_CheckHeaderPart(block, produced, written) != 0) {
      VELK_LOG_ERROR(BR_UPDATE_LOGDOMAIN, "The update file holds no signed archive");
      return VELK_ERROR_BAD_DATA;
    }
    written += produced;
    if (written > maxOut) {
      VELK_LOG_ERROR(BR_UPDATE_LOGDOMAIN, "Decompressed file larger than %llu bytes",
                     static_cast<unsigned long long>(maxOut));
      return VELK_ERROR_BAD_DATA;
    }
    if (produced) {
      if (int rv = VELK_SyncIo_WriteForced(out, block, produced); rv < 0) {
        cause = strerror(errno);
        return rv;
      }
    }
    if (zr == Z_STREAM_END) return 1;
  } while (zs.avail_out == 0);
  return 0;
}

}  // namespace

namespace br_update {

int unzipFile(const char *inputPath, const char *outputPath, uint64_t maxOut, bool archiveOnly, std::string &cause) {
  struct stat st {};
  if (stat(inputPath, &st) != 0) {
    int err = errno;
    VELK_LOG_ERROR(BR_UPDATE_LOGDOMAIN, "stat(%s): %d (%s)", inputPath, err, strerror(err));
    return VELK_ERROR_IO;
  }
  const uint64_t size = static_cast<uint64_t>(st.st_size);
  if (size == 0) {
    VELK_LOG_ERROR(BR_UPDATE_LOGDOMAIN, "Empty file");
    return VELK_ERROR_BAD_DATA;
  }

  velk::SyncIoPtr in(VELK_SyncIo_File_new(inputPath, VELK_SYNCIO_FILE_CREATIONMODE_OPENEXISTING));
  velk::SyncIoPtr out(VELK_SyncIo_File_new(outputPath, VELK_SYNCIO_FILE_CREATIONMODE_CREATEALWAYS));
  if (!in || !out) return VELK_ERROR_INVALID;
  VELK_SyncIo_AddFlags(in.get(), VELK_SYNCIO_FILE_FLAGS_READ);
  VELK_SyncIo_AddFlags(out.get(), VELK_SYNCIO_FILE_FLAGS_WRITE);
  if (int rv = VELK_SyncIo_Connect(in.get()); rv < 0) {
    cause = std::string(inputPath) + ": " + strerror(errno);
    return rv;
  }
  if (int rv = VELK_SyncIo_Connect(out.get()); rv < 0) {
    cause = std::string(outputPath) + ": " + strerror(errno);
    return rv;
  }

  InflatePtr inflater = startInflate();
  if (!inflater) return VELK_ERROR_BAD_DATA;
  velk::ScopedProgress progress(0x35, tr("File Operation"), tr("Unzipping release file"), size);

  uint8_t chunk[kBlockSize];
  uint64_t read = 0;
  uint64_t written = 0;
  bool streamEnd = false;
  while (!streamEnd) {
    int n = VELK_SyncIo_Read(in.get(), chunk, kBlockSize);
    if (n < 0) return n;
    if (n == 0) {
      if (read == size) {
        VELK_LOG_INFO(BR_UPDATE_LOGDOMAIN, "EOF met");
        break;
      }
      VELK_LOG_ERROR(BR_UPDATE_LOGDOMAIN, "Premature EOF");
      return VELK_ERROR_BAD_DATA;
    }
    int rv = inflateChunk(*inflater, chunk, static_cast<uint32_t>(n), out.get(), written, maxOut, archiveOnly, cause);
    if (rv < 0) {
      if (!cause.empty()) cause = std::string(outputPath) + ": " + cause;
      return rv;
    }
    streamEnd = rv == 1;
    read += static_cast<uint64_t>(n);
    if (int arv = progress.advance(read); arv < 0) return arv;
  }
  if (!streamEnd) {
    // Every byte was read but the compressed stream did not end: the file is cut short.
    VELK_LOG_ERROR(BR_UPDATE_LOGDOMAIN, "Premature EOF");
    return VELK_ERROR_BAD_DATA;
  }
  int rv = VELK_SyncIo_Flush(out.get());
  if (rv == 0) rv = VELK_SyncIo_Disconnect(out.get());
  if (rv < 0) cause = std::string(outputPath) + ": " + strerror(errno);
  return rv;
}

}  // namespace br_update

int BR_Update_UnzipFile(BR_UPDATE *upd, const char *inputPath, const char *outputPath) {
  VELK_ASSERT(upd);
  if (!inputPath || !outputPath) return VELK_ERROR_INVALID;
  std::string cause;
  int rv = unzipFile(inputPath, outputPath, upd->maxUnpacked, false, cause);
  if (rv < 0 && !cause.empty()) VELK_LOG_ERROR(BR_UPDATE_LOGDOMAIN, "%s", cause.c_str());
  return rv;
}
