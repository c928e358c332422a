// Very long lines in a shown code editor: a click, the caret keys and a
// typed character on a line of ten million characters (and on a coloured C
// line of a million with a diagnostic over it) answer with the caret and
// text they should, and each repaint after them shapes only about what the
// view shows, in a monospaced font and in a proportional one. A row painted
// in part shows the same pixels as the whole row, and a long proportional
// line painted from a point near the view the same as from its start.
// Typing into a long coloured C line restyles what the change touches, as a
// restyle of the whole line would style it (closing a comment or opening a
// string restyles the rest of the line and the lines after it); its words
// are spell-checked where the view shows them; the caret's blink walks the
// runs near the caret only.

#include "editor/commands/codeeditview.h"
#include "editor/core/codeedit.h"
#include "editor/core/codeeditrunpainter.h"
#include "editor/core/codeedittextmetrics.h"
#include "editor/parsers/codeeditcparser.h"
#include "editor/parsers/codeeditline.h"
#include "editor/parsers/codeeditparser.h"
#include "editor/parsers/codeeditstyledline.h"
#include "editor/parsers/codeeditstyledtext.h"
#include "editor/parsers/commentscanners.h"
#include "tests/codeeditinspector.h"
#include "tests/editor/editorsettings.h"
#include "tests/editor/editortest.h"

#include <QApplication>
#include <QFont>
#include <QImage>
#include <QRandomGenerator>
#include <QRegion>
#include <QTest>

namespace {

constexpr int viewWidth = 800;
constexpr int viewHeight = 200;

// The text of a line: `unit` repeated up to `length` characters, with
// `tail` as its last characters.
QString repeated(const QString &unit, int length, const QString &tail = QString())
{
    QString text;
    text.reserve(length);
    while (text.size() + unit.size() <= length - tail.size())
        text += unit;
    text += QString(length - tail.size() - int(text.size()), QLatin1Char(' '));
    return text + tail;
}

// Words of a fixed seed, each after a space, up to `length` characters:
// text whose spaces fall as in prose.
QString words(int length)
{
    static const char *const vocabulary[] = {"a", "an", "the", "value", "of", "long", "line", "text", "measured",
                                             "in", "pieces", "view", "shows", "characters", "typed", "end"};
    QRandomGenerator random(20270101);
    QString text;
    text.reserve(length);
    while (text.size() < length)
        text += QLatin1Char(' ') + QLatin1String(vocabulary[random.bounded(int(std::size(vocabulary)))]);
    text.truncate(length);
    return text;
}

// Marks words as a spelling checker and emphasis do: a word starting with
// 'q' gets the wavy underline, one starting with 'b' the bold font, digits
// the literal style.
class MarkingParser : public CodeEditParser
{
public:
    void parseLine(const ushort *text, CodeEditStyledText &out, CodeEditFoldCounts &) override
    {
        currentStyle = 0;
        ushort open = 0;
        for (const ushort *at = text; *at; ++at) {
            const bool wordStart = at == text || at[-1] == ' ';
            if (wordStart && (*at == 'q' || *at == 'b')) {
                open = *at == 'q' ? CodeEditStyledText::Squiggle : 0x200;
                out.appendMarker(open | CodeEditStyledText::AttributesOn);
            }
            if (open && *at == ' ') {
                out.appendMarker(open | CodeEditStyledText::AttributesOff);
                open = 0;
            }
            switchStyle(out, *at >= '0' && *at <= '9' ? 1 : 0);
            out.append(*at);
        }
    }
};

// A shown editor of 800 x 200 pixels on the given lines, in a font of the
// family, coloured by the parser named: "C", "marks" or none.
class ShownEditor
{
public:
    ShownEditor(const QStringList &lines, const QString &family, const QString &colouring)
    {
        editor.setFont(QFont(family, 10));
        if (colouring == QLatin1String("C"))
            editor.setParser(&parser);
        else if (colouring == QLatin1String("marks"))
            editor.setParser(&marks);
        // Each line measured: uniform where every character is a space wide.
        inspect(editor).fields().options.fontRendering = 0;
        inspect(editor).buffer().setLines(lines);
        editor.resize(viewWidth, viewHeight);
        editor.show();
        QApplication::processEvents();
    }

    CodeEditView *view() const { return editor.view(0); }
    CodeEditBufferPosition caret() const { return inspect(editor).caret().position(); }
    // Characters shaped by a repaint of the view after the step.
    qint64 repaintShaping() const
    {
        QApplication::processEvents();
        const qint64 before = CodeEditTextMetrics::shapedCharacters();
        view()->repaint();
        return CodeEditTextMetrics::shapedCharacters() - before;
    }
    // The point in the view at the left part of a visible column's cell.
    QPoint cell(int visibleColumn) const
    {
        const double width = inspect(editor).fields().spaceWidth;
        return {int(inspect(editor).metrics().marginWidth() + (visibleColumn + 0.25) * width),
                inspect(editor).fields().lineHeight / 2};
    }
    // The point in the view at x from the text area's start, on the first row.
    QPoint textPoint(double x) const
    {
        return {int(inspect(editor).metrics().marginWidth() + x), inspect(editor).fields().lineHeight / 2};
    }
    // The view pictured whole, or only the region given (at its place).
    QImage picture(const QRegion &region = QRegion()) const
    {
        QImage image(view()->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::magenta);
        const QRect bounds = region.isEmpty() ? view()->rect() : region.boundingRect();
        view()->render(&image, bounds.topLeft(), region.isEmpty() ? QRegion(view()->rect()) : region);
        return image;
    }

