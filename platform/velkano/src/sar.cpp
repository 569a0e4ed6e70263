// Signed archives: streaming reader (check, verify, unpack) and writer. Layout in
// FORMATS.md: header, entries, end mark, signature block; all numbers big-endian.
#include <velkano/error.h>
#include <velkano/holders.h>
#include <velkano/logger.h>
#include <velkano/regular_file.h>
#include <velkano/sar.h>
#include <velkano/syncio.h>

#include <sys/stat.h>
#include <unistd.h>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "crypt_internal.h"
#include "sar_format.h"

namespace {

using Sha256 = std::array<uint8_t, 32>;

// Yields a context ready for updates, or null when allocation or initialisation fails, so callers
// need a single null check before hashing.
velk::EvpMdCtxPtr newSha256() {
  velk::EvpMdCtxPtr ctx(EVP_MD_CTX_new());
  if (ctx && EVP_DigestInit_ex(ctx.get(), EVP_sha256(), nullptr) != 1) ctx.reset();
  return ctx;
}

// Accepts the digest only at its full 32 bytes. EVP_DigestFinal_ex ends the context, which takes
// no more updates unless initialised again, so a context here serves for one digest.
bool finishSha256(EVP_MD_CTX *ctx, Sha256 &out) {
  unsigned int size = 0;
  return EVP_DigestFinal_ex(ctx, out.data(), &size) == 1 && size == out.size();
}

// An open stream on path in the creation mode with the access flags → NULL when it
// cannot be opened (*rv tells why).
velk::SyncIoPtr openStream(const char *path, int creationMode, uint32_t flags, int *rv) {
  velk::SyncIoPtr io(VELK_SyncIo_File_new(path, creationMode));
  if (!io) {
    *rv = VELK_ERROR_INVALID;
    return nullptr;
  }
  // The flags go on before Connect, whose negative result counts as the failed open. Returning
  // null then releases the stream through its holder.
  VELK_SyncIo_AddFlags(io.get(), flags);
  *rv = VELK_SyncIo_Connect(io.get());
  if (*rv < 0) {
    VELK_LOG_ERROR(VELK_LOGDOMAIN, "Cannot open %s (%d)", path, *rv);
    return nullptr;
  }
  return io;
}

// Reads the archive in blocks; the bytes before the signature block also go into the
// contents digest.
class Input {
public:
  // A constructor cannot report that the digest context is missing, so ok() must be checked before
  // the first read.
  explicit Input(VELK_SYNCIO *io) : io_(io), contents_(newSha256()) {}

  bool ok() const { return contents_ != nullptr; }

  // Exactly len bytes into out → 0, VELK_ERROR_BAD_DATA at a premature end, VELK_ERROR_IO on a read
  // error.
  int read(uint8_t *out, size_t len) {
    // A request may span blocks, so it is served in pieces: with 10 bytes left in the block and 32
    // wanted, the first pass copies 10, fill() loads the next block and the second pass copies 22.
    // A length of 0 succeeds without touching the stream.
    while (len > 0) {
      if (pos_ == end_) {
        int rv = fill();
        if (rv < 0) return rv;
        if (rv == 0) return VELK_ERROR_BAD_DATA;
      }
      size_t n = std::min(len, end_ - pos_);
      memcpy(out, block_.data() + pos_, n);
      // Bytes are hashed as they are consumed, not when they are loaded. A block may already hold
      // part of the signature block, which would spoil the digest if fill() did the hashing.
      if (hashing_ && EVP_DigestUpdate(contents_.get(), block_.data() + pos_, n) != 1)
        return VELK_ERROR_GENERIC;
      pos_ += n;
      out += n;
      len -= n;
    }
    return 0;
  }

  int readU8(uint8_t &v) { return read(&v, 1); }
  // High byte first: the bytes 0x01 0x2c give 0x01 << 8 | 0x2c = 300.
  int readU16(uint16_t &v) {
    uint8_t b[2];
    int rv = read(b, 2);
    v = static_cast<uint16_t>(b[0] << 8 | b[1]);
    return rv;
  }
  int readU64(uint64_t &v) {
    uint8_t b[8];
    int rv = read(b, 8);
    v = 0;
    for (uint8_t byte : b) v = v << 8 | byte;
    return rv;
  }
  // The 16-bit length bounds the allocation at 65535 bytes, however wrong the archive is.
  int readText(std::string &out, uint16_t len) {
    out.resize(len);
    return read(reinterpret_cast<uint8_t *>(out.data()), len);
  }

