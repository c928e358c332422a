#pragma once

#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

// What the command line asks of every conversion: the entry point fills one
// before the first input is converted and hands it, read-only, to every
// importer.
struct ConverterOptions
{
    // Wildcard patterns (support/wildcard.h): case-sensitive, whole text.
    QList<QRegularExpression> definitionFilters;
    QList<QRegularExpression> fileFilters;
    QString executableTemplate;
    QString libraryTemplate;
    QString projectTemplatesPath = defaultProjectTemplatesPath();
    // What "-templatesfile" and "-addtemplatesfile" put into the path: each
    // value with the option that gave it ("-templatesfile" drops the earlier
    // ones along with the path they extended).
    struct TemplatesFileOption
    {
        QString option;
        QString value;
    };
    QList<TemplatesFileOption> templatesFileOptions;
    QStringList extraDefinitions;
    QStringList extraIncludeDirectories;
    // "property=value" texts, checked when they were read.
    QStringList extraProperties;
    bool expandTemplates = false;
    // "-verbose": progress lines beyond the project names.
    bool verbose = false;

    // The installation's template files: also the ones the IDE expands a
    // solution's templated projects from when it opens it.
    static QString defaultProjectTemplatesPath();
};

// True when a pattern of the list matches the whole text; an empty list
// filters out nothing.
bool isFilteredOut(const QList<QRegularExpression> &filters, const QString &text);

// Splits "property=value" at its first '='. False (outputs untouched) when
// the text has no '=' or nothing before it.
bool splitPropertySetting(const QString &setting, QString &property, QString &value);
