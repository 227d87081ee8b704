// Mutates whole packages (header, texts, cabinet headers, file table and data) and runs each one
// through the launcher from start to clean-up: reading, checks, extraction, deletion. A fixed
// number of seeded cases, each in a fresh folder and under an alarm. Fails on a crash, a hang, a
// leaked handle, or anything written or changed outside the case's folder; links planted in the
// temporary folder point outside, so following one shows up as a change there.
//   setzling_fuzz_package [cases] [seed]
#include "CabinetWriter.h"
#include "install/Flow.h"
#include "package/PackageInfo.h"
#include "package/Scramble.h"
#include "platform/Host.h"

#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <limits.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

typedef std::vector<unsigned char> Bytes;

unsigned long long State;
unsigned Next() {
    State ^= State << 13;
    State ^= State >> 7;
    State ^= State << 17;
    return unsigned(State >> 11);
}
unsigned Below(unsigned n) {
    return n ? Next() % n : 0;
}

// The launcher's windows, played by a user who agrees, installs and closes; prompts are cancelled.
class FuzzHost final : public Host {
public:
    int Message(const char*, const char*, int) override { return AnswerCancel; }
    bool IsAdministrator() override { return true; }
    void Terminate(int) override {}
    int RunMainWindow() override {
        ended = -1;
        MainOnOpen();
        for (int id : {IdButton1, IdButton2})
            if (ended < 0)
                MainCommand(id);
        return ended;
    }
    void SetText(int, const char*) override {}
    void EnableControl(int, bool) override {}
    void RemoveControl(int) override {}
    void EndMainWindow(int result) override { ended = result; }
    void PressButton(int) override {}
    void PumpMessages() override {}
    int RunLicenceDialog(const char*) override { return 1; }

private:
    int ended = -1;
};

// ---- the seeds: plain packages, split into header, texts and cabinet

struct Package {
    Bytes header, texts, cabinet;
};

void Put(Bytes& b, size_t at, int bytes, unsigned v) {
    for (int i = 0; i < bytes && at + i < b.size(); ++i)
        b[at + i] = (unsigned char)(v >> (8 * i));
}
unsigned Le(const Bytes& b, size_t at, int bytes) {
    unsigned v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = v << 8 | (at + i < b.size() ? b[at + i] : 0);
    return v;
}

Package MakeSeed(CabinetWriter::Compression compression) {
    CabinetWriter w;
    const char* names[] = {"demo.inf", "victim.txt", "sub\\x.txt", "tree\\docs\\guide.txt"};
    for (int i = 0; i < 4; ++i) {
        CabinetWriter::Entry e;
        e.name = QString::fromLatin1(names[i]);
        for (int j = 0; j < 300 + 9000 * i; ++j)
            e.data.append(char(j % 251 < 200 ? 'a' + j % 7 : j * 13));
        e.modified = QDateTime(QDate(2010, 6, 7), QTime(8, 9, 10));
        e.readOnly = i == 3;
        w.Add(e);
    }
    QString error;
    const QByteArray cab = w.Write(compression, &error);
    Package p;
    p.cabinet.assign(cab.begin(), cab.end());
    const char* texts[] = {"Fuzz", "demo.inf", "Info", "Beschreibung", "Lizenz"};
    p.header.assign(HeaderSize, 0);
    memcpy(p.header.data(), "MRI", 3);
    const int lengthFields[] = {HdrTitleLength, HdrInfNameLength, HdrInfoTextLength,
                                HdrDescriptionLength, HdrLicenceLength};
    for (int i = 0; i < 5; ++i) {
        Bytes t(texts[i], texts[i] + strlen(texts[i]));
        if (i >= 2)
            scramble::XorText(t.data(), int(t.size()));
        p.texts.insert(p.texts.end(), t.begin(), t.end());
        Put(p.header, lengthFields[i], i >= 3 ? 4 : 1, unsigned(t.size()));
    }
    p.header[HdrInteractive] = 1;
    p.header[HdrScrambled] = 1;
    return p;
}

// ---- mutations, most of them aimed at one structure of the package

const unsigned Interesting[] = {0,      1,      2,       7,          8,           0x7F,
                                0x80,   0xFF,   0x100,   0x7FFF,     0x8000,      0xFFFD,
                                0xFFFE, 0xFFFF, 0x10000, 0x7FFFFFFF, 0x80000000u, 0xFFFFFFFFu};

unsigned AnInterestingValue() {
    return Interesting[Below(sizeof Interesting / sizeof *Interesting)];
}

