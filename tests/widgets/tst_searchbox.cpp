/*
 * Drives search fields through their buttons and through keys sent to the line edit inside, then
 * compares signals, text and button visibility. HintStrings supplies texts for the hint lookup,
 * and KeyRecorder notes which key presses reach a second widget. The string provider is a
 * process-wide pointer, so the one test that sets it also clears it before its local provider goes
 * away. The other tests build their own widgets and share nothing.
 */
#include "widgets/inputs/searchbox.h"
#include "icons/images.h"

#include "project/stringprovider.h"
#include "tests/guitest.h"
#include "widgets/kernel/studiolineargradient.h"
#include "widgets/inputs/studiolineedit.h"
#include "widgets/menus/studiotoolbutton.h"

#include <QEvent>
#include <QHash>
#include <QKeyEvent>
#include <QList>
#include <QListWidget>
#include <QObject>
#include <QPair>
#include <QSignalSpy>
#include <QString>
#include <QTest>

namespace {

class HintStrings : public StringProvider
{
public:
    // An unknown key gives an empty string, because QHash::value() falls back to a
    // default-constructed one.
    QString string(const QString &key) const override { return texts.value(key); }
    QHash<QString, QString> texts;
};

using Presses = QList<QPair<int, int>>; // key, modifiers

// Records the key presses a widget receives.
class KeyRecorder : public QObject
{
public:
    // An event filter sees an event before the widget does, so a press is noted whatever the
    // widget then does with it.
    explicit KeyRecorder(QWidget *widget) { widget->installEventFilter(this); }
    Presses presses;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            presses.append({key->key(), int(key->modifiers())});
        }
        // Returning false passes the event on, so the list still moves its current row while it is
        // being recorded.
        return false;
    }
};

} // namespace

