// The code editor in each built-in colour scheme, for review: the same C
// sample (keywords, a string with an escape, block and line comments with
// FIXME, a preprocessor line, a number, a function call) coloured by the C
// parser, one picture per scheme (colorscheme-<n>-<name>.png). Probes: a
// pixel inside the keyword "return" has the scheme's Keyword colour and the
// text area's corner its Editor Background (the palette's base where that is
// Automatic). Then the colour-scheme options page (colorscheme-page.png) and
// a colour button with its menu open (colorscheme-menu.png, the button's
// swatch probed). Exits 1 when a probe fails.

#include "tests/codeeditinspector.h"
#include "tests/shots/shotsheet.h"

#include "editor/commands/codeeditview.h"
#include "editor/companions/colorschemes.h"
#include "editor/companions/colortoolbutton.h"
#include "editor/companions/editorcolorschemeoptions.h"
#include "widgets/menus/studiopopupmenu.h"
#include "editor/core/codeedit.h"
#include "editor/parsers/codeeditcparser.h"

#include <QApplication>
#include <QStyleFactory>

namespace {

const QStringList sample = {
    "#include <stdio.h>",
    "",
    "/* Counts the lines of standard input.",
    "   FIXME: long lines count twice. */",
    "static int count_lines(FILE *input)",
    "{",
    "    int lines = 0;",
    "    for (int c; (c = getc(input)) != EOF;)",
    "        lines += c == '\\n';",
    "    return lines; // FIXME: check ferror",
    "}",
    "",
    "int main(void) { printf(\"%d lines\\n\", count_lines(stdin)); return 0; }",
    "",
};

// The name as a file name: lower case, runs of other characters as '-'.
QString fileStem(const QString &name)
{
    QString stem;
    for (const QChar c : name.toLower()) {
        if (c.isLetterOrNumber())
            stem += c;
        else if (!stem.endsWith(u'-'))
            stem += u'-';
    }
    return stem;
}

// Whether some pixel of the rectangle has the colour (within a small
// tolerance): the inside of a glyph is painted in the full colour.
bool anyPixel(const QImage &image, const QRect &area, const QColor &expected)
{
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor actual = image.pixelColor(x, y);
            if (qAbs(actual.red() - expected.red()) <= 6 && qAbs(actual.green() - expected.green()) <= 6 &&
                qAbs(actual.blue() - expected.blue()) <= 6)
                return true;
        }
    }
    return false;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString output = shotOutputDirectory(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    app.setFont(QFont(QStringLiteral("DejaVu Sans"), 10));
    ColorSchemes::setUp();
    bool ok = true;

    CodeEditCParser parser(true);
    CodeEdit editor;
    inspect(editor).buffer().setLines(sample);
    editor.setParser(&parser);
    editor.setLineNumberMode(2);
    editor.resize(640, 300);
    editor.show();
    const QList<ColorScheme> schemes = ColorSchemes::instance().schemes();
    for (qsizetype i = 0; i < schemes.size(); ++i) {
        const ColorScheme &scheme = schemes.at(i);
        ColorSchemes::instance().setCurrentScheme(scheme);
        editor.setWindowTitle(scheme.name);
        editor.update();
        editor.view(0)->update();
        QApplication::processEvents();
        const QImage image = editor.grab().toImage();
        const QPoint origin = editor.view(0)->mapTo(&editor, QPoint(inspect(editor).metrics().marginWidth(), 0));
        const QByteArray what = scheme.name.toUtf8();

        // "return" on line 9 from column 4.
        const QRect keyword(origin.x() + int(4 * inspect(editor).fields().spaceWidth),
                            origin.y() + 9 * inspect(editor).fields().lineHeight,
                            int(6 * inspect(editor).fields().spaceWidth), inspect(editor).fields().lineHeight);
        const QColor keywordColor = scheme.entries[3].color.isValid() ? scheme.entries[3].color
                                                                      : editor.palette().color(QPalette::Text);
        if (!anyPixel(image, keyword, keywordColor)) {
            std::fprintf(stderr, "probe failed: %s: no keyword pixel of %s\n", what.constData(),
                         qPrintable(keywordColor.name()));
            ok = false;
        }
        const QColor background = scheme.entries[17].color.isValid() ? scheme.entries[17].color
                                                                     : editor.palette().color(QPalette::Base);
        // The empty last line, just right of the margin.
        const QPoint corner =
            origin + QPoint(4, 13 * inspect(editor).fields().lineHeight + inspect(editor).fields().lineHeight / 2);
        ok = probe(image, corner, background, QByteArray(what + " background").constData()) && ok;
        image.save(output + QStringLiteral("/colorscheme-%1-%2.png").arg(i + 1, 2, 10, QLatin1Char('0'))
                                .arg(fileStem(scheme.name)));
    }

    EditorColorSchemeOptions page;
    page.initialize();
    page.resize(420, 520);
    page.show();
    QApplication::processEvents();
    page.grab().save(output + QStringLiteral("/colorscheme-page.png"));

    // A colour button on a small window, its menu popped up below it; the
    // picture shows both.
    QWidget holder;
    holder.resize(260, 240);
    auto *button = new ColorToolButton(QColor(0x33, 0x66, 0xFF), &holder);
    button->setGeometry(10, 10, 40, 22);
    holder.show();
    QApplication::processEvents();
    button->popupMenu()->popup(button->mapToGlobal(QPoint(0, button->height() - 1)));
    QApplication::processEvents();
    const QImage menu = button->popupMenu()->grab().toImage();
    QImage sheet(holder.width(), button->height() + 12 + menu.height(), QImage::Format_ARGB32);
    sheet.fill(holder.palette().color(QPalette::Window));
    QPainter painter(&sheet);
    const QImage buttonImage = button->grab().toImage();
    ok = probe(buttonImage, QPoint(8, 10), QColor(0x33, 0x66, 0xFF), "colour button swatch") && ok;
    painter.drawImage(10, 10, buttonImage);
    painter.drawImage(10, 10 + button->height() - 1, menu);
    painter.end();
    sheet.save(output + QStringLiteral("/colorscheme-menu.png"));
    button->popupMenu()->close();
    return ok ? 0 : 1;
}
