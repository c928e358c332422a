/*
 * Drives a PageDialog from outside, through its calls and real button clicks, and checks which
 * page is current, which button is checked and whether the dialog closes. Test pages record how
 * often they were initialised and can refuse to be left, so the dialog's dealings with a page show
 * up in plain fields. A fixture joins three such pages to one dialog, and the tests about names,
 * buttons or an empty dialog build a bare one instead. The expected sequence on a page change is:
 * ask the current page, initialise the new one if it is new, then bring it up and check its
 * button.
 */
#include "tests/guitest.h"
#include "widgets/dialogs/pagedialog.h"
#include "widgets/controls/studioframe.h"
#include "widgets/dialogs/widgetinitializer.h"

#include <QBoxLayout>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>

namespace {

// A page that counts its initialisations and can refuse to be left.
class OptionPage : public QWidget, public WidgetInitializer
{
public:
    using QWidget::QWidget;

    // The dialog calls this through WidgetInitializer. Counting calls instead of setting a flag
    // lets a test tell "once" from "again": a repeated initialisation would read 2.
    void initialize() override
    {
        ++initializations;
        // Called before the page comes up.
        shownWhenInitialized = stack && stack->currentWidget() == this;
    }
    bool canLeave() override { return leave; }

    // Set by the fixture. While it is null, initialize() records shownWhenInitialized as false
    // whatever the stack shows, so a page used without the fixture proves nothing about the order.
    QStackedWidget *stack = nullptr;
    int initializations = 0;
    bool shownWhenInitialized = false;
    bool leave = true;
};

// The pages are plain members declared before the dialog, so the dialog is destroyed first and the
// pages outlive it. Keep that order of members: the constructor also hands the addresses of
// finished pages to the dialog.
struct DialogFixture
{
    explicit DialogFixture(int placement = PageDialog::ButtonsInColumn)
        : dialog(nullptr, "Environment Options", placement, true, true, nullptr, QSize(600, 400))
    {
        // Each page gets the stack as its parent and keeps a pointer to it before addPage(), so it
        // could already answer correctly if it were initialised during the adding.
        for (OptionPage *page : {&first, &second, &third}) {
            page->setParent(dialog.pageStack());
            page->stack = dialog.pageStack();
        }
        dialog.addPage(QStringLiteral("General"), &first);
        dialog.addPage(QStringLiteral("Text Editor"), &second);
        dialog.addPage(QStringLiteral("Plain"), &third);
    }
    // A QObject deletes its children, and these pages are members, not heap objects. Taking them
    // off the stack here, before the dialog member is destroyed, prevents a second deletion.
    ~DialogFixture()
    {
        for (OptionPage *page : {&first, &second, &third})
            page->setParent(nullptr);
    }

    // Collects the checked buttons in the order the pages were added. Comparing the whole list
    // catches two checked buttons at once as well as none, which asking a single button would not.
    QStringList checkedButtons() const
    {
        QStringList names;
        const QStringList all{QStringLiteral("General"), QStringLiteral("Text Editor"), QStringLiteral("Plain")};
        for (const QString &name : all) {
            if (dialog.pageButton(name)->isChecked())
                names.append(name);
        }
        return names;
    }

    OptionPage first;
    OptionPage second;
    OptionPage third;
    PageDialog dialog;
};

} // namespace

