// The options dialog for review: a settings page with a row selected and
// its description (options-settings.png), the "Keyboard" page with a
// captured key and the commands already using it (options-keyboard.png),
// the bookmark edit dialog (options-bookmark.png), and an option page built
// from property values with every kind of option, a heading, a separator
// and a column grid (options-page.png), and the "Text Editor" page as the IDE
// fills it from its GUI definition's setting texts (options-texteditor.png).
// Exits 1 when a probe fails.

#include "tests/shots/shotsheet.h"

#include "support/bookmark.h"
#include "framework/documents/bookmarkeditdialog.h"
#include "framework/guibuilder/actions.h"
#include "framework/guibuilder/guibuilder.h"
#include "framework/options/environmentoptionsdialog.h"
#include "framework/options/environmentpropertyoptionswidget.h"
#include "framework/options/keyboardshortcutswidget.h"
#include "framework/options/keysequenceedit.h"
#include "framework/options/optionspropertylist.h"
#include "framework/options/optionswidget.h"
#include "project/builtinproperties.h"
#include "project/propertyclass.h"
#include "project/propertyvalue.h"
#include "settings/environment/armlumoraenvironmentsettings.h"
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

// The texts of one setting, kept as plain pointers to string literals so that a table of them
// needs no construction at run time.
struct Row
{
    const char *key;
    const char *group;
    const char *title;
    const char *description;
    const char *value;
};

// Startup is the one group with two rows, which settingsShot relies on when it selects a second
// child. Recent Files has an empty group name, so the list is also shown a setting without a
// group.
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

// sendEvent delivers the press before it returns, so the event can live on the stack. It goes
// straight to the widget whatever has the focus, and no release follows.
void key(QWidget *widget, int code, Qt::KeyboardModifiers modifiers)
{
    QKeyEvent press(QEvent::KeyPress, code, modifiers);
    QApplication::sendEvent(widget, &press);
}

// Makes a command with a primary and an alternate shortcut for the Keyboard page to list. An empty
// alternate text gives an empty key sequence, meaning no second shortcut.
void describe(QWidget *window, const char *name, const char *primary, const char *alternate, const char *status)
{
    auto *command = new StudioAction(QString(), QString(), QKeySequence(), window, name);
    // The portable format reads the English key names on every platform and in every language. A
    // comma separates strokes: "Ctrl+K, Ctrl+C" is one shortcut of two strokes.
    command->setAccel(QKeySequence::fromString(QLatin1String(primary), QKeySequence::PortableText));
    command->setAlternateAccel(QKeySequence::fromString(QLatin1String(alternate), QKeySequence::PortableText));
    command->setStatusTip(QLatin1String(status));
}

// Expects a dialog that is already shown, and leaves it on the Environment page. On failure it
// returns a null image, which can't be saved either, so main's result is false both ways.
QImage settingsShot(EnvironmentOptionsDialog &dialog, bool &ok)
{
    dialog.showPage(QStringLiteral("Environment"));
    auto *page = qobject_cast<EnvironmentPropertyOptionsWidget *>(dialog.currentPage());
    // A page of another type gives a null pointer here too, so the single test below covers both a
    // wrong page and a wrong list widget.
    auto *list = page ? qobject_cast<QTreeWidget *>(page->propertyList()->widget()) : nullptr;
    if (!list) {
        std::fprintf(stderr, "probe failed: no property list\n");
        ok = false;
        return QImage();
    }
    // With the groups in table order this is Load Last Solution, the second row of Startup, which
    // has the longest description to display.
    list->setCurrentItem(list->topLevelItem(1)->child(1));
    QApplication::processEvents();
    const QImage image = dialog.grab().toImage();
    // The point lies 4 pixels in from the left and 6 up from the bottom of the button frame. It is
    // mapped to the dialog because the image probed is of the whole dialog.
    const QPoint frame = dialog.pageButtonFrame()->mapTo(&dialog, QPoint(4, dialog.pageButtonFrame()->height() - 6));
    ok = probe(image, frame, Qt::white, "page button frame") && ok;
    return image;
}

