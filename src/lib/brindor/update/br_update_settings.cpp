// The update server and signer key from the settings store, with the build's defaults.
#include <update/br_update_settings.h>

#include <string>

#include <engine/be_engine.h>
#include <velkano/buffer.h>
#include <velkano/configmgr.h>
#include <velkano/crypt.h>
#include <velkano/dbnode.h>
#include <velkano/error.h>
#include <velkano/holders.h>
#include <velkano/logger.h>
#include <velkano/text.h>

namespace {

constexpr const char *kLogDomain = "be";
// The signer key may not be weaker than this.
constexpr uint32_t kMinModulusBits = 4096;

struct UpdateSettings {
  // 0, or the code of settings that exist but cannot be read: then no default stands in.
  int readResult = 0;
  std::string url = BRINDOR_UPDATE_SERVER;
  std::string keyModulus = BRINDOR_UPDATE_KEY_MODULUS;
  std::string keyExponent = BRINDOR_UPDATE_KEY_EXPONENT;
};

UpdateSettings readSettings() {
  UpdateSettings settings;
  VELK_CONFIGMGR *mgr = BE_GetConfigManager();
  VELK_DB_NODE *raw = nullptr;
  const int rv = mgr ? VELK_ConfigMgr_GetGroup(mgr, "update", "server", &raw) : VELK_ERROR_NOT_FOUND;
  if (rv < 0) {
    VELK_DB_Group_free(raw);
    if (rv != VELK_ERROR_NOT_FOUND) settings.readResult = rv;
    return settings;
  }
  velk::DbNodePtr group(raw);
  settings.url = VELK_DB_GetCharValue(group.get(), "url", 0, settings.url.c_str());
  settings.keyModulus = VELK_DB_GetCharValue(group.get(), "keyModulus", 0, settings.keyModulus.c_str());
  settings.keyExponent = VELK_DB_GetCharValue(group.get(), "keyExponent", 0, settings.keyExponent.c_str());
  return settings;
}

// Bits of a big-endian number, leading zero bytes and bits not counted.
uint32_t bitsOf(const VELK_BUFFER *number) {
  const auto *bytes = reinterpret_cast<const uint8_t *>(VELK_Buffer_GetStart(number));
  uint32_t len = VELK_Buffer_GetUsedBytes(number);
  while (len > 0 && *bytes == 0) {
    bytes++;
    len--;
  }
  if (len == 0) return 0;
  uint32_t bits = (len - 1) * 8;
  for (uint8_t top = *bytes; top; top >>= 1) bits++;
  return bits;
}

// The reason the key's numbers make no safe signer key, or NULL: the modulus must have
// at least 4096 bits, and an exponent of 0 or 1 would make every number a valid
// signature of itself.
const char *weakKeyReason(const VELK_BUFFER *modulus, const VELK_BUFFER *exponent) {
  if (bitsOf(modulus) < kMinModulusBits) return "its modulus has fewer than 4096 bits";
  if (bitsOf(exponent) < 2) return "its exponent is 0 or 1";
  return nullptr;
}

}  // namespace

int BR_Update_GetConfiguredServer(VELK_BUFFER *buf) {
  if (buf == nullptr)
    return VELK_ERROR_INVALID;
  const UpdateSettings settings = readSettings();
  if (settings.readResult < 0)
    return settings.readResult;
  return VELK_Buffer_AppendString(buf, settings.url.c_str());
}

int BR_Update_HasConfiguredKey(void) { return readSettings().keyModulus.empty() ? 0 : 1; }

VELK_CRYPT_KEY *BR_Update_CreateConfiguredKey(void) {
  const UpdateSettings settings = readSettings();
  if (settings.readResult < 0)
    return nullptr;
  if (settings.keyModulus.empty()) {
    VELK_LOG_ERROR(kLogDomain, "No update key configured");
    return nullptr;
  }
  velk::BufferPtr modulus = velk::newBuffer(512);
  velk::BufferPtr exponent = velk::newBuffer(8);
  if (VELK_Text_FromHexBuffer(settings.keyModulus.c_str(), modulus.get()) < 0 ||
      VELK_Text_FromHexBuffer(settings.keyExponent.c_str(), exponent.get()) < 0) {
    VELK_LOG_ERROR(kLogDomain, "The configured update key is not usable: not hex");
    return nullptr;
  }
  if (const char *reason = weakKeyReason(modulus.get(), exponent.get())) {
    VELK_LOG_ERROR(kLogDomain, "The configured update key is refused: %s", reason);
    return nullptr;
  }
  const uint32_t modLen = VELK_Buffer_GetUsedBytes(modulus.get());
  VELK_CRYPT_KEY *key = VELK_Crypt_KeyRsa_fromModExp(
      modLen, reinterpret_cast<const uint8_t *>(VELK_Buffer_GetStart(modulus.get())), modLen,
      reinterpret_cast<const uint8_t *>(VELK_Buffer_GetStart(exponent.get())),
      VELK_Buffer_GetUsedBytes(exponent.get()));
  if (key == nullptr) {
    VELK_LOG_ERROR(kLogDomain, "The configured update key is not usable");
    return nullptr;
  }
  VELK_Crypt_KeyRsa_AddFlags(key, VELK_CRYPT_KEYRSA_FLAGS_ISPUBLIC);
  return key;
}