    editortest::TemporarySettings settings;
    CodeEditCParser parser{false};
    MarkingParser marks;
    CodeEdit editor;
};

// What a repaint may shape: a view of 800 pixels holds about a hundred
// columns; drawn once for text and once more for a selection, measured once,
// with the clip margins.
constexpr qint64 shapingBound = 2000;
// Where widths are measured, a repaint also measures from a point up to a
// few thousand columns left of the view, in pieces of up to a thousand.
constexpr qint64 measuredShapingBound = 20000;

// A semantic token that changes no style, at the line's last column (no
// run ends there): the painter then walks the line from its start.
void addNeutralToken(CodeEditLine *line)
{
    CodeEditLineAnnotationList tokens;
    tokens.push_back(std::make_unique<CodeEditLineSemanticTokenAnnotation>(int(line->text.size()) - 1, 1, 0));
    line->setAnnotations(3, std::move(tokens));
}

// The rows of a caret and typing test: a plain line, coloured C and a line
// of misspelt and bold words of `length` characters, and a C array of a
// million bytes with a diagnostic over it.
void longLineRows(int length)
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("colouring");
    QTest::addColumn<bool>("diagnostic");
    const QString size = length == 10'000'000 ? QStringLiteral("ten million")
                       : length == 1'000'000  ? QStringLiteral("a million")
                                              : QString::number(length);
    QTest::newRow(qPrintable(size + QStringLiteral(" plain")))
        << repeated(QStringLiteral("alpha beta "), length, QStringLiteral("end")) << QString() << false;
    QTest::newRow(qPrintable(size + QStringLiteral(" coloured C")))
        << repeated(QStringLiteral("int x = 1; "), length) << QStringLiteral("C") << false;
    QTest::newRow(qPrintable(size + QStringLiteral(" misspelt and bold")))
        << repeated(QStringLiteral("qwzx bold 12 "), length) << QStringLiteral("marks") << false;
    QTest::newRow("C array of a million bytes, a diagnostic over it")
        << QStringLiteral("int a[] = {") + repeated(QStringLiteral("0,"), 1'000'000 - 13) + QStringLiteral("0};")
        << QStringLiteral("C") << true;
}


// The fold options the editor hands the colouring pass by default.
constexpr int foldOptions = CodeEditFoldCounts::FoldComments | CodeEditFoldCounts::FoldPreprocessor;

// A line styled whole from its start, as a short line is.
struct WholeStyling
{
    QString styled;
    int state = 0;
    QString carried;
    int foldDelta = 0;
    int braceDelta = 0;
};

WholeStyling styleWhole(CodeEditParser &parser, const QString &text, int state = 0)
{
    CodeEditStyledText &out = CodeEditStyledText::shared();
    out.begin(int(text.size()));
    CodeEditFoldCounts counts{0, 0, foldOptions};
    parser.state = state;
    parser.carriedText.clear();
    parser.currentStyle = 0;
    parser.parseLine(text.utf16(), out, counts);
    out.terminate();
    return {out.toString(), parser.state, parser.carriedText, counts.foldDelta, counts.braceDelta};
}

// Fails the test where the kept styling differs from the whole one.
void compareWithWhole(const CodeEditStyledLine &kept, CodeEditParser &parser, const QString &text, int state = 0)
{
    const WholeStyling whole = styleWhole(parser, text, state);
    if (kept.styled() != whole.styled) {
        const qsizetype at = sharedStartLength(kept.styled(), whole.styled);
        QFAIL(qPrintable(QStringLiteral("the styled text differs at unit %1 of %2: kept \"%3\", whole \"%4\"")
                             .arg(at)
                             .arg(whole.styled.size())
                             .arg(kept.styled().mid(std::max<qsizetype>(0, at - 20), 60),
                                  whole.styled.mid(std::max<qsizetype>(0, at - 20), 60))));
    }
    QCOMPARE(kept.exitState(), whole.state);
    QCOMPARE(kept.exitText(), whole.carried);
    QCOMPARE(kept.foldDelta(), whole.foldDelta);
    QCOMPARE(kept.braceDelta(), whole.braceDelta);
}

// The style and attribute bits of each display column of a styled text
// from `first` to `last`.
std::vector<std::pair<int, int>> columnStyles(const QString &styled, int first, int last)
{
    std::vector<std::pair<int, int>> styles;
    CodeEditStyledRuns runs(styled);
    int column = 0;
    while (column < last && runs.next()) {
        for (int index = 0; index < runs.runLength; ++index, ++column) {
            if (column >= first && column < last)
                styles.emplace_back(runs.style, runs.attributes);
        }
    }
    return styles;
}

// A dictionary that knows every word but those starting with 'q', and
// counts the words it is asked.
class QWords : public SpellingDictionary
{
public:
    bool isCorrect(const QString &word) const override
    {
        ++lookups;
        return !word.startsWith(QLatin1Char('q'));
    }
    mutable qint64 lookups = 0;
};

// Installs a dictionary for its lifetime.
class InstalledDictionary
{
public:
    explicit InstalledDictionary(SpellingDictionary *dictionary) : m_saved(spellingDictionary())
    {
        setSpellingDictionary(dictionary);
    }
    ~InstalledDictionary() { setSpellingDictionary(m_saved); }
    InstalledDictionary(const InstalledDictionary &) = delete;
    InstalledDictionary &operator=(const InstalledDictionary &) = delete;

private:
    SpellingDictionary *m_saved;
};

// Long C lines: a comment of words, a string, a table of numbers and code.
QString commentLine(int length)
{
    return QStringLiteral("/* ") + words(length - 6) + QStringLiteral(" */");
}
QString stringLine(int length)
{
    return QStringLiteral("char s[] = \"") + words(length - 14) + QStringLiteral("\";");
}
QString tableLine(int length)
{
    return QStringLiteral("int a[] = {") + repeated(QStringLiteral("10,"), length - 14) + QStringLiteral("0};");
}
QString codeLine(int length)
{
    return repeated(QStringLiteral("x = f(a, \"s\\n\", 'c') + 0x1F; /* c */ #if(y) "), length);
}
// What a restyle bounded by a change parses at most: the points either
// side of it and what the parser's look ahead adds.
constexpr qint64 restyleBound = 6 * CodeEditStyledLine::pointSpacing;

} // namespace

class LongLinesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void caretKeysAndTyping_data() { longLineRows(10'000'000); }
    void caretKeysAndTyping()
    {
        QFETCH(QString, text);
        QFETCH(QString, colouring);
        QFETCH(bool, diagnostic);
        ShownEditor shown({text, QStringLiteral("next")}, QStringLiteral("DejaVu Sans Mono"), colouring);
        CodeEditLine *line = inspect(shown.editor).buffer().lineAt(0);
        if (diagnostic)
            editortest::addDiagnostic(line, 4, int(text.size()) - 8, 0, QStringLiteral("too many"));
        QVERIFY(inspect(shown.editor).metrics().isUniformWidthLine(line));
        QVERIFY2(shown.repaintShaping() < shapingBound, "the first paint");

        QTest::mouseClick(shown.view(), Qt::LeftButton, {}, shown.cell(30));
        QCOMPARE(shown.caret(), CodeEditBufferPosition(0, 30));
        QVERIFY2(shown.repaintShaping() < shapingBound, "after the click");

        QTest::keyClick(shown.view(), Qt::Key_End);
        QCOMPARE(shown.caret(), CodeEditBufferPosition(0, int(text.size())));
        QVERIFY(shown.view()->leftColumn() > int(text.size()) - 200);
        QVERIFY2(shown.repaintShaping() < shapingBound, "after End");

        // A click at the far end maps x to its column from the left column.
        const int left = shown.view()->leftColumn();
        QTest::mouseClick(shown.view(), Qt::LeftButton, {}, shown.cell(5));
        QCOMPARE(shown.caret(), CodeEditBufferPosition(0, left + 5));
        QVERIFY2(shown.repaintShaping() < shapingBound, "after the click at the end");

        QTest::keyClick(shown.view(), Qt::Key_Home);
        QCOMPARE(shown.caret(), CodeEditBufferPosition(0, 0));
        QCOMPARE(shown.view()->leftColumn(), 0);
        QVERIFY2(shown.repaintShaping() < shapingBound, "after Home");

        QTest::keyClick(shown.view(), Qt::Key_Right);
        QCOMPARE(shown.caret(), CodeEditBufferPosition(0, 1));
        QVERIFY2(shown.repaintShaping() < shapingBound, "after Right");

        QTest::keyClick(shown.view(), Qt::Key_X, {}, 1);
        QCOMPARE(shown.caret(), CodeEditBufferPosition(0, 2));
        QCOMPARE(line->text.size(), text.size() + 1);
        QVERIFY(line->text == text.left(1) + QLatin1Char('x') + text.mid(1));
        QVERIFY2(shown.repaintShaping() < shapingBound, "after the typed character");
    }

    void partialRowPaintsAsWhole_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("family");
        QTest::addColumn<QString>("colouring");
        QTest::addColumn<int>("leftColumn");
        QTest::addColumn<int>("squiggleFrom");
        const QString code = QStringLiteral("int value = compute(alpha, beta) + 42; /* the sum of them */ return;");
        const QString marked = QStringLiteral("qwzx plokt bold 12 qvrrm gnxx 345 tzzl bqqp zzkv xxqt end");
        const QString mono = QStringLiteral("DejaVu Sans Mono");
        const QString sans = QStringLiteral("DejaVu Sans");
        const QString c = QStringLiteral("C");
        const QString marks = QStringLiteral("marks");
        QTest::newRow("monospaced") << code << mono << QString() << 0 << -1;
        QTest::newRow("monospaced, coloured") << code << mono << c << 0 << -1;
        QTest::newRow("monospaced, scrolled") << code << mono << c << 7 << -1;
        QTest::newRow("tabs") << QStringLiteral("\tint\tvalue = 1;\t\t// tabs\tbetween") << mono << c << 0 << -1;
        QTest::newRow("diagnostic") << code << mono << c << 0 << 3;
        QTest::newRow("diagnostic, scrolled") << code << mono << c << 11 << 3;
        QTest::newRow("misspelt and bold") << marked << mono << marks << 0 << -1;
        QTest::newRow("misspelt and bold, scrolled") << marked << mono << marks << 3 << -1;
        QTest::newRow("wide characters") << QStringLiteral("int 漢字 = 1; // 漢字の説明 and text") << mono << c << 0 << -1;
        QTest::newRow("proportional") << code << sans << c << 0 << 5;
        QTest::newRow("proportional, misspelt and bold") << marked << sans << marks << 0 << -1;
        QTest::newRow("proportional long run") << repeated(QStringLiteral("Wavy Text "), 9000) << sans << QString() << 0
                                               << 2;
        QTest::newRow("proportional long run, scrolled")
            << repeated(QStringLiteral("Wavy Text "), 9000) << sans << QString() << 2000 << -1;
    }
    void partialRowPaintsAsWhole()
    {
        QFETCH(QString, text);
        QFETCH(QString, family);
        QFETCH(QString, colouring);
        QFETCH(int, leftColumn);
        QFETCH(int, squiggleFrom);
        ShownEditor shown({text, QString()}, family, colouring);
        if (squiggleFrom >= 0)
            editortest::addDiagnostic(inspect(shown.editor).buffer().lineAt(0), squiggleFrom, 40, 1,
                                      QStringLiteral("warned"));
        shown.editor.setCaretPosition(CodeEditBufferPosition(1, 0));
        shown.view()->setLeftColumn(leftColumn);
        QApplication::processEvents();
        const int lineHeight = inspect(shown.editor).fields().lineHeight;
        const int margin = inspect(shown.editor).metrics().marginWidth();
        const QImage whole = shown.picture();
        // Spans of the first row that cut through characters and runs.
        for (const QRect &part : {QRect(margin + 37, 0, 113, lineHeight), QRect(margin + 3, 0, 61, lineHeight),
                                  QRect(margin + 251, 0, 197, lineHeight)}) {
            const QImage partial = shown.picture(QRegion(part));
            QVERIFY2(partial.copy(part) == whole.copy(part),
                     qPrintable(QStringLiteral("x %1 to %2").arg(part.left()).arg(part.right())));
        }
    }

    // A million characters: the first move to the end measures the line.
    void proportionalCaretKeysAndTyping_data() { longLineRows(1'000'000); }
    // In a proportional font each line is measured: the x of a column far
    // into the line is found from a point kept near it.
    void proportionalCaretKeysAndTyping()
    {
        QFETCH(QString, text);
        QFETCH(QString, colouring);
        QFETCH(bool, diagnostic);
        ShownEditor shown({text, QStringLiteral("next")}, QStringLiteral("DejaVu Sans"), colouring);
        CodeEditLine *line = inspect(shown.editor).buffer().lineAt(0);
        if (diagnostic)
            editortest::addDiagnostic(line, 4, int(text.size()) - 8, 0, QStringLiteral("too many"));
        QVERIFY(!inspect(shown.editor).metrics().isUniformWidthLine(line));
        QVERIFY2(shown.repaintShaping() < measuredShapingBound, "the first paint");

        QTest::keyClick(shown.view(), Qt::Key_End);
        QCOMPARE(shown.caret(), CodeEditBufferPosition(0, int(text.size())));
        QVERIFY2(shown.repaintShaping() < measuredShapingBound, "after End");
        for (int step = 0; step < 40; ++step)
            QTest::keyClick(shown.view(), Qt::Key_Left);
        const int column = int(text.size()) - 40;
        QCOMPARE(shown.caret(), CodeEditBufferPosition(0, column));
        QVERIFY2(shown.repaintShaping() < measuredShapingBound, "after Left");

        // A click a pixel right of where the caret is drawn puts it there.
        const double x = inspect(shown.editor).metrics().displayPositionToX(CodeEditBufferPosition(0, column));
        QVERIFY(x > 0 && x < viewWidth);
        QTest::mouseClick(shown.view(), Qt::LeftButton, {}, shown.textPoint(x + 1));
        QCOMPARE(shown.caret(), CodeEditBufferPosition(0, column));
        QVERIFY2(shown.repaintShaping() < measuredShapingBound, "after the click");

        QTest::keyClick(shown.view(), Qt::Key_Y, {}, 1);
        QCOMPARE(shown.caret(), CodeEditBufferPosition(0, column + 1));
        QVERIFY(line->text == text.left(column) + QLatin1Char('y') + text.mid(column));
        QVERIFY2(shown.repaintShaping() < measuredShapingBound, "after the character typed at the end");

        QTest::keyClick(shown.view(), Qt::Key_Home);
        QCOMPARE(shown.caret(), CodeEditBufferPosition(0, 0));
        QVERIFY2(shown.repaintShaping() < measuredShapingBound, "after Home");
        QTest::keyClick(shown.view(), Qt::Key_Right);
        QTest::keyClick(shown.view(), Qt::Key_X, {}, 1);
        QCOMPARE(shown.caret(), CodeEditBufferPosition(0, 2));
        QVERIFY2(shown.repaintShaping() < measuredShapingBound, "after the character typed at the start");
    }

    void measuredFromAPointAsFromTheStart_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("colouring");
        QTest::addColumn<int>("typedAt");
        QTest::addColumn<int>("shownColumn");
        const QString wavy = repeated(QStringLiteral("Wavy Text AVAV fi ffl "), 100'000);
        const QString c = repeated(QStringLiteral("int value = 1; /* the sum */ "), 100'000);
        // One misspelt word of 50,000 characters: a long run with an
        // underline whose waves keep their place.
        const QString misspelt = QLatin1Char('q') + QString(50'000, QLatin1Char('w')) + QLatin1Char(' ')
                               + repeated(QStringLiteral("bold 12 text "), 50'000);
        const QString prose = words(100'000);
        QTest::newRow("plain") << wavy << QString() << -1 << 30'000;
        QTest::newRow("words") << prose << QString() << -1 << 30'000;
        QTest::newRow("plain, near the end") << wavy << QString() << -1 << 99'950;
        QTest::newRow("coloured C") << c << QStringLiteral("C") << -1 << 30'000;
        QTest::newRow("misspelt long run") << misspelt << QStringLiteral("marks") << -1 << 30'000;
        QTest::newRow("misspelt long run, at its end") << misspelt << QStringLiteral("marks") << -1 << 50'001;
        QTest::newRow("plain, typed into before the view") << wavy << QString() << 20'000 << 30'000;
        QTest::newRow("misspelt long run, typed into before the view")
            << misspelt << QStringLiteral("marks") << 20'000 << 30'000;
        QTest::newRow("misspelt long run, typed into, at its end")
            << misspelt << QStringLiteral("marks") << 20'000 << 50'001;
        QTest::newRow("coloured C, typed into before the view") << c << QStringLiteral("C") << 20'000 << 30'000;
        QTest::newRow("plain, typed into near the view") << wavy << QString() << 29'990 << 30'000;
        QTest::newRow("words, typed into before the view") << prose << QString() << 20'000 << 30'000;
        QTest::newRow("words, typed into near the view") << prose << QString() << 29'990 << 30'000;
    }
    // A long line's paint starts at a point kept near the view, found again
    // after an edit before it: the row shows what a walk from the line's
    // start shows.
    void measuredFromAPointAsFromTheStart()
    {
        QFETCH(QString, text);
        QFETCH(QString, colouring);
        QFETCH(int, typedAt);
        QFETCH(int, shownColumn);
        ShownEditor shown({text, QString()}, QStringLiteral("DejaVu Sans"), colouring);
        CodeEditLine *line = inspect(shown.editor).buffer().lineAt(0);
        QVERIFY(!inspect(shown.editor).metrics().isUniformWidthLine(line));
        // The view's left edge some fifty spaces before the column.
        const double spaceWidth = inspect(shown.editor).fields().spaceWidth;
        const int leftColumn =
            int(inspect(shown.editor).metrics().textWidth(line, shownColumn, nullptr, 0) / spaceWidth) - 50;
        shown.view()->setLeftColumn(leftColumn);
        QApplication::processEvents();
        if (typedAt >= 0) {
            shown.editor.setCaretPosition(CodeEditBufferPosition(0, typedAt));
            QApplication::processEvents();
            QTest::keyClick(shown.view(), Qt::Key_Z, {}, 1);
            QCOMPARE(line->text.size(), text.size() + 1);
        }
        shown.editor.setCaretPosition(CodeEditBufferPosition(1, 0));
        shown.view()->setLeftColumn(leftColumn);
        QApplication::processEvents();
        QCOMPARE(shown.view()->leftColumn(), leftColumn);
        const QImage near = shown.picture();
        const int lineHeight = inspect(shown.editor).fields().lineHeight;
        const QRect firstRow(0, 0, viewWidth / 2, lineHeight);
        QVERIFY2(near.copy(firstRow) != near.copy(firstRow.translated(0, lineHeight)), "the long line's row is empty");
        addNeutralToken(line);
        QVERIFY(near == shown.picture());
    }

    void boundedRestyleEqualsWhole_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("removed");
        QTest::addColumn<QString>("inserted");
        QTest::addColumn<bool>("bounded");
        constexpr int length = 300'000;
        const QString comment = commentLine(length);
        const QString string = stringLine(length);
        const QString table = tableLine(length);
        const QString code = codeLine(length);
        const QString lineComment = QStringLiteral("// ") + words(length);
        const QString raw = QStringLiteral("auto r = R\"xy(") + words(length) + QStringLiteral(")xy\";");
        const QString doc = QStringLiteral("/** ") + words(length) + QStringLiteral(" */");
        const QString lineDoc = QStringLiteral("/// ") + words(length);
        // Documentation markup whose items run to the line's end: a block
        // command's argument, a table row, a task's argument (braced or
        // not), a braced argument, a code block.
        const QString section = QStringLiteral("/** \\section ") + words(length) + QStringLiteral(" */");
        const QString tableRow = QStringLiteral("//! ||- ") + words(length);
        const QString task = QStringLiteral("/// \\fixme ") + words(length);
        const QString bracedTask = QStringLiteral("/// \\review{a {b} ") + words(length);
        const QString braced = QStringLiteral("/** \\b{") + words(length) + QStringLiteral("} */");
        const QString codeBlock = QStringLiteral("/** \\code") + words(length) + QStringLiteral("\\endcode */");
        const QString afterDoc = doc + QStringLiteral(" int x;");
        const int middle = length / 2;
        const int end = length - 10;
        const QString x = QStringLiteral("x");
        QTest::newRow("in a comment, at its start") << comment << 10 << 0 << x << true;
        QTest::newRow("in a comment, in its middle") << comment << middle << 0 << x << true;
        QTest::newRow("in a comment, at its end") << comment << end << 0 << x << true;
        QTest::newRow("a word deleted in a comment") << comment << middle << 5 << QString() << true;
        QTest::newRow("a word pasted in a comment") << comment << middle << 0 << QStringLiteral("https://x.org/a b") << true;
        QTest::newRow("closing the comment") << comment << middle << 0 << QStringLiteral("*/") << false;
        QTest::newRow("the comment's opener deleted") << comment << 0 << 2 << QString() << false;
        QTest::newRow("in a string, at its start") << string << 20 << 0 << x << true;
        QTest::newRow("in a string, in its middle") << string << middle << 0 << x << true;
        QTest::newRow("in a string, at its end") << string << end << 0 << x << true;
        QTest::newRow("an escape in a string") << string << middle << 0 << QStringLiteral("\\\"") << true;
        QTest::newRow("closing the string") << string << middle << 0 << QStringLiteral("\"") << false;
        QTest::newRow("in a table, at its start") << table << 20 << 0 << QStringLiteral("1") << true;
        QTest::newRow("in a table, in its middle") << table << middle << 0 << QStringLiteral("1") << true;
        QTest::newRow("in a table, at its end") << table << end << 0 << QStringLiteral("1") << true;
        QTest::newRow("a number deleted in a table") << table << middle << 3 << QString() << true;
        QTest::newRow("opening a string in a table") << table << middle << 0 << QStringLiteral("\"") << false;
        QTest::newRow("opening a comment in a table") << table << middle << 0 << QStringLiteral("/*") << false;
        QTest::newRow("in code with calls and escapes") << code << middle << 0 << QStringLiteral("g(") << true;
        QTest::newRow("a call's bracket deleted in code")
            << code << int(code.indexOf(QLatin1String("f("), middle)) + 1 << 1 << QString() << true;
        QTest::newRow("in a line comment") << lineComment << middle << 0 << x << true;
        QTest::newRow("in a raw string") << raw << middle << 0 << x << true;
        QTest::newRow("closing the raw string") << raw << middle << 0 << QStringLiteral(")xy\"") << false;
        QTest::newRow("in a documentation comment, at its start") << doc << 10 << 0 << x << true;
        QTest::newRow("in a documentation comment") << doc << middle << 0 << x << true;
        QTest::newRow("in a documentation comment, at its end") << doc << end << 0 << x << true;
        QTest::newRow("after a documentation comment's end")
            << afterDoc << int(afterDoc.size()) - 1 << 0 << x << true;
        QTest::newRow("markup typed into a documentation comment")
            << doc << middle << 0 << QStringLiteral("\\b word @param") << true;
        QTest::newRow("closing the documentation comment") << doc << middle << 0 << QStringLiteral("*/") << false;
        QTest::newRow("in a line documentation comment") << lineDoc << middle << 0 << x << true;
        QTest::newRow("in a line documentation comment, at its end") << lineDoc << end << 0 << x << true;
        QTest::newRow("in a section title") << section << middle << 0 << x << true;
        QTest::newRow("a backslash ending a section title") << section << middle << 0 << QStringLiteral("\\") << false;
        QTest::newRow("in a table row") << tableRow << middle << 0 << x << true;
        QTest::newRow("in a task") << task << middle << 0 << x << true;
        QTest::newRow("in a braced task") << bracedTask << middle << 0 << x << true;
        QTest::newRow("closing a braced task") << bracedTask << middle << 0 << QStringLiteral("}") << false;
        QTest::newRow("in a braced argument") << braced << middle << 0 << x << true;
        QTest::newRow("in a code block") << codeBlock << middle << 0 << x << true;
        QTest::newRow("ending a code block") << codeBlock << middle << 0 << QStringLiteral("\\endcode") << false;
    }
    // A kept styling restyled after an edit equals the line styled whole:
    // the same styled text, state after it and fold and brace changes; an
    // edit that leaves the parse as it was parses a few points' worth.
    void boundedRestyleEqualsWhole()
    {
        QFETCH(QString, text);
        QFETCH(int, column);
        QFETCH(int, removed);
        QFETCH(QString, inserted);
        QFETCH(bool, bounded);
        CodeEditCParser parser(false);
        CodeEditStyledLine kept;
        kept.style(&parser, text, 0, QString(), foldOptions);
        compareWithWhole(kept, parser, text);
        QString edited = text;
        edited.replace(column, removed, inserted);
        const qint64 before = CodeEditStyledLine::parsedCharacters();
        kept.style(&parser, edited, 0, QString(), foldOptions);
        const qint64 parsed = CodeEditStyledLine::parsedCharacters() - before;
        compareWithWhole(kept, parser, edited);
        if (bounded)
            QVERIFY2(parsed < restyleBound, qPrintable(QStringLiteral("%1 characters parsed").arg(parsed)));
        // And back: the undo of the edit.
        kept.style(&parser, text, 0, QString(), foldOptions);
        compareWithWhole(kept, parser, text);
    }

    void randomEditsRestyleAsWhole_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("pieces");
        QTest::addColumn<int>("seed");
        // The state the line is entered in for half of the edits: a block
        // comment, a documentation comment.
        QTest::addColumn<int>("enteredIn");
        QTest::newRow("code, comments, strings")
            << commentLine(20'000) + tableLine(20'000) + stringLine(20'000) + codeLine(20'000)
            << QStringList{QStringLiteral("x"),  QStringLiteral(" "),   QStringLiteral("*/"),
                           QStringLiteral("/*"), QStringLiteral("\""),  QStringLiteral("'"),
                           QStringLiteral("\\"), QStringLiteral("("),   QStringLiteral("0,"),
                           QStringLiteral("//"), QStringLiteral("R\"a("), QStringLiteral(")a\""),
                           QStringLiteral("{"),  QStringLiteral("}"),   QStringLiteral("#include <"),
                           QStringLiteral("qwz teh"), QStringLiteral("http://a.b/c"), QStringLiteral("/**")}
            << 277 << 1;
        QTest::newRow("documentation markup")
            << QStringLiteral("/** ") + words(20'000) + QStringLiteral(" */ ") + tableLine(10'000)
                   + QStringLiteral(" /// ") + words(20'000)
            << QStringList{QStringLiteral("x"),        QStringLiteral(" "),         QStringLiteral("*/"),
                           QStringLiteral("/**"),      QStringLiteral("///"),       QStringLiteral("\\"),
                           QStringLiteral("\\b "),     QStringLiteral("\\b{"),      QStringLiteral("}"),
                           QStringLiteral("{"),        QStringLiteral("\\section "), QStringLiteral("||-"),
                           QStringLiteral("|"),        QStringLiteral("\\fixme "),  QStringLiteral("\\review{"),
                           QStringLiteral("\\code"),   QStringLiteral("\\endcode"), QStringLiteral("@param "),
                           QStringLiteral("\\ref{a b"), QStringLiteral("\\*/"),     QStringLiteral("qwz teh")}
            << 3271 << 3;
    }
    // Edits one after another at random places, of what changes the
    // parse and what does not, the line entered in code or in a comment:
    // after each the kept styling is the whole one.
    void randomEditsRestyleAsWhole()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, pieces);
        QFETCH(int, seed);
        QFETCH(int, enteredIn);
        CodeEditCParser parser(false);
        QRandomGenerator random(seed);
        CodeEditStyledLine kept;
        for (int edit = 0; edit < 300; ++edit) {
            const int state = edit % 50 < 25 ? 0 : enteredIn;
            const int column = random.bounded(int(text.size()) + 1);
            const int removed = std::min(int(text.size()) - column, random.bounded(4) == 0 ? random.bounded(30) : 0);
            text.replace(column, removed, pieces.at(random.bounded(int(pieces.size()))));
            kept.style(&parser, text, state, QString(), foldOptions);
            compareWithWhole(kept, parser, text, state);
            if (QTest::currentTestFailed())
                QFAIL(qPrintable(QStringLiteral("after edit %1 at %2").arg(edit).arg(column)));
        }
    }

    void typingRestylesWhatItTouches_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("bounded");
        constexpr int length = 2'000'000;
        const QString comment = QStringLiteral("/* ") + words(length);
        const QString string = stringLine(length);
        const QString table = tableLine(length);
        const QString mono = QStringLiteral("DejaVu Sans Mono");
        const QString sans = QStringLiteral("DejaVu Sans");
        for (const QString &family : {mono, sans}) {
            const QString font = family == mono ? QString() : QStringLiteral(", proportional");
            for (const auto &[place, column] : {std::pair(QStringLiteral("start"), 40),
                                                std::pair(QStringLiteral("middle"), length / 2),
                                                std::pair(QStringLiteral("end"), length - 20)}) {
                QTest::addRow("comment, %s%s", qPrintable(place), qPrintable(font))
                    << comment << family << column << QStringLiteral("x") << true;
                QTest::addRow("string, %s%s", qPrintable(place), qPrintable(font))
                    << string << family << column << QStringLiteral("x") << true;
                QTest::addRow("table, %s%s", qPrintable(place), qPrintable(font))
                    << table << family << column << QStringLiteral("1") << true;
            }
            QTest::addRow("closing the comment%s", qPrintable(font))
                << comment << family << length / 2 << QStringLiteral("*/") << false;
            QTest::addRow("closing the string%s", qPrintable(font))
                << string << family << length / 2 << QStringLiteral("\"") << false;
        }
    }
    // Characters typed into a long coloured C line in a shown editor: the
    // line is parsed about where it changed (or, where the parse changes, to
    // its end), its styled text is what a whole restyle gives and the next
    // line is entered in the state the line now leaves.
    void typingRestylesWhatItTouches()
    {
        QFETCH(QString, text);
        QFETCH(QString, family);
        QFETCH(int, column);
        QFETCH(QString, typed);
        QFETCH(bool, bounded);
        ShownEditor shown({text, QStringLiteral("int next;")}, family, QStringLiteral("C"));
        CodeEditLine *line = inspect(shown.editor).buffer().lineAt(0);
        shown.editor.setCaretPosition(CodeEditBufferPosition(0, column));
        shown.repaintShaping();
        const qint64 before = CodeEditStyledLine::parsedCharacters();
        for (const QChar character : typed)
            QTest::keyClicks(shown.view(), QString(character));
        shown.repaintShaping();
        const qint64 parsed = CodeEditStyledLine::parsedCharacters() - before;
        if (bounded)
            QVERIFY2(parsed < 2 * restyleBound, qPrintable(QStringLiteral("%1 characters parsed").arg(parsed)));
        const CodeEditOptions &options = inspect(shown.editor).fields().options;
        const QString styled = inspect(shown.editor).metrics().styledText(&shown.parser, line, options.tabSize,
                                                                          options.viewWhiteSpace);
        const WholeStyling whole = styleWhole(shown.parser, line->text);
        QVERIFY(styled == whole.styled);
        CodeEditLine *next = inspect(shown.editor).buffer().lineAt(1);
        QCOMPARE(next->parserState, whole.state);
        QCOMPARE(inspect(shown.editor).metrics().styledText(&shown.parser, next, options.tabSize,
                                                             options.viewWhiteSpace),
                 styleWhole(shown.parser, next->text, whole.state).styled);
    }

    void restyledStretchesStayNearTheChanges_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("spelledFirst");
        QTest::addColumn<QList<int>>("editedColumns");
        constexpr int length = 1'000'000;
        const QString table = tableLine(length);
        const QString comment = commentLine(length);
        QTest::newRow("the view's start spelled, a key after the table's end")
            << table << true << QList<int>{int(table.size())};
        QTest::newRow("the view's start spelled, a key at the comment's end")
            << comment << true << QList<int>{length - 10};
        QTest::newRow("keys at both ends of a table") << table << false << QList<int>{20, int(table.size())};
        QTest::newRow("keys at both ends and the middle of a comment")
            << comment << false << QList<int>{length - 10, length / 2, 10};
    }
    // The stretches a long line's links are looked for again in after its
    // changes lie about each change: a spell check where the view showed
    // the line restyles no stretch for them, and changes far apart are not
    // joined into one stretch over the line.
    void restyledStretchesStayNearTheChanges()
    {
        QFETCH(QString, text);
        QFETCH(bool, spelledFirst);
        QFETCH(QList<int>, editedColumns);
        QWords dictionary;
        const InstalledDictionary installed(&dictionary);
        editortest::TemporarySettings settings;
        editortest::setSetting("Text Editor/Spell Checking", QStringLiteral("Yes"));
        CodeEditCParser parser(false);
        CodeEditStyledLine kept;
        kept.style(&parser, text, 0, QString(), foldOptions);
        kept.takeRestyled();
        if (spelledFirst)
            QVERIFY(kept.spell(0, 200));
        QString edited = text;
        for (const int column : editedColumns) {
            edited.insert(column, QLatin1Char('x'));
            kept.style(&parser, edited, 0, QString(), foldOptions);
        }
        compareWithWhole(kept, parser, edited);
        const std::vector<std::pair<int, int>> stretches = kept.takeRestyled();
        QVERIFY(!stretches.empty());
        for (const auto &[from, to] : stretches) {
            QVERIFY2(to - from < restyleBound, qPrintable(QStringLiteral("stretch %1 to %2").arg(from).arg(to)));
            const bool nearAnEdit = std::any_of(editedColumns.begin(), editedColumns.end(), [&](int column) {
                return std::abs(column - from) < restyleBound || std::abs(column - to) < restyleBound;
            });
            QVERIFY2(nearAnEdit, qPrintable(QStringLiteral("stretch %1 to %2").arg(from).arg(to)));
        }
        QVERIFY(kept.takeRestyled().empty());
    }

    // A link typed near the end of a long comment whose start the view
    // showed is found (a Ctrl+click follows it), and the link near the
    // line's start stays where it was.
    void linkTypedAtTheFarEndIsFound()
    {
        const QString first = QStringLiteral("http://start.example/a");
        const QString text = QStringLiteral("/* ") + first + words(2'000'000) + QStringLiteral(" */");
        ShownEditor shown({text, QStringLiteral("int next;")}, QStringLiteral("DejaVu Sans Mono"), QStringLiteral("C"));
        CodeEditLine *line = inspect(shown.editor).buffer().lineAt(0);
        shown.repaintShaping();
        const int column = int(text.size()) - 3;
        shown.editor.setCaretPosition(CodeEditBufferPosition(0, column));
        const QString typed = QStringLiteral(" http://end.example/b ");
        QTest::keyClicks(shown.view(), typed);
        shown.repaintShaping();
        QStringList links;
        QVERIFY(line->annotations);
        for (const auto &annotation : line->annotations->items) {
            if (auto *link = dynamic_cast<CodeEditLineParserLinkAnnotation *>(annotation.get()))
                links << QStringLiteral("%1 %2").arg(link->start).arg(link->url.toString());
        }
        QCOMPARE(links, (QStringList{QStringLiteral("3 ") + first,
                                     QStringLiteral("%1 http://end.example/b").arg(column + 1)}));
    }

    void spelledWhereShown_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("column");
        QTest::newRow("monospaced, at the start") << QStringLiteral("DejaVu Sans Mono") << 40;
        QTest::newRow("monospaced, in the middle") << QStringLiteral("DejaVu Sans Mono") << 500'000;
        QTest::newRow("monospaced, at the end") << QStringLiteral("DejaVu Sans Mono") << 999'900;
        QTest::newRow("proportional, in the middle") << QStringLiteral("DejaVu Sans") << 500'000;
    }
    // A long comment of words, some misspelt, in a shown editor: after the
    // first paint and after a word typed where the view shows, the columns
    // shown carry the marks of a check of the whole line, and the
    // dictionary was asked about the words near the view only.
    void spelledWhereShown()
    {
        QFETCH(QString, family);
        QFETCH(int, column);
        QWords dictionary;
        const InstalledDictionary installed(&dictionary);
        QString text = QStringLiteral("/* ") + repeated(QStringLiteral("alpha qbeta gamma "), 1'000'000);
        ShownEditor shown({text, QStringLiteral("int next;")}, family, QStringLiteral("C"));
        editortest::setSetting("Text Editor/Spell Checking", QStringLiteral("Yes"));
        // The settings read again: each line measured, as the editor was made.
        inspect(shown.editor).fields().options.fontRendering = 0;
        CodeEditLine *line = inspect(shown.editor).buffer().lineAt(0);
        line->flags &= ~quint32(CodeEditLine::WidthChecked);
        shown.editor.setCaretPosition(CodeEditBufferPosition(0, column));
        shown.repaintShaping();
        QTest::keyClicks(shown.view(), QStringLiteral(" qtyped"));
        shown.repaintShaping();
        QVERIFY2(dictionary.lookups < 5000, qPrintable(QStringLiteral("%1 words looked up").arg(dictionary.lookups)));
        const CodeEditOptions &options = inspect(shown.editor).fields().options;
        const QString styled = inspect(shown.editor).metrics().styledText(&shown.parser, line, options.tabSize,
                                                                          options.viewWhiteSpace);
        const QString whole = styleWhole(shown.parser, line->text).styled;
        // The columns shown: a hundred from the left one in the monospaced
        // font, those around the caret in the proportional one.
        const bool uniform = inspect(shown.editor).metrics().isUniformWidthLine(line);
        const int left = uniform ? shown.view()->leftColumn() : column - 20;
        const int right = uniform ? left + 100 : column + 27;
        const double caretX = inspect(shown.editor).metrics().displayPositionToX(shown.caret());
        QVERIFY(caretX >= 0 && caretX < viewWidth);
        QVERIFY(left <= column && column < right);
        QVERIFY(whole.contains(QChar(0x014A)));
        QVERIFY(columnStyles(styled, left, right) == columnStyles(whole, left, right));
    }

    void caretBlinkWalksNearTheCaret_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("family");
        QTest::addColumn<bool>("token");
        const QString table = tableLine(1'000'000);
        const QString comment = commentLine(1'000'000);
        const QString mono = QStringLiteral("DejaVu Sans Mono");
        QTest::newRow("C table, monospaced") << table << mono << false;
        QTest::newRow("C table, proportional") << table << QStringLiteral("DejaVu Sans") << false;
        QTest::newRow("comment, monospaced") << comment << mono << false;
        QTest::newRow("C table with a semantic token, monospaced") << table << mono << true;
    }
    // With the caret at the end of a long coloured line, each blink walks
    // the runs from a point near the caret, not the line from its start.
    void caretBlinkWalksNearTheCaret()
    {
        QFETCH(QString, text);
        QFETCH(QString, family);
        QFETCH(bool, token);
        ShownEditor shown({text, QStringLiteral("int next;")}, family, QStringLiteral("C"));
        if (token) {
            // As a language server marks the table's name.
            CodeEditLineAnnotationList tokens;
            tokens.push_back(std::make_unique<CodeEditLineSemanticTokenAnnotation>(4, 1, 5));
            inspect(shown.editor).buffer().lineAt(0)->setAnnotations(3, std::move(tokens));
        }
        QTest::keyClick(shown.view(), Qt::Key_End);
        shown.repaintShaping();
        inspect(shown.editor).fields().options.insertCaretStyle = 6;
        QMetaObject::invokeMethod(&shown.editor, "caretOn");
        QApplication::processEvents();
        const qint64 before = CodeEditRunPainter::walkedCharacters();
        for (int blink = 0; blink < 4; ++blink) {
            QMetaObject::invokeMethod(&shown.editor, "blinkSlot");
            QApplication::processEvents();
        }
        const qint64 walked = CodeEditRunPainter::walkedCharacters() - before;
        QVERIFY2(walked > 0, "the blinks painted nothing");
        QVERIFY2(walked < 4 * 4 * CodeEditStyledLine::pointSpacing,
                 qPrintable(QStringLiteral("%1 characters walked").arg(walked)));
    }
};

QTEST_MAIN(LongLinesTest)
#include "tst_longlines.moc"
