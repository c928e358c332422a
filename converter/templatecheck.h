#pragma once

// What a conversion tells about the project templates it names, before it
// starts. With "-expand-templates": a template file given on the command
// line that names no file or does not read (one cut short or no XML
// included), and a file of the installation that does not read. Without
// it: a template named by "-executable-template" or "-library-template"
// that the installation's files (ConverterOptions::defaultProjectTemplatesPath,
// which the IDE searches when it opens the solution) and the built-in
// templates do not hold, with the file of "-templatesfile" or
// "-addtemplatesfile" that does hold it, since the IDE never reads those.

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