// Qt Test runs each private slot as a test; one whose name ends in _data supplies the rows for the
// slot of the same name without the ending.
class TestPageDialog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void noPagesClosesAtOnce_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::addColumn<int>("result");
        QTest::newRow("OK") << true << int(QDialog::Accepted);
        QTest::newRow("reject") << false << int(QDialog::Rejected);
    }
    void noPagesClosesAtOnce()
    {
        QFETCH(bool, accept);
        PageDialog dialog(nullptr, "empty", 1, true, false, nullptr, QSize(400, 300));
        QVERIFY(dialog.canLeaveCurrentPage());
        QCOMPARE(dialog.pageCount(), 0);
        // exec() blocks, so the closing action has to be queued first; the zero timer fires once
        // the dialog's own event loop runs.
        QTimer::singleShot(0, &dialog, [&] {
            if (accept)
                dialog.buttonAt(0)->click();
            else
                dialog.reject();
        });
        QTEST(dialog.exec(), "result");
    }

    void okButton()
    {
        PageDialog dialog(nullptr, "ok", 1, true, false, nullptr, QSize(400, 300));
        QCOMPARE(dialog.buttonCount(), 1);
        QCOMPARE(dialog.buttonAt(0)->text(), QStringLiteral("OK"));
        QVERIFY(dialog.buttonAt(0)->isDefault());
        QCOMPARE(dialog.pageButtonFrame()->objectName(), QStringLiteral("environment-options-button-frame"));
    }

    // Tries three ways off a refusing page: OK, reject() and another page's button. Then the page
    // gives in and the same clicks must work.
    void refusingPageKeepsTheDialog()
    {
        DialogFixture fixture;
        PageDialog &dialog = fixture.dialog;
        dialog.showPage(QStringLiteral("General"));
        fixture.first.leave = false;
        dialog.show();
        dialog.buttonAt(0)->click(); // OK
        QVERIFY(dialog.isVisible());
        dialog.reject();
        QVERIFY(dialog.isVisible());
        dialog.pageButton(QStringLiteral("Text Editor"))->click();
        // The click by itself would check "Text Editor", so the dialog has to put the check mark
        // back on the page that stayed.
        QCOMPARE(fixture.checkedButtons(), QStringList{QStringLiteral("General")});
        QCOMPARE(dialog.currentPageName(), QStringLiteral("General"));
        QCOMPARE(dialog.pageStack()->currentWidget(), &fixture.first);
        // Still 0: the current page is asked before the wanted one is initialised, so a refusal
        // costs the other page nothing.
        QCOMPARE(fixture.second.initializations, 0);

        fixture.first.leave = true;
        dialog.pageButton(QStringLiteral("Text Editor"))->click();
        QCOMPARE(fixture.checkedButtons(), QStringList{QStringLiteral("Text Editor")});
        QCOMPARE(dialog.currentPageButton(), dialog.pageButton(QStringLiteral("Text Editor")));
        dialog.buttonAt(0)->click();
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }

    void pagesInitialisedOnceBeforeShowing()
    {
        DialogFixture fixture;
        PageDialog &dialog = fixture.dialog;
        QCOMPARE(fixture.first.initializations, 0);
        // showPage() tolerates stray blanks: "  Text   Editor " finds the page added as "Text
        // Editor", and the current name is the one it was added under.
        dialog.showPage(QStringLiteral("  Text   Editor "));
        QCOMPARE(dialog.currentPageName(), QStringLiteral("Text Editor"));
        QCOMPARE(fixture.second.initializations, 1);
        // False means the stack was still showing something else while initialize() ran.
        QVERIFY(!fixture.second.shownWhenInitialized);
        QVERIFY(fixture.second.isInitialized());
        dialog.showPage(QStringLiteral("General"));
        dialog.showPage(QStringLiteral("Text Editor"));
        QCOMPARE(fixture.second.initializations, 1);
        QCOMPARE(fixture.first.initializations, 1);
        QCOMPARE(fixture.third.initializations, 0);
    }

    void buttonOfThePageOnShowStaysChecked()
    {
        DialogFixture fixture;
        PageDialog &dialog = fixture.dialog;
        dialog.show();
        QToolButton *button = dialog.pageButton(QStringLiteral("Plain"));
        // The label is padded with two blanks on each side, while the lookup goes by the bare
        // name.
        QCOMPARE(button->text(), QStringLiteral("  Plain  "));
        button->click();
        QCOMPARE(dialog.currentPageName(), QStringLiteral("Plain"));
        button->click(); // a toggle button: the click alone would uncheck it
        QVERIFY(button->isChecked());
        QCOMPARE(fixture.checkedButtons(), QStringList{QStringLiteral("Plain")});
        QCOMPARE(dialog.pageStack()->currentWidget(), &fixture.third);
    }

    void unknownPageChangesNothing()
    {
        DialogFixture fixture;
        fixture.dialog.showPage(QStringLiteral("General"));
        fixture.dialog.showPage(QStringLiteral("Missing"));
        QCOMPARE(fixture.dialog.currentPageName(), QStringLiteral("General"));
        // A null page is ignored, so the count stays at the fixture's three.
        fixture.dialog.addPage(QStringLiteral("Null"), nullptr);
        QCOMPARE(fixture.dialog.pageCount(), 3);
    }

    // Unlike showPage(), hasPage() compares names exactly as they were added, blanks and case
    // included.
    void hasPage_data()
    {
        QTest::addColumn<QString>("added");
        QTest::addColumn<QString>("asked");
        QTest::addColumn<bool>("found");
        QTest::newRow("same name") << "General" << "General" << true;
        QTest::newRow("spaces around: not under the simplified name") << " General " << "General" << false;
        QTest::newRow("spaces around: exact") << " General " << " General " << true;
        QTest::newRow("case matters") << "General" << "general" << false;
    }
    void hasPage()
    {
        QFETCH(QString, added);
        QFETCH(QString, asked);
        PageDialog dialog(nullptr, "names", 1, false, false, nullptr, QSize(300, 200));
        // Owned by the stack as its child, so it goes with the dialog and needs no detaching as
        // the fixture's pages do.
        auto *page = new QWidget(dialog.pageStack());
        dialog.addPage(added, page);
        QTEST(dialog.hasPage(asked), "found");
        QCOMPARE(dialog.pageCount(), 1);
    }

    void layout_data()
    {
        QTest::addColumn<int>("placement");
        QTest::addColumn<bool>("column");
        QTest::addColumn<int>("buttonMinimumHeight");
        QTest::newRow("placement 1: a column at the left") << 1 << true << 0;
        QTest::newRow("placement 2: a row of tall buttons") << 2 << false << 50;
        QTest::newRow("placement 0: a row") << 0 << false << 0;
    }
    void layout()
    {
        QFETCH(int, placement);
        QFETCH(bool, column);
        DialogFixture fixture(placement);
        PageDialog &dialog = fixture.dialog;
        QCOMPARE(dialog.buttonPlacement(), placement);
        dialog.show();
        // Geometry is compared below, and the layout has to have placed the widgets first.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const QRect strip = dialog.pageButtonFrame()->geometry();
        const QRect stack = dialog.pageStack()->geometry();
        const QRect general = dialog.pageButton(QStringLiteral("General"))->geometry();
        const QRect editor = dialog.pageButton(QStringLiteral("Text Editor"))->geometry();
        if (column) {
            QVERIFY(strip.right() < stack.left());
            QCOMPARE(dialog.pageButtonLayout()->direction(), QBoxLayout::TopToBottom);
            QVERIFY(general.bottom() < editor.top());
        } else {
            QVERIFY(strip.bottom() < stack.top());
            QCOMPARE(dialog.pageButtonLayout()->direction(), QBoxLayout::LeftToRight);
            QVERIFY(general.right() < editor.left());
        }
        QFETCH(int, buttonMinimumHeight);
        QCOMPARE(dialog.pageButton(QStringLiteral("General"))->minimumHeight(), buttonMinimumHeight);
        const QColor background = dialog.pageButtonFrame()->palette().color(QPalette::Window);
        QCOMPARE(background, QColor(Qt::white));

        // The strip takes width from the stack in a column and height in a row, so the gain is
        // measured along that side.
        const int before = column ? stack.width() : stack.height();
        dialog.hideButtons();
        QVERIFY(!dialog.pageButtonFrame()->isVisible());
        // The new layout arrives with a later event. The macro keeps processing events and reads
        // the size afresh until it has grown or time runs out.
        QTRY_VERIFY((column ? dialog.pageStack()->width() : dialog.pageStack()->height()) > before);
        dialog.showPage(QStringLiteral("Plain")); // still reachable
        QCOMPARE(dialog.pageStack()->currentWidget(), &fixture.third);
    }
};

// The Q_OBJECT class is defined in this .cpp, so its moc output is included below instead of being
// compiled from a header.
TESSARY_GUI_TEST_MAIN(TestPageDialog)
#include "tst_pagedialog.moc"
