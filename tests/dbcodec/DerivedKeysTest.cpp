// The key of a password as the file format defines it, computed by the test
// support with OpenSSL's EVP digest alone, against the codec's stretching and
// the keys it keeps for the process.
#include "CodecFiles.h"
#include "dbcodec/DerivedKeys.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

using dbcodec::DerivedKeys;
using testsupport::CodecFiles::formatKey;

namespace {

using Bytes = testsupport::CodecFiles::Bytes;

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
