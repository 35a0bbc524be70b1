#pragma once
// Files the database codec meets on disk that no code of the game writes:
// the copy an interrupted re-key leaves, and a keyed file of the project's
// earlier page format (before the files took wxSQLite3's AES-256 format).
#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {
namespace CodecFiles {

using Bytes = std::vector<uint8_t>;

// SHA-256 of the bytes (OpenSSL's EVP digest, no codec code).
Bytes sha256(const Bytes& data);

// The key of a password as the file format defines it: the password cut or
// padded to 32 bytes, SHA-256 of it, then 4001 more.
Bytes formatKey(const std::string& password);

// "<db>-rekey" as a re-key saves it: `body`, then the footer naming its length.
std::string rekeyCopyOf(const std::string& body);

// The bytes of a plain SQLite file sealed in the earlier format with
// `password`: K = SHA-256^4001(password), per-page IVs from
// SHA-256("page-iv" 0 || K), page 1 with bytes 16-23 in the clear and its
// magic left out.
std::string inEarlierFormat(const std::string& plainFile, const std::string& password);

} // namespace CodecFiles
} // namespace testsupport
