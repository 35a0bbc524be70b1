// zamo_gameserver: the local game server as a program, for trying the host.
//   zamo_gameserver [--port N] [--day YYYYMMDD] [--acts DIR] [--fixtures DIR] [--salt TEXT | --settings FILE]
// Answers with the plausible replies (their fixtures from --acts, default the
// shipped ones); whole replies in --fixtures (<act>.json) take their place.
// Port 0 takes any free port; --day fixes the server day (default today).
// Prints the base address, then serves until SIGINT or SIGTERM, and prints
// the requests it answered by act and those it turned away (each also told
// on standard error as it comes).
#include "GameServer.h"
#include "PlausibleReplies.h"

#include <rapidjson/document.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace {

std::string saltFromSettings(const std::string& path) {
    std::ifstream in(path);
    if (!in) return std::string();
    std::ostringstream s;
    s << in.rdbuf();
    const std::string text = s.str();
    rapidjson::Document doc;
    doc.Parse(text.c_str(), text.size());
    if (doc.HasParseError() || !doc.IsObject() || !doc.HasMember("signSalt") || !doc["signSalt"].IsString())
        return std::string();
    return doc["signSalt"].GetString();
}

const char* const kUsage =
    "usage: zamo_gameserver [--port N] [--day YYYYMMDD] [--acts DIR] [--fixtures DIR] [--salt TEXT | --settings FILE]\n"
    "  --port N          loopback port to listen on (default 18080; 0: a free one)\n"
    "  --day YYYYMMDD    the server day its replies name (default: today's local date)\n"
    "  --acts DIR        fixtures of the plausible replies (default: the shipped ones)\n"
    "  --fixtures DIR    whole replies (<act>.json) that take the place of the table's\n"
    "  --salt TEXT       the request-signing salt\n"
    "  --settings FILE   or the package's settings.json, which holds it (signSalt)\n"
    "  --help            this text\n";

int usage(const std::string& why) {
    std::fprintf(stderr, "zamo_gameserver: %s\n%s", why.c_str(), kUsage);
    return 2;
}

bool parsePort(const std::string& text, int& port) {
    if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos) return false;
    port = std::atoi(text.c_str());
    return port <= 65535;
}

// One line per act: how many requests, and its name.
void printRequests(const gameserver::GameServer& server) {
    std::map<int, int> counts;
    int refused = 0;
    for (const gameserver::ServerRequest& r : server.requests()) {
        ++counts[r.act];
        if (!r.signatureOk) ++refused;
    }
    std::printf("requests: %zu, refused for a bad signature: %d\n", server.requestCount(), refused);
    for (const auto& entry : counts) {
        const char* name = gameserver::PlausibleReplies::nameOf(entry.first);
        std::printf("  act %d x%d%s%s\n", entry.first, entry.second, name ? " " : "", name ? name : "");
    }
    std::printf("uploads: %zu parts\n", server.uploadParts().size());
    // Requests turned away before any act saw them (a body over the limit, ...).
    std::map<std::string, int> refusals;
    for (const gameserver::RefusedRequest& r : server.refusedRequests())
        ++refusals[std::to_string(r.status) + " " + r.method + " " + r.path];
    std::printf("refused before an act: %zu\n", server.refusedRequests().size());
    for (const auto& entry : refusals) std::printf("  %s x%d\n", entry.first.c_str(), entry.second);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    int port = 18080;
    std::string fixtures;
    std::string acts = gameserver::PlausibleReplies::defaultFolder();
    std::string salt;
    bool haveSalt = false;
    int day = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            std::printf("%s", kUsage);
            return 0;
        }
        if (a != "--port" && a != "--day" && a != "--fixtures" && a != "--acts" && a != "--salt" &&
            a != "--settings")
            return usage("unknown option: " + a);
        if (i + 1 >= argc) return usage("option " + a + " needs a value");
        const std::string v = argv[++i];
        if (a == "--port") {
            if (!parsePort(v, port)) return usage("--port needs a whole number in [0, 65535]: " + v);
        } else if (a == "--day") {
            if (!gameserver::PlausibleReplies::parseDay(v, day)) return usage("--day needs a date YYYYMMDD: " + v);
        } else if (a == "--fixtures") {
            fixtures = v;
        } else if (a == "--acts") {
            acts = v;
        } else if (a == "--salt") {
            salt = v;
            haveSalt = true;
        } else if (a == "--settings") {
            salt = saltFromSettings(v);
            haveSalt = !salt.empty();
            if (!haveSalt) {
                std::fprintf(stderr, "no signSalt in %s\n", v.c_str());
                return 1;
            }
        }
    }
    if (!haveSalt) return usage("a signing salt is needed (--salt or --settings)");

    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    gameserver::GameServer server(salt);
    std::string error;
    if (!gameserver::PlausibleReplies::install(server, acts, &error, day)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    if (!fixtures.empty()) std::printf("fixtures loaded: %d\n", server.loadFixtures(fixtures));
    if (!server.start(port)) {
        std::fprintf(stderr, "cannot listen on 127.0.0.1:%d\n", port);
        return 1;
    }
    std::printf("listening on %s\n", server.baseUrl().c_str());
    std::fflush(stdout);
    int received = 0;
    sigwait(&signals, &received);
    server.stop();
    printRequests(server);
    return 0;
}