  // Ends the contents digest; later bytes are not hashed.
  bool endContents(Sha256 &out) {
    // Has to run right after the end tag is read: that tag belongs to the digest, the signature
    // count after it does not. Clearing the flag also keeps read() from updating a finished
    // context.
    hashing_ = false;
    return finishSha256(contents_.get(), out);
  }

  // → 1 when every byte was read, 0 when more follow, negative on a read error.
  int atEnd() {
    // Unread bytes in the block settle the question. Otherwise another fill is needed, because an
    // archive that ends exactly with a block looks the same as one that goes on.
    if (pos_ < end_) return 0;
    int rv = fill();
    return rv < 0 ? rv : rv == 0 ? 1 : 0;
  }

private:
  // Overwrites the block, so it may be called only once every loaded byte is consumed; read() and
  // atEnd() both test that first. After an error the positions stay as they were.
  int fill() {
    int n = VELK_SyncIo_Read(io_, block_.data(), static_cast<uint32_t>(block_.size()));
    if (n < 0) return VELK_ERROR_IO;
    pos_ = 0;
    end_ = static_cast<size_t>(n);
    return n;
  }

  VELK_SYNCIO *io_;
  std::array<uint8_t, 65536> block_{};
  size_t pos_ = 0;
  size_t end_ = 0;
  velk::EvpMdCtxPtr contents_;
  bool hashing_ = true;
};

// One item of the signature block. Signer names may repeat within an archive, so a name alone does
// not pick out a single signature.
struct Signature {
  std::string signer;
  std::vector<uint8_t> bytes;
};

// What a reader does with the entries; the parser has checked names and structure.
class Visitor {
public:
  virtual ~Visitor() = default;
  // The defaults accept everything, which turns a plain Visitor into a pure check. A negative
  // result from a hook stops the parse and becomes its result. For a file the order is fileBegin,
  // fileData once per piece, then fileEnd; an empty file gets no fileData at all.
  virtual int folder(const std::string &) { return 0; }
  virtual int fileBegin(const std::string &, uint8_t) { return 0; }
  virtual int fileData(const uint8_t *, size_t) { return 0; }
  // Called after the file's data matched its stored hash.
  virtual int fileEnd() { return 0; }
};

// Reads the whole archive, checking its structure, names and file hashes, and hands the
// entries to visitor → 0 or negative; contents and signatures are filled on success.
int parseArchive(const char *path, Visitor &visitor, Sha256 &contents, std::vector<Signature> &signatures) {
  if (!path) return VELK_ERROR_INVALID;
  int rv = 0;
  velk::SyncIoPtr file = openStream(path, VELK_SYNCIO_FILE_CREATIONMODE_OPENEXISTING, VELK_SYNCIO_FILE_FLAGS_READ, &rv);
  // The caller gets the same error for every failed open; the finer code in rv is not passed on.
  if (!file) return VELK_ERROR_IO;
  Input in(file.get());
  if (!in.ok()) return VELK_ERROR_GENERIC;

  // Common exit for malformed input. The reads below turn VELK_ERROR_BAD_DATA into a logged reason
  // and pass other errors on unchanged, so a short archive can be told from a failing disk.
  auto bad = [&](const char *what) {
    VELK_LOG_ERROR(VELK_LOGDOMAIN, "Bad archive %s: %s", path, what);
    return VELK_ERROR_BAD_DATA;
  };
  std::array<uint8_t, sar::kHeaderSize> header{};
  if (int rv = in.read(header.data(), header.size()); rv < 0) return rv == VELK_ERROR_BAD_DATA ? bad("no header") : rv;
  // All eight bytes must match, so another version number or a non-zero padding byte is refused as
  // well.
  if (memcmp(header.data(), sar::kHeader, header.size()) != 0) return bad("unknown header");

  // Names are compared as exact strings across both kinds of entry, so a folder and a file cannot
  // share one name.
  std::set<std::string> names;
  std::vector<uint8_t> data(65536);
  for (uint32_t entries = 0;; entries++) {
    uint8_t tag = 0;
    if (int rv = in.readU8(tag); rv < 0) return rv == VELK_ERROR_BAD_DATA ? bad("truncated") : rv;
    if (tag == sar::kTagEnd) break;
    if (tag != sar::kTagFolder && tag != sar::kTagFile) return bad("unknown entry");
    // Tested after the end tag, so an archive with exactly kMaxEntries entries passes. The entry
    // after that arrives with the counter at 1000000 and is refused.
    if (entries >= sar::kMaxEntries) return bad("too many entries");
    uint16_t nameLen = 0;
    std::string name;
    if (int rv = in.readU16(nameLen); rv < 0) return rv == VELK_ERROR_BAD_DATA ? bad("truncated") : rv;
    if (int rv = in.readText(name, nameLen); rv < 0) return rv == VELK_ERROR_BAD_DATA ? bad("truncated") : rv;
    // Must come before the visitor sees the name, since Unpacker joins it to its folder without
    // looking again. "../x" fails on its ".." element and "/x" on its empty first element.
    if (!sar::isSafeName(name)) return bad("entry name leaves the folder");
    if (!names.insert(name).second) return bad("duplicate entry");
    if (tag == sar::kTagFolder) {
      if (int rv = visitor.folder(name); rv < 0) return rv;
      continue;
    }

    uint8_t flags = 0;
    uint64_t size = 0;
    if (int rv = in.readU8(flags); rv < 0) return rv == VELK_ERROR_BAD_DATA ? bad("truncated") : rv;
    if (int rv = in.readU64(size); rv < 0) return rv == VELK_ERROR_BAD_DATA ? bad("truncated") : rv;
    // Checked before fileBegin, so an entry with unknown flags creates no file.
    if (flags & ~VELK_SAR_FILE_FLAGS_EXECUTABLE) return bad("unknown file flags");
    if (int rv = visitor.fileBegin(name, flags); rv < 0) return rv;
    velk::EvpMdCtxPtr fileHash = newSha256();
    if (!fileHash) return VELK_ERROR_GENERIC;
    // The stored size steers the loop but not the buffer, so a huge claimed size costs no memory.
    // A file of 150000 bytes passes in pieces of 65536, 65536 and 18928.
    while (size > 0) {
      size_t n = static_cast<size_t>(std::min<uint64_t>(size, data.size()));
      if (int rv = in.read(data.data(), n); rv < 0) return rv == VELK_ERROR_BAD_DATA ? bad("truncated") : rv;
      if (EVP_DigestUpdate(fileHash.get(), data.data(), n) != 1) return VELK_ERROR_GENERIC;
      // The stored hash follows the data, so a visitor has to treat these bytes as provisional
      // until fileEnd is called.
      if (int rv = visitor.fileData(data.data(), n); rv < 0) return rv;
      size -= n;
    }
    Sha256 stored{}, actual{};
    if (int rv = in.read(stored.data(), stored.size()); rv < 0) return rv == VELK_ERROR_BAD_DATA ? bad("truncated") : rv;
    if (!finishSha256(fileHash.get(), actual)) return VELK_ERROR_GENERIC;
    if (stored != actual) return bad(("hash mismatch of " + name).c_str());
    if (int rv = visitor.fileEnd(); rv < 0) return rv;
  }

  if (!in.endContents(contents)) return VELK_ERROR_GENERIC;
  uint16_t count = 0;
  if (int rv = in.readU16(count); rv < 0) return rv == VELK_ERROR_BAD_DATA ? bad("no signature block") : rv;
  // At least one signature is required, so an unsigned archive fails even where nobody verifies
  // the signer.
  if (count == 0 || count > sar::kMaxSignatures) return bad("bad signature count");
  // Each signature is a name length, the name, a signature length and the signature bytes. The
  // variable len serves for both lengths in turn.
  for (uint16_t i = 0; i < count; i++) {
    Signature sig;
    uint16_t len = 0;
    if (int rv = in.readU16(len); rv < 0) return rv == VELK_ERROR_BAD_DATA ? bad("truncated") : rv;
    if (int rv = in.readText(sig.signer, len); rv < 0) return rv == VELK_ERROR_BAD_DATA ? bad("truncated") : rv;
    if (int rv = in.readU16(len); rv < 0) return rv == VELK_ERROR_BAD_DATA ? bad("truncated") : rv;
    sig.bytes.resize(len);
    if (int rv = in.read(sig.bytes.data(), len); rv < 0) return rv == VELK_ERROR_BAD_DATA ? bad("truncated") : rv;
    signatures.push_back(std::move(sig));
  }
  // Neither the file hashes nor the contents digest would cover bytes appended here, so the
  // archive has to stop at the last signature.
  int end = in.atEnd();
  if (end < 0) return end;
  if (end == 0) return bad("data after the signature block");
  return 0;
}

// Signatures are RSA PKCS#1 v1.5 over the SHA-256 digest of the contents.
bool setUpRsaSha256(EVP_PKEY_CTX *ctx) {
  return EVP_PKEY_CTX_set_rsa_padding(ctx, RSA_PKCS1_PADDING) > 0 &&
         EVP_PKEY_CTX_set_signature_md(ctx, EVP_sha256()) > 0;
}

// Writes the entries below a folder, refusing to follow or reuse anything that exists.
class Unpacker : public Visitor {
public:
  explicit Unpacker(std::string folder) : folder_(std::move(folder)) {}

