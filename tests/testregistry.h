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

// The web engine's flags for a test (QTWEBENGINE_CHROMIUM_FLAGS): CI runs
// the tests as root, where Chromium insists on running without its sandbox;
// offscreen there is no GPU. The pages reach no host but the tests' own web
// servers, which listen on an address of the loopback network the engine
// is told to let through (webtest::webServerAddress).
inline constexpr char webEngineTestFlags[] = "--no-sandbox --disable-gpu --proxy-bypass-list=127.0.0.2";

} // namespace tessarytest