void MutateField(Bytes& b, size_t at, int bytes) {
    if (Next() & 1)
        Put(b, at, bytes, AnInterestingValue());
    else
        Put(b, at, bytes, Le(b, at, bytes) + Below(9) - 4);
}

void MutateByte(Bytes& b, size_t from, size_t to) {
    if (to > b.size())
        to = b.size();
    if (from >= to)
        return;
    const size_t at = from + Below(unsigned(to - from));
    static const char names[] = "\\/.:\0a";
    switch (Below(3)) {
    case 0:
        b[at] = (unsigned char)Next();
        break;
    case 1:
        b[at] ^= (unsigned char)(1u << Below(8));
        break;
    default:
        b[at] = (unsigned char)names[Below(sizeof names - 1)];
    }
}

void Mutate(Package& p, bool& fixSize) {
    Bytes& c = p.cabinet;
    const size_t files = Le(c, 16, 4), data = Le(c, 36, 4);
    for (int n = 1 + Below(4); n > 0; --n) {
        switch (Below(12)) {
        case 0: // header switches and short lengths
            p.header[3 + Below(HdrTotalSize - 3)] = (unsigned char)(Next() & 1 ? Next() : 1);
            break;
        case 1: // long lengths and the total size
        {
            static const int fields[] = {HdrDescriptionLength, HdrLicenceLength, HdrTotalSize};
            MutateField(p.header, fields[Below(3)], 4);
            break;
        }
        case 2:
            if (!p.texts.empty())
                MutateByte(p.texts, 0, p.texts.size());
            break;
        case 3: // cabinet header fields
        {
            static const int fields[] = {8, 16, 24, 25, 26, 28, 30, 32, 34};
            static const int sizes[] = {4, 4, 1, 1, 2, 2, 2, 2, 2};
            const int i = int(Below(9));
            MutateField(c, fields[i], sizes[i]);
            break;
        }
        case 4: // the folder: data offset, block count, compression with its window
        {
            static const int fields[] = {36, 40, 42};
            static const int sizes[] = {4, 2, 2};
            const int i = int(Below(3));
            if (i == 2 && Next() & 1)
                Put(c, 42, 2, Below(4) | Below(32) << 8);
            else
                MutateField(c, fields[i], sizes[i]);
            break;
        }
        case 5: // a field of a file entry: size, offset, folder index, date, time, attributes
        {
            // Earlier mutations may have cut the cabinet short of its table.
            const size_t end = std::min(data, c.size());
            size_t entry = files;
            for (unsigned k = Below(4); k > 0 && entry + 16 < end; --k)
                entry += 16 + strnlen((const char*)c.data() + entry + 16, end - entry - 16) + 1;
            static const int fields[] = {0, 4, 8, 10, 12, 14};
            static const int sizes[] = {4, 4, 2, 2, 2, 2};
            const int i = int(Below(6));
            MutateField(c, entry + fields[i], sizes[i]);
            break;
        }
        case 6: // anywhere in the file table, names included
            MutateByte(c, files, data);
            break;
        case 7: // a data block header
        {
            size_t block = data;
            for (unsigned k = Below(3); k > 0 && block + 8 < c.size(); --k)
                block += 8 + Le(c, block + 4, 2);
            static const int fields[] = {0, 4, 6};
            static const int sizes[] = {4, 2, 2};
            const int i = int(Below(3));
            MutateField(c, block + fields[i], sizes[i]);
            break;
        }
        case 8: // compressed data
            MutateByte(c, data, c.size());
            break;
        case 9: // cut the cabinet
            c.resize(Below(unsigned(c.size()) + 1));
            break;
        case 10: // bytes in or out of the cabinet
        {
            const size_t at = Below(unsigned(c.size()) + 1), count = 1 + Below(16);
            if (Next() & 1)
                c.insert(c.begin() + at, count, (unsigned char)Next());
            else
                c.erase(c.begin() + at, c.begin() + std::min(c.size(), at + count));
            break;
        }
        default: // several bytes anywhere in the cabinet
            for (int k = 0; k < 8; ++k)
                MutateByte(c, 0, c.size());
        }
    }
    fixSize = Below(4) != 0;
}

