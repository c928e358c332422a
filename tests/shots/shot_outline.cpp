// The Outline window docked in the real main window: a C++ file with a
// recorded clangd answer, grouped by kind with the functions' details
// (outline-cpp.png), an XML file with one element collapsed and one expanded
// (outline-xml.png), and a memory map with its datasheet page
// (outline-memorymap.png). Exits 1 when a window or a row is missing.

#include "tests/codeeditinspector.h"
#include "tests/shots/shotsheet.h"

#include "editor/companions/outlinelistview.h"
#include "editor/companions/windows/outlinewindow.h"
#include "editor/core/codeedit.h"
#include "framework/guibuilder/actions.h"
#include "framework/guibuilder/guibuilder.h"
#include "help/web/webschemes.h"
#include "languageserver/server.h"
#include "mainwindow/studiowindow/laterobjects.h"
#include "mainwindow/studiowindow/studioglobals.h"
#include "support/json.h"
#include "tests/companionwindows/previewpage.h"
#include "tests/mainwindow/studiowindowtest.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QFile>
#include <QThread>

#include <cstdio>

namespace {

bool save(QWidget *widget, const QString &path)
{
    for (int i = 0; i < 5; ++i) {
        QApplication::processEvents();
        QThread::msleep(40);
    }
    return widget->grab().save(path);
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void fire(const QString &name)
{
    QAction *command = commandTable->findCommand(name);
    if (!command && commandTable->outlineViewGroup())
        for (QAction *member : commandTable->outlineViewGroup()->actions())
            if (member->objectName() == name)
                command = member;
    if (command)
        command->trigger();
}

} // namespace

int main(int argc, char *argv[])
{
    // The HTML preview is a web page: the engine's schemes come first.
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu");
    prepareWebEngine();
    QApplication app(argc, argv);
    const QString output = shotOutputDirectory(argc, argv);
    StudioSettings settings;
    settings.set(QStringLiteral("Windows/Outline/Group Top Level Items"), QStringLiteral("Yes"));
    settings.set(QStringLiteral("Windows/Outline/Show Function Args"), QStringLiteral("Yes"));
    settings.set(QStringLiteral("Environment/Browser/Text Size"), QStringLiteral("Medium"));
    // The GUI definition, loaded before the window builds its commands, as
    // the studio program loads it: it fills the Outline window's strip and
    // docks the other tool windows (made hidden, none of them left at the
    // window's corner over the Outline window).
    GUIBuilder builder;
    if (!builder.loadDefinition(QStringLiteral(TESSARY_SOURCE_DIR "/mainwindow/app/studio.xml"))) {
        std::fprintf(stderr, "probe failed: the GUI definition did not load\n");
        return 1;
    }
    TestStudioWindow window;
    window.createGUI();
    window.resize(1200, 760);
    window.show();
    fire(QStringLiteral("ShowOutlineWindow"));
    auto *outline = qobject_cast<OutlineWindow *>(LaterObjects::instance().object(QStringLiteral("OutlineWindow")));
    if (!outline) {
        std::fprintf(stderr, "probe failed: no Outline window\n");
        return 1;
    }
    bool ok = true;
    const QString data = QStringLiteral(TESSARY_SOURCE_DIR "/tests/companionwindows/data/");

    // C++: the recorded answer through a stand-in server that takes the
    // request and answers nothing.
    const QString cpp = settings.directory.filePath(QStringLiteral("shapes.cpp"));
    QFile::copy(data + QStringLiteral("shapes.cpp"), cpp);
    if (CodeEdit *editor = window.openTextFile(Path(cpp), 0)) {
        LanguageServer::Server server(QStringLiteral("cat"), {});
        server.start();
        editor->server = &server;
        editor->languageId = 2;
        inspect(editor).caret().storePosition(CodeEditBufferPosition(8, 10));
        outline->showFile(editor->path(), true);
        outline->resultReceived(QStringLiteral("textDocument/documentSymbol"),
                                JSON::Value(QString::fromUtf8(readFile(data + QStringLiteral("shapes-symbols.json")))),
                                outline->pendingRequest());
        outline->outlineView()->expandAll();
        ok = outline->outlineView()->topLevelItemCount() == 5 && ok;
        ok = save(&window, output + QStringLiteral("/outline-cpp.png")) && ok;
        editor->server = nullptr;
        server.serverProcess()->kill();
        server.serverProcess()->waitForFinished(2000);
    } else {
        ok = false;
    }

    // XML: the first element collapsed (its tag with the attribute and text
    // summary), the second expanded (its tag alone).
    const QString xml = settings.directory.filePath(QStringLiteral("board.xml"));
    QFile xmlFile(xml);
    if (xmlFile.open(QIODevice::WriteOnly))
        xmlFile.write("<board name=\"demo\">\n  <!-- the parts -->\n  <chip id=\"u1\" kind=\"mcu\">Main controller</chip>\n"
                      "  <connector id=\"j1\" pins=\"10\">\n    <pin number=\"1\">VCC</pin>\n"
                      "    <pin number=\"2\">GND</pin>\n  </connector>\n</board>\n");
    xmlFile.close();
    if (CodeEdit *editor = window.openTextFile(Path(xml), 0)) {
        outline->showFile(editor->path(), true);
        OutlineListView *tree = outline->outlineView();
        if (QTreeWidgetItem *board = tree->topLevelItem(0)) {
            board->setExpanded(true);
            for (int i = 0; i < board->childCount(); ++i)
                board->child(i)->setExpanded(board->child(i)->text(0).isEmpty() && i == board->childCount() - 1);
            if (QTreeWidgetItem *connector = board->child(board->childCount() - 1))
                connector->setExpanded(true);
        } else {
            ok = false;
        }
        ok = save(&window, output + QStringLiteral("/outline-xml.png")) && ok;
    } else {
        ok = false;
    }

    // A memory map: the datasheet page.
    const QString map = settings.directory.filePath(QStringLiteral("map.xml"));
    QFile mapFile(map);
    if (mapFile.open(QIODevice::WriteOnly))
        mapFile.write("<Processor name=\"Demo\">\n"
                      "<Register name=\"CTRL\" address=\"0x40000000\" size=\"4\" access=\"RW\">\n"
                      "<Field name=\"EN\" start=\"0\" size=\"1\"/>\n<Field name=\"MODE\" start=\"1\" size=\"3\"/>\n"
                      "<Field name=\"DIV\" start=\"8\" size=\"8\"/>\n</Register>\n"
                      "<Register name=\"STATUS\" address=\"0x40000004\" size=\"4\" access=\"RO\">\n"
                      "<Field name=\"READY\" start=\"0\" size=\"1\"/>\n<Field name=\"ERR\" start=\"4\" size=\"2\"/>\n"
                      "</Register>\n</Processor>\n");
    mapFile.close();
    if (CodeEdit *editor = window.openTextFile(Path(map), 0)) {
        outline->showFile(editor->path(), true);
        fire(QStringLiteral("OutlineWindowPreviewView"));
        ok = outline->shownPage() == outline->previewPage() && ok;
        ok = save(&window, output + QStringLiteral("/outline-memorymap.png")) && ok;
        fire(QStringLiteral("OutlineWindowStructureView"));
    } else {
        ok = false;
    }
    // An HTML document in the preview, its heading from its title element.
    const QString page = settings.directory.filePath(QStringLiteral("page.html"));
    QFile pageFile(page);
    if (pageFile.open(QIODevice::WriteOnly))
        pageFile.write("<html><head><title>Board Notes</title></head><body><h2>Wiring</h2>"
                       "<p>The LED sits on <b>PA5</b>; the button on PC13.</p><ul><li>3.3 V only</li>"
                       "<li>Reset: NRST</li></ul></body></html>\n");
    pageFile.close();
    if (CodeEdit *editor = window.openTextFile(Path(page), 0)) {
        outline->showFile(editor->path(), true);
        fire(QStringLiteral("OutlineWindowPreviewView"));
        ok = outline->shownPage() == outline->previewPage() && ok;
        // The engine loads and renders out of the event loop.
        ok = QTest::qWaitFor(
                 [&] { return previewtest::pageText(*outline->previewView()).contains(QLatin1String("Wiring")); }, 10000)
             && ok;
        QTest::qWait(500);
        ok = save(&window, output + QStringLiteral("/outline-preview.png")) && ok;
        fire(QStringLiteral("OutlineWindowStructureView"));
    } else {
        ok = false;
    }
    if (!ok)
        std::fprintf(stderr, "probe failed: an outline picture is missing its rows\n");
    return ok ? 0 : 1;
}
