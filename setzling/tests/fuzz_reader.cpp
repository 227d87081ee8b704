// Mutates a valid package header and texts a fixed number of times and feeds each variant to the
// reader. Deterministic seed; a crash or hang fails the test. Whole packages through extraction:
// fuzz_package.cpp.
#include "package/PackageReader.h"
#include "package/Scramble.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {

unsigned long long State = 0x9E3779B97F4A7C15ull;
unsigned Next() {
    State ^= State << 13;
    State ^= State >> 7;
    State ^= State << 17;
    return unsigned(State);
}

const int Tail = 4096;
unsigned char Seed[HeaderSize + Tail];
unsigned char Work[HeaderSize + Tail];

void MakeSeed() {
    unsigned char* h = Seed;
    memcpy(h, "MRI", 3);
    h[HdrTitleLength] = 5;
    h[HdrInfNameLength] = 8;
    h[HdrInfoTextLength] = 4;
    h[HdrDescriptionLength] = 20;
    h[HdrLicenceLength] = 30;
    h[HdrScrambled] = 1;
    for (int i = HeaderSize; i < HeaderSize + Tail; ++i)
        Seed[i] = (unsigned char)(i * 31);
}

void Mutate(long& length) {
    memcpy(Work, Seed, sizeof Work);
    length = sizeof Work;
    for (int n = 1 + Next() % 6; n > 0; --n) {
        switch (Next() % 5) {
        case 0: // any byte
            Work[Next() % sizeof Work] = (unsigned char)Next();
            break;
        case 1: // a length field to an extreme
        {
            static const unsigned values[] = {0, 1, 255, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF, 4000};
            unsigned v = values[Next() % 7];
            int field = (Next() & 1) ? HdrDescriptionLength : HdrLicenceLength;
            memcpy(Work + field, &v, 4);
            break;
        }
        case 2: // a short length
            Work[HdrTitleLength + Next() % 4] = (unsigned char)Next();
            break;
        case 3: // cut the file
            length = Next() % (sizeof Work + 1);
            break;
        default: // break the magic now and then
            if (Next() % 8 == 0)
                Work[Next() % 3] ^= 1;
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    const long variants = argc > 1 ? atol(argv[1]) : 100000;
    MakeSeed();
    int fd = memfd_create("package", 0);
    static unsigned char prefix[HeaderOffset];
    PackageInfo* p = static_cast<PackageInfo*>(calloc(1, sizeof(PackageInfo)));
    long runs = 0, accepted = 0;
    while (runs < variants) {
        long length;
        Mutate(length);
        if (ftruncate(fd, 0) != 0 || pwrite(fd, prefix, sizeof prefix, 0) != long(sizeof prefix) ||
            pwrite(fd, Work, length, HeaderOffset) != length)
            return 2;
        memset(p, 0, sizeof *p);
        if (ReadFixedHeader(fd, *p) == ReadOk) {
            if (ReadTexts(fd, HeaderOffset + length, *p) == ReadOk) {
                ++accepted;
                // Every accepted package has its texts terminated and the cabinet inside the file.
                if (strlen(p->title) > 3 * 255 || CabinetOffset(*p) > HeaderOffset + length)
                    return 1;
            }
            free(p->description);
            free(p->licence);
        }
        ++runs;
    }
    printf("%ld variants, %ld accepted\n", runs, accepted);
    free(p);
    close(fd);
    return runs > 0 ? 0 : 1;
}
