#pragma once
// The form body of a server request and its signature. The body carries the
// fields in their fixed order, every text percent-encoded; the signature is
// the MD5 digest of the same fields with the texts as they are, followed by
// the signing salt.
#include <string>

struct NetRequestFields {
    int uid = 0;
    int ust = 0;
    int version = 0;
    int act = 0;
    int p[5] = {0, 0, 0, 0, 0};
    std::string s[3];
    std::string clnId;
    int clnSign = 0;
    std::string udid;
};

class NetRequestFormat {
public:
    NetRequestFormat() = delete;

    // The fields of a request of the current player and client; null texts
    // become empty.
    static NetRequestFields current(int act, int p1, int p2, int p3, int p4, int p5, const char* s1,
                                    const char* s2, const char* s3);
    // "uid=..&ust=..&...&udid=.." with the texts encoded or as they are.
    static std::string fieldString(const NetRequestFields& fields, bool encoded);
    // 32 lower-case hex digits of MD5(raw fields + salt).
    static std::string signature(const NetRequestFields& fields, const std::string& salt);
    // The encoded fields followed by "&md5=" and the signature.
    static std::string body(const NetRequestFields& fields, const std::string& salt);
    // The service address under a base address (one "/" between them).
    static std::string serviceUrl(const std::string& base);
};
