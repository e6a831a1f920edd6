// vellorin-datamaker [--full] FOLDER      makes the demo set in FOLDER/Bin
// vellorin-datamaker --check-list FILE [--full]
//                                         writes the client's check list of that set
#include <cstdio>
#include <cstring>
#include <string>

#include "datamaker.h"
#include "sound_assets.h"

// Exits with 2 for unusable arguments, 1 when writing fails and 0 on success.
int main(int argc, char** argv)
{
    bool full = false;
    const char* listFile = nullptr;
    const char* folder = nullptr;
    // Options and folder may come in either order. A trailing --check-list without a file name, or
    // a second folder, fits none of the earlier branches and is reported as unknown.
    for (int i = 1; i < argc; i++) {
        if (!std::strcmp(argv[i], "--full"))
            full = true;
        else if (!std::strcmp(argv[i], "--check-list") && i + 1 < argc)
            listFile = argv[++i];
        else if (argv[i][0] != '-' && !folder)
            folder = argv[i];
        else {
            std::fprintf(stderr, "unknown argument: %s\n", argv[i]);
            return 2;
        }
    }
    // Handled before the folder check, because this mode needs no folder: the set is built just to
    // list its sizes.
    if (listFile) {
        dm::DataSet set;
        dm::buildDemoSet(set, full);
        if (!dm::writeCheckList(set.sizes(), listFile)) {
            std::fprintf(stderr, "cannot write %s\n", listFile);
            return 1;
        }
        return 0;
    }
    if (!folder) {
        std::fprintf(stderr, "usage: vellorin-datamaker [--full] FOLDER | --check-list FILE [--full]\n");
        return 2;
    }
    std::vector<dm::FileSize> sizes;
    if (dm::makeDemoSet(folder, full, &sizes) != 0) {
        std::fprintf(stderr, "cannot write the set into %s\n", folder);
        return 1;
    }
    // Runs only once the data set has been written, so a failure here leaves those files in place.
    if (!writeSoundAssets(std::string(folder) + "/Bin")) {
        std::fprintf(stderr, "cannot write the sound files into %s/Bin\n", folder);
        return 1;
    }
    // The sound files are written separately and are not part of this sum or of the file count
    // printed below.
    uint64_t total = 0;
    for (const auto& s : sizes)
        total += s.size;
    std::printf("%s set written to %s/Bin: %zu data files, %llu bytes\n", full ? "full-scale" : "demo", folder,
                sizes.size(), (unsigned long long)total);
    return 0;
}
