#include "projectexplorer/tree/sourcecontrolproperties.h"

#include "projectexplorer/core/sourcecontrolstatus.h"
#include "project/propertyclass.h"
#include "project/propertyvalue.h"
#include "support/productidentity.h"

const QList<const PropertyClass *> &sourceControlPropertyDefinitions()
{
    // Made once and kept for the process, since the properties window refers
    // to them: the list is never destroyed, so that the definitions stay
    // reachable to the end instead of being lost when static data goes.
    static const QList<const PropertyClass *> *const definitions = new QList<const PropertyClass *>([] {
        const QString product = QString::fromLatin1(ideFamilyName());
        const struct {
            const char *name;
            PropertyClass::Type type;
            QString title;
            QString help;
        } rows[] = {
            {"sccs_provider_name", PropertyClass::String, "Provider", "The source control provider"},
            {"sccs_status", PropertyClass::String, product + QStringLiteral(" Status"),
             QStringLiteral("The source control status of the local file as viewed by ") + product + QLatin1Char('.')},
            {"sccs_provider_status", PropertyClass::String, "Provider Status",
             "The source control status of the local file reported by the provider."},
            {"sccs_locked", PropertyClass::Boolean, "Status: Locked?", "Is the file locked in the repository?"},
            {"sccs_in_conflict", PropertyClass::Boolean, "Status: In Conflict?",
             "Does the local file conflict with updates received?"},
            {"sccs_update_available", PropertyClass::Boolean, "Status: Update Available?",
             "Is there a more recent copy in the repository?"},
            {"sccs_different", PropertyClass::Boolean, "Status: Modified?",
             "Does the local file differ from the repository?"},
            {"sccs_file_path", PropertyClass::String, "Path: Repository", "The item's path in the repository."},
            {"sccs_working_file_path", PropertyClass::String, "Path: Working Copy",
             "The item's path in the working copy."},
            {"sccs_relative_file_path", PropertyClass::String, "Path: Relative",
             "The item's path relative to the repository root."},
            {"sccs_local_revision", PropertyClass::String, "Revision: Local", "The local revision of the file."},
            {"sccs_remote_revision", PropertyClass::String, "Revision: Remote", "The remote revision of the file."},
            {"sccs_last_author", PropertyClass::String, "Last Author", "The author of the last check in or commit."},
        };
        QList<const PropertyClass *> made;
        for (const auto &row : rows) {
            auto *definition = new PropertyClass(QString::fromLatin1(row.name), row.type, QStringLiteral("Source Control"),
                                                 QStringLiteral("(Source Control Status)"), row.title, row.help,
                                                 QString(), 0);
            definition->setReadOnly(true);
            made.append(definition);
        }
        return made;
    }());
    return *definitions;
}

void appendSourceControlValues(PropertyValueList &list, const SourceControlStatus &record,
                               const SourceControlStatusContext &context)
{
    const QList<const PropertyClass *> &definitions = sourceControlPropertyDefinitions();
    for (const auto &[key, text] : sourceControlStatusValues(record, context)) {
        for (const PropertyClass *definition : definitions) {
            if (definition->name() != key)
                continue;
            auto value = std::make_unique<SimplePropertyValue>(definition, text);
            value->setReadOnly(true);
            list.append(std::move(value));
            break;
        }
    }
}
