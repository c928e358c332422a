#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QSvgRenderer>

// The names and texts that macro references $(name) in SVG texts of the
// icon layer expand to. Empty at start; a reference without an entry
// expands to empty text.
QMap<QString, QString> &svgMacroTable();

// The renderer through which every SVG text of the icon layer is loaded.
// Before loading, the text's macro references are expanded from
// svgMacroTable() (inserted values are taken literally, "$$" gives '$'), and
// each empty "<style/>" element is replaced by a CSS style element holding
// the given style sheet, or the default one when that is empty. A text that
// does not parse leaves an invalid renderer that draws nothing.
class StudioSvgRenderer : public QSvgRenderer
{
public:
    StudioSvgRenderer(const char *text, const QString &styleSheet = QString());

    // The style sheet of renderers made with an empty one from now on.
    static void setDefaultStyleSheet(const QString &styleSheet);
    static QString defaultStyleSheet();

    // The bytes that a renderer over this text and style sheet loads.
    static QByteArray preparedText(const char *text, const QString &styleSheet);
};
