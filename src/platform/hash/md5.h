#pragma once

#include <string>
#include <string_view>

namespace ph {

// MD5 (RFC 1321) of the bytes of `utf8`, as 32 lowercase hexadecimal digits. MD5 serves here
// as a tamper check on stored values, not as security. Empty only if the crypto library
// refuses MD5 (a FIPS-only build), so a caller comparing digests then rejects every value.
std::string Md5Hex(std::string_view utf8);

}  // namespace ph
