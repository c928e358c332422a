/*
 * Drives a three-page StudioWizard through its buttons, shortcuts and direct calls, and checks
 * which pages come up, what is announced and which controls are on. WizardFixture builds the
 * wizard and records the titles that its selected signal carries; drive() turns a string of
 * letters into clicks and key presses. Showing the wizard itself announces the first page, so the
 * record starts with A before a step is taken. The navigation test reads its cases from a table,
 * while the others cover ending the wizard, ignored arguments, inserted, deleted and removed
 * pages, titles and a wizard with no pages.
 */
#include "tests/guitest.h"
#include "widgets/dialogs/studiowizard.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QToolButton>

#include <memory>

namespace {

// A shown wizard with the pages A, B and C, and the titles `selected` carried.
struct WizardFixture
{
    StudioWizard wizard{nullptr, "test-wizard", false, nullptr, QSize(500, 400)};
    // Guarded pointers, so that a deleted page reads as null here instead of dangling;
    // removingKeepsTheWidget relies on this to see that its page is still alive.
    QPointer<QWidget> pages[3];
    QStringList selected;

    WizardFixture()
    {
        const char *titles[] = {"A", "B", "C"};
        for (int index = 0; index < 3; ++index) {
            pages[index] = new QLabel(QString::fromLatin1(titles[index]));
            wizard.addPage(pages[index], QString::fromLatin1(titles[index]));
        }
        QObject::connect(&wizard, &StudioWizard::selected, &wizard,
                         [this](const QString &title) { selected.append(title); });
    }

    // Maps A, B and C to index 0, 1 and 2 with no range check, so the table strings may hold just
    // these three letters.
    QWidget *byName(QChar name) const { return pages[name.unicode() - 'A']; }

    // N and B click Next and Back, H the back arrow, R and L type Alt+Right
    // and Alt+Left, X calls next() directly.
    void drive(const QString &steps)
    {
        for (QChar step : steps) {
            switch (step.unicode()) {
            // click() does nothing on a disabled button, so N, B and H respect the state of the
            // controls, while X calls the wizard whatever that state is.
            case 'N': wizard.nextButton()->click(); break;
            case 'B': wizard.backButton()->click(); break;
            case 'H': wizard.headerBackButton()->click(); break;
            case 'R': QTest::keyClick(&wizard, Qt::Key_Right, Qt::AltModifier); break;
            case 'L': QTest::keyClick(&wizard, Qt::Key_Left, Qt::AltModifier); break;
            case 'X': wizard.next(); break;
            default: break;
            }
        }
    }
};

} // namespace