// Leaves the dialog on the Keyboard page with a key captured; main depends on that page still
// being current when it clears the key edit.
QImage keyboardShot(EnvironmentOptionsDialog &dialog, bool &ok)
{
    dialog.showPage(QStringLiteral("Keyboard"));
    auto *page = qobject_cast<KeyboardShortcutsWidget *>(dialog.currentPage());
    // An exact match keeps other commands whose names merely contain this text out of the result.
    const QList<QListWidgetItem *> rows = page->commandList()->findItems(QStringLiteral("EditComment"),
                                                                         Qt::MatchExactly);
    if (rows.isEmpty()) {
        std::fprintf(stderr, "probe failed: no EditComment row\n");
        ok = false;
        return QImage();
    }
    // The command is selected before the key is sent, so the key is captured with that command on
    // display.
    page->commandList()->setCurrentItem(rows.first());
    // Ctrl+K alone is no command's full shortcut here, but it is the first stroke of those of
    // EditComment and EditUncomment, so the field of commands using it should not stay empty.
    key(page->keyEdit(), Qt::Key_K, Qt::ControlModifier);
    QApplication::processEvents();
    // Checks only that something is listed, not which commands. The picture is returned even on
    // failure.
    if (page->usedByEdit()->text().isEmpty()) {
        std::fprintf(stderr, "probe failed: nothing listed as using Ctrl+K\n");
        ok = false;
    }
    return dialog.grab().toImage();
}

// Uses a record with every text field filled in, so the dialog has something to show in each of
// them. Title and content hold outer spaces, markup and a line break as harder cases.
QImage bookmarkShot(bool &ok)
{
    Bookmark record(QStringLiteral("https://example.org/notes/release.html"), -1, -1,
                    QStringLiteral("  Release notes  "), 0, 0, 4, QStringLiteral("Project news"), 0);
    record.setCategory(QStringLiteral("Reading"));
    record.setContent(QStringLiteral("<b>What changed</b>\nThe build log groups its messages by step."));
    // A fixed time rather than the current one keeps the picture the same from run to run.
    record.setPublished(QDateTime(QDate(2026, 11, 2), QTime(9, 30)));
    // The dialog is given the record's address, so the record is declared first and outlives it.
    BookmarkEditDialog dialog(nullptr, &record);
    dialog.resize(460, dialog.sizeHint().height());
    dialog.show();
    QApplication::processEvents();
    const QImage image = dialog.grab().toImage();
    // Six pixels in from the frame's corner gets past the border to the background. The expected
    // colour comes from the dialog's own palette, so the probe holds for light and dark colours
    // alike.
    const QPoint inside = dialog.mainFrame()->mapTo(&dialog, QPoint(6, 6));
    ok = probe(image, inside, dialog.palette().color(QPalette::Base), "main frame background") && ok;
    return image;
}

// A page of the kind a concrete options page builds.
class SamplePage : public OptionsWidget
{
public:
    // Creates the definitions and values only. The widgets are added by initialize, which needs
    // the pointers set here, so it has to be called afterwards.
    SamplePage() : OptionsWidget(nullptr, "sample-options-page")
    {
        // Takes ownership of the definition, makes a value over it and returns a plain pointer to
        // that value. The pointer stays good as the vectors grow, because growing moves the
        // unique_ptrs and not the objects they own.
        auto define = [this](PropertyClass *definition, const QString &text) {
            m_definitions.emplace_back(definition);
            m_values.push_back(std::make_unique<SimplePropertyValue>(definition, text));
            return m_values.back().get();
        };
        const QString page = QStringLiteral("Sample");
        const QString group = QStringLiteral("Group");
        m_flag = define(new PropertyClass(QStringLiteral("S/Backup"), page, group, QStringLiteral("Keep Backup Files"),
                                          QStringLiteral("Keeps a copy of each file saved."), true, 0),
                        QStringLiteral("Yes"));
        // The value CR LF differs from the default LF, so the picture tells whether the page shows
        // the value or the default.
        m_choice = define(new PropertyClass(QStringLiteral("S/Line Endings"), PropertyClass::Enumeration,
                                            {QStringLiteral("LF"), QStringLiteral("CR LF"), QStringLiteral("CR")},
                                            page, group, QStringLiteral("Line Endings"),
                                            QStringLiteral("The line endings of new files."), QStringLiteral("LF"),
                                            0, 0),
                          QStringLiteral("CR LF"));
        m_text = define(new PropertyClass(QStringLiteral("S/Author"), PropertyClass::String, page, group,
                                          QStringLiteral("Author Name"), QStringLiteral("Written into new files."),
                                          QString(), 0),
                        QStringLiteral("A. Developer"));
        // The value 750 lies inside the range 0 to 5000 and differs from the default 500; "ms" is
        // the unit.
        m_number = define(new PropertyClass(QStringLiteral("S/Delay"), PropertyClass::IntegerRange, 0, 5000, page,
                                            group, QStringLiteral("Save Delay"),
                                            QStringLiteral("Time before an automatic save."), 500,
                                            QStringLiteral("ms"), QString(), 0),
                          QStringLiteral("750"));
        m_side = define(new PropertyClass(QStringLiteral("S/Side"), PropertyClass::Enumeration,
                                          {QStringLiteral("Left"), QStringLiteral("Right")}, page, group,
                                          QStringLiteral("Margin Side"), QStringLiteral("Where the margin goes."),
                                          QStringLiteral("Left"), 0, 0),
                        QStringLiteral("Right"));
        m_path = define(new PropertyClass(QStringLiteral("S/Folder"), PropertyClass::DirPath, page, group,
                                          QStringLiteral("Backup Folder"),
                                          QStringLiteral("The folder backup copies go to:"), QString(), 0),
                        QStringLiteral("/home/user/backups"));
        // The list is stored as one text with semicolons between its entries, here three of them.
        m_list = define(new PropertyClass(QStringLiteral("S/Extensions"), PropertyClass::StringList, page, group,
                                          QStringLiteral("Extensions"), QStringLiteral("File extensions."),
                                          QString(), 0),
                        QStringLiteral("c;h;cpp"));
        // name + 2 skips the "S/" prefix, so the key "S/A" gets the title "A". All three are
        // boolean options that start as "No".
        for (const char *name : {"S/A", "S/B", "S/C"})
            m_grid.push_back(define(new PropertyClass(QLatin1String(name), page, group, QLatin1String(name + 2),
                                                      QString(), false, 0),
                                    QStringLiteral("No")));
    }

