/*
 * Turns a build log line's kind and diagnostic severity into what is drawn for it: marginKind()
 * picks a number, icon() maps that to a pixmap, and markerColor() picks the scroll-bar colour from
 * the same isError() and isWarning() tests.
 */
#include "console/diagnostictextlogline.h"

#include "console/buildlogsettings.h"
#include "console/consolehost.h"
#include "icons/iconregistry.h"
#include "support/gui/guihost.h"

const QPixmap *diagnosticMarginPixmap(int kind)
{
    // The host's pixmap wins whenever it has one, so the switch is just the fallback.
    if (const QPixmap *hosted = consoleHost()->marginPixmap(kind))
        return hosted;
    switch (kind) {
    case DiagnosticTextLogLine::ErrorMargin:
        return errorPixmap();
    case DiagnosticTextLogLine::WarningMargin:
        return warningPixmap();
    case DiagnosticTextLogLine::NoteMargin:
        return notePixmap();
    case DiagnosticTextLogLine::CommandMargin:
        return commandPixmap();
    default:
        return nullptr;
    }
}

bool DiagnosticTextLogLine::isError() const
{
    const int kind = diagnostic.severity();
    // Fatal counts as an error here, so marginKind() gives it ErrorMargin, 8, too.
    return lineType == LineTypeOutput && (kind == Bookmark::Error || kind == Bookmark::Fatal);
}

bool DiagnosticTextLogLine::isWarning() const
{
    return lineType == LineTypeOutput && diagnostic.severity() == Bookmark::Warning;
}

int DiagnosticTextLogLine::marginKind() const
{
    if (lineType == LineTypeCommand)
        return CommandMargin;
    if (lineType != LineTypeOutput)
        return 0;
    if (isError())
        return ErrorMargin;
    if (isWarning())
        return WarningMargin;
    // Output of any other severity, such as a remark, gets 0 and so no icon.
    return diagnostic.severity() == Bookmark::Note ? NoteMargin : 0;
}

const QPixmap *DiagnosticTextLogLine::icon() const
{
    const int kind = marginKind();
    return kind ? diagnosticMarginPixmap(kind) : nullptr;
}

QColor DiagnosticTextLogLine::markerColor() const
{
    if (isError() && buildlogsettings::flag("Environment/Build Log/Show Errors In Vertical Scroll Bar"))
        return guiHost()->schemeColor(QStringLiteral("error"));
    if (isWarning() && buildlogsettings::flag("Environment/Build Log/Show Warnings In Vertical Scroll Bar"))
        return guiHost()->schemeColor(QStringLiteral("warning"));
    // An invalid colour stands for no marker.
    return QColor();
}
