// The Output window for review: a build log's text page with errors,
// warnings, notes, command lines and other output, its filter buttons, the
// clear and order buttons, icons in the gutter and markers in the scroll bar
// (outputwindow-buildlog.png); the same log ordered by building thread with
// the Warning button off (outputwindow-filtered.png); the order menu
// (outputwindow-ordermenu.png); a console view shown, with the page chooser
// and Expand All/Collapse All disabled (outputwindow-console.png). Exits 1
// when a pixel probe fails.

#include "tests/shots/shotsheet.h"

#include "console/diagnosticfilterbuttons.h"
#include "console/diagnostictextlogwidget.h"
#include "console/outputbuildlogview.h"
#include "console/outputwindow.h"
#include "project/propertyvalue.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "support/gui/guihost.h"
#include "widgets/actions/studioaction.h"
#include "widgets/menus/studiotoolbutton.h"
#include "widgets/textlog/textlogwidgetscrollbar.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QStackedWidget>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>

namespace {

// Puts a build log and a plain label into an Output window as its two views, feeds the log a fixed
// set of lines and grabs the window in one state after another. The host and the settings are set
// up before the window is made. Each picture starts from the state the one before it left, so the
// Warning filter and the thread order set for the second picture still hold when the menu is
// taken. The exit code rests on the gutter probe alone; the results of the image saves do not
// enter it.
class ShotHost : public WindowOnlyGuiHost
{
public:
    QColor schemeColor(const QString &entry) const override
    {
        if (entry == QLatin1String("error"))
            return QColor(220, 30, 30);
        if (entry == QLatin1String("warning"))
            return QColor(230, 160, 0);
        if (entry == QLatin1String("link"))
            return QColor(0, 102, 204);
        // Any other entry gets an invalid QColor, which isValid() tells apart from real black.
        return QColor();
    }
};

// A build log as the Output window sees it: a tree page (a stand-in here)
// and the text page.
class ShotBuildLog : public QStackedWidget, public OutputBuildLogView
{
public:
    // The order of the two addWidget calls fixes the page numbers that showView relies on: the
    // label becomes index 0 and the text log index 1.
    ShotBuildLog()
    {
        auto *tree = new QLabel(QStringLiteral("(message tree)"), this);
        tree->setAlignment(Qt::AlignCenter);
        addWidget(tree);
        text = new DiagnosticTextLogWidget(this);
        text->setTextFont(QFont(QStringLiteral("DejaVu Sans Mono"), 10));
        text->setFilterVisible(true);
        text->setLineOrderEnabled(true);
        text->setShowFilterButtons(true);
        addWidget(text);
    }
    // Only page 1 selects the text log. Every other number falls back to the label, so showView(7)
    // shows index 0 and the stack is never asked for a page it lacks.
    void showView(int page) override { setCurrentIndex(page == 1 ? 1 : 0); }
    void clearLog() override { text->clear(); }
    void locateNext() override { text->locateNext(); }
    void locatePrevious() override { text->locatePrevious(); }
    // The tree page is a plain label, so there is nothing to expand or collapse.
    void expandAll() override {}
    void collapseAll() override {}