  int folder(const std::string &name) override { return makeFolders(name, true); }

  // Parent folders are made on demand, so an archive may hold "a/b/c.txt" without entries for "a"
  // or "a/b". The path, the flag and the stream set here serve fileData and fileEnd, one file at a
  // time.
  int fileBegin(const std::string &name, uint8_t flags) override {
    if (int rv = makeFolders(name, false); rv < 0) return rv;
    path_ = folder_ + "/" + name;
    executable_ = flags & VELK_SAR_FILE_FLAGS_EXECUTABLE;
    // Created new: an existing file or link is never opened or followed.
    int rv = 0;
    file_ = openStream(path_.c_str(), VELK_SYNCIO_FILE_CREATIONMODE_CREATENEW, VELK_SYNCIO_FILE_FLAGS_WRITE, &rv);
    return file_ ? 0 : rv;
  }

  int fileData(const uint8_t *bytes, size_t len) override {
    // The cast loses nothing, as the parser passes at most 65536 bytes per call.
    return VELK_SyncIo_WriteForced(file_.get(), bytes, static_cast<uint32_t>(len));
  }

  int fileEnd() override {
    // The stream is closed explicitly so that an error on closing reaches the caller instead of
    // vanishing in the holder. The execute permission comes last, when the hash has matched and
    // the file is closed.
    int rv = VELK_SyncIo_Disconnect(file_.get());
    file_.reset();
    if (rv == 0 && executable_ && chmod(path_.c_str(), 0700) != 0) rv = VELK_ERROR_IO;
    return rv;
  }

private:
  // Creates the folders of name (all of them when isFolder, else those before the last
  // element); an element that exists must be a real folder, never a link.
  int makeFolders(const std::string &name, bool isFolder) {
    // For "a/b/c" the rounds make "a" and then "a/b" below folder_. The third finds no slash: it
    // returns at once for a file, and makes "a/b/c" first for a folder.
    std::string path = folder_;
    size_t start = 0;
    while (true) {
      size_t slash = name.find('/', start);
      if (slash == std::string::npos && !isFolder) return 0;
      path += "/" + name.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
      if (mkdir(path.c_str(), 0700) != 0) {
        struct stat st {};
        // EEXIST is normal, since an earlier entry may have made the folder. lstat looks at the
        // element itself; stat would follow a link and report the folder behind it.
        if (errno != EEXIST || lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
          VELK_LOG_ERROR(VELK_LOGDOMAIN, "mkdir(%s): %s", path.c_str(), strerror(errno));
          return VELK_ERROR_IO;
        }
      }
      if (slash == std::string::npos) return 0;
      start = slash + 1;
    }
  }

