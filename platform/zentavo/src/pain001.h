#pragma once
// SEPA credit transfer initiation (pain.001) documents made from a transfer job.
#include <string>
#include <vector>

typedef struct ZV_TRANSACTION ZV_TRANSACTION;

namespace zv {

// pain.001.001.03, pain.001.001.09 and the German banks' pain.001.003.03 (laid out as .001.03).
enum class Pain001Version { V03, V09, V0303 };

// The namespace URN of the version ("urn:iso:std:iso:20022:tech:xsd:pain.001.001.03", …),
// which is also the data format a bank is told.
const char *pain001Urn(Pain001Version version);

// The newest version named in the bank's list of supported format URNs → true, false when
// the list holds none.
bool pickPain001Version(const std::string &supportedUrns, Pain001Version *version);

// The pain.001 version a SEPA data format names, in either notation a bank lists it in
// ("urn:iso:std:iso:20022:tech:xsd:pain.001.001.03" or "sepade:xsd:pain.001.001.03.xsd")
// → true, false for any other format.
bool pain001VersionOf(const std::string &format, Pain001Version *version);
// The newest pain.001 version among the bank's formats → true with the version and the
// format as the bank writes it, false when it names none this program writes.
bool pickPain001Format(const std::vector<std::string> &formats, Pain001Version *version, std::string *format);

// Writes one credit transfer of the job as a UTF-8 document: the job's local account pays
// its remote account; the requested execution date is the job's date when dated is set,
// else "1999-01-01" (execute at once). Texts are cut to the SEPA character set (umlauts
// spelt out, other characters become "."). → true, or false with the reason (missing or
// too long fields, an amount that is not positive, not EUR or has more than two decimals).
bool makePain001(const ZV_TRANSACTION *job, Pain001Version version, bool dated, const std::string &messageId,
                 std::string *document, std::string *reason);

// Reads the first credit transfer of a pain.001 document (a standing order the bank keeps)
// into t: remote party, amount, purpose, end-to-end reference → true, or false with the
// reason (not well-formed, no transfer, a malformed amount).
bool readPain001(const std::string &document, ZV_TRANSACTION *t, std::string *reason);

}  // namespace zv
