// Replays the editor-snippet corpus through the fuzz entry.
#include "fuzz/corpusreplay.h"
#include "fuzz/editor_snippetfuzz.h"

int main(int argc, char **argv)
{
    return replayCorpus(argc, argv, fuzzEditorSnippet);
}
