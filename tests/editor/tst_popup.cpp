// The signature and suggestion popup driven as the user drives it: keys go
// to the editor (the popup never has the focus), which moves through the
// list; the signature bar steps with the popup's own moves while the list
// is hidden; the row widgets; the message line; and a deferred delete that
// arrives inside the popup's own event handling.

#include "editor/commands/codeeditsuggestion.h"
#include "editor/commands/codeeditsuggestionpopup.h"
#include "editor/core/codeedit.h"
#include "framework/guibuilder/guibuilder.h"
#include "support/json.h"
#include "tests/codeeditinspector.h"
#include "tests/editor/editorsettings.h"
#include "tests/guitest.h"
#include "widgets/itemviews/studiolistwidget.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QPointer>
#include <QSpacerItem>
#include <QTest>
#include <QToolButton>

namespace {

using Popup = CodeEditSignatureAndSuggestionPopup;

struct Fixture
{
    Fixture()
    {
        editortest::setSetting("Text Editor/Select First Suggestion", QStringLiteral("false"));
        inspect(editor).buffer().setLines({QStringLiteral("x")});
        editor.resize(600, 300);
        editor.show();
    }
    ~Fixture() { delete Popup::instance(); }

    // `count` suggestions; the popup shows them with no current row.
    Popup *withRows(int count, const QString &detail = QString())
    {
        CodeEditSuggestionList list;
        for (int row = 0; row < count; ++row)
            list.push_back(std::make_unique<CodeEditLanguageServerSuggestion>(
                6, QStringLiteral("item%1").arg(row), detail, QStringLiteral("item"), CodeEditSelection{{0, 0}, {0, 1}},
                0));
        Popup *popup = Popup::ensure(&editor);
        popup->setSuggestions(std::move(list));
        popup->list()->setCurrentRow(-1);
        return popup;
    }
    Popup *withSignatures(int count)
    {
        QList<QPair<QString, QString>> signatures;
        for (int index = 0; index < count; ++index)
            signatures.append({QStringLiteral("f%1").arg(index), QStringLiteral("f(int a%1)").arg(index)});
        Popup *popup = Popup::ensure(&editor);
        popup->setSignatures(signatures);
        return popup;
    }

    editortest::TemporarySettings settings;
    GUIBuilder builder;
    CodeEdit editor;
};

} // namespace

class PopupTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Moves wrap around the five rows; no current row counts as -1.
    void keysMoveTheList_data()
    {
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("expected");
        QTest::newRow("page down from 2") << 2 << int(Qt::Key_PageDown) << 2;
        QTest::newRow("page up from 2") << 2 << int(Qt::Key_PageUp) << 2;
        QTest::newRow("down from none") << -1 << int(Qt::Key_Down) << 0;
        QTest::newRow("up from none") << -1 << int(Qt::Key_Up) << 3;
        QTest::newRow("down from the last") << 4 << int(Qt::Key_Down) << 0;
        QTest::newRow("up from the first") << 0 << int(Qt::Key_Up) << 4;
        QTest::newRow("home") << 3 << int(Qt::Key_Home) << 0;
        QTest::newRow("end") << 1 << int(Qt::Key_End) << 4;
    }
    void keysMoveTheList()
    {
        QFETCH(int, current);
        QFETCH(int, key);
        QFETCH(int, expected);
        Fixture fixture;
        Popup *popup = fixture.withRows(5);
        popup->list()->setCurrentRow(current);
        QTest::keyClick(&fixture.editor, Qt::Key(key));
        QCOMPARE(popup->list()->currentRow(), expected);
        QCOMPARE(inspect(fixture.editor).buffer().lineAt(0)->text, QStringLiteral("x"));
    }

    // The popup's own moves, slot by slot, with the list shown.
    void listSlots()
    {
        Fixture fixture;
        Popup *popup = fixture.withRows(5);
        popup->cursorUp();
        QCOMPARE(popup->list()->currentRow(), 3);
        popup->pageDown();
        QCOMPARE(popup->list()->currentRow(), 3);
        popup->end();
        QCOMPARE(popup->list()->currentRow(), 4);
        popup->home();
        QCOMPARE(popup->list()->currentRow(), 0);
        QVERIFY(popup->hasCurrentSuggestion());
    }

    // With the list hidden the moves step the signatures; home and end do
    // nothing at all.
    void hiddenListStepsSignatures()
    {
        Fixture fixture;
        Popup *popup = fixture.withSignatures(3);
        QVERIFY(!popup->isListVisible());
        QCOMPARE(popup->currentSignature(), 0);
        popup->cursorUp();
        QCOMPARE(popup->currentSignature(), 2);
        QCOMPARE(popup->signatureCounter()->text(), QStringLiteral("3/3"));
        QCOMPARE(popup->signatureLabel()->text(), QStringLiteral("f(int a2)"));
        popup->home();
        popup->end();
        QCOMPARE(popup->currentSignature(), 2);
        popup->cursorDown();
        QCOMPARE(popup->currentSignature(), 0);
        popup->pageUp();
        QCOMPARE(popup->currentSignature(), 2);
        popup->setCurrentSignature(7);
        QCOMPARE(popup->currentSignature(), 2);
        popup->nextSignature();
        QCOMPARE(popup->signatureCounter()->text(), QStringLiteral("1/3"));
    }

    void noSignatures()
    {
        Fixture fixture;
        Popup *popup = fixture.withSignatures(0);
        popup->previousSignature();
        popup->nextSignature();
        popup->cursorDown();
        QCOMPARE(popup->currentSignature(), 0);
        QVERIFY(popup->allPartsHidden());
    }

    void buttonsAndWindow()
    {
        Fixture fixture;
        Popup *popup = fixture.withSignatures(2);
        const auto buttons = popup->findChildren<QToolButton *>();
        QStringList tips;
        for (const QToolButton *button : buttons) {
            tips.append(button->toolTip());
            QCOMPARE(button->focusPolicy(), Qt::NoFocus);
        }
        tips.sort();
        QCOMPARE(tips, (QStringList{QStringLiteral("Next Signature"), QStringLiteral("Previous Signature")}));
        QVERIFY(popup->windowFlags() & Qt::Popup);
        QVERIFY(popup->windowFlags() & Qt::FramelessWindowHint);
        QVERIFY(popup->testAttribute(Qt::WA_ShowWithoutActivating));
        QCOMPARE(popup->focusPolicy(), Qt::NoFocus);
    }

    // A row: icon label, text label, spacer, and the bold detail when there
    // is one.
    void rowWidgets_data()
    {
        QTest::addColumn<QString>("detail");
        QTest::addColumn<int>("labels");
        QTest::addColumn<QString>("last");
        QTest::newRow("no detail") << QString() << 2 << QStringLiteral("item0");
        QTest::newRow("detail") << QStringLiteral("int") << 3 << QStringLiteral("<b>int</b> ");
    }
    void rowWidgets()
    {
        QFETCH(QString, detail);
        QFETCH(int, labels);
        QFETCH(QString, last);
        Fixture fixture;
        Popup *popup = fixture.withRows(1, detail);
        auto *row = qobject_cast<SuggestionItemWidget *>(popup->list()->itemWidget(popup->list()->item(0)));
        QVERIFY(row);
        const auto found = row->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly);
        QCOMPARE(int(found.size()), labels);
        QCOMPARE(found.last()->text(), last);
        bool spacer = false;
        for (int index = 0; index < row->layout()->count(); ++index)
            spacer |= row->layout()->itemAt(index)->spacerItem() != nullptr;
        QVERIFY(spacer);
    }

    // Keys given to the popup go on to the editor.
    void keysForwardedToTheEditor()
    {
        Fixture fixture;
        Popup *popup = fixture.withSignatures(1);
        fixture.editor.setCaretPosition({0, 1});
        QTest::keyClick(popup, Qt::Key_Y);
        QCOMPARE(inspect(fixture.editor).buffer().lineAt(0)->text, QStringLiteral("xy"));
    }

    void messageLabelHidesOnClick()
    {
        Fixture fixture;
        Popup *popup = Popup::ensure(&fixture.editor);
        popup->setMessage(QStringLiteral("No Suggestions"));
        popup->show();
        QVERIFY(popup->isMessageVisible());
        QTest::mouseClick(popup->messageLabel(), Qt::LeftButton);
        QVERIFY(!popup->isMessageVisible());
    }

    // An explicit request answered with nothing says so.
    void noSuggestionsMessage()
    {
        Fixture fixture;
        editortest::setSetting("Text Editor/Template Suggestions", QStringLiteral("false"));
        inspect(fixture.editor).languageServerState().explicitRequest = true;
        inspect(fixture.editor).languageServerState().pendingRequests[3] = 77;
        fixture.editor.resultReceived(QString(), JSON::Value(QStringLiteral(R"({"items":[]})")), 77);
        Popup *popup = Popup::instance();
        QVERIFY(popup);
        QVERIFY(popup->isMessageVisible());
        QCOMPARE(popup->messageLabel()->text(), QStringLiteral("No Suggestions"));
    }

    // Closing the signatures takes the popup away only when the list is
    // hidden too.
    void closeSignatures()
    {
        Fixture fixture;
        fixture.withSignatures(2);
        QPointer<Popup> popup = Popup::instance();
        Popup::closeSignatures();
        QVERIFY(!Popup::instance());
        QTRY_VERIFY(!popup);
        fixture.withRows(2);
        fixture.withSignatures(2);
        Popup::closeSignatures();
        QVERIFY(Popup::instance());
        QVERIFY(!Popup::instance()->isSignatureVisible());
    }

    // A deferred delete that reaches the popup while it handles an event
    // of its own is posted again, not carried out under its feet.
    void deferredDeleteInsideItsOwnEvent()
    {
        Fixture fixture;
        QPointer<Popup> popup = fixture.withSignatures(1);
        struct Filter : QObject
        {
            QPointer<Popup> target;
            bool survived = false;
            bool eventFilter(QObject *, QEvent *event) override
            {
                if (event->type() == QEvent::ShortcutOverride && target) {
                    QEvent deletion(QEvent::DeferredDelete);
                    QCoreApplication::sendEvent(target, &deletion);
                    survived = !target.isNull();
                }
                return false;
            }
        } filter;
        filter.target = popup;
        fixture.editor.installEventFilter(&filter);
        QKeyEvent override(QEvent::ShortcutOverride, Qt::Key_F, Qt::ControlModifier, QStringLiteral("f"));
        QCoreApplication::sendEvent(popup, &override);
        fixture.editor.removeEventFilter(&filter);
        QVERIFY(filter.survived);
        QVERIFY(popup);
        // The deletion asked again goes through from the event loop.
        QTRY_VERIFY(!popup);
    }
};

TESSARY_GUI_TEST_MAIN(PopupTest)
#include "tst_popup.moc"
