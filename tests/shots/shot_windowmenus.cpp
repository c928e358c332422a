// Menus and frames of the docking areas for review: an editor area with its
// editor strip above a code editor, windowmenus-strip.png; the all-files
// panel of that area with two columns, windowmenus-allfiles.png; the window
// menu of a code editor (no key texts although the commands have keys),
// windowmenus-menu.png; a floating frame with pages in two of its three
// areas, windowmenus-hud.png. Exits 1 when a probe fails.

#include "tests/shots/shotsheet.h"

#include "framework/docking/hud.h"
#include "framework/docking/pagestate.h"
#include "framework/docking/studiodockwindow.h"
#include "framework/docking/windowgroup.h"
#include "framework/guibuilder/actions.h"
#include "framework/guibuilder/guibuilder.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "support/gui/guihost.h"
#include "tests/framework/guibuildertest.h"
#include "tests/framework/testeditor.h"
#include "tests/shots/shotpages.h"
#include "widgets/actions/studioaction.h"
#include "widgets/controls/studiolabel.h"
#include "widgets/menus/studiopopupmenu.h"

#include <QApplication>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <memory>

using frameworktest::TestCodeEditor;

namespace {

// Menu texts and keys the GUI strings would give.
void describeCommands(Actions &table)
{
    // An ampersand marks the mnemonic letter in a menu text. A null key means that the row sets no
    // shortcut.
    const struct
    {
        const char *name;
        const char *text;
        const char *key;
    } rows[] = {
        {"WindowCloseTab", "&Close", "Ctrl+F4"},
        {"WindowCloseAll", "Close &All", nullptr},
        {"WindowCloseOtherWindows", "Close &Other Windows", nullptr},
        {"WindowCloseAllUnedited", "Close All &Unedited", nullptr},
        {"WindowCloseAllEdited", "Close All &Edited", nullptr},
        {"FileCopyFullPath", "Copy &Full Path", nullptr},
        {"FileSelectInExplorer", "Show in &Folder", nullptr},
        {"FileSave", "&Save", "Ctrl+S"},
        {"FileSaveAs", "Save &As...", nullptr},
        {"FileSaveCopyAs", "Save Cop&y As...", nullptr},
        {"FileSaveAndClose", "Save and Clos&e", nullptr},
        {"FilePrint", "&Print...", "Ctrl+P"},
        {"ViewSingleDocumentButton", "Single Document &Button", nullptr},
    };
    for (const auto &row : rows) {
        // The cast gives null both for a name the table does not know and for a command of another
        // class. Such rows are skipped, so the list may name more commands than exist.
        auto *command = qobject_cast<StudioAction *>(table.findCommand(QString::fromLatin1(row.name)));
        if (!command)
            continue;
        command->setMenuText(QString::fromLatin1(row.text));
        // remove() changes the string in place, hence the separate copy. "Save Cop&y As..."
        // becomes "Save Copy As", while the menu text keeps its ampersand and dots.
        QString shortText = QString::fromLatin1(row.text);
        command->setIconText(shortText.remove(QLatin1Char('&')).remove(QStringLiteral("...")));
        if (row.key)
            command->setShortcut(QKeySequence(QString::fromLatin1(row.key)));
    }
}

// The image format follows from the suffix of the path. A failed write is reported here, so
// callers just fold the result into theirs.
bool save(const QImage &image, const QString &path)
{
    if (image.save(path))
        return true;
    std::fprintf(stderr, "could not write %s\n", qPrintable(path));
    return false;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString output = shotOutputDirectory(argc, argv);
    app.setFont(QFont(QStringLiteral("DejaVu Sans"), 10));

    QTemporaryDir directory;
    // The settings get paths in a temporary directory, so the user's own stay out of the pictures.
    // Directory and settings are declared before the window and therefore outlive its widgets.
    auto settings = std::make_unique<EnvironmentSettings>(false, directory.filePath(QStringLiteral("shared")),
                                                          directory.filePath(QStringLiteral("version")),
                                                          QStringList{QStringLiteral("UTF-8")});
    // Switched on before the area is created, since the first probe below expects the strip to be
    // showing.
    settings->setting(QStringLiteral("Text Editor/ShowWidgetStrip"))->setValue(true);

    QWidget window;
    window.setWindowTitle(QStringLiteral("Window menus"));
    WindowOnlyGuiHost host(&window);
    // The registered host is a local object, so the pointer is cleared again before main returns.
    setGuiHost(&host);
    // Declared after its parent window and so destroyed before it, which keeps the window from
    // deleting an object on the stack.
    Actions table(&window);
    describeCommands(table);
    GUIBuilder builder;
    guibuildertest::loadDefinitionText(
        builder, QStringLiteral("<gui><definemenu name='StandardStrip'><item name='FileSave'/>"
                                "<item name='FilePrint'/><separator/><item name='FileCopyFullPath'/>"
                                "</definemenu></gui>"));

    auto *layout = new QVBoxLayout(&window);
    auto *area = new WindowGroup(&window, "DockEditRight", QStringLiteral("Editors"));
    // Makes a code editor page from plain literals. The area takes the pages as they come, and the
    // last one added is the active one.
    const auto code = [](const char *path, const char *text) {
        return shotEditor<TestCodeEditor>(QString::fromLatin1(path), QString::fromLatin1(text));
    };
    // One text file and two C files, so that the all-files panel has two groups to show, with two
    // entries in one of them.
    area->addWidget(code("/home/user/blinky/readme.txt", "Blinky\n"), PageShown);
    area->addWidget(code("/home/user/blinky/startup.c", "void reset(void);\n"), PageShown);
    TestCodeEditor *main =
        code("/home/user/blinky/main.c", "int main(void)\n{\n    for (;;)\n        toggle_led();\n}\n");
    area->addWidget(main, PageActive);
    layout->addWidget(area);
    window.resize(520, 260);
    window.show();
    QApplication::processEvents();

    // isHidden() tells whether the strip stack itself was hidden, whatever the state of its
    // parents, so the answer does not depend on the window being on screen.
    bool ok = !area->contextStripStack()->isHidden();
    if (!ok)
        std::fprintf(stderr, "probe failed: no editor strip above the code editor\n");
    ok &= save(window.grab().toImage(), output + QStringLiteral("/windowmenus-strip.png"));

    // popup() returns while the menu is open. The events are then processed so that it is laid out
    // and painted, it is grabbed, and it is closed by hand.
    area->allFilesMenu()->popup(window.mapToGlobal(QPoint(10, 30)));
    QApplication::processEvents();
    // Grabbing the menu itself renders that widget alone, without the window behind it.
    const QImage panel = area->allFilesMenu()->grab().toImage();
    ok &= save(panel, output + QStringLiteral("/windowmenus-allfiles.png"));
    QStringList headings;
    // The headings are found by their object name. They are compared as a whole list, so a missing
    // heading, an additional one or another order fails the probe.
    for (StudioLabel *label : area->allFilesMenu()->findChildren<StudioLabel *>(QStringLiteral("SwitchHeading")))
        headings.append(label->text());
    if (headings != QStringList{QStringLiteral("C Source Files"), QStringLiteral("Text Files")}) {
        std::fprintf(stderr, "probe failed: all-files headings %s\n", qPrintable(headings.join(u',')));
        ok = false;
    }
    // Closed before the next menu opens, so that two popups are not open together.
    area->allFilesMenu()->close();

    // Belongs to the active page, main.c, and is opened at a point given in the window's
    // coordinates and turned into screen coordinates.
    area->windowMenu()->popup(window.mapToGlobal(QPoint(40, 30)));
    QApplication::processEvents();
    ok &= save(area->windowMenu()->grab().toImage(), output + QStringLiteral("/windowmenus-menu.png"));
    // The menu is asked directly, because a picture alone would not tell the program whether key
    // texts are drawn.
    if (!area->windowMenu()->shortcutTextsHidden()) {
        std::fprintf(stderr, "probe failed: the window menu shows key texts\n");
        ok = false;
    }
    area->windowMenu()->close();

    // The frame has no parent here, so it is deleted at the end of main.
    HUD *hud = newHUDFrame();
    hud->middleGroup()->addWidget(
        new ShotDock(QStringLiteral("Memory"), "Memory", QStringLiteral("0x20000000  00 01 02 03")), PageActive);
    // Added as shown but not active, so Memory stays the page in front of the middle area.
    hud->middleGroup()->addWidget(new ShotDock(QStringLiteral("Watch"), "Watch", QStringLiteral("counter = 3")),
                                  PageShown);
    hud->leftGroup()->addWidget(
        new ShotDock(QStringLiteral("Registers"), "Registers", QStringLiteral("r0  0x00000000\npc  0x080001c4")),
        PageActive);
    hud->resize(640, 220);
    hud->show();
    QApplication::processEvents();
    // The right area received no page and has to stay out of sight. isVisible() is true only once
    // the frame itself is shown, so this check comes after show().
    if (!hud->leftGroup()->isVisible() || !hud->middleGroup()->isVisible() || hud->rightGroup()->isVisible()) {
        std::fprintf(stderr, "probe failed: the frame does not show its left and middle areas only\n");
        ok = false;
    }
    ok &= save(hud->grab().toImage(), output + QStringLiteral("/windowmenus-hud.png"));

    // Deleted while the GUI host is still registered, so that its pages can still reach the host
    // as they go.
    delete hud;
    setGuiHost(nullptr);
    return ok ? 0 : 1;
}