    // The options appear in the order of these calls. addProperty is given just the value, while
    // the radio, path and boolean calls ask for a particular form.
    void initialize() override
    {
        addHeading(QStringLiteral("Files"));
        addProperty(m_flag);
        addProperty(m_choice);
        addProperty(m_text);
        addProperty(m_number);
        addSeparator();
        // Line Endings above is an enumeration as well; this one is laid out as radio buttons in a
        // row, so both forms are in the picture.
        addRadioOption(m_side, Qt::Horizontal);
        addPathOption(m_path, 1, true);
        addHeading(QStringLiteral("Extensions"));
        addProperty(m_list);
        // Three columns for the three values of m_grid. The grid has to be ended before the
        // stretch is added, so that the stretch belongs to the page and not to the grid.
        beginColumns(3, true);
        for (PropertyValue *value : m_grid)
            addBooleanOption(value);
        endGrid();
        addStretch();
    }

private:
    // Declared before m_values because members are destroyed in reverse order: the values go
    // first, while the definitions they refer to still exist.
    std::vector<std::unique_ptr<PropertyClass>> m_definitions;
    std::vector<std::unique_ptr<PropertyValue>> m_values;
    // Plain pointers into m_values, which owns the objects. The constructor sets all seven, and
    // they must not be deleted here.
    PropertyValue *m_flag, *m_choice, *m_text, *m_number, *m_side, *m_path, *m_list;
    std::vector<PropertyValue *> m_grid;
};

QImage optionsPageShot(bool &ok)
{
    SamplePage page;
    // The constructor does not fill the page, so this call must come before the page is sized and
    // shown.
    page.initialize();
    page.resize(520, 600);
    page.show();
    QApplication::processEvents();
    const QImage image = page.grab().toImage();
    // The corner point at (4, 4) is meant to be clear of the heading and options, leaving only the
    // background.
    ok = probe(image, QPoint(4, 4), page.palette().color(QPalette::Base), "page background") && ok;
    return image;
}