    // Owned by this stack through the Qt parent, so it must not be deleted separately. It is
    // public because main fills it, scrolls it and measures its rows.
    DiagnosticTextLogWidget *text;
};

Bookmark at(const char *file, int line, int column, int kind)
{
    return Bookmark(QStringLiteral("/home/user/blinky/") + QLatin1String(file), line, column, QString(), kind, 0, 0,
                    QString(), 0);
}

void fill(DiagnosticTextLogWidget &log)
{
    const int command = DiagnosticTextLogWidget::CommandLineFlag;
    log.addPlainOutput(0, QStringLiteral("Building 'blinky' from solution 'blinky' in configuration 'Debug'"),
                       DiagnosticTextLogWidget::AlwaysShownFlag, Bookmark());
    log.addPlainOutput(1, QStringLiteral("arm-none-eabi-gcc -c main.c -o main.o -O1 -g"), command, Bookmark());
    log.addPlainOutput(2, QStringLiteral("arm-none-eabi-gcc -c uart.c -o uart.o -O1 -g"), command, Bookmark());
    // An empty Bookmark goes with lines that name no exact source position, such as this heading.
    log.addPlainOutput(1, QStringLiteral("main.c: In function 'main':"), 0, Bookmark());
    log.addPlainOutput(2, QStringLiteral("uart.c:41:9: warning: unused variable 'status' [-Wunused-variable]"), 0,
                       at("uart.c", 41, 9, 3));
    log.addPlainOutput(1, QStringLiteral("main.c:27:12: error: 'led_port' undeclared (first use in this function)"), 0,
                       at("main.c", 27, 12, 4));
    log.addPlainOutput(1, QStringLiteral("main.c:27:12: note: each undeclared identifier is reported only once"), 0,
                       at("main.c", 27, 12, 2));
    log.addPlainOutput(2, QStringLiteral("uart.c:58:5: warning: implicit declaration of function 'delay'"), 0,
                       at("uart.c", 58, 5, 3));
    log.addPlainOutput(1, QStringLiteral("main.c:33:1: error: expected ';' before '}' token"), 0, at("main.c", 33, 1, 4));
    // A single arg() call replaces both occurrences of %1, so the first pass gives "60 |
    // write_byte(buffer[60]);" and the last one 71. With these twelve the log holds 22 lines.
    for (int i = 0; i < 12; ++i)
        log.addPlainOutput(2, QStringLiteral("   %1 |     write_byte(buffer[%1]);").arg(60 + i), 0, Bookmark());
    log.addPlainOutput(0, QStringLiteral("Build failed: 2 errors, 2 warnings"), DiagnosticTextLogWidget::AlwaysShownFlag,
                       Bookmark());
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString output = shotOutputDirectory(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    app.setFont(QFont(QStringLiteral("DejaVu Sans"), 10));
    ShotHost host;
    // The host is passed by address and is declared before the window, so it is destroyed after
    // the window and its views.
    setGuiHost(&host);
    QTemporaryDir settingsRoot;
    // Both directories lie under the temporary one, which is declared first and so is removed only
    // after the settings object is gone.
    auto settings = std::make_unique<EnvironmentSettings>(false, settingsRoot.filePath(QStringLiteral("shared")),
                                                          settingsRoot.filePath(QStringLiteral("version")),
                                                          QStringList{QStringLiteral("UTF-8")});
    // Every kind of line starts out shown, so the first picture has them all and the second
    // differs by what main then switches off. The last two keys do the same for the scroll bar
    // markers.
    for (const char *key : {"Environment/Build Log/Show Errors", "Environment/Build Log/Show Warnings",
                            "Environment/Build Log/Show Notes", "Environment/Build Log/Show Command Lines",
                            "Environment/Build Log/Show Other Lines",
                            "Environment/Build Log/Show Errors In Vertical Scroll Bar",
                            "Environment/Build Log/Show Warnings In Vertical Scroll Bar"})
        settings->setting(QString::fromLatin1(key))->setValue(true);
    settings->setting(QStringLiteral("Environment/Build Log/Order"))->setStringValue(QStringLiteral("Time"));
    settings->setting(QStringLiteral("Environment/Output Window View"))->setStringValue(QStringLiteral("Output"));
    bool ok = true;

    OutputWindow window(QStringLiteral("Output"), QIcon(), "OutputWindow");
    // Both views live on the stack and are declared after the window, so they are destroyed before
    // it. In the other order, a window that had become their Qt parent would delete objects that
    // are not on the heap.
    ShotBuildLog build;
    QLabel debug(QStringLiteral("(debugger console)"));
    window.addView(QStringLiteral("&Build"), &build, nullptr);
    window.addView(QStringLiteral("Debug"), &debug, nullptr);
    fill(*build.text);
    // The name must match the one given to addView, ampersand included.
    window.raiseView(QStringLiteral("&Build"));
    window.resize(820, 420);
    window.show();
    // The probe below works out a row's place as row times line height with no scroll offset, so
    // the log has to stand at its first line.
    build.text->setTopLine(0);
    // The buttons take their counts from their timer.
    build.text->filterButtons()->updateButtons();
    QApplication::processEvents();
    // The second pass handles work that was only posted during the first, before the window is
    // grabbed.
    QApplication::processEvents();
    QImage image = window.grab().toImage();
    DiagnosticTextLogWidget *log = build.text;
    // The picture covers the whole window, so the log's own coordinates are shifted by its place
    // in the window. The sums take one widget unit as one image pixel, which holds at a device
    // pixel ratio of 1.
    const QPoint logOrigin = log->mapTo(&window, QPoint(0, 0));
    const QRect contents = log->contentsRect();
    // The first error row (line 5) shows the error pictogram's red in its gutter.
    const int errorTop = logOrigin.y() + contents.top() + log->rowForLine(5) * log->lineHeight();
    bool red = false;
    for (int y = errorTop; y < errorTop + log->lineHeight(); ++y)
        for (int x = logOrigin.x() + contents.left(); x < logOrigin.x() + contents.left() + log->gutterWidth(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Strong red with little green and blue counts, and one such pixel is enough. The
            // scheme's error colour 220, 30, 30 would pass; its warning colour 230, 160, 0 fails
            // on green.
            red = red || (c.red() > 170 && c.green() < 90 && c.blue() < 90);
        }
    if (!red) {
        std::fprintf(stderr, "probe failed: no error icon in the gutter of the error row\n");
        ok = false;
    }
    image.save(output + QStringLiteral("/outputwindow-buildlog.png"));

    log->filterButtons()->warningButton()->setOn(false);
    log->setOrderByBuildingThread(true);
    // Filtering and reordering change which rows there are, so the log is put back to its start
    // before the next picture.
    log->setTopLine(0);
    QApplication::processEvents();
    window.grab().save(output + QStringLiteral("/outputwindow-filtered.png"));

    // The order menu, opened from its button.
    QMenu *menu = log->orderButton()->menu();
    // The timer has to be set before exec(), which blocks in its own event loop until the menu
    // closes. The lambda runs inside that loop, so the locals it captures by reference are still
    // alive.
    QTimer::singleShot(200, [&] {
        QImage shot = window.grab().toImage();
        // The menu is a window of its own and does not appear in window.grab(), so it is painted
        // on afterwards. The 80 extra rows leave room for it below the window's lower edge.
        QImage withMenu(shot.width(), shot.height() + 80, QImage::Format_ARGB32);
        withMenu.fill(Qt::white);
        QPainter painter(&withMenu);
        painter.drawImage(0, 0, shot);
        const QPoint place = log->orderButton()->mapTo(&window, QPoint(0, log->orderButton()->height()));
        // Keeps the menu's right edge inside the picture: in a picture 820 wide, a menu 200 wide
        // whose button stands at 700 is drawn at 620.
        painter.drawPixmap(qMin(place.x(), withMenu.width() - menu->width()), place.y(), menu->grab());
        painter.end();
        withMenu.save(output + QStringLiteral("/outputwindow-ordermenu.png"));
        // Ends the exec() below; without it the program would wait there for a user.
        menu->close();
    });
    menu->exec(log->orderButton()->mapToGlobal(QPoint(0, log->orderButton()->height())));

    window.raiseView(QStringLiteral("Debug"));
    QApplication::processEvents();
    window.grab().save(output + QStringLiteral("/outputwindow-console.png"));
    return ok ? 0 : 1;
}
