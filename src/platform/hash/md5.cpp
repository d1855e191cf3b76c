/*
 * Hashes the text in one OpenSSL call and writes the digest out as hexadecimal text.
 */
#include "platform/hash/md5.h"

#include <openssl/evp.h>

namespace ph {

std::string Md5Hex(std::string_view utf8) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  if (EVP_Digest(utf8.data(), utf8.size(), digest, &size, EVP_md5(), nullptr) != 1) return {};

  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(size * 2);
  for (unsigned int i = 0; i < size; ++i) {
    // High four bits first, so the byte 0x3f becomes "3f".
    hex.push_back(kHex[digest[i] >> 4]);
    hex.push_back(kHex[digest[i] & 0x0f]);
  }
  return hex;
}

}  // namespace ph
