// littlehands_manpage VERSION FILE: writes the manual page, made from the text of --help, to FILE.

#include <cstdio>
#include <fstream>

#include "ManPage.h"
#include "Options.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: littlehands_manpage VERSION FILE\n");
        return 2;
    }
    std::ofstream out(argv[2], std::ios::binary);
    out << lh::ManPage(lh::UsageText(), argv[1]);
    out.close();
    if (!out) {
        std::fprintf(stderr, "littlehands_manpage: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