class TestSearchBox : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void buttonModes_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("shownEmpty");
        QTest::addColumn<bool>("shownWithText");
        QTest::addColumn<int>("closes");
        QTest::addColumn<int>("cancels");
        QTest::addColumn<bool>("cleared");
        QTest::newRow("0 none") << 0 << false << false << 0 << 0 << false;
        QTest::newRow("1 close") << 1 << true << true << 1 << 0 << false;
        // Only in this mode does the button follow the text: hidden while the field is empty,
        // shown once it holds something.
        QTest::newRow("2 clear") << 2 << false << true << 0 << 0 << true;
        QTest::newRow("3 cancel") << 3 << true << true << 0 << 1 << false;
        QTest::newRow("4 shown, no role") << 4 << true << true << 0 << 0 << false;
    }
    void buttonModes()
    {
        QFETCH(int, mode);
        QFETCH(bool, shownEmpty);
        QFETCH(bool, shownWithText);
        QFETCH(int, closes);
        QFETCH(int, cancels);
        QFETCH(bool, cleared);
        SearchBox box(nullptr, nullptr, mode);
        QCOMPARE(box.button()->objectName(), QStringLiteral("clear-toolbutton-no-background"));
        QCOMPARE(box.button()->size(), QSize(16, 16));
        // isHidden() reads the button's own flag. The box is never shown, so isVisible() would be
        // false in every mode.
        QCOMPARE(!box.button()->isHidden(), shownEmpty);
        box.lineEdit()->setText(QStringLiteral("needle"));
        QCOMPARE(!box.button()->isHidden(), shownWithText);
        // The spies are attached after the text is set, so they count only what the click causes.
        QSignalSpy closeSpy(&box, &SearchBox::closeClicked);
        QSignalSpy cancelSpy(&box, &SearchBox::cancelClicked);
        box.button()->click();
        QCOMPARE(closeSpy.count(), closes);
        QCOMPARE(cancelSpy.count(), cancels);
        QCOMPARE(box.lineEdit()->text().isEmpty(), cleared);
    }

    // If the clearing role survived the change of mode, the click would empty the field as well as
    // emit closeClicked, and "keep" would be gone.
    void modeChangeDropsOldRole()
    {
        SearchBox box(nullptr, nullptr, SearchBox::ClearButton);
        box.lineEdit()->setText(QStringLiteral("keep"));
        box.setButtonMode(SearchBox::CloseButton);
        QSignalSpy closeSpy(&box, &SearchBox::closeClicked);
        box.button()->click();
        QCOMPARE(closeSpy.count(), 1);
        QCOMPARE(box.lineEdit()->text(), QStringLiteral("keep"));
        // The field still holds text here, so the button is hidden by the mode and not by an empty
        // field.
        box.setButtonMode(SearchBox::NoButton);
        QVERIFY(box.button()->isHidden());
    }

    void escape_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("closes");
        QTest::newRow("0 nothing special") << 0 << QStringLiteral("abc") << QStringLiteral("abc") << 0;
        // A null QString compares equal to an empty one, so QString() matches a cleared field.
        QTest::newRow("1 clears") << 1 << QStringLiteral("abc") << QString() << 0;
        QTest::newRow("2 closes") << 2 << QStringLiteral("abc") << QStringLiteral("abc") << 1;
        QTest::newRow("3 text: clears") << 3 << QStringLiteral("abc") << QString() << 0;
        QTest::newRow("3 empty: closes") << 3 << QString() << QString() << 1;
        // Blanks count as no text when the mode chooses between clearing and closing: the box
        // closes and the three blanks stay in the field.
        QTest::newRow("3 blanks only: closes") << 3 << QStringLiteral("   ") << QStringLiteral("   ") << 1;
    }
    void escape()
    {
        QFETCH(int, mode);
        QFETCH(QString, text);
        QFETCH(QString, after);
        QFETCH(int, closes);
        SearchBox box;
        box.setEscapeMode(mode);
        box.lineEdit()->setText(text);
        QSignalSpy closeSpy(&box, &SearchBox::closeClicked);
        QTest::keyClick(box.lineEdit(), Qt::Key_Escape);
        QCOMPARE(box.lineEdit()->text(), after);
        QCOMPARE(closeSpy.count(), closes);
    }

    // The choice is made afresh at each press: the first finds "abc" and only clears it, the
    // second finds the field empty and closes.
    void escapeTwiceClearsThenCloses()
    {
        SearchBox box;
        box.setEscapeMode(SearchBox::EscapeClearsOrCloses);
        box.lineEdit()->setText(QStringLiteral("abc"));
        QSignalSpy closeSpy(&box, &SearchBox::closeClicked);
        QTest::keyClick(box.lineEdit(), Qt::Key_Escape);
        QCOMPARE(closeSpy.count(), 0);
        QTest::keyClick(box.lineEdit(), Qt::Key_Escape);
        QCOMPARE(closeSpy.count(), 1);
    }

    void keysToTarget_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("forwardReturn");
        QTest::addColumn<Presses>("received");
        QTest::addColumn<int>("row");
        QTest::newRow("Down moves the list") << int(Qt::Key_Down) << 0 << false
                                             << Presses{{Qt::Key_Down, 0}} << 2;
        // The list gets two presses for one keystroke, first without the modifier and then with
        // it. Each moves the current row by one, so it goes from 1 to 3.
        QTest::newRow("Control+Down: Down first")
            << int(Qt::Key_Down) << int(Qt::ControlModifier) << false
            << Presses{{Qt::Key_Down, 0}, {Qt::Key_Down, int(Qt::ControlModifier)}} << 3;
        QTest::newRow("Return kept without forwarding") << int(Qt::Key_Return) << 0 << false << Presses{} << 1;
        QTest::newRow("Return forwarded") << int(Qt::Key_Return) << 0 << true << Presses{{Qt::Key_Return, 0}} << 1;
        QTest::newRow("letters stay in the field") << int(Qt::Key_A) << 0 << true << Presses{} << 1;
    }
    void keysToTarget()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, forwardReturn);
        QFETCH(Presses, received);
        QFETCH(int, row);
        SearchBox box;
        QListWidget list;
        list.addItems({"a", "b", "c", "d"});
        // Starting at row 1 of 0 to 3 leaves room for the two steps of the Control+Down case.
        list.setCurrentRow(1);
        box.setKeyTarget(&list);
        box.setForwardReturn(forwardReturn);
        box.lineEdit()->setText(QStringLiteral("xy"));
        // The cursor sits between the two letters, so a jump to either end of the field would
        // show.
        box.lineEdit()->setCursorPosition(1);
        KeyRecorder recorder(&list);
        QTest::keyClick(box.lineEdit(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(recorder.presses, received);
        QCOMPARE(list.currentRow(), row);
        // Only the Down rows check the cursor, as typing a letter moves it.
        if (key == Qt::Key_Down)
            QCOMPARE(box.lineEdit()->cursorPosition(), 1);
    }

    void hintFromName_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QString>("hint");
        // The lookup drops the part from the colon on and appends ".description", so
        // "refine-results-line-edit:flat" is looked up as "refine-results-line-edit.description",
        // the one key inserted below.
        QTest::newRow("flat suffix") << QByteArray("refine-results-line-edit:flat") << QStringLiteral("Refine results");
        QTest::newRow("no name") << QByteArray() << QString();
    }
    void hintFromName()
    {
        QFETCH(QByteArray, name);
        QFETCH(QString, hint);
        HintStrings strings;
        strings.texts.insert(QStringLiteral("refine-results-line-edit.description"), QStringLiteral("Refine results"));
        StringProvider::setInstance(&strings);
        SearchBox box(nullptr, name.isEmpty() ? nullptr : name.constData(), SearchBox::ClearButton);
        ForwardBackBox arrows(nullptr, name.isEmpty() ? nullptr : name.constData());
        // The provider is a local object, and a failing QCOMPARE returns from the function at
        // once. Clearing the pointer before the first comparison keeps it from dangling in later
        // tests. It also means that the hints must have been fetched during construction.
        StringProvider::setInstance(nullptr);
        QCOMPARE(box.lineEdit()->hintText(), hint);
        QCOMPARE(arrows.lineEdit()->hintText(), hint);
        box.setHintText(QStringLiteral("Other"));
        QCOMPARE(box.lineEdit()->hintText(), QStringLiteral("Other"));
    }

    void traceFilterFlips()
    {
        // The button shows the circled tick while including and the circled
        // cross while excluding.
        const auto shows = [](const TraceFilterBox &box, const QPixmap *image) {
            // The icon is asked for at the image's own size to avoid scaling, and both sides are
            // converted to one format so that pixels are compared and not the way they are stored.
            return box.button()->icon().pixmap(image->size()).toImage().convertToFormat(QImage::Format_ARGB32)
                == image->toImage().convertToFormat(QImage::Format_ARGB32);
        };
        TraceFilterBox box;
        QVERIFY(box.including());
        QVERIFY(shows(box, checkFilterPixmap()));
        QCOMPARE(box.button()->toolTip(), QStringLiteral("Include/Exclude Symbols"));
        QSignalSpy spy(&box, &TraceFilterBox::filterFlipped);
        box.button()->click();
        QVERIFY(!box.including());
        QVERIFY(shows(box, clearFilterPixmap()));
        QCOMPARE(spy.count(), 1);
        // Calling flipFilter() directly switches the state as the click did, so the second flip
        // leads back to including.
        box.flipFilter();
        QVERIFY(box.including());
        QVERIFY(shows(box, checkFilterPixmap()));
    }

    void forwardBackBadge()
    {
        ForwardBackBox box;
        QCOMPARE(box.backButton()->objectName(), QStringLiteral("back-toolbutton-no-background"));
        QCOMPARE(box.forwardButton()->toolTip(), QStringLiteral("Forward"));
        QSignalSpy back(&box, &ForwardBackBox::backClicked);
        box.backButton()->click();
        QCOMPARE(back.count(), 1);
        box.setBadge(QStringLiteral("3 of 9"), StudioLinearGradient(StudioLinearGradient::Red));
        QCOMPARE(box.lineEdit()->badgeGradient().fill(), int(StudioLinearGradient::Red));
        // Same text, same preset: nothing is taken.
        box.setBadge(QStringLiteral("3 of 9"),
                     StudioLinearGradient(StudioLinearGradient::Red | StudioLinearGradient::AllEdges));
        QCOMPARE(box.lineEdit()->badgeGradient().fill(), int(StudioLinearGradient::Red));
        // The text is unchanged, but another preset is enough for the badge to be taken, so the
        // fill goes from Red to Blue.
        box.setBadge(QStringLiteral("3 of 9"), StudioLinearGradient(StudioLinearGradient::Blue));
        QCOMPARE(box.lineEdit()->badgeGradient().fill(), int(StudioLinearGradient::Blue));
    }
};

TESSARY_GUI_TEST_MAIN(TestSearchBox)
#include "tst_searchbox.moc"
