// The request body and its signature, as built and as a real server sees them.
#include "NetFixture.h"
#include "net/NetRequestFormat.h"

using namespace nettest;

namespace {

// The values are picked so that the raw and encoded forms differ: a space and & in s[0], three
// non-ASCII bytes in s[1], & in clnId and = in udid. p[2], p[3] and s[2] are left untouched so
// that unset fields show up as p3=0, p4=0 and an empty p_str3; array index 0 is written as number
// 1.
NetRequestFields sampleFields() {
    NetRequestFields f;
    f.uid = 55;
    f.ust = -3;
    f.version = 12;
    f.act = 1035;
    f.p[0] = 1;
    f.p[1] = -2;
    // The largest 32-bit int, which must come out whole as p5.
    f.p[4] = 2147483647;
    f.s[0] = "a b&c";
    f.s[1] = "\xE4\xB8\xAD";
    f.clnId = "channel&x";
    f.clnSign = 7;
    f.udid = "dev=1";
    return f;
}

} // namespace

// With true, only the values are percent-encoded; the & and = that divide the fields stay as they
// are. Unencoded, "a b&c" would end p_str1 at its & and leave a stray "c" field behind.
TEST(NetRequestFormat, FieldsInFixedOrderEncodedForTheBody) {
    EXPECT_EQ(NetRequestFormat::fieldString(sampleFields(), true),
              "uid=55&ust=-3&version=12&act_id=1035&p1=1&p2=-2&p3=0&p4=0&p5=2147483647"
              "&p_str1=a%20b%26c&p_str2=%E4%B8%AD&p_str3=&cln_id=channel%26x&cln_sign=7&udid=dev%3D1");
}

// The digest is taken over the unencoded fields with the salt joined straight on, while the body
// carries the encoded fields. Whoever checks the signature therefore has to rebuild the raw texts
// first; hashing the body as received would give another digest whenever a text needed encoding.
TEST(NetRequestFormat, SignatureCoversTheRawTextsAndTheSalt) {
    const NetRequestFields f = sampleFields();
    const std::string raw = "uid=55&ust=-3&version=12&act_id=1035&p1=1&p2=-2&p3=0&p4=0&p5=2147483647"
                            "&p_str1=a b&c&p_str2=\xE4\xB8\xAD&p_str3=&cln_id=channel&x&cln_sign=7&udid=dev=1";
    EXPECT_EQ(NetRequestFormat::fieldString(f, false), raw);
    EXPECT_EQ(NetRequestFormat::signature(f, "salt"), Tool::md5Hex(raw + "salt"));
    EXPECT_EQ(NetRequestFormat::body(f, "salt"),
              NetRequestFormat::fieldString(f, true) + "&md5=" + Tool::md5Hex(raw + "salt"));
}

// The other signature test gets its expected digest from Tool::md5Hex, so an error there could sit
// on both sides and go unseen. A literal digest breaks that circle and also pins the field order,
// since moving one field changes it.
TEST(NetRequestFormat, GoldenBodyWithItsSignature) {
    // Digest computed outside the program (md5sum) over the raw fields + "salt".
    EXPECT_EQ(NetRequestFormat::body(sampleFields(), "salt"),
              "uid=55&ust=-3&version=12&act_id=1035&p1=1&p2=-2&p3=0&p4=0&p5=2147483647"
              "&p_str1=a%20b%26c&p_str2=%E4%B8%AD&p_str3=&cln_id=channel%26x&cln_sign=7&udid=dev%3D1"
              "&md5=f4a3275521d333273ee917ff9e248386");
    NetRequestFields empty;
    EXPECT_EQ(NetRequestFormat::signature(empty, "x"), "1fc5ad7c80e9322812efbba152d13d65");
}

TEST(NetRequestFormat, KnownDigestOfAnEmptyRequest) {
    NetRequestFields f;
    const std::string raw =
        "uid=0&ust=0&version=0&act_id=0&p1=0&p2=0&p3=0&p4=0&p5=0&p_str1=&p_str2=&p_str3=&cln_id=&cln_sign=0&udid=";
    EXPECT_EQ(NetRequestFormat::fieldString(f, true), raw);
    // md5 of the raw text with salt "x", computed independently.
    EXPECT_EQ(NetRequestFormat::signature(f, "x"), gameserver::GameServer::md5Hex(raw + "x"));
}

// Whole bodies are compared, so the signature has to match as well as the fields. A null text must
// still leave its key in place, because the server checks the order of the fields.
TEST(NetRequestFormat, NullAndEmptyTextsAreTheSame) {
    const NetRequestFields a = NetRequestFormat::current(1, 0, 0, 0, 0, 0, nullptr, nullptr, nullptr);
    const NetRequestFields b = NetRequestFormat::current(1, 0, 0, 0, 0, 0, "", "", "");
    EXPECT_EQ(NetRequestFormat::body(a, "s"), NetRequestFormat::body(b, "s"));
    EXPECT_NE(NetRequestFormat::fieldString(a, true).find("&p_str1=&p_str2=&p_str3=&"), std::string::npos);
}

// The slash is added only when the base lacks one; a doubled slash would make a different path.
TEST(NetRequestFormat, ServiceAddressHasOneSlash) {
    EXPECT_EQ(NetRequestFormat::serviceUrl("http://h:1"), "http://h:1/zevServlet");
    EXPECT_EQ(NetRequestFormat::serviceUrl("http://h:1/"), "http://h:1/zevServlet");
}

class RequestOverHttp : public NetFixture {};

