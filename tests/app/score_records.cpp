// Prints the places of a score file, one a line: the sum, a tab, the name up to its zero, a tab,
// the 20 name bytes in hexadecimal. For the scripts that check what a real game left on the disk.
#include "random/random.h"
#include "scores/score_file.h"
#include "scores/table_rules.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fputs("usage: score_records FILE\n", stderr);
        return 2;
    }
    std::ifstream file(argv[1], std::ios::binary);
    if (!file) {
        return 1;
    }
    const std::string bytes((std::istreambuf_iterator<char>(file)),
                            std::istreambuf_iterator<char>());
    Generator generator;
    const HighscoreTable table = ParseScoreFile(bytes, generator);
    for (int place = 0; place < PlaceCount; ++place) {
        std::printf("%d\t%s\t", static_cast<int>(table.HighscorePoints[place]),
                    std::string(NameOf(table.HighscoreNames[place])).c_str());
        for (const char byte : table.HighscoreNames[place]) {
            std::printf("%02x", static_cast<unsigned char>(byte));
        }
        std::printf("\n");
    }
    return 0;
}
