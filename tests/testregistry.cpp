#include "tests/testregistry.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tessarytest {
namespace {

// Filled by static initialisers of the test files, so made on first use.
std::map<std::string, TestMain> &registry()
{
    static std::map<std::string, TestMain> tests;
    return tests;
}

int usage(const char *program)
{
    std::fprintf(stderr, "usage: %s <topic> [Qt Test options]\ntopics:\n", program);
    for (const auto &[topic, main] : registry())
        std::fprintf(stderr, "  %s\n", topic.c_str());
    return 2;
}

} // namespace

TestRegistration::TestRegistration(const char *topic, TestMain main)
{
    registry().emplace(topic, main);
}

} // namespace tessarytest

int main(int argc, char *argv[])
{
    using namespace tessarytest;
    if (argc < 2)
        return usage(argv[0]);
    const auto test = registry().find(argv[1]);
    if (test == registry().end()) {
        std::fprintf(stderr, "%s: no test \"%s\"\n", argv[0], argv[1]);
        return usage(argv[0]);
    }
    // The name each test had as an executable of its own: temporary and
    // settings paths derived from it stay apart between tests that run at
    // the same time.
    const QString program = QFileInfo(QString::fromLocal8Bit(argv[0])).fileName();
    QCoreApplication::setApplicationName(program + QLatin1Char('_') + QString::fromUtf8(argv[1]));
    // A window a test shows may show a web page (the dashboard of the
    // Welcome perspective, ...): the engine reads its flags when it starts.
    // A test never writes the user's own settings and caches: without a
    // user-data root of its own it gets a throw-away one.
    std::optional<QTemporaryDir> userRoot;
    if (!qEnvironmentVariableIsSet("TESSARY_ROOT_USER_DIR")) {
        userRoot.emplace();
        if (userRoot->isValid())
            qputenv("TESSARY_ROOT_USER_DIR", QFile::encodeName(userRoot->path()));
    }
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", webEngineTestFlags);
    std::vector<char *> arguments{argv[0]};
    arguments.insert(arguments.end(), argv + 2, argv + argc);
    arguments.push_back(nullptr);
    return test->second(argc - 1, arguments.data());
}
