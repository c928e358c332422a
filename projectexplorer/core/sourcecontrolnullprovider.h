/*
 * Gives each operation of the provider interface an inert body, so that a derived class compiles
 * with only the overrides it needs. Text answers are empty literals, not null, and their static
 * storage keeps them valid beyond the next call. Text lists and the connection record are left as
 * they came, while a status record and an entry count are reset.
 */
#pragma once

#include "projectexplorer/core/sourcecontrolinterface.h"

// A provider that owns no working copy and answers every call with
// failure or nothing (a passed status record is emptied). Providers that
// offer only some operations derive from it and override those; it needs
// nothing of the IDE but the interface header.
class NullSourceControlProvider : public SourceCodeControlSystemInterface
{
public:
    void initialise(SourceCodeControlSystemProviderInterfaceHelpers *) override {}
    bool isWorkingCopy(const char *, SourceControlConnectionInfo &) override { return false; }
    void setProperty(const char *, const char *) override {}
    bool checkLogin(const SourceControlLogin &) override { return false; }
    bool connect(const SourceControlLogin &, const SourceControlConnectionInfo &) override { return false; }
    void disconnect() override {}
    bool supportsLocking() override { return false; }
    void refresh() override {}
    bool getStatus(const char *, SourceControlFileStatus *status) override
    {
        // The caller may pass null when it wants only the answer. Otherwise the flags become 0 and
        // the four texts null, so a record reused after a modified file (0x4) does not carry that
        // flag over to this one.
        if (status)
            *status = SourceControlFileStatus{};
        return false;
    }
    bool add(const char *) override { return false; }
    bool fileSaved(const char *) override { return false; }
    bool update(const char *) override { return false; }
    bool exportFile(const char *, const char *, const char *) override { return false; }
    bool revert(const char *) override { return false; }
    bool lock(const char *, const char *) override { return false; }
    bool unlock(const char *) override { return false; }
    bool resolved(const char *) override { return false; }
    bool commit(const char *, const char *) override { return false; }
    void merged(const char *, const char *) override {}
    bool remove(const char *) override { return false; }
    const char *explorerRoot() override { return ""; }
    bool refreshDirectory(const char *) override { return false; }
    bool listDirectory(const char *, int, int &count) override
    {
        // Set despite the false answer, so that a loop of count calls to nextEntry runs zero
        // times.
        count = 0;
        return false;
    }
    const char *nextEntry() override { return ""; }
    bool makeDirectory(const char *, const char *) override { return false; }
    const char *lastCommand() override { return ""; }
    const char *lastOutput() override { return ""; }
    // The frame succeeds although the single operations fail: a derived provider that overrides
    // only commit, say, need not override this pair as well to let a framed commit go ahead.
    bool beginMultiple() override { return true; }
    bool endMultiple() override { return true; }
    void extraCommands(SourceControlTextList &) override {}
    bool runExtraCommand(const char *) override { return false; }
    const char *branches(SourceControlTextList &) override { return ""; }
    bool createBranch(const char *) override { return false; }
    bool deleteBranch(const char *) override { return false; }
    bool switchBranch(const char *) override { return false; }

protected:
    // Not virtual, and protected as in the base: code outside cannot delete through this type, so
    // a derived provider has to be freed as its own type.
    ~NullSourceControlProvider() = default;
};
