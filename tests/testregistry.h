#pragma once

// The tests of a folder form one executable: each test file registers its
// main function under its topic, and `tst_<folder> <topic> [Qt Test
// options]` runs that one test as its own executable did.

namespace tessarytest {

using TestMain = int (*)(int argc, char *argv[]);

// Registers `main` under `topic` (a static object of each test file).
class TestRegistration
{
public:
    TestRegistration(const char *topic, TestMain main);
};

} // namespace tessarytest