class TestWizard : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void navigation_data()
    {
        QTest::addColumn<QString>("notAppropriate");
        QTest::addColumn<QString>("finishOn");
        QTest::addColumn<QString>("nextOffOn");
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<bool>("nextShown");
        QTest::addColumn<bool>("finishShown");
        QTest::addColumn<bool>("backEnabled");
        QTest::addColumn<bool>("finishDefault");
        // The current page is the last title.
        QTest::newRow("first show: A") << "" << "" << "" << "" << QStringList{"A"} << true << false << false
                                       << false;
        QTest::newRow("Next to B") << "" << "" << "" << "N" << QStringList{"A", "B"} << true << false << true
                                   << false;
        QTest::newRow("Alt+Right twice to C, Next still shown")
            << "" << "" << "" << "RR" << QStringList{"A", "B", "C"} << true << false << true << false;
        QTest::newRow("Alt+Left back to B") << "" << "" << "" << "NNL" << QStringList{"A", "B", "C", "B"} << true
                                            << false << true << false;
        QTest::newRow("the back arrow") << "" << "" << "" << "NH" << QStringList{"A", "B", "A"} << true << false
                                        << false << false;
        // Finish does not take Next away by itself, as the early finish row shows. C stands in
        // both columns here, so Next goes and Finish is left.
        QTest::newRow("Finish on C") << "" << "C" << "C" << "NN" << QStringList{"A", "B", "C"} << false << true
                                     << true << true;
        QTest::newRow("B not appropriate: Next skips it")
            << "B" << "" << "" << "N" << QStringList{"A", "C"} << true << false << true << false;
        QTest::newRow("B not appropriate: Back skips it")
            << "B" << "" << "" << "NB" << QStringList{"A", "C", "A"} << true << false << false << false;
        // In the rows above, N passed over B to reach C. Here no appropriate page follows B, and
        // next() shows C all the same.
        QTest::newRow("C not appropriate: next() on B still shows C")
            << "C" << "" << "" << "NX" << QStringList{"A", "B", "C"} << true << false << true << false;
        QTest::newRow("early finish on A") << "" << "A" << "" << "" << QStringList{"A"} << true << true << false
                                           << true;
        QTest::newRow("Next off on A: Alt+Right does nothing")
            << "" << "" << "A" << "R" << QStringList{"A"} << false << false << false << false;
        QTest::newRow("Alt+Left on the first page does nothing")
            << "" << "" << "" << "L" << QStringList{"A"} << true << false << false << false;
        QTest::newRow("next() on the last page shows it again")
            << "" << "" << "" << "NNX" << QStringList{"A", "B", "C", "C"} << true << false << true << false;
        QTest::newRow("Next on the last page shows it again")
            << "" << "" << "" << "NNN" << QStringList{"A", "B", "C", "C"} << true << false << true << false;
    }
    void navigation()
    {
        QFETCH(QString, notAppropriate);
        QFETCH(QString, finishOn);
        QFETCH(QString, nextOffOn);
        QFETCH(QString, steps);
        QFETCH(QStringList, titles);
        WizardFixture fixture;
        StudioWizard &wizard = fixture.wizard;
        for (QChar name : notAppropriate)
            wizard.setAppropriate(fixture.byName(name), false);
        for (QChar name : finishOn)
            wizard.setFinishEnabled(fixture.byName(name), true);
        for (QChar name : nextOffOn)
            wizard.setNextEnabled(fixture.byName(name), false);
        wizard.show();
        // Shortcuts are delivered to the active window, so R and L could be lost if the steps ran
        // before this.
        QVERIFY(QTest::qWaitForWindowActive(&wizard));
        fixture.drive(steps);
        // The whole history is compared, so a skipped page, an extra announcement or a wrong order
        // fails even when the final page is right.
        QCOMPARE(fixture.selected, titles);
        QWidget *current = fixture.byName(titles.last().at(0));
        QCOMPARE(wizard.currentPage(), current);
        QCOMPARE(wizard.pageStack()->currentWidget(), current);
        QCOMPARE(wizard.titleLabel()->text(), titles.last());
        // Button visibility, button state and shortcut share one expected value: a hidden Next
        // must not stay reachable through Alt+Right.
        QTEST(wizard.nextButton()->isVisible(), "nextShown");
        QTEST(wizard.nextButton()->isEnabled(), "nextShown");
        QTEST(wizard.nextKey()->isEnabled(), "nextShown");
        QTEST(wizard.finishButton()->isVisible(), "finishShown");
        QTEST(wizard.backButton()->isEnabled(), "backEnabled");
        QTEST(wizard.headerBackButton()->isEnabled(), "backEnabled");
        QTEST(wizard.backKey()->isEnabled(), "backEnabled");
        QTEST(wizard.finishButton()->isDefault(), "finishDefault");
        // Exactly one of Next and Finish is the default button, the one Enter normally presses in
        // a dialog.
        QCOMPARE(wizard.nextButton()->isDefault(), !wizard.finishButton()->isDefault());
        QVERIFY(wizard.cancelButton()->isVisible());
    }

    void finishAndCancelEndTheWizard_data()
    {
        QTest::addColumn<bool>("finish");
        QTest::addColumn<int>("result");
        QTest::newRow("Finish") << true << int(QDialog::Accepted);
        QTest::newRow("Cancel") << false << int(QDialog::Rejected);
    }
    void finishAndCancelEndTheWizard()
    {
        QFETCH(bool, finish);
        WizardFixture fixture;
        // Finish is off by default on page A, the page that comes up first, and has to be switched
        // on before it can be clicked.
        fixture.wizard.setFinishEnabled(fixture.pages[0], true);
        // exec() blocks until the dialog ends, so the click is queued first and runs once the
        // event loop does. The captures by reference hold, since the fixture outlives that call.
        QTimer::singleShot(0, &fixture.wizard, [&] {
            (finish ? fixture.wizard.finishButton() : fixture.wizard.cancelButton())->click();
        });
        QTEST(fixture.wizard.exec(), "result");
    }

    void pagesThatAreIgnored()
    {
        WizardFixture fixture;
        StudioWizard &wizard = fixture.wizard;
        wizard.addPage(fixture.pages[1], QStringLiteral("again"));
        wizard.addPage(nullptr, QStringLiteral("null"));
        wizard.insertPage(fixture.pages[0], QStringLiteral("again"), 0);
        wizard.insertPage(nullptr, QStringLiteral("null"), 1);
        QCOMPARE(wizard.pageCount(), 3);
        // The title is still B, so adding a page twice neither adds an entry nor renames the old
        // one.
        QCOMPARE(wizard.title(fixture.pages[1]), QStringLiteral("B"));
        QCOMPARE(wizard.indexOf(nullptr), -1);
        QVERIFY(wizard.appropriate(nullptr));
        wizard.setNextEnabled(nullptr, false); // ignored, no crash
        wizard.removePage(nullptr);
        QWidget stranger;
        wizard.removePage(&stranger);
        QCOMPARE(wizard.pageCount(), 3);
    }

    void insertPageFlags_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("position");
        QTest::addColumn<bool>("nextShown");
        // A negative index and one past the end both append, giving position 3 after A, B and C. A
        // last page added with addPage() keeps Next, but one that insertPage() puts last has it
        // off.
        QTest::newRow("appended with insertPage") << -1 << 3 << false;
        QTest::newRow("index past the end") << 7 << 3 << false;
        QTest::newRow("in the middle") << 1 << 1 << true;
    }
    void insertPageFlags()
    {
        QFETCH(int, index);
        QFETCH(int, position);
        WizardFixture fixture;
        StudioWizard &wizard = fixture.wizard;
        auto *page = new QLabel(QStringLiteral("D"));
        wizard.insertPage(page, QStringLiteral("D"), index);
        QCOMPARE(wizard.indexOf(page), position);
        QCOMPARE(wizard.pageStack()->indexOf(page), position);
        wizard.show();
        wizard.showPage(page);
        QTEST(wizard.nextButton()->isVisible(), "nextShown");
        // The page before it (C when appended) may go on.
        wizard.showPage(wizard.page(position - 1));
        QVERIFY(wizard.nextButton()->isVisible());
    }

    void deletingThePageOnShow()
    {
        WizardFixture fixture;
        StudioWizard &wizard = fixture.wizard;
        wizard.show();
        fixture.drive(QStringLiteral("N"));
        QCOMPARE(wizard.currentPage(), fixture.pages[1].data());
        delete fixture.pages[1];
        QCOMPARE(wizard.pageCount(), 2);
        // Deleting B while it is shown falls back to the page before it, A. The following N then
        // goes straight to C, which has moved up to index 1.
        QCOMPARE(wizard.currentPage(), fixture.pages[0].data());
        QCOMPARE(fixture.selected.last(), QStringLiteral("A"));
        fixture.drive(QStringLiteral("N"));
        QCOMPARE(wizard.currentPage(), fixture.pages[2].data());
    }

    void removingKeepsTheWidget()
    {
        WizardFixture fixture;
        StudioWizard &wizard = fixture.wizard;
        wizard.show();
        // The page on show is taken out with nothing before it, so B comes up instead. Removal
        // leaves the widget alive, and the test deletes it at the end.
        wizard.removePage(fixture.pages[0]);
        QVERIFY(fixture.pages[0]);
        QCOMPARE(wizard.pageCount(), 2);
        QCOMPARE(wizard.currentPage(), fixture.pages[1].data());
        wizard.removePage(fixture.pages[1]);
        wizard.removePage(fixture.pages[2]);
        QCOMPARE(wizard.currentPage(), nullptr);
        delete fixture.pages[0];
    }

    void emptyWizardShowsNothing()
    {
        StudioWizard wizard(nullptr, "empty", false, nullptr, QSize(300, 200));
        QSignalSpy selected(&wizard, &StudioWizard::selected);
        wizard.show();
        // An empty wizard still announces once, with an empty title, and shows Finish in place of
        // Next; next() and back() then have nowhere to go and leave the current page null.
        QCOMPARE(selected.size(), 1);
        QCOMPARE(selected.at(0).at(0).toString(), QString());
        QVERIFY(!wizard.nextButton()->isVisible());
        QVERIFY(wizard.finishButton()->isVisible());
        wizard.next();
        wizard.back();
        QCOMPARE(wizard.currentPage(), nullptr);
    }

    // A new title: the band follows at once for the page on show, and
    // the page is announced under it from then on.
    void retitledPage()
    {
        WizardFixture fixture;
        fixture.wizard.show();
        fixture.wizard.setTitle(fixture.pages[0], QStringLiteral("A2"));
        QCOMPARE(fixture.wizard.titleLabel()->text(), QStringLiteral("A2"));
        // B is not on show, so the band keeps A2; the new title appears once next() reaches the
        // page.
        fixture.wizard.setTitle(fixture.pages[1], QStringLiteral("B2"));
        QCOMPARE(fixture.wizard.titleLabel()->text(), QStringLiteral("A2"));
        fixture.wizard.next();
        QCOMPARE(fixture.selected.last(), QStringLiteral("B2"));
        QCOMPARE(fixture.wizard.title(fixture.pages[1]), QStringLiteral("B2"));
        fixture.wizard.setTitle(nullptr, QStringLiteral("none"));
        QCOMPARE(fixture.wizard.titleLabel()->text(), QStringLiteral("B2"));
    }

    void titleBand()
    {
        StudioWizard wizard;
        QLabel plain;
        // The product is cut to a whole number: a 9 point font gives 13.5 and so 13.
        QCOMPARE(wizard.titleFont().pointSize(), int(plain.font().pointSizeF() * 1.5));
        QCOMPARE(wizard.pageStack()->objectName(), QStringLiteral("wizard-widget-stack"));
        QVERIFY(!wizard.headerBackButton()->icon().isNull());
    }
};

TESSARY_GUI_TEST_MAIN(TestWizard)
#include "tst_wizard.moc"
