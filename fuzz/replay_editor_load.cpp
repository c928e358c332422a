// Replays the editor-load corpus through the fuzz entry.
#include "fuzz/corpusreplay.h"
#include "fuzz/editor_loadfuzz.h"

int main(int argc, char **argv)
{
    return replayCorpus(argc, argv, fuzzEditorLoad);
}
