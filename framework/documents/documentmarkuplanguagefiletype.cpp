#include "framework/documents/documentmarkuplanguagefiletype.h"

#include "icons/images.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "support/gui/guihost.h"
#include "support/path.h"

DocumentMarkupLanguageFileType::DocumentMarkupLanguageFileType(const QString &name, FileTypeHandler *handler)
    : FileType(name, false, View | Edit, Edit, true, handler, documentPixmap(), NoLanguage, QString())
{
}

int DocumentMarkupLanguageFileType::defaultAction() const
{
    if (!environmentSettings)
        return Edit;
    const EnvironmentPropertyValue *value =
        environmentSettings->setting(QStringLiteral("Environment/Default Document Markup Language Operation"));
    return value && value->stringValue() == QLatin1String("View") ? View : Edit;
}

bool DocumentMarkupLanguageFileType::view(const Path &file, ProjectElement *)
{
    guiHost()->focusURL(file.toString());
    return true;
}

bool DocumentMarkupLanguageFileType::edit(const Path &file, ProjectElement *)
{
    return guiHost()->openTextFile(file.toString(), 0, QString(), QPixmap(), nullptr) != nullptr;
}

HtmlFileType::HtmlFileType(FileTypeHandler *handler)
    : DocumentMarkupLanguageFileType(QStringLiteral("HTML File"), handler)
{
}

MarkdownFileType::MarkdownFileType(FileTypeHandler *handler)
    : DocumentMarkupLanguageFileType(QStringLiteral("Markdown File"), handler)
{
}
