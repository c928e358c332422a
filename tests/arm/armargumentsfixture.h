#pragma once

// A project under a recording tool chain, with the lower layers' settings
// that the ARM argument builders read registered as plain definitions, and
// helpers that set values and split expected argument texts.

#include "armplatformfixture.h"

#include <QStringList>
#include <QTest>

#include <memory>
#include <vector>

struct ARMArgumentsFixture
{
    RecordingHost host;
    std::vector<std::unique_ptr<PropertyClass>> layerDefinitions;
    std::unique_ptr<ARMPlatformProjectSystem> part;
    ProjectElement *project = nullptr;
    const QString configuration = QStringLiteral("Debug");

    explicit ARMArgumentsFixture(bool cortexMOnly = false)
    {
        // The lower layers' definitions the platform reads, with the
        // defaults those layers give them.
        const std::pair<const char *, const char *> layer[] = {
            {"arm_linker_no_enum_size_warning", "No"}, {"arm_linker_no_wchar_size_warning", "No"},
            {"arm_linker_variant", "GNU"},             {"arm_unwind_tables", "No"},
            {"cpp_enable_exceptions", "No"},           {"use_external_gcc", "No"},
            {"link_include_standard_libraries", "Yes"}, {"use_compiler_driver", "No"},
            {"use_clang_not_gcc", "No"},
        };
        for (const auto &[key, defaultValue] : layer) {
            layerDefinitions.push_back(testDefinition(QString::fromLatin1(key), PropertyClass::String,
                                                      QString::fromLatin1(defaultValue)));
            host.tree.system.addPropertyClass(layerDefinitions.back().get());
        }
        part = std::make_unique<ARMPlatformProjectSystem>(&host, cortexMOnly);
        project = host.tree.add(host.tree.solution, QStringLiteral("project"), QStringLiteral("P"));
    }

    // Sets the value on the project in "Common".
    void set(const QString &key, const QString &value)
    {
        host.tree.set(project, QStringLiteral("Common"), key, value);
    }
    // "key=value" texts separated by ';'.
    void setAll(const QString &settings)
    {
        for (const QString &setting : settings.split(u';', Qt::SkipEmptyParts)) {
            const qsizetype at = setting.indexOf(u'=');
            set(setting.left(at).trimmed(), setting.mid(at + 1));
        }
    }
};

// Expected argument lists are written with ' ' between the arguments.
inline QStringList arguments(const char *text)
{
    return QString::fromLatin1(text).split(u' ', Qt::SkipEmptyParts);
}

// The tables of argument lists by settings: each adds its columns,
// "settings" (as setAll() takes them), "full" where the builder tells a full
// list from a clear one, and "expected" (as arguments() takes it), and gives
// back what adds a row.
using ArgumentsRow = void (*)(const char *name, const QString &settings, const char *expected);
using FullArgumentsRow = void (*)(const char *name, const QString &settings, bool full, const char *expected);

inline ArgumentsRow argumentsTable()
{
    QTest::addColumn<QString>("settings");
    QTest::addColumn<QStringList>("expected");
    return [](const char *name, const QString &settings, const char *expected) {
        QTest::newRow(name) << settings << arguments(expected);
    };
}

inline FullArgumentsRow fullArgumentsTable()
{
    QTest::addColumn<QString>("settings");
    QTest::addColumn<bool>("full");
    QTest::addColumn<QStringList>("expected");
    return [](const char *name, const QString &settings, bool full, const char *expected) {
        QTest::newRow(name) << settings << full << arguments(expected);
    };
}
