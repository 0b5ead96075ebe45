// Writes the golden requests into a folder as <name>.json.
#include "GoldenRequests.h"

#include <cstdio>
#include <fstream>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    for (const quolix_test::GoldenRequest& g : quolix_test::GoldenRequests()) {
        // Binary mode writes the text without newline translation. A missing folder shows up only
        // in the stream check below.
        std::ofstream out(std::string(argv[1]) + "/" + g.name + ".json", std::ios::binary);
        out << g.text;
        // Stops at the first failed file with code 1. A wrong argument count returns 2.
        if (!out) {
            std::fprintf(stderr, "cannot write %s\n", g.name.c_str());
            return 1;
        }
    }
    return 0;
}