  std::string folder_;
  std::string path_;
  bool executable_ = false;
  velk::SyncIoPtr file_;
};

}  // namespace

// Covers structure, names and file hashes. The signatures are parsed but not compared with a key,
// so success says nothing about who made the archive.
int VELK_Sar_CheckArchive(const char *path) {
  Visitor none;
  Sha256 contents{};
  std::vector<Signature> signatures;
  return parseArchive(path, none, contents, signatures);
}

int VELK_Sar_VerifyArchive(const char *path, const char *signerName, const VELK_CRYPT_KEY *publicKey) {
  if (!publicKey || !publicKey->pkey || !signerName) {
    VELK_LOG_ERROR(VELK_LOGDOMAIN, "No key to verify the archive with");
    return VELK_ERROR_INVALID;
  }
  Visitor none;
  Sha256 contents{};
  std::vector<Signature> signatures;
  // The contents digest exists only after the whole archive has been parsed, so the signatures
  // cannot be tried earlier.
  if (int rv = parseArchive(path, none, contents, signatures); rv < 0) return rv;

  bool signerFound = false;
  // A signature that fails does not end the search: several may carry the same signer name, and
  // one that verifies is enough.
  for (const Signature &sig : signatures) {
    if (sig.signer != signerName) continue;
    signerFound = true;
    velk::EvpPkeyCtxPtr ctx(EVP_PKEY_CTX_new(publicKey->pkey.get(), nullptr));
    if (!ctx || EVP_PKEY_verify_init(ctx.get()) != 1 || !setUpRsaSha256(ctx.get())) return VELK_ERROR_GENERIC;
    // Only 1 means a valid signature; OpenSSL reports a mismatch or an error as 0 or a negative
    // number.
    if (EVP_PKEY_verify(ctx.get(), sig.bytes.data(), sig.bytes.size(), contents.data(), contents.size()) == 1)
      return 0;
  }
  if (!signerFound) {
    VELK_LOG_ERROR(VELK_LOGDOMAIN, "Archive %s has no signature of \"%s\"", path, signerName);
    return VELK_ERROR_NOT_FOUND;
  }
  // Reached when the signer is listed but none of its signatures verifies, which callers can tell
  // from VELK_ERROR_NOT_FOUND above.
  VELK_LOG_ERROR(VELK_LOGDOMAIN, "Signature of \"%s\" on %s does not verify", signerName, path);
  return VELK_ERROR_BAD_DATA;
}

