// The window selector and the Windows window for review: the selector over
// nine documents with the information frame of the checked one
// (selector.png), and the Windows window with its line and size columns,
// grouped by kind of file (windows-grouped.png) and flat
// (windows-flat.png). Exits 1 when a probe fails.

#include "tests/shots/shotsheet.h"

#include "framework/docking/windowselector.h"
#include "framework/documents/windowswindow.h"
#include "project/stringprovider.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "support/gui/guihost.h"
#include "tests/shots/shotpages.h"
#include "widgets/itemviews/studiolistview.h"

#include <QApplication>
#include <QLabel>
#include <QTemporaryDir>
#include <QToolButton>

#include <memory>

using frameworktest::TestEditor;

namespace {

// The choice texts the GUI strings give the Windows window's grouping.
class ChoiceStrings : public StringProvider
{
public:
    // One key is answered and any other gets a null string. The choices are separated by a
    // semicolon and their order gives the setting's values: 0 is "By Type" and 1 is
    // "Alphabetically", as the loop in main uses them.
    QString string(const QString &key) const override
    {
        if (key == QLatin1String("Environment/Windows/Grouping.enumerates"))
            return QStringLiteral("By Type;Alphabetically");
        return QString();
    }
};

class DocumentHost : public WindowOnlyGuiHost
{
public:
    using WindowOnlyGuiHost::WindowOnlyGuiHost;
    QList<QWidget *> documentOrder() const override { return documents; }
    QList<Edit *> editors() const override { return edits; }
    // The flag is ignored and the second editor is the active one. value() returns null instead of
    // failing while fewer than two editors are listed.
    Edit *activeEdit(bool) const override { return edits.value(1); }

    // Neither list owns its entries; the editors belong to the main window. Both lists are filled
    // in the same order, so a position means the same document in each.
    QList<QWidget *> documents;
    QList<Edit *> edits;
};

struct Document
{
    const char *path;
    int lines;
    int bytes;
    bool modified;
};

// The order matters: the probes in main expect board.h at position 1, with its button checked and
// its kind described.
const Document documents[] = {
    {"/home/user/blinky/src/main.c", 120, 3400, true},
    {"/home/user/blinky/src/board.h", 42, 1100, false},
    {"/home/user/blinky/src/startup_stm32.s", 310, 9800, false},
    {"/home/user/blinky/src/led.c", 64, 1900, false},
    {"/home/user/blinky/src/led.h", 12, 300, false},
    {"/home/user/blinky/linker/flash_placement.ld", 88, 2600, false},
    {"/home/user/blinky/README.md", 30, 1200, false},
    {"/home/user/blinky/src/clock.cpp", 210, 6400, true},
    {"/home/user/blinky/blinky.kwp", 54, 2100, false},
};

// Fails on an empty grab as well as on a failed write. The file format follows from the path's
// suffix.
bool saveGrab(QWidget *widget, const QString &path)
{
    const QImage image = widget->grab().toImage();
    return !image.isNull() && image.save(path);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString output = shotOutputDirectory(argc, argv);
    app.setFont(QFont(QStringLiteral("DejaVu Sans"), 10));

    ChoiceStrings strings;
    StringProvider::setInstance(&strings);
    QTemporaryDir directory;
    // The settings are kept in files of the temporary directory, away from the user's own. The
    // directory is declared first, so it is removed after the settings object is gone.
    auto settings = std::make_unique<EnvironmentSettings>(false, directory.filePath(QStringLiteral("shared")),
                                                          directory.filePath(QStringLiteral("version")),
                                                          QStringList{QStringLiteral("UTF-8")});
    // Switched on before any Windows window is built; the size column is one of the three counted
    // at the end.
    settings->setting(QStringLiteral("Environment/Windows/Show Sizes"))->setValue(true);

    QWidget window;
    window.setWindowTitle(QStringLiteral("Main window"));
    window.setGeometry(100, 100, 900, 600);
    DocumentHost host(&window);
    setGuiHost(&host);
    for (const Document &document : documents) {
        // The editor is made with no text, so its line and byte counts are set by hand from the
        // table below.
        TestEditor *editor = shotEditor(QString::fromLatin1(document.path), QString(), document.modified);
        // The main window becomes the owner and deletes the editors with itself. They stay hidden,
        // as they are needed for their names and counts and not for a picture.
        editor->setParent(&window);
        editor->hide();
        editor->lines = document.lines;
        editor->bytes = document.bytes;
        host.documents.append(editor);
        host.edits.append(editor);
    }
    window.show();
    QApplication::processEvents();

    bool ok = true;
    {
        // The block destroys the selector before the Windows windows are made.
        WindowSelector selector(&window, nullptr, 1);
        selector.show();
        QApplication::processEvents();
        ok &= saveGrab(&selector, output + QStringLiteral("/selector.png"));
        // The second document is checked and described.
        ok &= selector.documentButtons().value(1) && selector.documentButtons().at(1)->isChecked();
        // Ties the description to the checked document: board.h is a C header, while main.c before
        // it would give another text.
        ok &= selector.kindLabel()->text() == QLatin1String("C Header File");
        selector.hide();
    }

    // The setting is changed first and a new window built for each value, so neither picture
    // carries over state from the other: 0 writes windows-grouped.png and 1 writes
    // windows-flat.png.
    for (int grouping : {0, 1}) {
        settings->setting(QStringLiteral("Environment/Windows/Grouping"))->setValue(grouping);
        WindowsWindow windows(QStringLiteral("Windows"), QIcon(), "Windows");
        windows.resize(360, 330);
        windows.refresh();
        windows.show();
        QApplication::processEvents();
        const QString name = grouping == 0 ? QStringLiteral("windows-grouped") : QStringLiteral("windows-flat");
        ok &= saveGrab(&windows, output + QLatin1Char('/') + name + QStringLiteral(".png"));
        // Name, lines and size make three columns, and the grouping must not change that.
        ok &= windows.list()->columnCount() == 3;
    }

    // Both globals point at local objects of main, so they are cleared before those go out of
    // scope.
    setGuiHost(nullptr);
    StringProvider::setInstance(nullptr);
    if (!ok)
        std::fprintf(stderr, "probe failed: a picture, the checked document or the columns\n");
    return ok ? 0 : 1;
}
