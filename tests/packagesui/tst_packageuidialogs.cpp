// The package system's questions in dialog form, answered through their
// buttons: the copy question, the failure box, an installation's boxes with
// every button set in the IDE's own box, and the copy progress with Cancel.

#include "packages/manager/packageuidialogs.h"
#include "tests/guitest.h"
#include "tests/packagesui/packagesuitest.h"
#include "widgets/controls/studioprogressbar.h"
#include "widgets/dialogs/messageboxanswerqueue.h"
#include "widgets/dialogs/messageboxanswerrow.h"
#include "widgets/dialogs/studiomessagebox.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace packagesuitest;

namespace {

// Clicks the button of that text in the next modal box; records its
// heading and the buttons offered.
struct BoxAnswer {
    // Window title and text joined by "|", which lets a test check the text alone with endsWith().
    QString heading;
    // Labels of the visible buttons without their "&", in the order in which the box's children
    // are found.
    QStringList buttons;
    bool critical = false;

    // Call this before the code that opens the box. That call blocks in the box's own event loop,
    // and the timer fires inside it. The timer holds this object's address, so the object must
    // outlive the box.
    void click(const QString &text)
    {
        QTimer::singleShot(0, [this, text] { press(text); });
    }

    void press(const QString &text)
    {
        auto *box = qobject_cast<StudioMessageBox *>(QApplication::activeModalWidget());
        // The box may not be up yet when the timer first fires, so the search is repeated every 10
        // ms until a message box is the active modal widget.
        if (!box) {
            QTimer::singleShot(10, [this, text] { press(text); });
            return;
        }
        heading = box->windowTitle() + QLatin1Char('|') + box->text();
        QPushButton *target = nullptr;
        for (QPushButton *button : box->findChildren<QPushButton *>()) {
            // A hidden button is not on offer to the user, so it is neither recorded nor clicked.
            if (!button->isVisible())
                continue;
            QString label = button->text();
            // Drops the mnemonic marks: "Yes to &All" is recorded, and compared, as "Yes to All".
            label.remove(QLatin1Char('&'));
            buttons.append(label);
            // The loop goes on after a match, since buttons has to list the whole set.
            if (label == text)
                target = button;
        }
        // A text that matches no button falls through to Escape. An empty text asks for this, and
        // a wrong one still lets the blocked call return, so the test fails on its answer instead
        // of hanging.
        if (target)
            QTest::mouseClick(target, Qt::LeftButton);
        else
            QTest::keyClick(box, Qt::Key_Escape);
    }
};

// Runs `action` on the next IDE message box in its answer form, from a
// timer of the box's event loop; any other modal widget is closed.
class AnswerFormClick : public QObject
{
public:
    // The timer starts here, so the object must exist before the call that opens the box, and must
    // stay alive until that call returns.
    explicit AnswerFormClick(std::function<void(StudioMessageBox *)> action) : m_action(std::move(action))
    {
        m_timer.setInterval(10);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            QWidget *modal = QApplication::activeModalWidget();
            // Nothing to act on yet, so the repeating timer simply tries again at its next tick.
            if (!modal || !modal->isVisible())
                return;
            // Stopped before anything else, because a simulated click can process events, and
            // another tick would then run the action a second time.
            m_timer.stop();
            auto *box = qobject_cast<StudioMessageBox *>(modal);
            // Closing the widget lets the blocked call return. m_shown stays false, which tells
            // the test that the expected box never came.
            if (!box || !box->answerRow()) {
                modal->close();
                return;
            }
            m_shown = true;
            m_action(box);
        });
        m_timer.start();
    }
    // Check this after the call. The answer alone does not prove that the box appeared in its
    // answer form.
    bool shown() const { return m_shown; }

private:
    std::function<void(StudioMessageBox *)> m_action;
    QTimer m_timer;
    bool m_shown = false;
};

} // namespace

// A message blocks until it is answered, so each test arranges its answer first, through a timer's
// click or the answer queue, and then makes the call. The copy progress returns at once and is
// clicked directly.
class TestPackageUiDialogs : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TemporarySettings> m_settings;

