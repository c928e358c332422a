// A source-control provider for the tests, built as a plug-in library in
// three forms: a full provider (TEST_PROVIDER_FULL), one whose allocation
// answers null (TEST_PROVIDER_NULL) and one without the allocation function
// (neither). It knows only the interface headers of the IDE.
//
// Every call is appended as one line to the file named by the environment
// variable TESTSCPROVIDER_LOG: "<serial> <call> <arguments>", the serial
// counting the provider objects of the library from 1. Answers are
// scripted through the environment:
//   TESTSCPROVIDER_OWNERS  serials (",1,2,") whose isWorkingCopy answers true
//   TESTSCPROVIDER_EXTRA   the extra command that succeeds
//   TESTSCPROVIDER_COMMAND the command run by runExtraCommand, words split at '|'

#include "projectexplorer/core/sourcecontrolnullprovider.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

void record(int serial, const std::string &line)
{
    const char *path = std::getenv("TESTSCPROVIDER_LOG");
    if (!path)
        return;
    if (FILE *file = std::fopen(path, "a")) {
        std::fprintf(file, "%d %s\n", serial, line.c_str());
        std::fclose(file);
    }
}

#ifdef TEST_PROVIDER_FULL
std::string text(const char *value)
{
    return value ? value : "(null)";
}

int objects = 0;

class TestProvider final : public NullSourceControlProvider
{
public:
    TestProvider() : serial(++objects) {}
    ~TestProvider() = default;

    void initialise(SourceCodeControlSystemProviderInterfaceHelpers *given) override
    {
        helpers = given;
        record(serial, "initialise");
    }
    bool isWorkingCopy(const char *directory, SourceControlConnectionInfo &info) override
    {
        record(serial, "isWorkingCopy " + text(directory));
        const char *owners = std::getenv("TESTSCPROVIDER_OWNERS");
        const std::string mark = "," + std::to_string(serial) + ",";
        if (!owners || !std::strstr(owners, mark.c_str()))
            return false;
        info.workingCopyRoot = directory;
        info.repositoryRoot = "svn://host/repo";
        info.repositoryPath = "trunk";
        return true;
    }
    void setProperty(const char *key, const char *value) override
    {
        record(serial, "setProperty " + text(key) + "=" + text(value));
    }
    const char *lastCommand() override { return command.c_str(); }
    const char *lastOutput() override { return output.c_str(); }
    void extraCommands(SourceControlTextList &names) override
    {
        names.push_back("Cleanup");
        names.push_back("Caf\xe9");
    }
    // Runs the scripted command through the host and answers whether the
    // name is the scripted one and the command succeeded.
    bool runExtraCommand(const char *name) override
    {
        record(serial, "runExtraCommand " + text(name));
        helpers->log("extra command asked");
        const char *script = std::getenv("TESTSCPROVIDER_COMMAND");
        std::string words = script ? script : "true";
        std::vector<std::string> parts;
        for (std::size_t start = 0;;) {
            const std::size_t bar = words.find('|', start);
            parts.push_back(words.substr(start, bar - start));
            if (bar == std::string::npos)
                break;
            start = bar + 1;
        }
        SourceControlTextList arguments;
        command.clear();
        for (const std::string &part : parts) {
            arguments.push_back(part.c_str());
            command += (command.empty() ? "" : " ") + part;
        }
        const int status = helpers->runCommand(arguments, nullptr);
        output.clear();
        for (const char *line : helpers->outputLines())
            output += std::string(line) + "\n";
        const char *wanted = std::getenv("TESTSCPROVIDER_EXTRA");
        return status == 0 && wanted && std::strcmp(wanted, name) == 0;
    }

    const int serial;

private:
    SourceCodeControlSystemProviderInterfaceHelpers *helpers = nullptr;
    std::string command;
    std::string output;
};
#endif

} // namespace

extern "C" {

#if defined(TEST_PROVIDER_FULL)
__attribute__((visibility("default"))) SourceCodeControlSystemInterface *AllocateSourceCodeControlSystemInterface()
{
    auto *provider = new TestProvider;
    record(provider->serial, "allocate");
    return provider;
}
#elif defined(TEST_PROVIDER_NULL)
__attribute__((visibility("default"))) SourceCodeControlSystemInterface *AllocateSourceCodeControlSystemInterface()
{
    record(0, "allocate");
    return nullptr;
}
#endif

__attribute__((visibility("default"))) void ReleaseSourceCodeControlSystemInterface(
    SourceCodeControlSystemInterface *interface)
{
#ifdef TEST_PROVIDER_FULL
    auto *provider = static_cast<TestProvider *>(interface);
    record(provider ? provider->serial : 0, "release");
    delete provider;
#else
    record(0, interface ? "release object" : "release null");
#endif
}

} // extern "C"