// Creates one level of folder, so its parent must exist; a real folder already there is accepted.
// No key is involved: the signatures are parsed but not verified. Entries are written while the
// archive is being read, so after an error some may already be on disk.
int VELK_Sar_UnpackArchive(const char *path, const char *folder) {
  if (!path || !folder || !*folder) return VELK_ERROR_INVALID;
  if (mkdir(folder, 0700) != 0) {
    struct stat st {};
    if (errno != EEXIST || lstat(folder, &st) != 0 || !S_ISDIR(st.st_mode)) {
      VELK_LOG_ERROR(VELK_LOGDOMAIN, "mkdir(%s): %s", folder, strerror(errno));
      return VELK_ERROR_IO;
    }
  }
  Unpacker unpacker(folder);
  Sha256 contents{};
  std::vector<Signature> signatures;
  return parseArchive(path, unpacker, contents, signatures);
}

// ---- writer ----

struct VELK_SAR_WRITER {
  // Kept for VELK_SarWriter_free, which removes an unfinished archive by this path.
  std::string path;
  velk::SyncIoPtr out;
  velk::EvpMdCtxPtr contents;
  bool finished = false;
  // Stays set after a failed write, because the file and the digest may then disagree. It makes
  // every later put() fail, and with it Finish.
  bool failed = false;

  // Writes bytes of the contents (hashed) → 0 or negative.
  int put(const void *bytes, size_t len) {
    if (failed) return VELK_ERROR_GENERIC;
    auto *p = static_cast<const uint8_t *>(bytes);
    // File and digest take the same bytes in the same order, which is what lets Input arrive at
    // the same digest when reading.
    if (EVP_DigestUpdate(contents.get(), p, len) != 1 ||
        VELK_SyncIo_WriteForced(out.get(), p, static_cast<uint32_t>(len)) != 0) {
      failed = true;
      return VELK_ERROR_IO;
    }
    return 0;
  }
  int putU16(uint16_t v) {
    uint8_t b[2] = {static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v)};
    return put(b, 2);
  }
  int putU64(uint64_t v) {
    uint8_t b[8];
    // Fills from the last byte backwards: 300 puts 0x2c in b[7], 0x01 in b[6] and zeros in the
    // rest.
    for (int i = 7; i >= 0; i--, v >>= 8) b[i] = static_cast<uint8_t>(v);
    return put(b, 8);
  }
  int putName(uint8_t tag, const char *name) {
    // Checked before the first write, so a refused name leaves the archive untouched and the
    // writer usable. A null name counts as empty.
    size_t len = name ? strlen(name) : 0;
    if (len == 0 || len > 0xffff) return VELK_ERROR_INVALID;
    if (int rv = put(&tag, 1); rv < 0) return rv;
    if (int rv = putU16(static_cast<uint16_t>(len)); rv < 0) return rv;
    return put(name, len);
  }
};

