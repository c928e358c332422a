/*
 * Accepts one suggestion in a fresh editor and checks the result in two independent ways. The
 * buffer's lines, joined again, must equal what the reference reader makes of the same string, and
 * the marks and the snippet line must still belong to the buffer. Either failure aborts.
 */
#include "fuzz/editor_snippetfuzz.h"

#include "editor/commands/codeeditsuggestion.h"
#include "editor/core/codeedit.h"
#include "editor/parsers/codeeditline.h"
#include "fuzz/snippetreference.h"
#include "tests/codeeditinspector.h"

#include <QApplication>

#include <cstdlib>

namespace {

// The process's application, never destroyed: Qt's clean-up at exit would
// run after the platform plug-in's own static objects are gone.
QApplication &application()
{
    // QApplication keeps references to argc and argv, so they must live as long as it does, hence
    // static.
    static int argc = 1;
    static char name[] = "fuzz_editor_snippet";
    static char *argv[] = {name, nullptr};
    static QApplication *app = [] {
        // Must be set before the constructor runs, which is when Qt picks its platform plug-in.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    return *app;
}

QString documentText(const CodeEdit &editor)
{
    QStringList lines;
    for (int index = 0; index < inspect(editor).buffer().lineCount(); ++index)
        lines.append(inspect(editor).buffer().lineAt(index)->text);
    return lines.join(QLatin1Char('\n'));
}

bool marksOnTheirLine(const CodeEdit &editor)
{
    for (int index = 0; index < inspect(editor).buffer().lineCount(); ++index) {
        const CodeEditLine *line = inspect(editor).buffer().lineAt(index);
        if (!line->annotations)
            continue;
        for (const auto &mark : line->annotations->items) {
            // A mark may end one column past the text: on a line of 5 characters, start 5 with
            // length 1 passes, start 6 fails.
            if (mark->start < 0 || mark->length < 0 || mark->start > line->text.size()
                || mark->start + mark->length > line->text.size() + 1)
                return false;
        }
    }
    if (!inspect(editor).fields().snippetLine)
        return true;
    // Compared by address only, so a pointer to a line that has been removed is reported without
    // being followed.
    for (int index = 0; index < inspect(editor).buffer().lineCount(); ++index)
        if (inspect(editor).buffer().lineAt(index) == inspect(editor).fields().snippetLine)
            return true;
    return false;
}

} // namespace

int fuzzEditorSnippet(const std::uint8_t *data, std::size_t size)
{
    application();
    // Line breaks the document would read as its own (CR) stay out: the
    // item's text is what the server wrote between its quotes.
    QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    // Removed before both readers get the text, so they compare like with like.
    text.remove(QLatin1Char('\r'));
    CodeEdit editor;
    inspect(editor).fields().options.indentSize = 1;
    inspect(editor).fields().options.useTabs = false;
    CodeEditLanguageServerSuggestion suggestion(3, QStringLiteral("f"), QString(), text, {{0, 0}, {0, 0}}, 0);
    suggestion.accept(&editor);
    if (documentText(editor) != snippetReferenceText(text))
        std::abort();
    if (!marksOnTheirLine(editor))
        std::abort();
    return 0;
}