private Q_SLOTS:
    void initTestCase() { m_settings = std::make_unique<TemporarySettings>(); }

    void copyQuestion_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("answer");
        QTest::newRow("yes") << "Yes" << true;
        QTest::newRow("no") << "No" << false;
    }

    void copyQuestion()
    {
        QFETCH(QString, button);
        QFETCH(bool, answer);
        PackageUiDialogs ui(nullptr);
        BoxAnswer box;
        box.click(button);
        QCOMPARE(ui.askCopyPackageDirectory(), answer);
        QCOMPARE(box.buttons, (QStringList{"Yes", "No"}));
        // Only the end is compared, as heading starts with the window title and "|".
        QVERIFY2(box.heading.endsWith("Do you want to copy the existing package directory to the new location?"),
                 qPrintable(box.heading));
    }

    void failure()
    {
        PackageUiDialogs ui(nullptr);
        BoxAnswer box;
        box.click("OK");
        ui.showPackageFailure("the archive holds no package description");
        // The "|" in the expected text shows that the message makes up the box's whole text, with
        // nothing put before it.
        QVERIFY2(box.heading.endsWith("|the archive holds no package description"), qPrintable(box.heading));
        QCOMPARE(box.buttons, QStringList{"OK"});
    }

    void installationBoxes_data()
    {
        QTest::addColumn<int>("buttons");
        QTest::addColumn<QString>("click");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<int>("answer");
        QTest::newRow("ok cancel, cancel") << int(PackageUi::Ok | PackageUi::Cancel) << "Cancel"
                                           << QStringList{"OK", "Cancel"} << int(PackageUi::Cancel);
        QTest::newRow("yes to all") << int(PackageUi::Yes | PackageUi::YesToAll | PackageUi::No) << "Yes to All"
                                    << QStringList{"Yes", "Yes to All", "No"} << int(PackageUi::YesToAll);
        // The empty text makes BoxAnswer press Escape. With Yes and No on offer, that has to count
        // as No.
        QTest::newRow("escape") << int(PackageUi::Yes | PackageUi::No) << "" << QStringList{"Yes", "No"}
                                << int(PackageUi::No);
    }

    void installationBoxes()
    {
        QFETCH(int, buttons);
        QFETCH(QString, click);
        QFETCH(QStringList, shown);
        QFETCH(int, answer);
        PackageUiDialogs ui(nullptr);
        BoxAnswer box;
        box.click(click);
        // The default is Yes in each row, even for OK and Cancel, where no such button is shown.
        PackageUi::Message message{"Package Manager", "Overwrite file?", "f.txt is newer.", buttons,
                                   PackageUi::Yes, true};
        QCOMPARE(ui.message(message), answer);
        QCOMPARE(box.buttons, shown);
    }

    // Every button of a set shows, in the order of the bits with the
    // IDE's texts, in the IDE's own box; a real click on each gives its
    // bit back, Escape gives Cancel or else the mildest refusal.
    void buttonSets_data()
    {
        QTest::addColumn<int>("buttons");
        QTest::addColumn<int>("defaultButton");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QString>("defaultText");
        // What Escape must give for the set. It is kept apart from answer because the rows that
        // click a button check it too.
        QTest::addColumn<int>("escape");
        QTest::addColumn<QString>("press"); // empty: Escape
        QTest::addColumn<int>("answer");
        // The texts keep their "&", unlike those BoxAnswer records, so the mnemonics are tested as
        // well. 511 is 2^9 - 1, one bit for each of the nine buttons. The third set has IgnoreAll
        // as its default but Ignore for Escape, which shows that Escape does not follow the
        // default.
        const struct {
            const char *name;
            int buttons;
            int defaultButton;
            QStringList texts;
            const char *defaultText;
            int escape;
        } sets[] = {
            {"all nine", 511, PackageUi::Yes,
             {"&Yes", "Yes to &All", "&OK", "&Retry", "&No", "No to A&ll", "&Ignore", "I&gnore All", "&Cancel"},
             "&Yes", PackageUi::Cancel},
            {"yes no cancel", PackageUi::Yes | PackageUi::No | PackageUi::Cancel, PackageUi::No,
             {"&Yes", "&No", "&Cancel"}, "&No", PackageUi::Cancel},
            {"ignore, ignore all", PackageUi::Ignore | PackageUi::IgnoreAll, PackageUi::IgnoreAll,
             {"&Ignore", "I&gnore All"}, "I&gnore All", PackageUi::Ignore},
            {"ok alone", PackageUi::Ok, PackageUi::Ok, {"&OK"}, "&OK", PackageUi::Ok},
        };
        // Each text must equal the one in the sets above, "&" included, because buttonSets() finds
        // the button to click by its exact text.
        const struct {
            int bit;
            const char *text;
        } bits[] = {{PackageUi::Yes, "&Yes"}, {PackageUi::YesToAll, "Yes to &All"}, {PackageUi::Ok, "&OK"},
                    {PackageUi::Retry, "&Retry"}, {PackageUi::No, "&No"}, {PackageUi::NoToAll, "No to A&ll"},
                    {PackageUi::Ignore, "&Ignore"}, {PackageUi::IgnoreAll, "I&gnore All"},
                    {PackageUi::Cancel, "&Cancel"}};
        for (const auto &set : sets) {
            for (const auto &bit : bits) {
                // One row for each button in the set: 9 + 3 + 2 + 1 makes 15 clicks, and the
                // Escape rows bring the total to 19.
                if (set.buttons & bit.bit)
                    QTest::addRow("%s: %s", set.name, bit.text)
                        << set.buttons << set.defaultButton << set.texts << set.defaultText << set.escape
                        << bit.text << bit.bit;
            }
            QTest::addRow("%s: Escape", set.name) << set.buttons << set.defaultButton << set.texts
                                                  << set.defaultText << set.escape << "" << set.escape;
        }
    }

    void buttonSets()
    {
        QFETCH(int, buttons);
        QFETCH(int, defaultButton);
        QFETCH(QString, press);
        PackageUiDialogs ui(nullptr);
        QString objectName;
        QStringList texts;
        QString defaultText;
        // The lambda holds these locals by reference. They are declared before answer, so they
        // outlive it.
        AnswerFormClick answer([&](StudioMessageBox *box) {
            objectName = box->objectName();
            QPushButton *target = nullptr;
            for (QPushButton *button : box->answerRow()->buttons()) {
                texts.append(button->text());
                if (button->isDefault())
                    defaultText = button->text();
                if (button->text() == press)
                    target = button;
            }
            // The empty text of an Escape row equals no button's text, so target stays null there.
            if (target)
                QTest::mouseClick(target, Qt::LeftButton);
            else
                QTest::keyClick(box, Qt::Key_Escape);
        });
        const PackageUi::Message message{"Install Package", "Install Package", "<p>The file <i>f.txt</i> exists.</p>",
                                         buttons, defaultButton, true};
        // message() returns only once the action has closed the box, so the names and texts
        // gathered in the lambda are complete in the checks that follow.
        QTEST(ui.message(message), "answer");
        QVERIFY(answer.shown());
        QCOMPARE(objectName, QStringLiteral("studio-check-message-box"));
        QTEST(texts, "texts");
        QTEST(defaultText, "defaultText");
        // Needs no box: the package bits become box answers, the Escape choice is made among
        // those, and the result is turned back into a package bit. For Ignore with IgnoreAll this
        // must end at Ignore.
        QTEST(PackageUiDialogs::answerOf(MessageBoxAnswerRow::escapeAnswer(PackageUiDialogs::boxAnswers(buttons))),
              "escape");
    }

    // Tests answer the boxes in advance with the box's answers: each comes
    // back as the package button of the same name.
    void queuedAnswers_data()
    {
        QTest::addColumn<int>("queued");
        QTest::addColumn<int>("answer");
        QTest::newRow("yes to all") << int(StudioCheckMessageBox::YesToAll) << int(PackageUi::YesToAll);
        QTest::newRow("no to all") << int(StudioCheckMessageBox::NoToAll) << int(PackageUi::NoToAll);
        QTest::newRow("ignore all") << int(StudioCheckMessageBox::IgnoreAll) << int(PackageUi::IgnoreAll);
        QTest::newRow("retry") << int(StudioCheckMessageBox::Retry) << int(PackageUi::Retry);
        QTest::newRow("cancel") << int(StudioCheckMessageBox::Cancel) << int(PackageUi::Cancel);
    }

    void queuedAnswers()
    {
        QFETCH(int, queued);
        // The queue is shared by the whole program. It is emptied here as well as at the end,
        // because a failed comparison returns before the last line and would leave entries for the
        // next row.
        MessageBoxAnswerQueue::clear();
        MessageBoxAnswerQueue::push({queued});
        PackageUiDialogs ui(nullptr);
        // All nine buttons are offered, so each queued answer belongs to the set. No click is
        // arranged, since the queued answer takes the place of one.
        QTEST(ui.message({"Install Package", "Overwrite file?", "f.txt is newer.", 511, PackageUi::Yes, true}),
              "answer");
        // The log holds the message's second field, neither its title nor its text. A single entry
        // shows that the question was asked once.
        QCOMPARE(MessageBoxAnswerQueue::log(), QStringList{QStringLiteral("Overwrite file?")});
        MessageBoxAnswerQueue::clear();
    }

    void copyProgress()
    {
        PackageUiDialogs ui(nullptr);
        ui.startCopyProgress(10);
        QVERIFY(ui.copyProgress());
        QCOMPARE(ui.copyProgress()->windowTitle(), QStringLiteral("Copying Files"));
        ui.setCopyProgress(3);
        // Checked before the click, so that the true that follows can only come from the Cancel
        // button.
        QVERIFY(!ui.copyCancelled());
        QTest::mouseClick(ui.copyProgress()->cancelButton(), Qt::LeftButton);
        QVERIFY(ui.copyCancelled());
        ui.endCopyProgress();
        // The progress window is gone from here on, so a pointer taken from copyProgress() must
        // not be kept past endCopyProgress().
        QVERIFY(!ui.copyProgress());
    }

    void settings()
    {
        PackageUiDialogs ui(nullptr);
        // Written and read through the same object: this covers the round trip of a value under
        // its key, not where it is stored.
        ui.setSetting("Environment/Package/Delete Downloads", QStringLiteral("Yes"));
        QCOMPARE(ui.setting("Environment/Package/Delete Downloads").toString(), QStringLiteral("Yes"));
    }
};

TESSARY_GUI_TEST_MAIN(TestPackageUiDialogs)
#include "tst_packageuidialogs.moc"
