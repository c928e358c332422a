/*
 * Runs message boxes for real and checks the code they return, the setting they write, their look
 * and their answers to keys. A modal call blocks until its box ends, so each test arranges the
 * reply first: a polling timer, a single shot fired inside exec(), or an answer queued in advance.
 * The queue and the installed GUI host outlive a single test, so the tests that use them reset
 * them. Button arguments combine a code in the low bits, such as 3 or 4, with flag bits such as
 * 0x200, 0x800 and 0x1000.
 */
#include "icons/images.h"
#include "project/propertyclass.h"
#include "project/propertyvalue.h"
#include "support/gui/guihost.h"
#include "tests/guitest.h"
#include "widgets/dialogs/messageboxanswerqueue.h"
#include "widgets/dialogs/messageboxanswerrow.h"
#include "widgets/dialogs/messageboxtitlelabel.h"
#include "widgets/controls/studiolabel.h"
#include "widgets/kernel/studiolineargradient.h"
#include "widgets/dialogs/studiomessagebox.h"

#include <QCheckBox>
#include <QClipboard>
#include <QDeadlineTimer>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <functional>

namespace {

// Runs `action` on the next modal widget that opens, from a timer of its
// own event loop; gives up after five seconds.
class ModalAction : public QObject
{
public:
    // Has to be created before the blocking call, since nothing after that call runs until the box
    // is closed. The five seconds count from here, not from the opening of the box.
    explicit ModalAction(std::function<void(QWidget *)> action) : m_action(std::move(action)), m_deadline(5000)
    {
        m_timer.setInterval(10);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            // Null until a modal widget is shown, so the timer keeps polling every 10
            // milliseconds. When a call returns without opening a box, no event loop runs inside
            // it and the action is not reached.
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal) {
                if (m_deadline.hasExpired())
                    m_timer.stop();
                return;
            }
            // Stopped before the action runs: the action may let events through while the box is
            // still modal, and another tick would then run it a second time.
            m_timer.stop();
            m_ran = true;
            m_action(modal);
        });
        m_timer.start();
    }
    // Tells whether a modal widget was found, so a test can distinguish a box that was answered
    // from a call that returned without one.
    bool ran() const { return m_ran; }

private:
    std::function<void(QWidget *)> m_action;
    QDeadlineTimer m_deadline;
    QTimer m_timer;
    bool m_ran = false;
};

// Ends a box that is still open a while after the action with `code`.
void endLater(QDialog *box, int code)
{
    // The box is the context of the timer: if a key has already ended it and it is destroyed
    // within the 400 milliseconds, the pending call is dropped. The code thus comes back just when
    // nothing else ended the box.
    QTimer::singleShot(400, box, [box, code] { box->done(code); });
}

// Stands in as GUI host and notes the addresses it is asked to open, so no browser starts. The
// inherited constructors let a test pass a main window.
class RecordingHost : public WindowOnlyGuiHost
{
public:
    using WindowOnlyGuiHost::WindowOnlyGuiHost;
    void externalBrowserShowURL(const QString &url) override { urls.append(url); }
    QStringList urls;
};

// The order of the members matters: `value` takes the address of `definition`, and members are
// built in the order of declaration and destroyed in reverse, so the definition outlives the value
// that points to it.
struct BooleanSetting
{
    PropertyClass definition{QStringLiteral("Environment/Test/Show Box"), QString(), QString(), QString(),
                             QString(), true, 0};
    SimplePropertyValue value{&definition};
};

// findChildren() walks the tree of children in its order, so the result reflects the order of the
// buttons as well as their texts. The ampersands of the shortcuts are kept.
QStringList pushButtonTexts(const QWidget *parent)
{
    QStringList texts;
    for (const QPushButton *button : parent->findChildren<QPushButton *>())
        texts.append(button->text());
    return texts;
}

} // namespace

