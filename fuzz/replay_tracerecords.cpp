// Replays the trace-record corpus through the fuzz entry.
#include "fuzz/corpusreplay.h"
#include "fuzz/tracerecordsfuzz.h"

int main(int argc, char **argv)
{
    return replayCorpus(argc, argv, fuzzTraceRecords);
}
