#include "fuzz/idelinksfuzz.h"

#include "mainwindow/studiowindow/linkclassification.h"
#include "settings/macros/macrotable.h"
#include "support/installation.h"

#include <QUrl>

#include <cstdlib>

namespace {

const MacroTable &fuzzMacros()
{
    static MacroTable *table = [] {
        setInstallDirectory(executablePath(), 1);
        auto *made = new MacroTable; // lives for the process, as libFuzzer runs
        made->setSystemMacro(QStringLiteral("StudioDir"), installDirectory().toString());
        made->setSystemMacro(QStringLiteral("Loop"), QStringLiteral("$(Loop)$(Loop)"));
        made->setGlobalMacro(QStringLiteral("Project"), QStringLiteral("project://$(StudioDir)/a.kwp"));
        return made;
    }();
    return *table;
}

void check(bool holds)
{
    if (!holds)
        std::abort();
}

} // namespace

int fuzzIdeLinks(const std::uint8_t *data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const MacroTable &macros = fuzzMacros();
    const LinkAction trusted = classifyLink(text, LinkOrigin::Trusted, &macros);
    const LinkAction untrusted = classifyLink(text, LinkOrigin::Untrusted, &macros);
    check(!trusted.refused && trusted.kind != LinkAction::OpenInEditor);
    check(untrusted.refused == runsCommands(untrusted.kind));
    // The same reading either way; only a file opened by type narrows to
    // an editor.
    const bool narrowed = trusted.kind == LinkAction::OpenFileByType && untrusted.kind == LinkAction::OpenInEditor;
    check(narrowed || untrusted.kind == trusted.kind);
    check(untrusted.target == trusted.target && untrusted.packages == trusted.packages);
    // A package page's link reads as a trusted one; it is refused only as
    // one that runs something.
    const LinkAction package = classifyLink(text, LinkOrigin::PackagePage, &macros);
    check(package.kind == trusted.kind && package.target == trusted.target && package.packages == trusted.packages);
    check(!package.refused || runsCommands(package.kind));
    linkProtocol(text);
    const QString scheme = QUrl(text).scheme();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        check(pageLinkOrigin(text) == LinkOrigin::Untrusted);
    return 0;
}
