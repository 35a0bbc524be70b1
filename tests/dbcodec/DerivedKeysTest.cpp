// The keys of a password as the file format defines them, computed here
// with OpenSSL's EVP digest alone, against the codec's stretching and the
// keys it keeps for the process.
#include "dbcodec/DerivedKeys.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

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

// K = SHA-256^4001(password), IVK = SHA-256("page-iv" 0x00 || K).
std::pair<Bytes, Bytes> formatKeys(const std::string& password) {
    Bytes k = sha256(Bytes(password.begin(), password.end()));
    for (int round = 1; round < 4001; ++round) k = sha256(k);
    Bytes seed = {'p', 'a', 'g', 'e', '-', 'i', 'v', 0};
    seed.insert(seed.end(), k.begin(), k.end());
    return {k, sha256(seed)};
}

std::pair<Bytes, Bytes> codecKeys(const std::string& password) {
    Bytes k(DerivedKeys::kKeyBytes), ivk(DerivedKeys::kKeyBytes);
    DerivedKeys::derive(password.data(), password.size(), k.data(), ivk.data());
    return {k, ivk};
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
        EXPECT_EQ(codecKeys(password), formatKeys(password)) << password.size() << " bytes";
        // Kept: the same keys again.
        EXPECT_EQ(codecKeys(password), formatKeys(password)) << password.size() << " bytes";
    }
    EXPECT_EQ(DerivedKeys::kept(), std::size(passwords));
}

TEST_F(DerivedKeysTest, OnlyTheLastPasswordsAreKeptAndTheOthersStretchAgain) {
    std::vector<std::string> passwords;
    for (int i = 0; i < 12; ++i) passwords.push_back("password-" + std::to_string(i));
    for (const std::string& p : passwords) codecKeys(p);
    const size_t kept = DerivedKeys::kept();
    EXPECT_GT(kept, 1u);
    EXPECT_LT(kept, passwords.size());
    // The first ones fell off; asked again they are stretched to the same keys.
    EXPECT_EQ(codecKeys(passwords.front()), formatKeys(passwords.front()));
    EXPECT_EQ(codecKeys(passwords.back()), formatKeys(passwords.back()));
    EXPECT_EQ(DerivedKeys::kept(), kept);
    // Passwords that differ in one byte never share keys.
    EXPECT_NE(codecKeys("password-1"), codecKeys("password-2"));
}

TEST_F(DerivedKeysTest, ForgetDropsEveryKeptKey) {
    codecKeys("one");
    codecKeys("two");
    EXPECT_EQ(DerivedKeys::kept(), 2u);
    DerivedKeys::forget();
    EXPECT_EQ(DerivedKeys::kept(), 0u);
    EXPECT_EQ(codecKeys("one"), formatKeys("one"));
}

} // namespace
