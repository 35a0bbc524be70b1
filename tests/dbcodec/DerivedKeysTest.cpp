// The key of a password as the file format defines it, computed here with
// OpenSSL's EVP digest alone, against the codec's stretching and the keys it
// keeps for the process.
#include "dbcodec/DerivedKeys.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

using dbcodec::DerivedKeys;

namespace {

using Bytes = std::vector<uint8_t>;

Bytes sha256(const Bytes& data) {
    Bytes out(32);
    unsigned int length = 0;
    EVP_Digest(data.data(), data.size(), out.data(), &length, EVP_sha256(), nullptr);
    return out;
}

// The password cut or padded to 32 bytes, SHA-256 of it, then 4001 more.
Bytes formatKey(const std::string& password) {
    static const uint8_t pad[32] = {0x28, 0xBF, 0x4E, 0x5E, 0x4E, 0x75, 0x8A, 0x41, 0x64, 0x00, 0x4E,
                                    0x56, 0xFF, 0xFA, 0x01, 0x08, 0x2E, 0x2E, 0x00, 0xB6, 0xD0, 0x68,
                                    0x3E, 0x80, 0x2F, 0x0C, 0xA9, 0xFE, 0x64, 0x53, 0x69, 0x7A};
    Bytes padded(password.begin(), password.begin() + std::min<size_t>(password.size(), 32));
    padded.insert(padded.end(), pad, pad + (32 - padded.size()));
    Bytes k = sha256(padded);
    for (int round = 0; round < 4001; ++round) k = sha256(k);
    return k;
}

Bytes codecKey(const std::string& password) {
    Bytes k(DerivedKeys::kKeyBytes);
    DerivedKeys::derive(password.data(), password.size(), k.data());
    return k;
}

class DerivedKeysTest : public ::testing::Test {
protected:
    void SetUp() override { DerivedKeys::forget(); }
    void TearDown() override { DerivedKeys::forget(); }
};

TEST_F(DerivedKeysTest, StretchingGivesTheKeysOfTheFormat) {
    const std::string passwords[] = {"x", "edge-key-A", std::string("zero\0inside", 11),
                                     std::string(200, 'p'), "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345"};
    for (const std::string& password : passwords) {
        EXPECT_EQ(codecKey(password), formatKey(password)) << password.size() << " bytes";
        // Kept: the same keys again.
        EXPECT_EQ(codecKey(password), formatKey(password)) << password.size() << " bytes";
    }
    EXPECT_EQ(DerivedKeys::kept(), std::size(passwords));
}

TEST_F(DerivedKeysTest, OnlyTheFirst32BytesOfAPasswordCount) {
    const std::string first32(32, 'k');
    EXPECT_EQ(codecKey(first32 + "tail"), codecKey(first32 + "other tail"));
    EXPECT_NE(codecKey(first32.substr(0, 31)), codecKey(first32));
}

TEST_F(DerivedKeysTest, OnlyTheLastPasswordsAreKeptAndTheOthersStretchAgain) {
    std::vector<std::string> passwords;
    for (int i = 0; i < 12; ++i) passwords.push_back("password-" + std::to_string(i));
    for (const std::string& p : passwords) codecKey(p);
    const size_t kept = DerivedKeys::kept();
    EXPECT_GT(kept, 1u);
    EXPECT_LT(kept, passwords.size());
    // The first ones fell off; asked again they are stretched to the same keys.
    EXPECT_EQ(codecKey(passwords.front()), formatKey(passwords.front()));
    EXPECT_EQ(codecKey(passwords.back()), formatKey(passwords.back()));
    EXPECT_EQ(DerivedKeys::kept(), kept);
    // Passwords that differ in one byte never share keys.
    EXPECT_NE(codecKey("password-1"), codecKey("password-2"));
}

TEST_F(DerivedKeysTest, ForgetDropsEveryKeptKey) {
    codecKey("one");
    codecKey("two");
    EXPECT_EQ(DerivedKeys::kept(), 2u);
    DerivedKeys::forget();
    EXPECT_EQ(DerivedKeys::kept(), 0u);
    EXPECT_EQ(codecKey("one"), formatKey("one"));
}

} // namespace
