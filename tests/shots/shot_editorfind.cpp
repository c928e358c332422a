// The code editor's find windows for review: the find dialog with the word
// at the caret as its text (editorfind-find.png), the replace dialog over a
// selection of several lines with "Replace in selection" checked
// (editorfind-replace.png), the incremental find bar with its badge
// (editorfind-bar.png) and the find pop-up over a function list narrowed
// to "ini" (editorfind-methods.png), the Find window after a grouped run
// over a small folder (editorfind-window.png) and the find-in-files dialog
// with its options revealed (editorfind-infiles.png). Exits 1 when a pixel
// probe fails.

#include "tests/codeeditinspector.h"
#include "tests/shots/shotsheet.h"

#include "editor/commands/codeeditfinddialog.h"
#include "editor/companions/findcombobox.h"
#include "editor/companions/findfilesdialog.h"
#include "editor/companions/findresultswidget.h"
#include "editor/companions/findwindow.h"
#include "widgets/controls/disclosurepanel.h"
#include "widgets/inputs/studiocombobox.h"
#include "editor/commands/codeeditfindincrementaldialog.h"
#include "editor/commands/codeeditfindmethoddialog.h"
#include "editor/core/codeedit.h"
#include "settings/environment/environmentsettings.h"
#include "widgets/inputs/studiolineedit.h"

#include <QApplication>
#include <QComboBox>
#include <QStyleFactory>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

