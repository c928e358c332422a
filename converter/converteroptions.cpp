/*
 * Supplies the default template search path, a semicolon-separated list, and small helpers for
 * filter and property values.
 */
#include "converter/converteroptions.h"

#include "support/wildcard.h"

QString ConverterOptions::defaultProjectTemplatesPath()
{
    return QStringLiteral("$(StudioDir)/targets/$(PROJECT_TEMPLATE_FILE:project_templates).xml;"
                          "$(TargetsDir)/*/project_templates*.xml;"
                          "$(TargetsDir)/*/*/project_templates*.xml");
}

bool isFilteredOut(const QList<QRegularExpression> &filters, const QString &text)
{
    return matchesWildcardList(filters, text);
}

bool splitPropertySetting(const QString &setting, QString &property, QString &value)
{
    const qsizetype equals = setting.indexOf(QLatin1Char('='));
    // Covers both -1 (no '=') and 0 (no name). "A=b=c" splits into "A" and "b=c".
    if (equals <= 0)
        return false;
    property = setting.left(equals);
    value = setting.mid(equals + 1);
    return true;
}
