// The processes dialog offscreen over made-up process folders: its layout
// texts, the filter and selection, and the three ways it closes.

#include "debugger/host/gui/hostprocessesdialog.h"
#include "support/gui/widgethelpers.h"
#include "widgets/inputs/searchbox.h"
#include "widgets/inputs/studiolineedit.h"

#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QTest>

namespace {

// Builds the layout the dialog reads, one folder per process id with the name in a file called
// comm, as Linux lays it out under /proc. The newline after the name is what the kernel writes
// too: id "300" and name "zsh" give 300/comm holding "zsh" and a line end.
void addProcess(const QTemporaryDir &root, const char *id, const char *name)
{
    // The folder has to come first, because QFile creates a file but not the folders above it.
    QDir().mkpath(root.filePath(QLatin1String(id)));
    QFile file(root.filePath(QLatin1String(id) + QStringLiteral("/comm")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(name) + '\n');
}

// Answers the names in table order and leaves hidden rows out, so one comparison checks the
// sorting and the filter together.
QStringList visibleNames(const QTableWidget *table)
{
    QStringList names;
    for (int row = 0; row < table->rowCount(); ++row) {
        if (!table->isRowHidden(row))
            names << table->item(row, 1)->text();
    }
    return names;
}

// The first selected item may lie in either column, so its row is taken and the id read from
// column 0. No selection gives an empty string, which the data rows write as "".
QString selectedId(const QTableWidget *table)
{
    const QList<QTableWidgetItem *> items = table->selectedItems();
    return items.isEmpty() ? QString() : table->item(items.first()->row(), 0)->text();
}

} // namespace

class TestProcesses : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void layoutAndTexts();
    void noEntries();
    void filterSelectsFirstShown_data();
    void filterSelectsFirstShown();
    void attachTakesSelectedId();
    void doubleClickAcceptsRowId();
    void chooserAnswersChosenId_data();
    void chooserAnswersChosenId();

private:
    // Filled once in initTestCase and read by the later tests, which must leave it unchanged.
    // noEntries takes a folder of its own.
    QTemporaryDir m_root;
};

// Ids and names are ordered differently on purpose: by id the list would run Bash, sleep, zsh,
// bashful, by name it runs Bash, bashful, sleep, zsh.
void TestProcesses::initTestCase()
{
    addProcess(m_root, "300", "zsh");
    addProcess(m_root, "100", "Bash");
    addProcess(m_root, "200", "sleep");
    addProcess(m_root, "400", "bashful");
}

void TestProcesses::layoutAndTexts()
{
    HostProcessesDialog dialog(nullptr, m_root.path());
    QCOMPARE(dialog.minimumSize(), sizeForHeight(350, 2));
    auto *filter = dialog.findChild<SearchBox *>(QStringLiteral("package-manager-filter"));
    QVERIFY(filter);
    QCOMPARE(filter->width(), 220);
    QCOMPARE(filter->lineEdit()->hintText(), QStringLiteral("Filter Processes"));
    QVERIFY(filter->lineEdit()->hintAlwaysShown());
    auto *group = dialog.findChild<QGroupBox *>();
    QVERIFY(group);
    QCOMPARE(group->title(), QStringLiteral("Processes"));
    QStringList buttons;
    for (const QPushButton *button : dialog.findChildren<QPushButton *>())
        buttons << button->text();
    // findChildren answers in the order of the object tree, so the texts are sorted to keep the
    // check independent of how the dialog builds its buttons. One button more would still fail it.
    buttons.sort();
    QCOMPARE(buttons, (QStringList{QStringLiteral("Attach"), QStringLiteral("Cancel"), QStringLiteral("Refresh")}));
    QVERIFY(dialog.attachButton()->isDefault());
    const QTableWidget *table = dialog.processTable();
    QCOMPARE(table->horizontalHeaderItem(0)->text(), QStringLiteral("ID"));
    QCOMPARE(table->horizontalHeaderItem(1)->text(), QStringLiteral("Process"));
    // Sorted by process name, the first row chosen.
    QCOMPARE(visibleNames(table),
             (QStringList{QStringLiteral("Bash"), QStringLiteral("bashful"), QStringLiteral("sleep"),
                          QStringLiteral("zsh")}));
    QCOMPARE(selectedId(table), QStringLiteral("100"));
    QVERIFY(dialog.attachButton()->isEnabled());
}

