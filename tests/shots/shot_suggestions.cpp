// The code editor's suggestion popup and hover tool tip for review: the popup
// under the caret with the signature bar (overload 2/3, active parameter
// underlined), twelve suggestions of several kinds with their icons and
// details, scrolled after ten rows (suggestions-popup.png); the popup's
// message line alone (suggestions-message.png); and the hover tool tip of a
// Markdown text with a diagnostic and the quick-fix link (suggestions-hover.png).
// Exits 1 when a pixel probe fails.

#include "tests/codeeditinspector.h"
#include "tests/shots/shotsheet.h"

#include "editor/commands/codeeditsuggestion.h"
#include "editor/commands/codeeditsuggestionpopup.h"
#include "editor/commands/codeedittooltip.h"
#include "editor/commands/codeeditview.h"
#include "editor/core/codeedit.h"
#include "editor/parsers/codeeditline.h"
#include "support/json.h"
#include "widgets/itemviews/studiolistwidget.h"

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QStyleFactory>

namespace {

// Stages an editor with the unfinished word "pr" and captures the help that can appear around it.
// main fills one popup with signatures and suggestions, saves it, empties it to show just a
// message, saves it again and dismisses it before the hover tip is opened. The helper supplies the
// suggestions, whose replacement range has to match the text that main puts into the buffer. Two
// pixel probes decide the exit code.
CodeEditSuggestionList suggestions()
{
    CodeEditSuggestionList list;
    const struct
    {
        int kind;
        const char *label;
        const char *detail;
    } items[] = {{3, "printf(const char *format, ...)", "int"},  {3, "puts(const char *s)", "int"},
                 {6, "position", "size_t"},                    {5, "prev", "struct node *"},
                 {1, "PRIu32", ""},                            {7, "point", ""},
                 {13, "PRIORITY_HIGH", "enum priority"},       {9, "stdio.h", ""},
                 {2, "print_all()", "void"},                   {14, "private", ""},
                 {6, "probe_count", "unsigned long"},          {15, "pragma", ""}};
    // Each entry carries the range {4, 4} to {4, 6}, counted from zero: the two letters "pr"
    // behind four spaces on the fifth line. The list holds unique pointers, so it can be moved but
    // not copied.
    for (const auto &item : items)
        list.push_back(std::make_unique<CodeEditLanguageServerSuggestion>(
            item.kind, QString::fromLatin1(item.label), QString::fromLatin1(item.detail), QString(),
            CodeEditSelection{{4, 4}, {4, 6}}, 0.0));
    return list;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString output = shotOutputDirectory(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    app.setFont(QFont(QStringLiteral("DejaVu Sans"), 10));
    bool ok = true;

    CodeEdit editor;
    // The "    pr" line has index 4, and the caret, the suggestion ranges, the diagnostic and the
    // hover position all refer to it. Adding a line above it means changing them all.
    inspect(editor).buffer().setLines({QStringLiteral("#include <stdio.h>"), QString(),
                                       QStringLiteral("int main(void)"), QStringLiteral("{"), QStringLiteral("    pr"),
                                       QStringLiteral("    return 0;"), QStringLiteral("}")});
    editor.resize(520, 360);
    editor.move(40, 40);
    editor.show();
    QApplication::processEvents();
    // Column 6 is the end of "pr", four spaces plus two letters, which is where a user would be
    // after typing it.
    editor.setCaretPosition({4, 6});

    auto *popup = CodeEditSignatureAndSuggestionPopup::ensure(&editor);
    // Each signature is a pair of plain text and marked-up text, where <u> underlines the active
    // parameter. The last overload takes no parameters, so its two texts are the same.
    popup->setSignatures({{QStringLiteral("int printf(const char *format)"), QStringLiteral("int printf(<u>const char *format</u>)")},
                          {QStringLiteral("int printf(const char *format, ...)"),
                           QStringLiteral("int printf(<u>const char *format</u>, ...)")},
                          {QStringLiteral("int printf(void)"), QStringLiteral("int printf(void)")}});
    // The index counts from zero, so 1 selects the variadic overload and the bar reads 2/3.
    popup->setCurrentSignature(1);
    popup->setSuggestions(suggestions());
    popup->list()->setCurrentRow(2);
    // Positioning comes after the contents are set and is repeated below for the message, since
    // the popup then holds something else.
    inspect(editor).languageServer().positionSuggestionPopup();
    QApplication::processEvents();
    const QImage popupImage = popup->grab().toImage();
    // The point is taken from the bottom right corner, 30 pixels in and 4 up, so it follows the
    // popup's size. It has to hit bare list background, clear of row text.
    ok = probe(popupImage, QPoint(popupImage.width() - 30, popupImage.height() - 4),
               popup->palette().color(QPalette::Base), "list background") && ok;
    popupImage.save(output + QStringLiteral("/suggestions-popup.png"));

    // Signatures and suggestions are both emptied first, so that the message stands alone in the
    // second picture.
    popup->setSignatures({});
    popup->setSuggestions({});
    popup->setMessage(QStringLiteral("No Suggestions"));
    inspect(editor).languageServer().positionSuggestionPopup();
    QApplication::processEvents();
    popup->grab().toImage().save(output + QStringLiteral("/suggestions-message.png"));
    popup->dismiss();

    CodeEditLineAnnotationList marks;
    auto mark = std::make_unique<CodeEditLineDiagnosticAnnotation>();
    // Start 4 and length 2 cover columns 4 and 5, again the word "pr".
    mark->start = 4;
    mark->length = 2;
    mark->severity = 0;
    mark->message = QStringLiteral("use of undeclared identifier 'pr'");
    // A JSON array with one empty object: there is an action to offer, though it has no content.
    mark->codeActions = QStringLiteral("[{}]");
    marks.push_back(std::move(mark));
    inspect(editor).buffer().lineAt(4)->setAnnotations(0, std::move(marks));
    // In a raw string \n stays a backslash and an n, as JSON requires; the parser turns it into a
    // line break. Real line breaks inside the value would be invalid JSON.
    const JSON::Value hover(QStringLiteral(
        R"({"contents": {"kind": "markdown", "value": "### function `printf`\n\n---\n→ `int`\nParameters:\n- `const char *format`\n\n---\n```cpp\nint printf(const char *format, ...)\n```"}})"));
    // Column 5 lies inside the diagnostic's range, so the tip can show the diagnostic together
    // with the hover text.
    inspect(editor).languageServer().showHoverToolTip({4, 5}, QPoint(50, 70), editor.view(0), &hover);
    QApplication::processEvents();
    CodeEditToolTip *tip = CodeEditToolTip::instance();
    const QImage tipImage = tip->grab().toImage();
    ok = probe(tipImage, QPoint(2, 2), tip->palette().color(QPalette::Base), "tool tip background", 40) && ok;
    tipImage.save(output + QStringLiteral("/suggestions-hover.png"));
    return ok ? 0 : 1;
}
