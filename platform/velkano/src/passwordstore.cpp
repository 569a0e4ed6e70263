// The encrypted password store. File layout (text lines):
//   "brindor-passwords 1"
//   "scrypt <N> <r> <p> <salt hex>"
//   "check <nonce hex> <ciphertext+tag hex>"   a known text, to recognise a wrong key
//   "entry <nonce hex> <ciphertext+tag hex>"   one per secret: token NUL secret
//   "aside <hex>"   a token whose entry is no longer handed out: SHA-256 of the scrypt line,
//                   a newline and the token (written without the key, when a PIN the user
//                   typed in place of the kept one could not be kept)
// Every record is AES-256-GCM with a fresh random nonce; the first two lines are the
// additional authenticated data of every record, so they cannot be changed unnoticed.
#include <velkano/passwordstore.h>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <velkano/buffer.h>
#include <velkano/directory.h>
#include <velkano/error.h>
#include <velkano/gui.h>
#include <velkano/holders.h>
#include <velkano/logger.h>
#include <velkano/outfile.h>
#include <velkano/regular_file.h>

#include "openssl_holders.h"

namespace {

constexpr const char *kMagic = "brindor-passwords 1";
constexpr const char *kCheckText = "brindor password store";
constexpr uint64_t kScryptN = 1u << 15;
constexpr uint64_t kScryptR = 8;
constexpr uint64_t kScryptP = 1;
constexpr std::size_t kKeyLen = 32;
constexpr std::size_t kSaltLen = 16;
constexpr std::size_t kNonceLen = 12;
constexpr std::size_t kTagLen = 16;
constexpr int kMasterMin = 4;     // of a store made before new ones needed more
constexpr int kNewMasterMin = 8;  // a master password chosen for a new store
constexpr int kMasterMax = 128;
constexpr int kMasterTries = 3;   // wrong master passwords before the store gives up

// A byte string wiped when it goes away.
struct Secret {
  std::string data;
  Secret() = default;
  explicit Secret(std::string s) : data(std::move(s)) {}
  Secret(const Secret &) = delete;
  Secret &operator=(const Secret &) = delete;
  Secret(Secret &&o) noexcept : data(std::move(o.data)) {}
  Secret &operator=(Secret &&o) noexcept {
    wipe();
    data = std::move(o.data);
    return *this;
  }
  ~Secret() { wipe(); }
  void wipe() {
    if (!data.empty()) OPENSSL_cleanse(data.data(), data.size());
    data.clear();
  }
};

std::string toHex(const std::string &bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) {
    out.push_back(digits[c >> 4]);
    out.push_back(digits[c & 15]);
  }
  return out;
}

bool fromHex(const std::string &hex, std::string &out) {
  if (hex.size() % 2) return false;
  out.clear();
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    int v = 0;
    for (int k = 0; k < 2; k++) {
      char c = hex[i + k];
      int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
      if (d < 0) return false;
      v = v * 16 + d;
    }
    out.push_back(static_cast<char>(v));
  }
  return true;
}

// → nonce + ciphertext + tag, or "" on failure.
std::string seal(const Secret &key, const std::string &aad, const std::string &plain) {
  std::string nonce(kNonceLen, '\0');
  if (RAND_bytes(reinterpret_cast<unsigned char *>(nonce.data()), kNonceLen) != 1) return "";
  velk::EvpCipherCtxPtr ctx(EVP_CIPHER_CTX_new());
  std::string out(plain.size() + kTagLen, '\0');
  int len = 0, fin = 0;
  auto *o = reinterpret_cast<unsigned char *>(out.data());
  if (!ctx || EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr,
                                 reinterpret_cast<const unsigned char *>(key.data.data()),
                                 reinterpret_cast<const unsigned char *>(nonce.data())) != 1 ||
      EVP_EncryptUpdate(ctx.get(), nullptr, &len, reinterpret_cast<const unsigned char *>(aad.data()),
                        static_cast<int>(aad.size())) != 1 ||
      EVP_EncryptUpdate(ctx.get(), o, &len, reinterpret_cast<const unsigned char *>(plain.data()),
                        static_cast<int>(plain.size())) != 1 ||
      EVP_EncryptFinal_ex(ctx.get(), o + len, &fin) != 1 ||
      EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTagLen, o + plain.size()) != 1)
    return "";
  return nonce + out;
}

