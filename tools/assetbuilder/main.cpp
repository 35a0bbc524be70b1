// assetbuilder --settings <settings.json> --out <database> <file.sql>...
// Applies the SQL files in the order given to a new keyed database.
#include "AssetBuilder.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    std::string settings;
    std::string output;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--settings") == 0 && i + 1 < argc)
            settings = argv[++i];
        else if (std::strcmp(argv[i], "--out") == 0 && i + 1 < argc)
            output = argv[++i];
        else
            files.emplace_back(argv[i]);
    }
    if (settings.empty() || output.empty()) {
        std::fprintf(stderr, "usage: assetbuilder --settings <settings.json> --out <db> <file.sql>...\n");
        return 2;
    }
    AssetBuilder builder;
    if (!builder.loadPassword(settings) || !builder.build(output, files)) {
        std::fprintf(stderr, "assetbuilder: %s\n", builder.error().c_str());
        return 1;
    }
    return 0;
}
