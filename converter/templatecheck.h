#pragma once

// What a conversion tells about the project templates it names, before it
// starts: a template file given on the command line that names no file or
// does not read, a template file of the installation that does not read,
// and a template named by "-executable-template" or "-library-template"
// that none of the files nor the built-in templates hold (without
// "-expand-templates" the solution would only fail when the IDE opens it;
// with it the expansion itself fails).

#include <QList>
#include <QString>
#include <QStringList>

struct ConverterOptions;
struct ProjectTemplateSource;
class MacroTable;

// The warnings, each without the "warning: " in front, in the order of the
// path list and then of the options.
QStringList templateWarnings(const ConverterOptions &options, MacroTable &macros);

// Where templates were looked for, for a message about one not found:
// "a.xml, the built-in templates", then "; missing: " and the files named
// that are not there, then "; unreadable: " and those that did not read.
QString templateSearchSummary(const QList<ProjectTemplateSource> &sources);
