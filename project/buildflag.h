#pragma once

// The flag word of a build request and of every planned job. The request's
// bits travel unchanged to each job and to the step generator; planning adds
// the job kind and the job's step count.
//
// Some bits have two names: the step generator reads them one way and the
// build engine another, and both readings are in use. The names are scoped
// (BuildFlag::Clean) and convert to int: flag words are plain ints.
namespace BuildFlag {
enum Flag : int {
    Clean = 0x1,               // delete the outputs instead of building them
    Rebuild = 0x2,             // treat every output as out of date
    NoBuild = 0x4,             // with Clean: clean only; without: only check
    Quiet = 0x8,               // do not say why an output is out of date
    NoRecurse = 0x10,          // the element alone, not its children
    Analyze = 0x40,            // run the static-analysis steps instead
    IgnoreMissingSource = 0x80,
    KeepGoing = 0x80,          // go on after a failed job
    UnityFileThroughBuilder = 0x200,
    CreateBuildDirectories = 0x200, // a directory job per project
    NoUnityBuild = 0x400,
    ShowCommandLines = 0x800,  // the step runner echoes each command
    MainJob = 0x2000,          // set by planning only
    EndJob = 0x4000,           // set by planning only
};
} // namespace BuildFlag

// The step count that planning keeps in bits 16 to 31 of a job's flags.
constexpr int buildFlagStepShift = 16;

constexpr int buildStepCountOf(int flags)
{
    return int(unsigned(flags) >> buildFlagStepShift);
}

constexpr int withBuildStepCount(int flags, int steps)
{
    return int((unsigned(flags) & 0xFFFFu) | (unsigned(steps) << buildFlagStepShift));
}