VELK_SAR_WRITER *VELK_SarWriter_new(const char *path) {
  if (!path || !*path) return nullptr;
  auto w = std::make_unique<VELK_SAR_WRITER>();
  w->path = path;
  w->contents = newSha256();
  int rv = 0;
  w->out = openStream(path, VELK_SYNCIO_FILE_CREATIONMODE_CREATEALWAYS,
                      VELK_SYNCIO_FILE_FLAGS_WRITE | VELK_SYNCIO_FILE_FLAGS_UREAD | VELK_SYNCIO_FILE_FLAGS_UWRITE |
                          VELK_SYNCIO_FILE_FLAGS_GREAD,
                      &rv);
  if (!w->out || !w->contents) return nullptr;
  // Goes through put() because the reader hashes the header too.
  if (w->put(sar::kHeader, sar::kHeaderSize) < 0) return nullptr;
  return w.release();
}

int VELK_SarWriter_AddFolder(VELK_SAR_WRITER *w, const char *name) {
  if (!w || w->finished) return VELK_ERROR_INVALID;
  return w->putName(sar::kTagFolder, name);
}

// Checks a header that may arrive in pieces; offset is the place of bytes[0] in the archive. With
// offset 6 and len 10, two bytes are compared with kHeader[6] and kHeader[7] and the rest is
// ignored. Success means no contradiction so far, not a complete header: an empty piece or one
// beyond the header also gives 0.
int VELK_Sar_CheckHeaderPart(const uint8_t *bytes, size_t len, uint64_t offset) {
  if (!bytes && len) return VELK_ERROR_INVALID;
  for (uint64_t i = offset; i < sar::kHeaderSize && i - offset < len; i++)
    if (bytes[i - offset] != sar::kHeader[i]) return VELK_ERROR_BAD_DATA;
  return 0;
}

int VELK_SarWriter_AddFile(VELK_SAR_WRITER *w, const char *name, const char *sourcePath, uint32_t flags) {
  if (!w || w->finished || !sourcePath || (flags & ~VELK_SAR_FILE_FLAGS_EXECUTABLE)) return VELK_ERROR_INVALID;
  struct stat st {};
  // stat follows links, so a link to a regular file is stored with the content of its target,
  // while folders and devices are refused.
  if (stat(sourcePath, &st) != 0 || !S_ISREG(st.st_mode)) return VELK_ERROR_IO;
  int openRv = 0;
  // Opened before anything is written, so an unreadable source does not leave half an entry in the
  // archive.
  velk::SyncIoPtr in = openStream(sourcePath, VELK_SYNCIO_FILE_CREATIONMODE_OPENEXISTING, VELK_SYNCIO_FILE_FLAGS_READ, &openRv);
  if (!in) return openRv;
  if (int rv = w->putName(sar::kTagFile, name); rv < 0) return rv;
  uint8_t f = static_cast<uint8_t>(flags);
  if (int rv = w->put(&f, 1); rv < 0) return rv;
  // The size precedes the data, so exactly this many bytes must follow or the reader would take
  // the next fields from the wrong place.
  if (int rv = w->putU64(static_cast<uint64_t>(st.st_size)); rv < 0) return rv;
  velk::EvpMdCtxPtr fileHash = newSha256();
  if (!fileHash) return VELK_ERROR_GENERIC;
  std::vector<uint8_t> block(65536);
  // Counts down from the size already written, so a source that grows meanwhile is cut off at that
  // size.
  uint64_t left = static_cast<uint64_t>(st.st_size);
  while (left > 0) {
    int n = VELK_SyncIo_Read(in.get(), block.data(), static_cast<uint32_t>(std::min<uint64_t>(left, block.size())));
    if (n <= 0) {  // the file shrank or cannot be read: the entry would be wrong
      w->failed = true;
      return VELK_ERROR_IO;
    }
    if (EVP_DigestUpdate(fileHash.get(), block.data(), static_cast<size_t>(n)) != 1) return VELK_ERROR_GENERIC;
    if (int rv = w->put(block.data(), static_cast<size_t>(n)); rv < 0) return rv;
    left -= static_cast<uint64_t>(n);
  }
  Sha256 digest{};
  if (!finishSha256(fileHash.get(), digest)) return VELK_ERROR_GENERIC;
  // Placed after the data because the hash is known only now; the parser reads it in the same
  // position.
  return w->put(digest.data(), digest.size());
}

