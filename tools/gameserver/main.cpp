// zamo_gameserver: the local game server as a program, for trying the host.
//   zamo_gameserver [--port N] [--fixtures DIR] [--salt TEXT | --settings FILE]
// Prints the base address, then serves until SIGINT or SIGTERM.
#include "GameServer.h"

#include <rapidjson/document.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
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

int usage() {
    std::fprintf(stderr, "usage: zamo_gameserver [--port N] [--fixtures DIR] [--salt TEXT | --settings FILE]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    int port = 18080;
    std::string fixtures;
    std::string salt;
    bool haveSalt = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (i + 1 >= argc) return usage();
        const std::string v = argv[++i];
        if (a == "--port") {
            port = std::atoi(v.c_str());
        } else if (a == "--fixtures") {
            fixtures = v;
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
        } else {
            return usage();
        }
    }
    if (!haveSalt) {
        std::fprintf(stderr, "a signing salt is needed (--salt or --settings)\n");
        return 2;
    }

    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    gameserver::GameServer server(salt);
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
    return 0;
}
