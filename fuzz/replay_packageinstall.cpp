// Replays the package installation corpus through the fuzz entry.
#include "fuzz/corpusreplay.h"
#include "fuzz/packageinstallfuzz.h"

int main(int argc, char **argv)
{
    return replayCorpus(argc, argv, fuzzPackageInstall);
}