// The stored package: the images in front, the cabinet scrambled with the key of the final size.
Bytes Store(const Package& p, bool fixSize) {
    Bytes out(p.header);
    out.insert(out.end(), p.texts.begin(), p.texts.end());
    const size_t cabinetAt = out.size();
    out.insert(out.end(), p.cabinet.begin(), p.cabinet.end());
    if (fixSize)
        Put(out, HdrTotalSize, 4, unsigned(HeaderOffset + out.size()));
    const int totalSize = int(Le(out, HdrTotalSize, 4));
    if (out[HdrScrambled])
        for (size_t i = cabinetAt; i < out.size(); ++i)
            out[i] ^= scramble::CabinetKey(totalSize);
    return out;
}

// ---- the case folder and what must stay as it is

std::string Root;
long CurrentCase = -1;

void Say(const char* text) {
    ssize_t ignored = write(2, text, strlen(text));
    (void)ignored;
}

void SayCase(const char* what) {
    char text[96];
    snprintf(text, sizeof text, "case %ld: %s\n", CurrentCase, what);
    Say(text);
}

void OnAlarm(int) {
    SayCase("no end within its time");
    _exit(3);
}

void OnCrash(int signal) {
    SayCase("crashed");
    raise(signal); // the handler was reset: ends the process with the signal
}

void Fail(const char* what, const std::string& path) {
    fprintf(stderr, "case %ld: %s: %s\n", CurrentCase, what, path.c_str());
    exit(1);
}

int RemoveOne(const char* path, const struct stat*, int type, struct FTW*) {
    return type == FTW_DP ? rmdir(path) : unlink(path);
}

// Depth first and never through a link (FTW_PHYS).
void RemoveTree(const std::string& path) {
    if (nftw(path.c_str(), RemoveOne, 16, FTW_PHYS | FTW_DEPTH) != 0)
        Fail("cannot remove", path);
}

// A listing with each entry's kind, size, mode and modification time: any change shows.
std::set<std::string> Listing(const std::string& folder, bool deep = false) {
    std::set<std::string> names;
    DIR* d = opendir(folder.c_str());
    if (!d)
        return names;
    while (struct dirent* e = readdir(d)) {
        const std::string name = e->d_name;
        if (name == "." || name == "..")
            continue;
        struct stat st;
        const std::string path = folder + "/" + name;
        char line[512];
        if (lstat(path.c_str(), &st) != 0)
            Fail("cannot stat", path);
        snprintf(line, sizeof line, "%s %o %lld %lld.%09ld", name.c_str(), unsigned(st.st_mode),
                 (long long)st.st_size, (long long)st.st_mtim.tv_sec, st.st_mtim.tv_nsec);
        names.insert(line);
        if (deep && S_ISDIR(st.st_mode))
            for (const std::string& inner : Listing(path, true))
                names.insert(name + "/" + inner);
    }
    closedir(d);
    return names;
}

bool IsOneOf(const std::string& folder, std::set<std::string> allowed) {
    DIR* d = opendir(folder.c_str());
    if (!d)
        return true;
    bool ok = true;
    while (struct dirent* e = readdir(d)) {
        const std::string name = e->d_name;
        if (name != "." && name != ".." && !allowed.count(name))
            ok = false;
    }
    closedir(d);
    return ok;
}

// Writes data at offset; what lies in front stays a hole.
void WriteFile(const std::string& path, const Bytes& data, long offset = 0) {
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0 || ftruncate(fd, offset) != 0 ||
        pwrite(fd, data.data(), data.size(), offset) != ssize_t(data.size()))
        Fail("cannot write", path);
    close(fd);
}

void CopyFile(const std::string& from, const std::string& to) {
    FILE* in = fopen(from.c_str(), "rb");
    FILE* out = fopen(to.c_str(), "wb");
    if (!in || !out)
        Fail("cannot copy", from);
    char buffer[8192];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, in)) > 0;)
        fwrite(buffer, 1, n, out);
    fclose(in);
    fclose(out);
}

// Links inside the temporary folder that lead outside: the launcher must replace or refuse them.
void PlantLinks(const std::string& temp, unsigned mode) {
    const std::string bait = Root + "/bait";
    if (mode == 1 || mode == 3) {
        mkdir(temp.c_str(), 0700);
        if (symlink((bait + "/dir").c_str(), (temp + "sub").c_str()) != 0 ||
            symlink((bait + "/victim.txt").c_str(), (temp + "victim.txt").c_str()) != 0 ||
            symlink((bait + "/dir").c_str(), (temp + "tree").c_str()) != 0)
            Fail("cannot link", temp);
    } else if (mode == 2) { // the temporary folder itself
        std::string folder = temp.substr(0, temp.size() - 1);
        if (symlink((bait + "/dir").c_str(), folder.c_str()) != 0)
            Fail("cannot link", folder);
    }
}

