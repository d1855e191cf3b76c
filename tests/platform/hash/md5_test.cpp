#include "platform/hash/md5.h"

#include <gtest/gtest.h>

#include <string>

namespace ph {
namespace {

struct Md5Case {
  const char* text;
  const char* hex;
};

// The test suite of RFC 1321, appendix A.5.
constexpr Md5Case kRfc1321Suite[] = {
    {"", "d41d8cd98f00b204e9800998ecf8427e"},
    {"a", "0cc175b9c0f1b6a831c399e269772661"},
    {"abc", "900150983cd24fb0d6963f7d28e17f72"},
    {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
    {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
    {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
     "d174ab98d277d9f5a5611c2c9f419d9f"},
    {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
     "57edf4a22be3c955ac49da2e2107b67a"},
};

TEST(Md5Hex, MatchesTheRfc1321Suite) {
  for (const Md5Case& c : kRfc1321Suite) {
    EXPECT_EQ(Md5Hex(c.text), c.hex) << "text: \"" << c.text << "\"";
  }
}

TEST(Md5Hex, HashesUtf8BytesAndEmbeddedNul) {
  // Expected digests from coreutils md5sum of the same bytes.
  EXPECT_EQ(Md5Hex("\xc3\xa9"), "66ddcd97cfdeabb2f6fb8a999b4bc76f");  // "é" in UTF-8
  // A view with an interior NUL hashes all its bytes, not only those before the NUL.
  EXPECT_EQ(Md5Hex(std::string_view("a\0b", 3)), "70350f6027bce3713f6b76473084309b");
}

}  // namespace
}  // namespace ph
