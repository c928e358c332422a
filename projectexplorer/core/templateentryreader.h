#pragma once

// Reads the offerable templates of loaded template files into entries, and
// makes the built-in empty-solution entry. The main window decides which
// templates are excluded and which packages are installed.

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class ProjectTemplateEntry;
class ProjectTemplates;

struct TemplateEntryHooks
{
    // (name, type, template name): true leaves the template out.
    std::function<bool(const QString &, const QString &, const QString &)> isExcluded;
    // Whether a package of exactly that name is installed.
    std::function<bool(const QString &)> isPackageInstalled;
};

using TemplateEntryList = std::vector<std::unique_ptr<ProjectTemplateEntry>>;

// Appends one entry per caption part, or one per CPU or board template, in
// the templates' order.
void loadTemplateEntries(ProjectTemplates &templates, const TemplateEntryHooks &hooks, TemplateEntryList &entries);
std::unique_ptr<ProjectTemplateEntry> emptySolutionEntry(ProjectTemplates *templates);