struct TextCase {
    const char* name;
    const char* s1;
    const char* expectedEncoded;  // as it stands in the body
    const char* expectedDecoded;  // what the server reads
};

// NetFixture already brings the gtest base class, so only the parameter interface is mixed in;
// TestWithParam would add a second Test base.
class RequestTexts : public RequestOverHttp, public ::testing::WithParamInterface<TextCase> {};

TEST_P(RequestTexts, ServerReadsTheTextAndAcceptsTheSignature) {
    const TextCase& c = GetParam();
    // These globals are set before sendData because it has no arguments for them: the uid, ust,
    // version and client fields of the body are filled from here.
    game_pc.uid = 77;
    game_pc.ust = 4;
    userVersion = 9;
    userGameConfigInfo.cln_id = "chan nel";
    userGameConfigInfo.cln_sign = 3;
    userGameConfigInfo.udid = "a&b=c";
    CurlHttp* layer = addLayer();
    // The five numbers become p1 to p5 in order, so p5 reads "5" on the server. The third text is
    // null on purpose and must arrive as an empty p_str3.
    layer->sendData(1035, NetMode::kSilent, 1, 2, 3, 4, 5, c.s1, "", nullptr);
    ASSERT_TRUE(pumpIdle());
    const auto seen = server_->requestsOf(1035);
    ASSERT_EQ(seen.size(), 1u);
    const gameserver::ServerRequest& r = seen.front();
    EXPECT_TRUE(r.signatureOk);
    EXPECT_TRUE(r.fieldOrderOk);
    // The keys on both sides are part of the search, so the encoded text has to be the whole value
    // of p_str1. For the Null case the string sought is "&p_str1=&p_str2=&p_str3=&".
    EXPECT_NE(r.body.find(std::string("&p_str1=") + c.expectedEncoded + "&p_str2=&p_str3=&"), std::string::npos)
        << r.body;
    EXPECT_EQ(r.field("p_str1"), c.expectedDecoded);
    EXPECT_EQ(r.field("uid"), "77");
    EXPECT_EQ(r.field("ust"), "4");
    EXPECT_EQ(r.field("version"), "9");
    EXPECT_EQ(r.field("p5"), "5");
    EXPECT_EQ(r.field("cln_id"), "chan nel");
    EXPECT_EQ(r.field("cln_sign"), "3");
    EXPECT_EQ(r.field("udid"), "a&b=c");
    // Ending the search in "&md5=" shows that udid is the last field before the signature.
    EXPECT_NE(r.body.find("&cln_id=chan%20nel&cln_sign=3&udid=a%26b%3Dc&md5="), std::string::npos) << r.body;
}

// ByteE4 is a lone byte that is not valid UTF-8, which shows that encoding goes byte by byte
// without checking the text. A plus must become %2B, since form decoding reads a bare plus as a
// space, and a percent must become %25 or it would start an escape. The names become part of the
// test names, where gtest takes no punctuation such as & or %.
INSTANTIATE_TEST_SUITE_P(
    Texts, RequestTexts,
    ::testing::Values(TextCase{"Plain", "abc-_.~09", "abc-_.~09", "abc-_.~09"},
                      TextCase{"SpaceAndAmpersand", "a b&c", "a%20b%26c", "a b&c"},
                      TextCase{"ByteE4", "\xE4", "%E4", "\xE4"},
                      TextCase{"Null", nullptr, "", ""},
                      TextCase{"Empty", "", "", ""},
                      TextCase{"PlusAndPercent", "1+1=2%", "1%2B1%3D2%25", "1+1=2%"}),
    [](const auto& info) { return std::string(info.param.name); });

// The request goes to a second server that holds a different salt. It still arrives and is
// recorded; only signatureOk tells that the two salts differ.
TEST_F(RequestOverHttp, WrongSaltIsRefusedByTheServer) {
    gameserver::GameServer other("another-salt-value!");
    ASSERT_TRUE(other.start());
    // The base address is static, shared by the layers, so it is switched before the request is
    // sent.
    CurlHttp::setServerBaseURL(other.baseUrl());
    CurlHttp* layer = addLayer();
    layer->sendData(1, NetMode::kSilent);
    ASSERT_TRUE(pumpIdle());
    ASSERT_EQ(other.requestCount(), 1u);
    EXPECT_FALSE(other.requests().front().signatureOk);
}

TEST_F(RequestOverHttp, PackageAddressesKeepTheServerPathTheLocalServerAnswersUnder) {
    const std::string path = "/VelmorServer";
    for (const char* key : {"serverURL", "internationURL"}) {
        const std::string url = GameSettings::getInstance()->getString(key);
        // The length is checked first because the subtraction below is unsigned: with the 13
        // characters of path, a 10-character url would wrap to a huge position and substr would
        // throw.
        ASSERT_GE(url.size(), path.size()) << key;
        EXPECT_EQ(url.substr(url.size() - path.size()), path) << key;
    }
    const std::string base = server_->baseUrl();
    ASSERT_GE(base.size(), path.size());
    EXPECT_EQ(base.substr(base.size() - path.size()), path);
    CurlHttp* layer = addLayer();
    layer->sendData(1, NetMode::kSilent);
    ASSERT_TRUE(pumpIdle());
    ASSERT_EQ(server_->requestCount(), 1u);
    // The service name is appended to the server path, so a change to either the package addresses
    // or the local server's base shows up here.
    EXPECT_EQ(server_->requests().front().path, path + "/zevServlet");
}