int LowestFreeHandle() {
    int fd = dup(0);
    close(fd);
    return fd;
}

} // namespace

int main(int argc, char** argv) {
    const long cases = argc > 1 ? atol(argv[1]) : 1000;
    const unsigned long long seed = argc > 2 ? strtoull(argv[2], nullptr, 0) : 0x5E7211A6;

    const char* tmp = getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/setzling-fuzz-XXXXXX";
    char real[PATH_MAX];
    if (!mkdtemp(pattern.data()) || !realpath(pattern.c_str(), real))
        Fail("cannot make a folder", pattern);
    Root = real;

    // Outside the case: bait for links, the system folder with the library, an empty PATH.
    mkdir((Root + "/bait").c_str(), 0700);
    mkdir((Root + "/bait/dir").c_str(), 0700);
    WriteFile(Root + "/bait/victim.txt", Bytes(10, 'v'));
    mkdir((Root + "/system").c_str(), 0700);
    CopyFile(SETZLING_BIN_DIR "/Cabinet.dll", Root + "/system/Cabinet.dll");
    // Padded as a package carries it: a library of another size would be written anew.
    if (truncate((Root + "/system/Cabinet.dll").c_str(), LibraryImageSize) != 0)
        Fail("cannot pad", Root + "/system/Cabinet.dll");
    mkdir((Root + "/path").c_str(), 0700);
    const std::string caseFolder = Root + "/case", package = caseFolder + "/setup.run";
    const std::string temp = caseFolder + "/tmp/$Setzling.Tmp/";
    setenv("TMPDIR", (caseFolder + "/tmp").c_str(), 1);
    setenv("SETZLING_SYSTEM_DIR", (Root + "/system").c_str(), 1);
    setenv("PATH", (Root + "/path").c_str(), 1); // no installer: its start fails at once
    const std::set<std::string> outside = Listing(Root, true);

    struct sigaction sa = {};
    sa.sa_handler = OnAlarm;
    sigaction(SIGALRM, &sa, nullptr);
    sa.sa_handler = OnCrash;
    sa.sa_flags = SA_RESETHAND;
    for (int s : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT})
        sigaction(s, &sa, nullptr);

    const Package seeds[] = {MakeSeed(CabinetWriter::Compression::MsZip),
                             MakeSeed(CabinetWriter::Compression::None)};
    const int handles = LowestFreeHandle();
    long extracted = 0, refused = 0;
    FuzzHost host;
    for (CurrentCase = 0; CurrentCase < cases; ++CurrentCase) {
        State = seed ^ (0x9E3779B97F4A7C15ull * (unsigned long long)(CurrentCase + 1));
        for (int i = 0; i < 4; ++i)
            Next();
        Package p = seeds[Below(2)];
        bool fixSize = true;
        if (CurrentCase > 0)
            Mutate(p, fixSize); // case 0 is the seed as it is
        const Bytes stored = Store(p, fixSize);

        if (mkdir(caseFolder.c_str(), 0700) != 0 || mkdir((caseFolder + "/tmp").c_str(), 0700))
            Fail("cannot make", caseFolder);
        // The images in front of the header are never read: the library is in the system folder.
        WriteFile(package, stored, HeaderOffset);
        PlantLinks(temp, Below(8));
        if (chdir(caseFolder.c_str()) != 0)
            Fail("cannot enter", caseFolder);

        alarm(10);
        RunLauncher(host, package.c_str());
        alarm(0);
        Pkg.extractionOk ? ++extracted : ++refused;

        if (chdir(Root.c_str()) != 0)
            Fail("cannot enter", Root);
        if (!IsOneOf(caseFolder, {"setup.run", "tmp"}) ||
            !IsOneOf(caseFolder + "/tmp", {"$Setzling.Tmp"}))
            Fail("wrote outside its temporary folder", caseFolder);
        RemoveTree(caseFolder);
        if (Listing(Root, true) != outside)
            Fail("changed something outside its folder", Root);
        if (LowestFreeHandle() != handles)
            Fail("left a handle open", package);
    }
    ResetPackageInfo();
    RemoveTree(Root);
    printf("%ld cases, %ld extracted\n", cases, extracted);
    return extracted > 0 && refused > 0 ? 0 : 1; // both outcomes, or the mutations miss the mark
}