// Decrypts nonce + ciphertext + tag into plain → false when the key or the data is wrong.
bool open(const Secret &key, const std::string &aad, const std::string &sealed, Secret &plain) {
  if (sealed.size() < kNonceLen + kTagLen) return false;
  std::size_t n = sealed.size() - kNonceLen - kTagLen;
  const auto *in = reinterpret_cast<const unsigned char *>(sealed.data());
  velk::EvpCipherCtxPtr ctx(EVP_CIPHER_CTX_new());
  plain.data.assign(n, '\0');
  int len = 0, fin = 0;
  auto *o = reinterpret_cast<unsigned char *>(plain.data.data());
  std::string tag = sealed.substr(kNonceLen + n);
  bool ok = ctx &&
            EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr,
                               reinterpret_cast<const unsigned char *>(key.data.data()), in) == 1 &&
            EVP_DecryptUpdate(ctx.get(), nullptr, &len, reinterpret_cast<const unsigned char *>(aad.data()),
                              static_cast<int>(aad.size())) == 1 &&
            EVP_DecryptUpdate(ctx.get(), o, &len, in + kNonceLen, static_cast<int>(n)) == 1 &&
            EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTagLen, tag.data()) == 1 &&
            EVP_DecryptFinal_ex(ctx.get(), o + len, &fin) == 1;
  if (!ok) plain.wipe();
  return ok;
}

struct Entry {
  std::string token;
  Secret secret;
};

}  // namespace

struct VELK_PASSWORD_STORE {
  std::string fileName;
  Secret key;        // empty while locked
  std::string kdf;   // the "scrypt ..." line of the file the key belongs to
  bool asking = false;
};