class TestMessageBox : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void skipFlags_data()
    {
        QTest::addColumn<int>("button0");
        QTest::addColumn<int>("button1");
        QTest::addColumn<bool>("withSetting");
        QTest::addColumn<bool>("setting");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<int>("result");
        // A shown box is answered with 7.
        QTest::newRow("skip when false, false") << 0x1003 << 4 << true << false << false << 3;
        QTest::newRow("skip when false, true") << 0x1003 << 4 << true << true << true << 7;
        QTest::newRow("skip when true, true") << 0x0803 << 4 << true << true << false << 3;
        QTest::newRow("skip when true, false") << 0x0803 << 4 << true << false << true << 7;
        QTest::newRow("flag on the second button") << 3 << 0x1004 << true << false << false << 4;
        // With the two flags on different buttons no setting leaves a box to show: false triggers
        // 0x1000 on the second button and gives 4, true triggers 0x0800 on the first and gives 3.
        QTest::newRow("both flags, false") << 0x0803 << 0x1004 << true << false << false << 4;
        QTest::newRow("both flags, true") << 0x0803 << 0x1004 << true << true << false << 3;
        // The flag has no setting to look at, so the box opens although 0x1003 is given.
        QTest::newRow("no setting: always shown") << 0x1003 << 4 << false << false << true << 7;
    }
    void skipFlags()
    {
        QFETCH(int, button0);
        QFETCH(int, button1);
        QFETCH(bool, withSetting);
        QFETCH(bool, setting);
        QFETCH(bool, shown);
        BooleanSetting showAgain;
        showAgain.value.setValue(setting);
        bool checkBoxChecked = false;
        ModalAction answer([&](QWidget *modal) {
            auto *box = qobject_cast<StudioMessageBox *>(modal);
            QVERIFY(box);
            // Read before done(), while the box exists. Without a setting there is no check box,
            // and the null pointer then counts as unchecked.
            checkBoxChecked = box->showAgainBox() && box->showAgainBox()->isChecked();
            // 7 is the code of neither button, so this result can come from a shown box alone and
            // not from a skip.
            box->done(7);
        });
        // Returns at once when a flag applies; otherwise it blocks here while the timer of
        // `answer` ends the box.
        const int result = StudioMessageBox::message(StudioMessageBox::Question, nullptr, QStringLiteral("Caption"),
                                                     QStringLiteral("Title"), QStringLiteral("Text"), button0,
                                                     button1, 0, withSetting ? &showAgain.value : nullptr);
        QTEST(result, "result");
        QCOMPARE(answer.ran(), shown);
        QCOMPARE(checkBoxChecked, shown && withSetting); // the check box starts checked
        QCOMPARE(showAgain.value.booleanValue(), setting); // done() alone writes nothing
    }

    // Answers queued in advance: a box that would show takes the oldest and
    // logs its heading; a box the skip flags answer takes none.
    void answerQueue_data()
    {
        QTest::addColumn<int>("button0");
        QTest::addColumn<bool>("setting");
        QTest::addColumn<int>("result");
        QTest::addColumn<QStringList>("log");
        QTest::addColumn<bool>("queueLeft");
        QTest::newRow("shown box takes the answer") << 3 << true << 4 << QStringList{"Title"} << false;
        QTest::newRow("skipped box takes none") << 0x0803 << true << 3 << QStringList() << true;
    }
    void answerQueue()
    {
        QFETCH(int, button0);
        QFETCH(bool, setting);
        BooleanSetting showAgain;
        showAgain.value.setValue(setting);
        MessageBoxAnswerQueue::clear();
        // No ModalAction is set up here: the queued 4 is what keeps the unflagged box from waiting
        // for a user. In the skipped row the flag decides first, and the 4 stays in the queue.
        MessageBoxAnswerQueue::push({4});
        const int result = StudioMessageBox::message(StudioMessageBox::Question, nullptr, QStringLiteral("Caption"),
                                                     QStringLiteral("Title"), QStringLiteral("Text"), button0, 4, 0,
                                                     &showAgain.value);
        QTEST(result, "result");
        QTEST(MessageBoxAnswerQueue::log(), "log");
        QTEST(!MessageBoxAnswerQueue::isEmpty(), "queueLeft");
        // The queue is shared by all boxes, so an answer left over from the skipped row would
        // otherwise reply to a box of a later test.
        MessageBoxAnswerQueue::clear();
    }

    void answerQueueAnswersTheCheckBox()
    {
        MessageBoxAnswerQueue::clear();
        // Both calls offer the same two buttons, so the order of the results depends on the queue
        // alone: first in, first out.
        MessageBoxAnswerQueue::push({StudioCheckMessageBox::Retry, StudioCheckMessageBox::Cancel});
        QCOMPARE(StudioCheckMessageBox::ask(nullptr, QStringLiteral("Caption"), QStringLiteral("First"), QPixmap(),
                                            StudioCheckMessageBox::Retry | StudioCheckMessageBox::Cancel, 0),
                 int(StudioCheckMessageBox::Retry));
        QCOMPARE(StudioCheckMessageBox::ask(nullptr, QStringLiteral("Caption"), QStringLiteral("Second"), QPixmap(),
                                            StudioCheckMessageBox::Retry | StudioCheckMessageBox::Cancel, 0),
                 int(StudioCheckMessageBox::Cancel));
        // This kind of box has no title, and its log entry is the text, not the caption the two
        // calls share.
        QCOMPARE(MessageBoxAnswerQueue::log(), (QStringList{QStringLiteral("First"), QStringLiteral("Second")}));
        QVERIFY(MessageBoxAnswerQueue::isEmpty());
        MessageBoxAnswerQueue::clear();
    }

    void checkBoxWritesTheSetting_data()
    {
        QTest::addColumn<int>("button0");
        QTest::addColumn<bool>("before");
        QTest::addColumn<bool>("checked");
        QTest::addColumn<bool>("after");
        // With 0x1000 the setting means "show", so it becomes the state of the check box. With
        // 0x0800, or without a flag, it means "skip" and becomes the opposite: unchecked gives
        // true. The values before are chosen so that no flag applies and the box opens.
        QTest::newRow("show-next-time box, unchecked") << 0x1003 << true << false << false;
        QTest::newRow("show-next-time box, checked") << 0x1003 << true << true << true;
        QTest::newRow("skip box, unchecked") << 0x0803 << false << false << true;
        QTest::newRow("skip box, checked") << 0x0803 << false << true << false;
        QTest::newRow("box without flags, unchecked") << 3 << false << false << true;
    }
    void checkBoxWritesTheSetting()
    {
        QFETCH(int, button0);
        QFETCH(bool, before);
        QFETCH(bool, checked);
        BooleanSetting showAgain;
        showAgain.value.setValue(before);
        ModalAction answer([&](QWidget *modal) {
            auto *box = qobject_cast<StudioMessageBox *>(modal);
            QVERIFY(box && box->showAgainBox());
            // The check box is set before the click, because the click ends the box and the
            // setting is written from the state at that moment. It is a real click, since done()
            // would leave the setting alone.
            box->showAgainBox()->setChecked(checked);
            box->buttonAt(1)->click();
        });
        const int result = StudioMessageBox::message(StudioMessageBox::Warning, nullptr, QString(), QString(),
                                                     QStringLiteral("Text"), button0, 4, 0, &showAgain.value);
        QCOMPARE(result, 4);
        QVERIFY(answer.ran());
        QTEST(showAgain.value.booleanValue(), "after");
    }

    void titleBand_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("bandShown");
        QTest::newRow("empty title hides band and icon") << "" << false;
        QTest::newRow("a title shows both") << "Something happened" << true;
    }
    void titleBand()
    {
        QFETCH(QString, title);
        QFETCH(bool, bandShown);
        StudioMessageBox box(QStringLiteral("Caption"), title, QStringLiteral("Text"), StudioMessageBox::Critical,
                             1, 0, 0, nullptr, 0);
        // Shown without exec(), so the test keeps control. A child counts as visible only once its
        // window is, so the checks on the band need this call.
        box.show();
        QCOMPARE(box.titleLabel()->isVisible(), bandShown);
        QCOMPARE(box.headerFrame()->isVisible(), bandShown);
        QCOMPARE(box.titleLabel()->text(), title);
        QCOMPARE(box.windowTitle(), QStringLiteral("Caption"));
        QVERIFY(!box.showAgainBox());
        // Changes the title to the opposite kind while the box is open, to show that the band
        // follows later changes and not just the constructor.
        box.setTitle(bandShown ? QString() : QStringLiteral("Now"));
        QCOMPARE(box.titleLabel()->isVisible(), !bandShown);
    }

    // A fill of 0 stands for the default gradient and a key of 0 for no pixmap. Information and
    // question share fill 46, so the pixmap is what tells them apart; the unknown icon 9 behaves
    // like none.
    void icons_data()
    {
        QTest::addColumn<int>("icon");
        QTest::addColumn<int>("fill");
        QTest::addColumn<qint64>("pixmapKey");
        QTest::newRow("none") << 0 << 0 << qint64(0);
        QTest::newRow("information") << 1 << 46 << informationMessagePixmap()->cacheKey();
        QTest::newRow("warning") << 2 << 47 << warningMessagePixmap()->cacheKey();
        QTest::newRow("critical") << 3 << 48 << criticalMessagePixmap()->cacheKey();
        QTest::newRow("question") << 4 << 46 << questionMessagePixmap()->cacheKey();
        QTest::newRow("success") << 5 << 42 << successMessagePixmap()->cacheKey();
        QTest::newRow("unknown") << 9 << 0 << qint64(0);
    }
    void icons()
    {
        QFETCH(int, icon);
        QFETCH(int, fill);
        QFETCH(qint64, pixmapKey);
        StudioMessageBox box(QString(), QStringLiteral("Title"), QStringLiteral("Text"), icon, 1, 0, 0, nullptr, 0);
        MessageBoxTitleLabel *label = box.titleLabel();
        QCOMPARE(label->gradient(), fill ? StudioLinearGradient(fill) : StudioLinearGradient());
        QCOMPARE(label->pixmap().isNull(), pixmapKey == 0);
        if (pixmapKey)
            QCOMPARE(label->pixmap().cacheKey(), pixmapKey);
        // The title's text starts 20 pixels after the icon. A null pixmap has width 0, so without
        // an icon the indent is just 20.
        QCOMPARE(label->indent(), label->pixmap().width() + 20);
    }

    void keys_data()
    {
        QTest::addColumn<int>("escapeFlag");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("closeWindow");
        QTest::addColumn<int>("result");
        // 99: the key did nothing and the box was ended later.
        QTest::newRow("N clicks &No") << 0 << int(Qt::Key_N) << 0 << false << 4;
        QTest::newRow("Y clicks &Yes") << 0 << int(Qt::Key_Y) << 0 << false << 3;
        QTest::newRow("Shift+N also") << 0 << int(Qt::Key_N) << int(Qt::ShiftModifier) << false << 4;
        QTest::newRow("Alt+N is left to the dialog") << 0 << int(Qt::Key_N) << int(Qt::AltModifier) << false << 99;
        QTest::newRow("a letter of no button") << 0 << int(Qt::Key_Q) << 0 << false << 99;
        // Escape and the close box follow one rule: they give the code of the button marked 0x200,
        // here 4, or 0 when no button is marked.
        QTest::newRow("Escape without escape button") << 0 << int(Qt::Key_Escape) << 0 << false << 0;
        QTest::newRow("Escape with an escape button") << 0x200 << int(Qt::Key_Escape) << 0 << false << 4;
        QTest::newRow("close box without escape button") << 0 << 0 << 0 << true << 0;
        QTest::newRow("close box with an escape button") << 0x200 << 0 << 0 << true << 4;
    }
    void keys()
    {
        QFETCH(int, escapeFlag);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, closeWindow);
        StudioMessageBox box(QString(), QString(), QStringLiteral("Text"), 0, 3, 4 | escapeFlag, 0, nullptr, 0);
        // A single shot of 0 waits for the event loop, which first runs inside exec(), so the key
        // arrives when the box is open.
        QTimer::singleShot(0, &box, [&] {
            if (closeWindow) {
                box.close();
                return;
            }
            // Straight to the box: no shortcut of the platform takes part.
            QKeyEvent press(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers));
            // sendEvent() delivers the key before it returns. If a button took it, the box already
            // has its result, and the 99 set up next no longer counts.
            QApplication::sendEvent(&box, &press);
            endLater(&box, 99);
        });
        QTEST(box.exec(), "result");
    }

    // Ctrl+C copies the title and the text, and leaves the box open: a box
    // with a "&Cancel" button took the C for that button.
    void copyKey_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("copied");
        // Title and text are joined by an empty line. The next row shows that an empty title
        // leaves no such line in front of the text, and the last that a link is copied as the
        // words it displays.
        QTest::newRow("title and text") << "Cannot read the file" << "/x/studio.xml: bad line: 3"
                                        << "Cannot read the file\n\n/x/studio.xml: bad line: 3";
        QTest::newRow("text alone") << "" << "Text" << "Text";
        QTest::newRow("markup left out") << "" << "See <a href=\"https://example.org/\">the page</a>."
                                         << "See the page.";
    }
    void copyKey()
    {
        QFETCH(QString, title);
        QFETCH(QString, text);
        // Emptied first, so text copied in an earlier row cannot make this one pass.
        QGuiApplication::clipboard()->clear();
        StudioMessageBox box(QString(), title, text, 0, StudioDialog::Ok, StudioDialog::Cancel, 0, nullptr, 0);
        QTimer::singleShot(0, &box, [&] {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier);
            QApplication::sendEvent(&box, &press);
            endLater(&box, 99);
        });
        // Neither button has the code 99, so this result means that Ctrl+C ended nothing and the
        // box stayed open until endLater() closed it.
        QCOMPARE(box.exec(), 99);
        QTEST(QGuiApplication::clipboard()->text(), "copied");
    }

    void defaultBox()
    {
        // Not shown at all: the flags, the single button and the minimum width have to be in place
        // once the constructor is done.
        StudioMessageBox box;
        QVERIFY(box.isModal());
        QCOMPARE(box.buttonCount(), 1);
        QCOMPARE(box.buttonAt(0)->text(), QStringLiteral("OK"));
        QVERIFY(box.windowFlags().testFlag(Qt::WindowTitleHint));
        QVERIFY(box.windowFlags().testFlag(Qt::WindowSystemMenuHint));
        QVERIFY(box.windowFlags().testFlag(Qt::MSWindowsFixedSizeDialogHint));
        QVERIFY(box.textLabel()->minimumWidth() >= 350);
        box.setText(QStringLiteral("changed"));
        QCOMPARE(box.text(), QStringLiteral("changed"));
        box.setTextFormat(Qt::RichText);
        QCOMPARE(box.textFormat(), Qt::RichText);
    }

    void linkGoesToTheBrowserHook()
    {
        RecordingHost host;
        setGuiHost(&host);
        StudioMessageBox box(QString(), QString(), QStringLiteral("See <a href=\"https://example.org/x\">this</a>"),
                             1, 1, 0, 0, nullptr, 0);
        // The signal is emitted directly instead of clicking, which would need the position of the
        // link in the laid-out text.
        Q_EMIT box.textLabel()->linkActivated(QStringLiteral("https://example.org/x"));
        // The host is a local object, so it is taken out before the comparison: a failing check
        // returns from the test at once and would leave a pointer to a destroyed host.
        setGuiHost(nullptr);
        QCOMPARE(host.urls, QStringList{QStringLiteral("https://example.org/x")});
    }

    void screenUpdatesOnWhileShown_data()
    {
        QTest::addColumn<bool>("updatesBefore");
        QTest::newRow("off before") << false;
        QTest::newRow("on before") << true;
    }
    void screenUpdatesOnWhileShown()
    {
        QFETCH(bool, updatesBefore);
        // Never shown; it serves as the host's main window, whose updates flag the box switches on
        // while open and puts back afterwards.
        QWidget mainWindow;
        mainWindow.setUpdatesEnabled(updatesBefore);
        RecordingHost host(&mainWindow);
        setGuiHost(&host);
        bool updatesWhileShown = false;
        ModalAction answer([&](QWidget *modal) {
            // The flag is read inside the action because the box restores it on closing; after
            // message() returns just the old value could be seen.
            updatesWhileShown = mainWindow.updatesEnabled();
            static_cast<QDialog *>(modal)->done(1);
        });
        StudioMessageBox::message(1, nullptr, QString(), QString(), QStringLiteral("Text"), 1);
        setGuiHost(nullptr);
        QVERIFY(answer.ran());
        QVERIFY(updatesWhileShown);
        QCOMPARE(mainWindow.updatesEnabled(), updatesBefore);
    }

    void checkMessageBoxButtons_data()
    {
        QTest::addColumn<int>("buttons");
        QTest::addColumn<int>("defaultCode");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QString>("defaultText");
        // Each button is one bit: 1 Yes, 2 Yes to All, 4 OK, 8 Retry, 16 No, 32 No to All, 64
        // Ignore, 128 Ignore All, 256 Cancel, together 511. The buttons appear in the order of
        // their bits.
        QTest::newRow("Yes, No, Cancel") << (1 | 16 | 256) << 16 << QStringList{"&Yes", "&No", "&Cancel"} << "&No";
        QTest::newRow("all nine") << 511 << 4
                                  << QStringList{"&Yes", "Yes to &All", "&OK", "&Retry", "&No", "No to A&ll",
                                                 "&Ignore", "I&gnore All", "&Cancel"}
                                  << "&OK";
        // The default 1 is Yes, which 8 | 64 does not offer, so no button becomes the default.
        QTest::newRow("no default") << (8 | 64) << 1 << QStringList{"&Retry", "&Ignore"} << "";
    }
    void checkMessageBoxButtons()
    {
        QFETCH(int, buttons);
        QFETCH(int, defaultCode);
        QFETCH(QStringList, texts);
        QFETCH(QString, defaultText);
        StudioCheckMessageBox box(nullptr, QStringLiteral("Packages"), QStringLiteral("Remove?"),
                                  *warningMessagePixmap(), buttons, defaultCode);
        QCOMPARE(box.objectName(), QStringLiteral("studio-check-message-box"));
        QCOMPARE(box.windowTitle(), QStringLiteral("Packages"));
        QVERIFY(box.isModal());
        QCOMPARE(box.minimumWidth(), 600);
        QCOMPARE(pushButtonTexts(&box), texts);
        // Stays a null string when no button is the default, and a null QString compares equal to
        // the empty one in the table.
        QString isDefault;
        for (const QPushButton *button : box.findChildren<QPushButton *>()) {
            if (button->isDefault())
                isDefault = button->text();
        }
        QCOMPARE(isDefault, defaultText);
        // Centred on the primary screen.
        const QPoint centre = QGuiApplication::primaryScreen()->geometry().center();
        // The centre of a rectangle is rounded to whole pixels, so a box and a screen with the
        // same middle can differ by one.
        QVERIFY(qAbs(box.geometry().center().x() - centre.x()) <= 1);
        QVERIFY(qAbs(box.geometry().center().y() - centre.y()) <= 1);
    }

    void checkMessageBoxAnswers_data()
    {
        QTest::addColumn<QString>("click");
        QTest::addColumn<int>("result");
        QTest::newRow("&No") << "&No" << 16;
        QTest::newRow("&Cancel") << "&Cancel" << 256;
        QTest::newRow("closed otherwise") << "" << 0;
    }
    void checkMessageBoxAnswers()
    {
        QFETCH(QString, click);
        ModalAction answer([&](QWidget *modal) {
            for (QPushButton *button : modal->findChildren<QPushButton *>()) {
                if (button->text() == click) {
                    button->click();
                    // Leaves after the click, since the loop would otherwise go on to close() a
                    // box that has its answer. The empty text of the last row matches no button,
                    // so that row does reach close() and gives 0.
                    return;
                }
            }
            modal->close();
        });
        const int result = StudioCheckMessageBox::ask(nullptr, QStringLiteral("Caption"), QStringLiteral("Text"),
                                                      QPixmap(), 1 | 16 | 256, 16);
        QVERIFY(answer.ran());
        QTEST(result, "result");
    }

    // The answer form: every button of the set in the fixed order with the
    // default one, and what a key or closing the window answers: Escape
    // presses Cancel, else the mildest refusal offered, else nothing.
    void answerForm_data()
    {
        QTest::addColumn<int>("answers");
        QTest::addColumn<int>("defaultAnswer");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QString>("defaultText");
        QTest::addColumn<int>("key"); // 0: the window is closed
        QTest::addColumn<int>("result");
        const QStringList nine{"&Yes", "Yes to &All", "&OK", "&Retry", "&No", "No to A&ll",
                               "&Ignore", "I&gnore All", "&Cancel"};
        const QStringList yesNoCancel{"&Yes", "&No", "&Cancel"};
        const QStringList ignore{"&Ignore", "I&gnore All"};
        const QStringList yesAll{"&Yes", "Yes to &All"};
        const int escape = Qt::Key_Escape;
        // 99: the key did nothing and the box was ended later.
        QTest::newRow("nine, Escape is Cancel") << 511 << 1 << nine << "&Yes" << escape << 256;
        QTest::newRow("nine, closed is Cancel") << 511 << 1 << nine << "&Yes" << 0 << 256;
        // The letter after the ampersand counts, not the first one: "I&gnore All" is reached with
        // G and gives 128, and "No to A&ll" with L gives 32.
        QTest::newRow("nine, G is Ignore All") << 511 << 1 << nine << "&Yes" << int(Qt::Key_G) << 128;
        QTest::newRow("nine, L is No to All") << 511 << 1 << nine << "&Yes" << int(Qt::Key_L) << 32;
        QTest::newRow("nine, Enter is the default") << 511 << 1 << nine << "&Yes" << int(Qt::Key_Return) << 1;
        QTest::newRow("Yes No Cancel, default No") << 273 << 16 << yesNoCancel << "&No" << int(Qt::Key_Return) << 16;
        // 17 is 1 + 16, Yes and No. Without a Cancel, Escape falls to No and gives 16, although
        // Yes is the default.
        QTest::newRow("Yes No, Escape is No") << 17 << 1 << QStringList{"&Yes", "&No"} << "&Yes" << escape << 16;
        // 192 is 64 + 128. Escape takes the milder Ignore, 64, even though Ignore All is the
        // default, so the two rules are told apart.
        QTest::newRow("Ignore, Ignore All, Escape is Ignore") << 192 << 128 << ignore << "I&gnore All" << escape << 64;
        QTest::newRow("OK alone, Escape is OK") << 4 << 4 << QStringList{"&OK"} << "&OK" << escape << 4;
        QTest::newRow("no refusal, Escape is 0") << 3 << 2 << yesAll << "Yes to &All" << escape << 0;
        QTest::newRow("no refusal, closed is 0") << 3 << 2 << yesAll << "Yes to &All" << 0 << 0;
        // The default 256 is not part of 17, so no button is marked, and Q belongs to neither
        // text: the box stays open until the 99.
        QTest::newRow("default not offered") << 17 << 256 << QStringList{"&Yes", "&No"} << "" << int(Qt::Key_Q) << 99;
    }
    void answerForm()
    {
        QFETCH(int, answers);
        QFETCH(int, defaultAnswer);
        QFETCH(int, key);
        StudioMessageBox box(QStringLiteral("Packages"), QStringLiteral("Overwrite?"), QStringLiteral("Text"),
                             StudioMessageBox::Warning, {answers, defaultAnswer});
        QVERIFY(box.answerRow());
        // In this form the buttons belong to the answer row, so the box's own count is 0 although
        // findChildren() finds them all.
        QCOMPARE(box.buttonCount(), 0);
        QTEST(pushButtonTexts(&box), "texts");
        QString isDefault;
        for (const QPushButton *button : box.findChildren<QPushButton *>()) {
            if (button->isDefault())
                isDefault = button->text();
        }
        QTEST(isDefault, "defaultText");
        // The look of the box: the title band with its icon, the text.
        QCOMPARE(box.windowTitle(), QStringLiteral("Packages"));
        QCOMPARE(box.titleLabel()->text(), QStringLiteral("Overwrite?"));
        QVERIFY(!box.titleLabel()->pixmap().isNull());
        QCOMPARE(box.text(), QStringLiteral("Text"));
        QTimer::singleShot(0, &box, [&] {
            if (key == 0)
                box.close();
            else
                QTest::keyClick(&box, Qt::Key(key));
            // Set up after close() as well, so a box that refused to close would end with 99 and
            // fail the comparison rather than block the run.
            endLater(&box, 99);
        });
        QTEST(box.exec(), "result");
    }

    // A click ends the shown box with the answer of its button; the queue
    // answers the box in advance by its title.
    void answerFormAsked()
    {
        QString name;
        ModalAction answer([&name](QWidget *modal) {
            auto *box = qobject_cast<StudioMessageBox *>(modal);
            // A missing box, row or button all end as a null pointer, and the window is then
            // closed: the test fails on the result instead of hanging in the modal loop.
            QPushButton *button = box && box->answerRow()
                ? box->answerRow()->button(StudioCheckMessageBox::IgnoreAll) : nullptr;
            // Read before the click, as the click ends the box.
            name = modal->objectName();
            if (button)
                QTest::mouseClick(button, Qt::LeftButton);
            else
                modal->close();
        });
        // The default is Ignore while the test clicks Ignore All, so the answer cannot have come
        // from the default button.
        const StudioMessageBox::Answers answers{StudioCheckMessageBox::Ignore | StudioCheckMessageBox::IgnoreAll,
                                                StudioCheckMessageBox::Ignore};
        QCOMPARE(StudioMessageBox::ask(StudioMessageBox::Critical, nullptr, QStringLiteral("Caption"),
                                       QStringLiteral("Heading"), QStringLiteral("Text"), answers, "named-box"),
                 int(StudioCheckMessageBox::IgnoreAll));
        QVERIFY(answer.ran());
        QCOMPARE(name, QStringLiteral("named-box"));

        MessageBoxAnswerQueue::clear();
        // From here the queue does the answering; the ModalAction above stopped its timer when it
        // found the first box.
        MessageBoxAnswerQueue::push({StudioCheckMessageBox::NoToAll});
        QCOMPARE(StudioMessageBox::ask(StudioMessageBox::Warning, nullptr, QStringLiteral("Caption"),
                                       QStringLiteral("Queued"), QStringLiteral("Text"), {511, 1}),
                 int(StudioCheckMessageBox::NoToAll));
        // The log has the title, not the caption or the text, so a queued run can be checked by
        // the headings it met.
        QCOMPARE(MessageBoxAnswerQueue::log(), QStringList{QStringLiteral("Queued")});
        QVERIFY(MessageBoxAnswerQueue::isEmpty());
        MessageBoxAnswerQueue::clear();
    }
};

// Q_OBJECT is used in this source file, so the generated meta-object code is included after the
// class it describes.
TESSARY_GUI_TEST_MAIN(TestMessageBox)
#include "tst_messagebox.moc"
