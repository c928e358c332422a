// Replays the datasheet layout corpus through the fuzz entry.
#include "fuzz/corpusreplay.h"
#include "fuzz/datasheetlayoutfuzz.h"

int main(int argc, char **argv)
{
    return replayCorpus(argc, argv, fuzzDatasheetLayout);
}