// The IDE's own settings, texts from its GUI definition, on the page that
// lists the most kinds of setting.
QImage installedTextsShot(bool &ok)
{
    // Stays alive to the end of the function, and so for as long as the settings and the dialog
    // are in use.
    GUIBuilder builder;
    // The definition is read before the settings and the dialog are made, as their texts come from
    // it. The path is joined at compile time from the source folder, so the program needs that
    // source tree when it runs.
    if (!builder.loadDefinition(QStringLiteral(TESSARY_SOURCE_DIR "/mainwindow/app/studio.xml"))) {
        std::fprintf(stderr, "probe failed: the GUI definition did not load\n");
        ok = false;
        return QImage();
    }
    QTemporaryDir directory;
    // The settings are kept in a temporary folder, so the run neither reads nor changes those of
    // the user. They last until this function returns.
    ARMLumoraEnvironmentSettings settings(false, directory.filePath(QStringLiteral("shared")),
                                          directory.filePath(QStringLiteral("version")), textCodecNames(true, true));
    QWidget window;
    // The table starts without commands, and none are added, since this picture is of a settings
    // page only.
    Actions table(&window, Actions::Contents::NoCommands);
    EnvironmentOptionsDialog dialog;
    dialog.resize(820, 640);
    dialog.show();
    dialog.showPage(QStringLiteral("Text Editor"));
    auto *page = qobject_cast<EnvironmentPropertyOptionsWidget *>(dialog.currentPage());
    auto *list = page ? qobject_cast<QTreeWidget *>(page->propertyList()->widget()) : nullptr;
    // The null test protects the count after it. Five groups is a lower bound and not an exact
    // number, so groups can be added to the page without breaking the probe.
    if (!list || list->topLevelItemCount() < 5) {
        std::fprintf(stderr, "probe failed: the Text Editor page lists too few groups\n");
        ok = false;
        return QImage();
    }
    // Selects the fourth row of the first group, so that its description is in the picture.
    list->setCurrentItem(list->topLevelItem(0)->child(3));
    QApplication::processEvents();
    return dialog.grab().toImage();
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString output = shotOutputDirectory(argc, argv);
    bool ok = true;
    // Runs before the settings below are created. It builds its own settings object and destroys
    // it on return, so the two are never alive together.
    ok = installedTextsShot(ok).save(output + QStringLiteral("/options-texteditor.png")) && ok;
    QTemporaryDir directory;
    EnvironmentSettings settings(false, directory.filePath(QStringLiteral("shared")),
                                 directory.filePath(QStringLiteral("version")), {QStringLiteral("UTF-8")});
    // The definitions are declared before the values that point to them, so they are destroyed
    // after them.
    std::vector<std::unique_ptr<PropertyClass>> definitions;
    std::vector<std::unique_ptr<EnvironmentPropertyValue>> values;
    // Registers one row as a setting of the given page. Each is a plain string setting, even those
    // with "Yes" or a number, and the row's value becomes the definition's default. Both objects
    // are stored in the vectors because they must last as long as the dialog.
    const auto define = [&](const QString &page, const Row &row) {
        definitions.push_back(std::make_unique<PropertyClass>(
            QLatin1String(row.key), PropertyClass::String, page, QLatin1String(row.group), QLatin1String(row.title),
            QLatin1String(row.description), QLatin1String(row.value), 0));
        values.push_back(std::make_unique<EnvironmentPropertyValue>(definitions.back().get(), 1));
    };
    for (const Row &row : environmentRows)
        define(QStringLiteral("Environment"), row);
    // One setting each for three more pages, so the dialog's page list has more than Environment
    // to show.
    define(QStringLiteral("Building"), {"Building/Threads", "Build", "Build Threads", "Parallel builds.", "4"});
    define(QStringLiteral("Text Editor"), {"Text Editor/Tab Size", "Indent", "Tab Size", "Columns per tab.", "4"});
    define(QStringLiteral("Debugging"), {"Debugging/Stop At Main", "Start", "Stop At Main", "Stops at main.", "Yes"});

    QWidget window;
    // Made before the describe calls, so the table is already there when the commands are created.
    // It begins empty, which leaves just the seven commands below.
    Actions table(&window, Actions::Contents::NoCommands);
    // This and the next command share the first stroke Ctrl+K, which the used-by check in
    // keyboardShot needs. Changing either shortcut changes what that picture lists.
    describe(&window, "EditComment", "Ctrl+K, Ctrl+C", "", "Comments the selected lines");
    describe(&window, "EditUncomment", "Ctrl+K, Ctrl+U", "Ctrl+K, U", "Uncomments the selected lines");
    describe(&window, "EditCopy", "Ctrl+C", "Ctrl+Ins", "Copies the selection to the clipboard");
    describe(&window, "BuildBuildProject", "F7", "", "Builds the active project");
    describe(&window, "BuildBuildSolution", "Shift+F7", "", "Builds the solution");
    describe(&window, "FileOpenFile", "Ctrl+O", "", "Opens a file");
    describe(&window, "FileSave", "Ctrl+S", "", "Saves the document");

    {
        // One dialog serves both shots, and the block destroys it before the later shots. The
        // settings shot comes first because the clean-up at the end of the block needs the
        // Keyboard page to be current.
        EnvironmentOptionsDialog dialog;
        dialog.resize(820, 560);
        dialog.show();
        // The function may clear ok before the right-hand ok is read, so a failed probe counts
        // even when the picture is saved.
        ok = settingsShot(dialog, ok).save(output + QStringLiteral("/options-settings.png")) && ok;
        ok = keyboardShot(dialog, ok).save(output + QStringLiteral("/options-keyboard.png")) && ok;
        // Leaves without a question and writes nothing.
        qobject_cast<KeyboardShortcutsWidget *>(dialog.currentPage())->keyEdit()->clear();
    }
    ok = bookmarkShot(ok).save(output + QStringLiteral("/options-bookmark.png")) && ok;
    ok = optionsPageShot(ok).save(output + QStringLiteral("/options-page.png")) && ok;
    return ok ? 0 : 1;
}
