// The text log for review: the 16 ANSI colours as text and as backgrounds,
// a selection, a link, line markers in the vertical scroll bar and an icon
// gutter (console-log.png; its colour rows enlarged in console-colours.png), and the "No results" badge of a filter that
// hides every line (console-noresults.png); the script window's JavaScript
// console and the Forth console after a few lines (console-javascript.png,
// console-forth.png). Exits 1 when a pixel probe fails.

#include "tests/shots/shotsheet.h"

#include "console/fsconsole.h"
#include "console/javascriptconsole.h"
#include "console/scriptwindow.h"
#include "console/terminalemulatorwindow.h"
#include "console/terminalwidget.h"
#include "settings/environment/environmentsettings.h"
#include "project/propertyvalue.h"
#include "widgets/menus/studiopopupmenu.h"
#include "widgets/textlog/textlogwidget.h"
#include "support/gui/guihost.h"

#include <QApplication>
#include <QLineEdit>
#include <QHash>
#include <QPainter>
#include <QPixmap>
#include <QStyleFactory>
#include <QTemporaryDir>

#include <memory>

namespace {

// The index is the ANSI colour number, so entry i goes with codes 30+i and 40+i in colourLines()
// and with normal[i] and bright[i] in ShotHost. Reordering one of these lists alone would put
// wrong names on the colours.
const char *const names[8] = {"black", "red", "green", "yellow", "blue", "magenta", "cyan", "white"};

// A scheme with the usual terminal colours.
class ShotHost : public WindowOnlyGuiHost
{
public:
    ShotHost()
    {
        const QColor normal[8] = {{0, 0, 0}, {205, 0, 0}, {0, 205, 0}, {205, 205, 0},
                                  {0, 0, 238}, {205, 0, 205}, {0, 205, 205}, {229, 229, 229}};
        const QColor bright[8] = {{127, 127, 127}, {255, 0, 0}, {0, 255, 0}, {255, 255, 0},
                                  {92, 92, 255}, {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};
        // Two keys go in per name: i = 1 gives "terminal-red" with (205, 0, 0) and
        // "terminal-bright-red" with (255, 0, 0).
        for (int i = 0; i < 8; ++i) {
            colors.insert(QStringLiteral("terminal-%1").arg(QLatin1String(names[i])), normal[i]);
            colors.insert(QStringLiteral("terminal-bright-%1").arg(QLatin1String(names[i])), bright[i]);
        }
        colors.insert(QStringLiteral("link"), QColor(0, 102, 204));
        colors.insert(QStringLiteral("editor-selection"), QColor(173, 214, 255));
    }
    // An entry that was not inserted gives a default-constructed, invalid QColor, because
    // QHash::value() neither fails nor adds a key.
    QColor schemeColor(const QString &entry) const override { return colors.value(entry); }
    QHash<QString, QColor> colors;
};

// Lines that mention an error or a warning get a marker and an icon.
class MarkedLine : public TextLogWidgetLine
{
public:
    // The pixmap is borrowed, not copied: the pointer has to stay valid for as long as the line
    // may be painted.
    MarkedLine(const QString &text, TextLogStyle style, const QPixmap *icon) : TextLogWidgetLine(text, style), m_icon(icon) {}
    const QPixmap *icon() const override
    {
        // The two tests joined by || form the whole condition of the ?: operator. "main.c:12:5:
        // warning: ..." gets the icon, "done" gets a null pointer. The match is case-sensitive.
        return text.contains(QLatin1String("error")) || text.contains(QLatin1String("warning")) ? m_icon : nullptr;
    }
    QColor markerColor() const override
    {
        // Tested before the warning, so a line with both words is marked red. With neither word
        // the result is an invalid colour, which stands for no marker.
        if (text.contains(QLatin1String("error")))
            return QColor(220, 0, 0);
        return text.contains(QLatin1String("warning")) ? QColor(230, 160, 0) : QColor();
    }

private:
    const QPixmap *m_icon;
};

class MarkedLog : public TextLogWidget
{
public:
    MarkedLog()
    {
        m_icon = QPixmap(10, 10);
        // A new QPixmap has undefined contents; without this fill the corners around the circle
        // could show garbage.
        m_icon.fill(Qt::transparent);
        QPainter painter(&m_icon);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(QColor(220, 0, 0));
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(0, 0, 10, 10);
    }
    // Gives the log its own line type, so that the icon and marker colour come from MarkedLine.
    // The lines share one pixmap, the member m_icon.
    TextLogWidgetLine *createLine(const QString &text, TextLogStyle style) override
    {
        // Updated as the text grows: the check runs when painting.
        return new MarkedLine(text, style, &m_icon);
    }

private:
    QPixmap m_icon;
};

// Builds four rows: normal and bright text, then normal and bright backgrounds. Each row ends with
// a reset before its newline, so that no colour runs into the next. main() counts on exactly four
// rows for its probe and its enlarged crop.
QString colourLines()
{
    const QString esc = QStringLiteral("\x1b");
    QString text;
    for (int bright = 0; bright < 2; ++bright) {
        // For bright = 1 and i = 3 this appends ESC, "[93m" and "yellow ".
        for (int i = 0; i < 8; ++i)
            text += esc + QStringLiteral("[%1m%2 ").arg(bright ? 90 + i : 30 + i).arg(QLatin1String(names[i]));
        text += esc + QStringLiteral("[0m\n");
    }
    for (int bright = 0; bright < 2; ++bright) {
        // Black and blue backgrounds (0 and 4) get bright white digits, the others black ones, to
        // stay readable: bright = 0, i = 4 gives "[44;97m 4 ".
        for (int i = 0; i < 8; ++i)
            text += esc + QStringLiteral("[%1;%2m %3 ").arg(bright ? 100 + i : 40 + i).arg(i == 0 || i == 4 ? 97 : 30).arg(i);
        text += esc + QStringLiteral("[0m\n");
    }
    return text;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString output = shotOutputDirectory(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    app.setFont(QFont(QStringLiteral("DejaVu Sans"), 10));
    ShotHost host;
    // Installed before the first log exists, so colours looked up during construction already come
    // from this scheme.
    setGuiHost(&host);
    bool ok = true;

    MarkedLog log;
    log.setWindowTitle(QStringLiteral("Text log"));
    log.setTextFont(QFont(QStringLiteral("DejaVu Sans Mono"), 10));
    log.setShowLineIcons(true);
    log.setShowLineMarkers(true);
    log.setHighlightLinks(true);
    log.setFilterVisible(true);
    log.appendText(colourLines());
    log.appendText(QStringLiteral("\x1b[1mbold\x1b[22m \x1b[4munderlined\x1b[24m \x1b[3mitalic\x1b[0m "
                                  "\x1b[38;5;208m256-colour orange\x1b[0m \x1b[38;2;120;60;200mRGB violet\x1b[0m\n"));
    log.appendText(QStringLiteral("main.c:12:5: warning: unused variable 'x'\n"));
    log.appendText(QStringLiteral("main.c:20:1: \x1b[1;31merror:\x1b[0m expected ';' before '}' token\n"));
    log.appendText(QStringLiteral("see https://example.org/docs/build?id=42 for help\n"));
    for (int i = 0; i < 30; ++i)
        log.appendText(QStringLiteral("compiling file%1.c\n").arg(i));
    log.appendText(QStringLiteral("linker error: undefined reference to 'start'\n"));
    log.appendText(QStringLiteral("done"));
    log.resize(640, 360);
    log.show();
    QApplication::processEvents();
    log.setTopLine(0);
    log.setSelection(QPoint(0, 5), QPoint(12, 6));
    log.activateWindow();
    log.setFocus();
    QApplication::processEvents();
    // A second pass handles events that were posted while the first one ran.
    QApplication::processEvents();
    QImage image = log.grab().toImage();
    const QRect contents = log.contentsRect();
    // The rows begin below the filter bar; probe inside the text area, clear
    // of the marker bar at the right edge.
    const QLineEdit *filter = log.findChild<QLineEdit *>();
    // bottom() is the last pixel row inside the bar, hence the + 1. If no line edit is found, the
    // rows are taken to start at the top of the contents.
    const int rowsTop = filter ? filter->parentWidget()->geometry().bottom() + 1 : contents.top();
    // Aims at the middle of row 4, the style samples, three quarters across, where their text has
    // to have ended. probe() stands before "&& ok" so that it runs and reports even after an
    // earlier failure.
    ok = probe(image, QPoint(contents.width() * 3 / 4, rowsTop + 4 * log.lineHeight() + log.lineHeight() / 2),
               log.palette().color(QPalette::Base), "row after the colours") && ok;
    image.save(output + QStringLiteral("/console-log.png"));
    // The colour rows four times larger.
    image.copy(QRect(0, contents.top(), 220, 4 * log.lineHeight()))
        .scaled(880, 16 * log.lineHeight())
        .save(output + QStringLiteral("/console-colours.png"));

    log.filterBox();
    log.setFilterText(QStringLiteral("nothing-matches"));
    QApplication::processEvents();
    image = log.grab().toImage();
    const QPoint centre = log.contentsRect().center();
    // The reverse of the other probes: with all lines filtered out a bare text area would show the
    // Base colour here, so an equal pixel means that no badge was painted.
    if (image.pixelColor(centre.x(), centre.y() - 10) == log.palette().color(QPalette::Base)) {
        std::fprintf(stderr, "probe failed: the No results badge is missing\n");
        ok = false;
    }
    image.save(output + QStringLiteral("/console-noresults.png"));

    // The consoles after a few typed lines.
    auto typeLines = [](ConsoleWidget &console, const QStringList &lines) {
        // Puts the whole line into the input at once and submits it with a carriage return. It
        // takes the base class, so both script consoles can share it.
        for (const QString &line : lines) {
            console.setInputString(line);
            console.typeCharacter(QLatin1Char('\r'));
        }
    };
    ScriptWindow scripts(QStringLiteral("&Scripts"), QIcon(), "Scripts");
    scripts.resize(640, 300);
    JavaScriptConsole *javaScript = javaScriptConsole();
    javaScript->setTextFont(QFont(QStringLiteral("DejaVu Sans Mono"), 10));
    // Covers a declaration, a number (3 * 2 = 6), a string ("answer: 42"), an exception from
    // reading a property of null, and a call that gives 8.
    typeLines(*javaScript, {QStringLiteral("var squares = [1, 4, 9]"), QStringLiteral("squares.length * 2"),
                            QStringLiteral("\"answer: \" + (6 * 7)"), QStringLiteral("null.x"),
                            QStringLiteral("Math.max(3, 8, 5)")});
    // Left without a carriage return, so the picture also shows a line still being typed.
    javaScript->setInputString(QStringLiteral("squares.join"));
    scripts.show();
    QApplication::processEvents();
    QApplication::processEvents();
    scripts.grab().save(output + QStringLiteral("/console-javascript.png"));

    FSConsole forth;
    forth.setWindowTitle(QStringLiteral("Forth"));
    forth.setTextFont(QFont(QStringLiteral("DejaVu Sans Mono"), 10));
    // "1 2 + ." prints 3. The definition of SQ stays open over the line end until ";", after which
    // "7 SQ ." prints 49. ".S" lists the stack without consuming it, and the last word is
    // undefined, to show an error.
    typeLines(forth, {QStringLiteral("1 2 + ."), QStringLiteral(": SQ DUP *"), QStringLiteral("; 7 SQ ."),
                      QStringLiteral("1 2 3 .S"), QStringLiteral("NOSUCHWORD")});
    forth.setInputString(QStringLiteral("10 SQ"));
    forth.resize(640, 300);
    forth.show();
    QApplication::processEvents();
    QApplication::processEvents();
    image = forth.grab().toImage();
    ok = probe(image, QPoint(forth.contentsRect().right() - 10, forth.contentsRect().top() + 3),
               forth.palette().color(QPalette::Base), "Forth console background") && ok;
    image.save(output + QStringLiteral("/console-forth.png"));

    // The serial terminal emulator with its control-character panel open
    // beside it (not connected: the port line shows the settings).
    QTemporaryDir settingsRoot;
    // Must exist before terminalEmulatorSetting() is asked for values. Declared after the
    // temporary directory, it is destroyed before that directory is removed.
    auto settings = std::make_unique<EnvironmentSettings>(false, settingsRoot.filePath(QStringLiteral("shared")),
                                                          settingsRoot.filePath(QStringLiteral("version")),
                                                          QStringList{QStringLiteral("UTF-8")});
    const QList<QPair<QString, QString>> serial = {{"Communications/Port", "/dev/ttyUSB0"},
                                                   {"Communications/Baud Rate", "115200"},
                                                   {"Communications/Parity", "None"},
                                                   {"Communications/Data Bits", "8"},
                                                   {"Communications/Stop Bits", "1"}};
    // Done before the emulator window is built. A key without a setting is skipped silently.
    for (const auto &[key, text] : serial)
        if (PropertyValue *value = terminalEmulatorSetting(key))
            value->setStringValue(text);
    TerminalEmulatorWindow emulator(QStringLiteral("Terminal Emulator"), QIcon(), "TerminalEmulator");
    TerminalWidget *terminal = emulator.terminalWidget();
    terminal->setTextFont(QFont(QStringLiteral("DejaVu Sans Mono"), 10));
    // Fed one character at a time through the receiving side, so the text appears as output of a
    // connected board and not as typed input.
    for (char c : QByteArray("U-Boot 2024.01\r\n\r\nDRAM:  512 MiB\r\nLoading kernel...\r\n=> "))
        terminal->receiveChar(c);
    emulator.resize(640, 300);
    emulator.show();
    QApplication::processEvents();
    StudioPopupMenu *send = emulator.sendMenu();
    send->setEnabled(true);
    // popup() returns at once, unlike exec(). The menu is a window of its own and is missing from
    // the emulator's grab, so both are grabbed and joined at the same offset of (300, 60).
    send->popup(emulator.mapToGlobal(QPoint(300, 60)));
    QApplication::processEvents();
    QApplication::processEvents();
    const QImage window = emulator.grab().toImage();
    const QImage panel = send->grab().toImage();
    // Large enough for whichever reaches further, plus 10 pixels: a panel 200 wide ends at 500, so
    // the window's 640 decides and the sheet is 650 wide.
    QImage sheet(qMax(window.width(), 300 + panel.width()) + 10, qMax(window.height(), 60 + panel.height()) + 10,
                 QImage::Format_ARGB32);
    sheet.fill(QColor(0xee, 0xee, 0xee));
    {
        // The inner block ends the painter before the sheet is saved.
        QPainter painter(&sheet);
        painter.drawImage(0, 0, window);
        painter.drawImage(300, 60, panel);
    }
    sheet.save(output + QStringLiteral("/console-terminalemulator.png"));
    send->hide();
    // The host is a local of main(), so the global pointer to it is cleared before it goes out of
    // scope.
    setGuiHost(nullptr);
    return ok ? 0 : 1;
}