namespace {

// Opens the editor's find windows one after another over the same short C text and saves a picture
// of each. The caret, selection or function list is set on the shared editor just before the
// window that needs it is built, so the order of the blocks in main matters. The text also goes to
// disk as main.c for the searches over a folder. Four pictures are probed for their background and
// gather in ok; those of the find bar and the method list are only saved. Lines and columns used
// in main count from zero in this list, so an edit here can shift them.
QStringList document()
{
    return {QStringLiteral("static void init(void) { counter = 0; }"),
            QStringLiteral("static void deinit(void) { counter = -1; }"),
            QStringLiteral("int main(void)"),
            QStringLiteral("{"),
            QStringLiteral("    init();"),
            QStringLiteral("    return counter;"),
            QStringLiteral("}")};
}

// The widget's own background at a point inside it.
bool probeBackground(QWidget &widget, const QImage &image, QPoint point, const char *what)
{
    // The expected colour is read from the widget's own palette and role, so the probe follows the
    // style chosen in main instead of a fixed value.
    return probe(image, point, widget.palette().color(widget.backgroundRole()), what, 24);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString output = shotOutputDirectory(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    app.setFont(QFont(QStringLiteral("DejaVu Sans"), 10));
    QTemporaryDir root;
    EnvironmentSettings settings(false, root.filePath(QStringLiteral("shared")), root.filePath(QStringLiteral("version")),
                                 QStringList{QStringLiteral("UTF-8")});
    bool ok = true;

    CodeEdit editor;
    inspect(editor).buffer().setLines(document());
    editor.resize(520, 300);
    editor.show();
    editor.setCaretPosition(CodeEditBufferPosition(0, 14));

    CodeEditFindDialog find(&editor, 0, nullptr, "find-dialog", {});
    find.show();
    QApplication::processEvents();
    QImage image = find.grab().toImage();
    ok = probeBackground(find, image, QPoint(3, image.height() / 2), "find dialog") && ok;
    image.save(output + QStringLiteral("/editorfind-find.png"));

    editor.setSelection(CodeEditSelection{CodeEditBufferPosition(0, 0), CodeEditBufferPosition(2, 5)}, true);
    // The same class serves both dialogs: 0 was passed for the find dialog, 1 gives the replace
    // dialog.
    CodeEditFindDialog replace(&editor, 1, nullptr, "find-dialog", {});
    replace.findCombo()->setText(QStringLiteral("counter"));
    replace.show();
    QApplication::processEvents();
    image = replace.grab().toImage();
    ok = probeBackground(replace, image, QPoint(3, image.height() / 2), "replace dialog") && ok;
    image.save(output + QStringLiteral("/editorfind-replace.png"));

    editor.clearSelection();
    editor.setCaretPosition(CodeEditBufferPosition(4, 6));
    // As the editor's command opens it: the word at the caret selected.
    editor.selectWord();
    auto *bar = new CodeEditFindIncrementalDialog(&editor, nullptr);
    bar->setSearchText(inspect(editor).search().selectionOrWordAtCaret());
    bar->setFixedWidth(350);
    bar->show();
    QApplication::processEvents();
    image = bar->grab().toImage();
    image.save(output + QStringLiteral("/editorfind-bar.png"));
    delete bar;

    // The numbers are the lines of document() on which the functions stand. Of the three names,
    // "init" and "deinit" contain the text "ini" typed below and "main" does not.
    inspect(editor).fields().functionList = {
        {0, QStringLiteral("init")}, {1, QStringLiteral("deinit")}, {2, QStringLiteral("main")}};
    auto *methods =
        new CodeEditFindMethodDialog(1, &editor, inspect(editor).fields().functionList, nullptr, "find-method", {});
    methods->setFixedWidth(350);
    methods->show();
    methods->lineEdit()->setText(QStringLiteral("ini"));
    // Comes after setText so that the refresh works with the new text.
    methods->refresh(true);
    QApplication::processEvents();
    image = methods->grab().toImage();
    image.save(output + QStringLiteral("/editorfind-methods.png"));
    delete methods;

    // The Find window after a grouped run over two files.
    QTemporaryDir tree;
    // QFile creates no directories, so without this step src/counter.c could not be opened and the
    // lambda below would skip it without a message.
    QDir(tree.path()).mkpath(QStringLiteral("src"));
    const auto write = [&](const QString &name, const QStringList &lines) {
        QFile file(tree.filePath(name));
        if (file.open(QIODevice::WriteOnly))
            file.write(lines.join(QLatin1Char('\n')).toUtf8());
    };
    write(QStringLiteral("main.c"), document());
    write(QStringLiteral("src/counter.c"),
          {QStringLiteral("int counter;"), QStringLiteral("void reset(void)"), QStringLiteral("{"),
           QStringLiteral("        counter = 0;"), QStringLiteral("}")});
    FindWindow window(QStringLiteral("Find"), QIcon(), "FindWindow");
    window.resize(560, 360);
    window.show();
    FindParameters parameters;
    // Subfolders are needed to reach src/counter.c. The word "counter" stands three times in
    // main.c and twice in src/counter.c, and "*.c" fits both names.
    parameters.context = FindParameters::FolderAndSubfolders;
    parameters.findText = QStringLiteral("counter");
    parameters.folder = tree.path();
    parameters.fileTypes = QStringLiteral("*.c");
    window.search(parameters, false);
    QElapsedTimer waited;
    waited.start();
    // The search goes on while events are handled, so the loop keeps them running until the state
    // is back to 0, for 5000 ms at the most.
    while (window.runState() != 0 && waited.elapsed() < 5000)
        QApplication::processEvents();
    // Selects the first entry below the first group; these items exist only once the search has
    // delivered results, hence after the wait.
    window.results()->setCurrentItem(window.results()->topLevelItem(0)->child(0));
    QApplication::processEvents();
    image = window.grab().toImage();
    ok = probeBackground(window, image, QPoint(3, 3), "find window") && ok;
    image.save(output + QStringLiteral("/editorfind-window.png"));

    FindFilesDialog inFiles;
    inFiles.setFindText(QStringLiteral("counter"));
    inFiles.contextList()->setCurrentIndex(5);
    // Called by hand after the index is set and before the dialog is shown, so that the picture
    // has the dialog in the state for this context.
    inFiles.contextChanged();
    inFiles.show();
    QApplication::processEvents();
    image = inFiles.grab().toImage();
    ok = probeBackground(inFiles, image, QPoint(3, image.height() / 2), "find-in-files dialog") && ok;
    image.save(output + QStringLiteral("/editorfind-infiles.png"));
    return ok ? 0 : 1;
}
