// Replays the frame-buffer decoder corpus through the fuzz entry.
#include "fuzz/corpusreplay.h"
#include "fuzz/framebufferdecodefuzz.h"

int main(int argc, char **argv)
{
    return replayCorpus(argc, argv, fuzzFrameBufferDecode);
}
