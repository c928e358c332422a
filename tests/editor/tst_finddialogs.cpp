// The find windows of the code editor beside the find dialog's own tests:
// the method and include choosers' matches, badges, previews and choices,
// and the incremental find bar's hand-over of Control+Shift+F to the host.

#include "editor/commands/codeeditfindincrementaldialog.h"
#include "editor/commands/codeeditfindmethoddialog.h"
#include "editor/core/codeedit.h"
#include "editor/core/editorhost.h"
#include "support/path.h"
#include "widgets/inputs/studiolineedit.h"
#include "widgets/itemviews/studiolistbox.h"

#include "tests/editor/editorsettings.h"
#include "tests/editor/editortest.h"
#include "tests/guitest.h"

#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include <memory>

namespace {

using Entries = QList<QPair<int, QString>>;

// Records the hooks the find windows reach.
class RecordingHost : public EditorHost
{
public:
    void findInFiles() override { ++findInFilesCount; }
    bool goToBookmarkWithSnapback(const Path &path, int line, int column, const QString &textToSelect) override
    {
        snapbacks.append(QStringLiteral("%1:%2:%3:%4").arg(path.fileName()).arg(line).arg(column).arg(textToSelect));
        return true;
    }
    void requestDefinition(const CodeEditBufferPosition &, const Path &, LanguageServer::Server *) override
    {
        ++definitionRequests;
    }
    int findInFilesCount = 0;
    int definitionRequests = 0;
    QStringList snapbacks;
};

// The rows as "text [start,length]".
QStringList rowsOf(const QList<MatchIterator::Match> &matches)
{
    QStringList rows;
    for (const MatchIterator::Match &match : matches) {
        QString row = match.text;
        for (const auto &[start, length] : match.ranges)
            row += QStringLiteral(" [%1,%2]").arg(start).arg(length);
        rows.append(row);
    }
    return rows;
}

std::unique_ptr<CodeEdit> makeEditor(const QStringList &lines)
{
    auto editor = std::make_unique<CodeEdit>();
    editor->buffer.setLines(lines);
    editor->setPath(Path(QStringLiteral("/tmp/finddialogs.c")), false);
    editor->resize(400, 300);
    editor->show();
    return editor;
}

} // namespace

class FindDialogsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { m_settings = std::make_unique<editortest::TemporarySettings>(); }
    void init() { setEditorHost(&m_host); m_host = RecordingHost(); }
    void cleanup() { setEditorHost(nullptr); }

    void methodMatches_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("ini, ignoring case") << "ini" << QStringList{"deinit [2,3]", "Init [0,3]"};
        QTest::newRow("upper-case filter") << "INI" << QStringList{"deinit [2,3]", "Init [0,3]"};
        QTest::newRow("empty filter lists all, sorted")
            << "" << QStringList{"deinit [0,0]", "Init [0,0]", "main [0,0]"};
        QTest::newRow("no match") << "zz" << QStringList();
    }
    void methodMatches()
    {
        QFETCH(QString, filter);
        MethodMatcher matcher(Entries{{1, QStringLiteral("main")}, {2, QStringLiteral("Init")},
                                      {3, QStringLiteral("deinit")}});
        const QList<MatchIterator::Match> found = matcher.matches(filter);
        QTEST(rowsOf(found), "rows");
        for (const MatchIterator::Match &match : found)
            QCOMPARE(match.value, match.text); // the name is what is selected
    }

    void includeMatches_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QStringList>("selected");
        QTest::newRow("doubled spaces shown single")
            << "b" << QStringList{"<a b.h> [3,1]"} << QStringList{"#include <a  b.h>"};
        QTest::newRow("sorted ignoring case")
            << "" << QStringList{"\"Z.h\" [0,0]", "<a b.h> [0,0]", "<stdio.h> [0,0]"}
            << QStringList{"#include \"Z.h\"", "#include <a  b.h>", "#include <stdio.h>"};
    }
    void includeMatches()
    {
        QFETCH(QString, filter);
        IncludesMatcher matcher(Entries{{0, QStringLiteral("<stdio.h>")}, {1, QStringLiteral("<a  b.h>")},
                                        {2, QStringLiteral("\"Z.h\"")}});
        const QList<MatchIterator::Match> found = matcher.matches(filter);
        QTEST(rowsOf(found), "rows");
        QStringList selected;
        for (const MatchIterator::Match &match : found)
            selected.append(match.value);
        QTEST(selected, "selected");
    }

    void chooserBadgeAndPreview()
    {
        QStringList lines;
        Entries functions;
        for (int index = 0; index < 7; ++index) {
            lines.append(QStringLiteral("void f%1(void) {}").arg(index));
            functions.append({index, QStringLiteral("f%1").arg(index)});
        }
        auto editor = makeEditor(lines);
        editor->functionList = functions;
        editor->findMethod();
        auto *chooser = editor->findChild<CodeEditFindMethodDialog *>();
        QVERIFY(chooser);
        QCOMPARE(chooser->lineEdit()->hintText(), QStringLiteral("Search Methods"));
        QCOMPARE(chooser->listBox()->count(), 7);
        chooser->syncItem(2);
        QCOMPARE(chooser->lineEdit()->badgeText(), QStringLiteral("3 of 7"));
        QCOMPARE(editor->selectedText(), QStringLiteral("f2"));
        QCOMPARE(editor->caret, CodeEditBufferPosition(2, 7));
        chooser->itemClicked(chooser->listBox()->item(4));
        QCOMPARE(m_host.snapbacks, QStringList{"finddialogs.c:5:-1:f4"});
    }

    void includeWithoutServerOnlyCloses()
    {
        auto editor = makeEditor({QStringLiteral("#include <stdio.h>"), QStringLiteral("int x;")});
        editor->includeList = {{0, QStringLiteral("<stdio.h>")}};
        editor->setCaretPosition(CodeEditBufferPosition(1, 2));
        editor->findInclude();
        QPointer<CodeEditFindMethodDialog> chooser = editor->findChild<CodeEditFindMethodDialog *>();
        QVERIFY(chooser);
        QCOMPARE(chooser->lineEdit()->hintText(), QStringLiteral("Search Includes"));
        chooser->itemClicked(chooser->listBox()->item(0));
        QTRY_VERIFY(!chooser);
        QCOMPARE(m_host.definitionRequests, 0);
        QCOMPARE(editor->caret, CodeEditBufferPosition(1, 2));
        QVERIFY(editortest::lineTexts(*editor) == (QStringList{"#include <stdio.h>", "int x;"}));
    }

    void controlShiftFAsksTheHostOnce()
    {
        auto editor = makeEditor({QStringLiteral("alpha beta")});
        editor->findIncremental();
        QPointer<CodeEditFindIncrementalDialog> bar = editor->incrementalFindBar.data();
        QVERIFY(bar);
        QTest::keyClick(bar->findEdit(), Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(m_host.findInFilesCount, 0); // asked from the event loop
        QTRY_COMPARE(m_host.findInFilesCount, 1);
        QTRY_VERIFY(!bar);
        QTest::qWait(20);
        QCOMPARE(m_host.findInFilesCount, 1);
    }

private:
    std::unique_ptr<editortest::TemporarySettings> m_settings;
    RecordingHost m_host;
};

TESSARY_GUI_TEST_MAIN(FindDialogsTest)
#include "tst_finddialogs.moc"