namespace {

std::string aadOf(const std::string &kdfLine) { return std::string(kMagic) + "\n" + kdfLine + "\n"; }

struct FileData {
  std::string kdf;
  std::string check;                 // sealed
  std::vector<std::string> entries;  // sealed
  std::vector<std::string> aside;    // hex digests of tokens set aside
};

std::string asideDigest(const std::string &kdfLine, const std::string &token) {
  std::string in = kdfLine + "\n" + token;
  unsigned char md[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  if (EVP_Digest(in.data(), in.size(), md, &len, EVP_sha256(), nullptr) != 1) return "";
  return toHex(std::string(reinterpret_cast<char *>(md), len));
}

bool isAside(const FileData &data, const std::string &token) {
  std::string digest = asideDigest(data.kdf, token);
  return std::find(data.aside.begin(), data.aside.end(), digest) != data.aside.end();
}

// → 0, VELK_ERROR_NOT_FOUND when there is no file, VELK_ERROR_IO when it cannot be read (also
// when it is no regular file: a pipe would block the reader, a device is no store),
// VELK_ERROR_BAD_DATA when it is not a store.
int readFile(const std::string &path, FileData &data) {
  velk::FilePtr file(VELK_RegularFile_OpenForReading(path.c_str()));
  if (!file && errno == ENOENT) return VELK_ERROR_NOT_FOUND;
  std::string content;
  char chunk[4096];
  for (size_t n; file && (n = fread(chunk, 1, sizeof chunk, file.get())) > 0;) content.append(chunk, n);
  if (!file || ferror(file.get())) {
    VELK_LOG_ERROR(VELK_LOGDOMAIN, "The password store [%s] cannot be read: %s", path.c_str(), strerror(errno));
    return VELK_ERROR_IO;
  }
  std::istringstream in(content);
  std::string line;
  if (!std::getline(in, line) || line != kMagic) return VELK_ERROR_BAD_DATA;
  if (!std::getline(in, data.kdf) || data.kdf.rfind("scrypt ", 0) != 0) return VELK_ERROR_BAD_DATA;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string kind, nonce, body, sealed;
    words >> kind >> nonce >> body;
    if (kind == "aside" && body.empty() && nonce.size() == 64 && fromHex(nonce, sealed)) {
      data.aside.push_back(nonce);
      continue;
    }
    if (!fromHex(nonce + body, sealed) || (kind != "check" && kind != "entry")) return VELK_ERROR_BAD_DATA;
    if (kind == "check")
      data.check = sealed;
    else
      data.entries.push_back(sealed);
  }
  return data.check.empty() ? VELK_ERROR_BAD_DATA : 0;
}

bool deriveKey(const Secret &master, const std::string &kdfLine, Secret &key) {
  std::istringstream words(kdfLine);
  std::string word, saltHex, salt;
  uint64_t n = 0, r = 0, p = 0;
  words >> word >> n >> r >> p >> saltHex;
  if (!fromHex(saltHex, salt) || n < 2 || n > (1u << 20) || r == 0 || r > 16 || p == 0 || p > 4) return false;
  key.data.assign(kKeyLen, '\0');
  if (EVP_PBE_scrypt(master.data.data(), master.data.size(), reinterpret_cast<const unsigned char *>(salt.data()),
                     salt.size(), n, r, p, 256u * 1024 * 1024, reinterpret_cast<unsigned char *>(key.data.data()),
                     kKeyLen) != 1) {
    key.wipe();
    return false;
  }
  return true;
}

// Asks the master password through the installed GUI; wasWrong says the one typed before was.
int askMaster(VELK_PASSWORD_STORE *store, bool isNew, bool wasWrong, Secret &master) {
  if (store->asking) return VELK_ERROR_NOT_AVAILABLE;  // a GUI asking the store back
  store->asking = true;
  std::vector<char> buf(kMasterMax + 1, 0);
  const char *text = isNew ? "Please choose a master password for the password store (at least 8 characters).\n"
                             "It protects the PINs you let the program keep."
                     : wasWrong ? "The master password was wrong.\n"
                                  "Please enter the master password of the password store again."
                                : "Please enter the master password of the password store.";
  int minLen = isNew ? kNewMasterMin : kMasterMin;
  int rv = VELK_Gui_GetPassword(VELK_GUI_INPUT_FLAGS_NOCACHE | (isNew ? VELK_GUI_INPUT_FLAGS_CONFIRM : 0u),
                                VELK_PASSWORD_STORE_TOKEN, "Password Store", text, buf.data(), minLen, kMasterMax + 1,
                                VELK_Gui_PasswordMethod_Text, nullptr, 0);
  store->asking = false;
  if (rv >= 0) master.data.assign(buf.data());
  OPENSSL_cleanse(buf.data(), buf.size());
  // A GUI that does not check the length (a console) must not make a weak store either.
  if (rv >= 0 && static_cast<int>(master.data.size()) < minLen) {
    VELK_LOG_ERROR(VELK_LOGDOMAIN, "The master password is shorter than %d characters", minLen);
    master.wipe();
    return VELK_ERROR_INVALID;
  }
  return rv;
}

// Makes the key available: reads the file's parameters and asks the master password, or,
// with no file and create set, starts a new store. → 0 or negative.
int unlock(VELK_PASSWORD_STORE *store, bool create, FileData &data) {
  int rv = readFile(store->fileName, data);
  if (rv == VELK_ERROR_NOT_FOUND && !create) return rv;
  if (rv == VELK_ERROR_BAD_DATA) {
    VELK_LOG_ERROR(VELK_LOGDOMAIN, "Password store file is damaged (%d)", rv);
    return rv;
  }
  if (rv < 0 && rv != VELK_ERROR_NOT_FOUND) return rv;  // why is logged
  bool isNew = rv == VELK_ERROR_NOT_FOUND;
  if (!isNew && !store->key.data.empty() && store->kdf == data.kdf) {
    Secret probe;
    if (open(store->key, aadOf(data.kdf), data.check, probe)) return 0;
    store->key.wipe();  // the file was replaced with another store
  }
  if (isNew) {
    if (!store->key.data.empty()) {
      data.kdf = store->kdf;  // the file was removed while the store was open: keep the key
    } else {
      std::string salt(kSaltLen, '\0');
      if (RAND_bytes(reinterpret_cast<unsigned char *>(salt.data()), kSaltLen) != 1) return VELK_ERROR_INTERNAL;
      data.kdf = "scrypt " + std::to_string(kScryptN) + " " + std::to_string(kScryptR) + " " +
                 std::to_string(kScryptP) + " " + toHex(salt);
    }
  }
  // A wrong master password is said in the next question, up to kMasterTries times.
  for (int tries = 0; store->key.data.empty(); tries++) {
    if (tries == kMasterTries) return VELK_ERROR_BAD_DATA;
    Secret master;
    rv = askMaster(store, isNew, tries > 0, master);
    if (rv < 0) return rv;
    Secret key;
    if (!deriveKey(master, data.kdf, key)) return VELK_ERROR_BAD_DATA;
    if (!isNew) {
      Secret probe;
      if (!open(key, aadOf(data.kdf), data.check, probe) || probe.data != kCheckText) {
        VELK_LOG_WARN(VELK_LOGDOMAIN, "Wrong master password for the password store");
        continue;
      }
    }
    store->key.data.swap(key.data);
    store->kdf = data.kdf;
  }
  if (isNew) data.check = seal(store->key, aadOf(data.kdf), kCheckText);
  return data.check.empty() ? VELK_ERROR_INTERNAL : 0;
}

int decryptEntries(VELK_PASSWORD_STORE *store, const FileData &data, std::vector<Entry> &entries) {
  for (const auto &sealed : data.entries) {
    Secret plain;
    if (!open(store->key, aadOf(data.kdf), sealed, plain)) {
      VELK_LOG_ERROR(VELK_LOGDOMAIN, "Password store entry cannot be read");
      return VELK_ERROR_BAD_DATA;
    }
    std::size_t nul = plain.data.find('\0');
    if (nul == std::string::npos) return VELK_ERROR_BAD_DATA;
    Entry e;
    e.token = plain.data.substr(0, nul);
    e.secret.data = plain.data.substr(nul + 1);
    entries.push_back(std::move(e));
  }
  return 0;
}

// Unlocks the store (see unlock) and reads its entries → 0 or negative.
int readEntries(VELK_PASSWORD_STORE *store, bool create, FileData &data, std::vector<Entry> &entries) {
  int rv = unlock(store, create, data);
  if (rv < 0) return rv;
  return decryptEntries(store, data, entries);
}

std::string sealedLine(const char *kind, const std::string &sealed) {
  return std::string(kind) + " " + toHex(sealed.substr(0, kNonceLen)) + " " + toHex(sealed.substr(kNonceLen)) + "\n";
}

// Writes data as it is to a new file beside the old one and renames it over it (the one
// writer of such files, which refuses a target that is not a regular file).
int writeData(VELK_PASSWORD_STORE *store, const FileData &data) {
  std::string text = std::string(kMagic) + "\n" + data.kdf + "\n" + sealedLine("check", data.check);
  for (const auto &sealed : data.entries) text += sealedLine("entry", sealed);
  for (const auto &digest : data.aside) text += "aside " + digest + "\n";
  if (VELK_OutFile_WriteWhole(store->fileName.c_str(), text.data(), text.size()) < 0) {
    VELK_LOG_ERROR(VELK_LOGDOMAIN, "Cannot write the password store");
    return VELK_ERROR_IO;
  }
  return 0;
}

// Seals entries under the store's key and writes them with the rest of data.
int writeStore(VELK_PASSWORD_STORE *store, FileData &data, const std::vector<Entry> &entries) {
  data.entries.clear();
  for (const auto &e : entries) {
    Secret plain(e.token + std::string(1, '\0') + e.secret.data);
    std::string sealed = seal(store->key, aadOf(data.kdf), plain.data);
    if (sealed.empty()) return VELK_ERROR_INTERNAL;
    data.entries.push_back(sealed);
  }
  return writeData(store, data);
}

void dropAside(FileData &data, const std::string &token) {
  std::erase(data.aside, asideDigest(data.kdf, token));
}

bool tokenOk(const char *token) { return token && *token && std::strlen(token) < 1024; }

}  // namespace

