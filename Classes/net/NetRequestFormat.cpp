/*
 * Turns one request of the current player into a signed form body. current() copies the player and
 * client globals and the call's arguments into a record, and fieldString() writes that record as
 * text. body() uses fieldString() twice, once encoded for sending and once, through signature(),
 * raw for the digest. Both passes run the same code, so the sent and the signed text can't differ
 * in field order.
 */
#include "net/NetRequestFormat.h"

#include "data/GameGlobal.h"
#include "tool/Tool.h"

namespace {

const char* const kServicePath = "zevServlet";

// Constructing a std::string from a null pointer is undefined, hence the test.
std::string textOf(const char* s) { return s ? std::string(s) : std::string(); }

std::string textField(const std::string& value, bool encoded) { return encoded ? Tool::urlEncode(value) : value; }

} // namespace

NetRequestFields NetRequestFormat::current(int act, int p1, int p2, int p3, int p4, int p5, const char* s1,
                                           const char* s2, const char* s3) {
    NetRequestFields f;
    f.uid = game_pc.uid;
    f.ust = game_pc.ust;
    f.version = userVersion;
    f.act = act;
    f.p[0] = p1;
    f.p[1] = p2;
    f.p[2] = p3;
    f.p[3] = p4;
    f.p[4] = p5;
    f.s[0] = textOf(s1);
    f.s[1] = textOf(s2);
    f.s[2] = textOf(s3);
    f.clnId = userGameConfigInfo.cln_id;
    f.clnSign = userGameConfigInfo.cln_sign;
    f.udid = userGameConfigInfo.udid;
    return f;
}

std::string NetRequestFormat::fieldString(const NetRequestFields& f, bool encoded) {
    std::string out;
    out.reserve(256);
    auto number = [&out](const char* key, int value) {
        if (!out.empty()) out += '&';
        out += key;
        out += '=';
        out += std::to_string(value);
    };
    // Writes the '&' without a test, unlike number(), so a number has to come first; uid does.
    auto text = [&out, encoded](const char* key, const std::string& value) {
        out += '&';
        out += key;
        out += '=';
        out += textField(value, encoded);
    };
    number("uid", f.uid);
    number("ust", f.ust);
    number("version", f.version);
    number("act_id", f.act);
    number("p1", f.p[0]);
    number("p2", f.p[1]);
    number("p3", f.p[2]);
    number("p4", f.p[3]);
    number("p5", f.p[4]);
    text("p_str1", f.s[0]);
    text("p_str2", f.s[1]);
    text("p_str3", f.s[2]);
    text("cln_id", f.clnId);
    number("cln_sign", f.clnSign);
    text("udid", f.udid);
    return out;
}

std::string NetRequestFormat::signature(const NetRequestFields& fields, const std::string& salt) {
    // The salt follows the last field directly, with no separator, and goes only into the digest,
    // not into the body.
    return Tool::md5Hex(fieldString(fields, false) + salt);
}

std::string NetRequestFormat::body(const NetRequestFields& fields, const std::string& salt) {
    return fieldString(fields, true) + "&md5=" + signature(fields, salt);
}

std::string NetRequestFormat::serviceUrl(const std::string& base) {
    // Strips every trailing slash: a base ending in "//" still gets a single one before the path.
    std::string url = base;
    while (!url.empty() && url.back() == '/') url.pop_back();
    return url + "/" + kServicePath;
}
