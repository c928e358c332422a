#include "icons/studiosvgrenderer.h"

#include "support/texthelpers.h"

namespace {

QString &defaultSheet()
{
    static QString sheet;
    return sheet;
}

} // namespace

QMap<QString, QString> &svgMacroTable()
{
    static QMap<QString, QString> table;
    return table;
}

StudioSvgRenderer::StudioSvgRenderer(const char *text, const QString &styleSheet)
{
    // The outcome is not looked at: an invalid renderer simply draws nothing.
    load(preparedText(text, styleSheet));
}

void StudioSvgRenderer::setDefaultStyleSheet(const QString &styleSheet)
{
    defaultSheet() = styleSheet;
}

QString StudioSvgRenderer::defaultStyleSheet()
{
    return defaultSheet();
}

QByteArray StudioSvgRenderer::preparedText(const char *text, const QString &styleSheet)
{
    QString prepared = expandVariables(QString::fromUtf8(text), svgMacroTable(), true);
    // The style sheet is inserted as it is, after the expansion.
    const QString &sheet = styleSheet.isEmpty() ? defaultSheet() : styleSheet;
    if (!sheet.isEmpty()) {
        prepared.replace(QStringLiteral("<style/>"),
                         QStringLiteral("<style type=\"text/css\">") + sheet + QStringLiteral("</style>"));
    }
    return prepared.toUtf8();
}