VELK_PASSWORD_STORE *VELK_PasswordStore_new(const char *fileName) {
  if (!fileName || !*fileName) return nullptr;
  auto *store = new VELK_PASSWORD_STORE;
  store->fileName = fileName;
  return store;
}

void VELK_PasswordStore_free(VELK_PASSWORD_STORE *store) { delete store; }

void VELK_PasswordStore_Lock(VELK_PASSWORD_STORE *store) {
  if (store) store->key.wipe();
}

int VELK_PasswordStore_GetPassword(VELK_PASSWORD_STORE *store, const char *token, char *buffer, int minLen,
                                   int maxLen) {
  if (!store || !tokenOk(token) || !buffer || maxLen < 1 || minLen < 0) return VELK_ERROR_INVALID;
  buffer[0] = 0;
  FileData data;
  std::vector<Entry> entries;
  if (readFile(store->fileName, data) == 0 && isAside(data, token)) {
    VELK_LOG_NOTICE(VELK_LOGDOMAIN, "The kept secret was replaced in an earlier run and is not used");
    return VELK_ERROR_NOT_FOUND;
  }
  data = FileData();
  int rv = readEntries(store, false, data, entries);
  if (rv < 0) return rv;
  for (const auto &e : entries) {
    if (e.token != token) continue;
    int len = static_cast<int>(e.secret.data.size());
    if (len < minLen || len >= maxLen) return VELK_ERROR_INVALID;
    std::memcpy(buffer, e.secret.data.c_str(), len + 1);
    return 0;
  }
  return VELK_ERROR_NOT_FOUND;
}

