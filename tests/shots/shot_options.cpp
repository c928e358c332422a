// The options dialog for review: a settings page with a row selected and
// its description (options-settings.png), the "Keyboard" page with a
// captured key and the commands already using it (options-keyboard.png),
// and the bookmark edit dialog (options-bookmark.png). Exits 1 when a probe
// fails.

#include "tests/shots/shotsheet.h"

#include "mainwindow/framework/documents/bookmark.h"
#include "mainwindow/framework/documents/bookmarkeditdialog.h"
#include "mainwindow/framework/guibuilder/actions.h"
#include "mainwindow/framework/options/environmentoptionsdialog.h"
#include "mainwindow/framework/options/environmentpropertyoptionswidget.h"
#include "mainwindow/framework/options/keyboardshortcutswidget.h"
#include "mainwindow/framework/options/keysequenceedit.h"
#include "mainwindow/framework/options/optionspropertylist.h"
#include "project/propertyclass.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "widgets/actions/studioaction.h"
#include "widgets/controls/studioframe.h"

#include <QApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>

#include <memory>
#include <vector>

namespace {

struct Row
{
    const char *key;
    const char *group;
    const char *title;
    const char *description;
    const char *value;
};

const Row environmentRows[] = {
    {"Environment/Studio Theme", "Appearance", "Studio Theme", "The colours of the windows and dialogs.", "Light"},
    {"Environment/Show Splash Screen", "Startup", "Show Splash Screen",
     "Shows the splash screen while the IDE starts.", "Yes"},
    {"Environment/Load Last Solution", "Startup", "Load Last Solution",
     "Opens the solution of the last session when the IDE starts, with the editors that were open.", "No"},
    {"Environment/Size Display Unit", "Display", "Size Display Unit",
     "How byte counts are shown: k (1000), K (1024) or ki (1024).", "K"},
    {"Environment/Recent Files", "", "Recent Files", "How many files the File menu lists.", "10"},
};

void key(QWidget *widget, int code, Qt::KeyboardModifiers modifiers)
{
    QKeyEvent press(QEvent::KeyPress, code, modifiers);
    QApplication::sendEvent(widget, &press);
}

void describe(QWidget *window, const char *name, const char *primary, const char *alternate, const char *status)
{
    auto *command = new StudioAction(QString(), QString(), QKeySequence(), window, name);
    command->setAccel(QKeySequence::fromString(QLatin1String(primary), QKeySequence::PortableText));
    command->setAlternateAccel(QKeySequence::fromString(QLatin1String(alternate), QKeySequence::PortableText));
    command->setStatusTip(QLatin1String(status));
}

QImage settingsShot(EnvironmentOptionsDialog &dialog, bool &ok)
{
    dialog.showPage(QStringLiteral("Environment"));
    auto *page = qobject_cast<EnvironmentPropertyOptionsWidget *>(dialog.currentPage());
    auto *list = page ? qobject_cast<QTreeWidget *>(page->propertyList()->widget()) : nullptr;
    if (!list) {
        std::fprintf(stderr, "probe failed: no property list\n");
        ok = false;
        return QImage();
    }
    list->setCurrentItem(list->topLevelItem(1)->child(1));
    QApplication::processEvents();
    const QImage image = dialog.grab().toImage();
    const QPoint frame = dialog.pageButtonFrame()->mapTo(&dialog, QPoint(4, dialog.pageButtonFrame()->height() - 6));
    ok = probe(image, frame, Qt::white, "page button frame") && ok;
    return image;
}

QImage keyboardShot(EnvironmentOptionsDialog &dialog, bool &ok)
{
    dialog.showPage(QStringLiteral("Keyboard"));
    auto *page = qobject_cast<KeyboardShortcutsWidget *>(dialog.currentPage());
    const QList<QListWidgetItem *> rows = page->commandList()->findItems(QStringLiteral("EditComment"),
                                                                         Qt::MatchExactly);
    if (rows.isEmpty()) {
        std::fprintf(stderr, "probe failed: no EditComment row\n");
        ok = false;
        return QImage();
    }
    page->commandList()->setCurrentItem(rows.first());
    key(page->keyEdit(), Qt::Key_K, Qt::ControlModifier);
    QApplication::processEvents();
    if (page->usedByEdit()->text().isEmpty()) {
        std::fprintf(stderr, "probe failed: nothing listed as using Ctrl+K\n");
        ok = false;
    }
    return dialog.grab().toImage();
}

QImage bookmarkShot(bool &ok)
{
    Bookmark record(QStringLiteral("https://example.org/notes/release.html"), -1, -1,
                    QStringLiteral("  Release notes  "), 0, 0, 4, QStringLiteral("Project news"), 0);
    record.setCategory(QStringLiteral("Reading"));
    record.setContent(QStringLiteral("<b>What changed</b>\nThe build log groups its messages by step."));
    record.setPublished(QDateTime(QDate(2026, 11, 2), QTime(9, 30)));
    BookmarkEditDialog dialog(nullptr, &record);
    dialog.resize(460, dialog.sizeHint().height());
    dialog.show();
    QApplication::processEvents();
    const QImage image = dialog.grab().toImage();
    const QPoint inside = dialog.mainFrame()->mapTo(&dialog, QPoint(6, 6));
    ok = probe(image, inside, dialog.palette().color(QPalette::Base), "main frame background") && ok;
    return image;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString output = shotOutputDirectory(argc, argv);
    QTemporaryDir directory;
    EnvironmentSettings settings(false, directory.filePath(QStringLiteral("shared")),
                                 directory.filePath(QStringLiteral("version")), {QStringLiteral("UTF-8")});
    std::vector<std::unique_ptr<PropertyClass>> definitions;
    std::vector<std::unique_ptr<EnvironmentPropertyValue>> values;
    const auto define = [&](const QString &page, const Row &row) {
        definitions.push_back(std::make_unique<PropertyClass>(
            QLatin1String(row.key), PropertyClass::String, page, QLatin1String(row.group), QLatin1String(row.title),
            QLatin1String(row.description), QLatin1String(row.value), 0));
        values.push_back(std::make_unique<EnvironmentPropertyValue>(definitions.back().get(), 1));
    };
    for (const Row &row : environmentRows)
        define(QStringLiteral("Environment"), row);
    define(QStringLiteral("Building"), {"Building/Threads", "Build", "Build Threads", "Parallel builds.", "4"});
    define(QStringLiteral("Text Editor"), {"Text Editor/Tab Size", "Indent", "Tab Size", "Columns per tab.", "4"});
    define(QStringLiteral("Debugging"), {"Debugging/Stop At Main", "Start", "Stop At Main", "Stops at main.", "Yes"});

    QWidget window;
    Actions table(&window, Actions::Contents::NoCommands);
    describe(&window, "EditComment", "Ctrl+K, Ctrl+C", "", "Comments the selected lines");
    describe(&window, "EditUncomment", "Ctrl+K, Ctrl+U", "Ctrl+K, U", "Uncomments the selected lines");
    describe(&window, "EditCopy", "Ctrl+C", "Ctrl+Ins", "Copies the selection to the clipboard");
    describe(&window, "BuildBuildProject", "F7", "", "Builds the active project");
    describe(&window, "BuildBuildSolution", "Shift+F7", "", "Builds the solution");
    describe(&window, "FileOpenFile", "Ctrl+O", "", "Opens a file");
    describe(&window, "FileSave", "Ctrl+S", "", "Saves the document");

    bool ok = true;
    {
        EnvironmentOptionsDialog dialog;
        dialog.resize(820, 560);
        dialog.show();
        ok = settingsShot(dialog, ok).save(output + QStringLiteral("/options-settings.png")) && ok;
        ok = keyboardShot(dialog, ok).save(output + QStringLiteral("/options-keyboard.png")) && ok;
        // Leaves without a question and writes nothing.
        qobject_cast<KeyboardShortcutsWidget *>(dialog.currentPage())->keyEdit()->clear();
    }
    ok = bookmarkShot(ok).save(output + QStringLiteral("/options-bookmark.png")) && ok;
    return ok ? 0 : 1;
}