int VELK_SarWriter_Finish(VELK_SAR_WRITER *w, const char *signerName, const char *privateKeyPemPath) {
  if (!w || w->finished || !signerName || !*signerName || strlen(signerName) > 0xffff || !privateKeyPemPath)
    return VELK_ERROR_INVALID;
  uint8_t tag = sar::kTagEnd;
  // The end tag is hashed like the entries, matching the reader. put() also refuses here if an
  // earlier write failed, so a broken archive does not get signed.
  if (int rv = w->put(&tag, 1); rv < 0) return rv;
  Sha256 contents{};
  if (!finishSha256(w->contents.get(), contents)) return VELK_ERROR_GENERIC;

  velk::FilePtr keyFile(VELK_RegularFile_OpenForReading(privateKeyPemPath));
  if (!keyFile) return VELK_ERROR_IO;
  velk::EvpPkeyPtr key(PEM_read_PrivateKey(keyFile.get(), nullptr, nullptr, nullptr));
  if (!key) return VELK_ERROR_BAD_DATA;
  velk::EvpPkeyCtxPtr ctx(EVP_PKEY_CTX_new(key.get(), nullptr));
  size_t sigLen = 0;
  // The first EVP_PKEY_sign call has no buffer and just reports the space needed; the second signs
  // and sets the actual length. A key that is not RSA already fails in setUpRsaSha256.
  if (!ctx || EVP_PKEY_sign_init(ctx.get()) != 1 || !setUpRsaSha256(ctx.get()) ||
      EVP_PKEY_sign(ctx.get(), nullptr, &sigLen, contents.data(), contents.size()) != 1)
    return VELK_ERROR_BAD_DATA;
  std::vector<uint8_t> sig(sigLen);
  if (EVP_PKEY_sign(ctx.get(), sig.data(), &sigLen, contents.data(), contents.size()) != 1 || sigLen > 0xffff)
    return VELK_ERROR_GENERIC;

  // The signature block is not part of the signed contents.
  std::vector<uint8_t> block;
  // Collects the block apart from put(), which would update a digest that is already finished.
  auto u16 = [&](size_t v) {
    block.push_back(static_cast<uint8_t>(v >> 8));
    block.push_back(static_cast<uint8_t>(v));
  };
  // For the signer "ab" and a 256-byte signature the block is 00 01, 00 02, the two letters, 01 00
  // and the signature: 264 bytes.
  u16(1);
  u16(strlen(signerName));
  block.insert(block.end(), signerName, signerName + strlen(signerName));
  u16(sigLen);
  block.insert(block.end(), sig.begin(), sig.begin() + static_cast<long>(sigLen));
  if (VELK_SyncIo_WriteForced(w->out.get(), block.data(), static_cast<uint32_t>(block.size())) != 0 ||
      VELK_SyncIo_Disconnect(w->out.get()) != 0)
    return VELK_ERROR_IO;
  // Set only after the block is written and the stream closed without error; until then
  // VELK_SarWriter_free treats the archive as incomplete.
  w->finished = true;
  return 0;
}

void VELK_SarWriter_free(VELK_SAR_WRITER *w) {
  if (!w) return;
  // The stream is closed before the path is removed. An archive that never reached the end of
  // Finish is deleted, so no unsigned remnant stays behind.
  w->out.reset();
  if (!w->finished) unlink(w->path.c_str());
  delete w;
}