void TestProcesses::noEntries()
{
    QTemporaryDir empty;
    HostProcessesDialog dialog(nullptr, empty.path());
    QCOMPARE(dialog.processTable()->rowCount(), 0);
    QVERIFY(!dialog.attachButton()->isEnabled());
    dialog.refreshClicked();
    QVERIFY(!dialog.attachButton()->isEnabled());
    dialog.attachClicked();
    // A new QDialog already has the result Rejected, so this shows that attaching without a
    // selection did not accept the dialog.
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    dialog.show();
    QPushButton *cancel = nullptr;
    for (QPushButton *button : dialog.findChildren<QPushButton *>()) {
        if (button->text() == QLatin1String("Cancel"))
            cancel = button;
    }
    QVERIFY(cancel);
    QTest::mouseClick(cancel, Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QVERIFY(dialog.selectedProcessId().isEmpty());
}

void TestProcesses::filterSelectsFirstShown_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QString>("selected");
    QTest::newRow("case ignored") << "BASH" << QStringList{"Bash", "bashful"} << "100";
    // The dialog opens with Bash (100) selected. "ful" hides that row, and the selection has to
    // move to bashful (400), or Attach would act on a process the user cannot see.
    QTest::newRow("selection moves off a hidden row") << "ful" << QStringList{"bashful"} << "400";
    QTest::newRow("nothing matches") << "nosuch" << QStringList{} << "";
    QTest::newRow("cleared shows all") << "" << QStringList{"Bash", "bashful", "sleep", "zsh"} << "100";
}

void TestProcesses::filterSelectsFirstShown()
{
    QFETCH(QString, filter);
    QFETCH(QStringList, shown);
    QFETCH(QString, selected);
    HostProcessesDialog dialog(nullptr, m_root.path());
    dialog.setFilter(filter);
    QCOMPARE(visibleNames(dialog.processTable()), shown);
    QCOMPARE(selectedId(dialog.processTable()), selected);
    // Attach is enabled exactly when a row is selected, so "nosuch" must disable it.
    QCOMPARE(dialog.attachButton()->isEnabled(), !selected.isEmpty());
    // A refresh must keep the filter: with "ful" set, a refill that forgot it would bring back
    // four names instead of one.
    dialog.refreshClicked();
    QCOMPARE(visibleNames(dialog.processTable()), shown);
}

// The dialog opens on id 100, so the answer 200 proves that the id follows the selection the
// filter made.
void TestProcesses::attachTakesSelectedId()
{
    HostProcessesDialog dialog(nullptr, m_root.path());
    dialog.setFilter(QStringLiteral("sle"));
    QTest::mouseClick(dialog.attachButton(), Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.selectedProcessId(), QStringLiteral("200"));
}

void TestProcesses::doubleClickAcceptsRowId()
{
    HostProcessesDialog dialog(nullptr, m_root.path());
    dialog.show();
    // The cell's rectangle is asked for below, and it can be relied on once the window is shown
    // and laid out.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTableWidget *table = dialog.processTable();
    int row = -1;
    for (int i = 0; i < table->rowCount(); ++i) {
        if (table->item(i, 1)->text() == QLatin1String("zsh"))
            row = i;
    }
    QVERIFY(row >= 0);
    // The rectangle is in viewport coordinates, which is why the clicks go to the viewport and not
    // to the table. zsh is not the row selected at opening, so 300 can come only from the clicked
    // row.
    const QPoint where = table->visualItemRect(table->item(row, 1)).center();
    // Item views take a double click only after the press that began it.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, where);
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, where);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.selectedProcessId(), QStringLiteral("300"));
}

void TestProcesses::chooserAnswersChosenId_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<bool>("attach");
    QTest::addColumn<qint64>("expected"); // -1: nothing chosen
    // Upper case on purpose: "SLE" still finds sleep, whose folder name 200 comes back as a
    // number.
    QTest::newRow("attach to the filtered process") << "SLE" << true << qint64(200);
    QTest::newRow("cancel") << "sle" << false << qint64(-1);
    QTest::newRow("nothing matches") << "nosuch" << true << qint64(-1);
}

void TestProcesses::chooserAnswersChosenId()
{
    QFETCH(QString, filter);
    QFETCH(bool, attach);
    QFETCH(qint64, expected);
    HostProcessesDialog dialog(nullptr, m_root.path());
    HostProcessChooser &chooser = dialog;
    // Queued before choose() is called, as that call holds the test until the dialog closes. The
    // timer fires from the dialog's event loop, and the final reject keeps the test from hanging
    // when attaching was refused.
    QTimer::singleShot(0, &dialog, [&dialog, attach] {
        if (attach)
            dialog.attachClicked();
        // Attach with nothing chosen leaves the dialog open.
        if (dialog.isVisible())
            dialog.reject();
    });
    const std::optional<qint64> chosen = chooser.choose(filter);
    // An empty optional becomes -1, the value the data rows use for nothing chosen.
    QCOMPARE(chosen.value_or(-1), expected);
}

QTEST_MAIN(TestProcesses)
#include "tst_processes.moc"