int VELK_PasswordStore_SetPassword(VELK_PASSWORD_STORE *store, const char *token, const char *secret) {
  if (!store || !tokenOk(token) || !secret) return VELK_ERROR_INVALID;
  FileData data;
  std::vector<Entry> entries;
  int rv = readEntries(store, true, data, entries);
  if (rv < 0) return rv;
  bool found = false;
  for (auto &e : entries)
    if (e.token == token) {
      e.secret.wipe();
      e.secret.data = secret;
      found = true;
    }
  if (!found) {
    Entry e;
    e.token = token;
    e.secret.data = secret;
    entries.push_back(std::move(e));
  }
  dropAside(data, token);
  return writeStore(store, data, entries);
}

int VELK_PasswordStore_RemovePassword(VELK_PASSWORD_STORE *store, const char *token) {
  if (!store || !tokenOk(token)) return VELK_ERROR_INVALID;
  FileData data;
  std::vector<Entry> entries;
  int rv = readEntries(store, false, data, entries);
  if (rv < 0) return rv;
  std::size_t before = entries.size();
  std::erase_if(entries, [&](const Entry &e) { return e.token == token; });
  bool wasAside = isAside(data, token);
  dropAside(data, token);
  if (entries.size() == before && !wasAside) return VELK_ERROR_NOT_FOUND;
  return writeStore(store, data, entries);
}

int VELK_PasswordStore_SetAside(VELK_PASSWORD_STORE *store, const char *token) {
  if (!store || !tokenOk(token)) return VELK_ERROR_INVALID;
  FileData data;
  int rv = readFile(store->fileName, data);
  if (rv == VELK_ERROR_NOT_FOUND) return 0;  // nothing kept, nothing to set aside
  if (rv < 0) return rv;
  if (isAside(data, token)) return 0;
  std::string digest = asideDigest(data.kdf, token);
  if (digest.empty()) return VELK_ERROR_INTERNAL;
  data.aside.push_back(digest);
  return writeData(store, data);
}
