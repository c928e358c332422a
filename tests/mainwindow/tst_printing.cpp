// The window's printing commands over a code editor, read back from real
// PDF files with pdfinfo and pdftotext: the pages of a document, the sheet
// of the page size and orientation, the lines in order, the page layout the
// editor is handed, the status messages of a run, a cancelled printer
// dialog, margins that leave no room on the page, the page setup dialog and
// its six settings, a focus with nothing printable, and the preview.

#include "editor/core/codeedit.h"
#include "framework/docking/windowgroup.h"
#include "mainwindow/studiowindow/offeredslot.h"
#include "mainwindow/studiowindow/studioprinting.h"
#include "project/propertyclass.h"
#include "tests/codeeditinspector.h"
#include "tests/guitest.h"
#include "tests/mainwindow/studiowindowtest.h"
#include "widgets/printing/pagesetupdialog.h"
#include "widgets/printing/printpreviewdialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

#include <cmath>
#include <memory>

namespace {

// The printer of a high-resolution run writes PDF at this resolution.
constexpr double PrinterDpi = 1200;

// The order left, right, top, bottom is the order of the first four PageValues, so setPage() and
// page() can go by position. A key moved here would swap two margins.
const char *const marginKeys[] = {"Environment/Printing/Left Margin", "Environment/Printing/Right Margin",
                                  "Environment/Printing/Top Margin", "Environment/Printing/Bottom Margin"};
const QString OrientationKey = QStringLiteral("Environment/Printing/Orientation");
const QString PageSizeKey = QStringLiteral("Environment/Printing/Page Size");

// Gives the program's standard output, or an empty string when it does not end within 30 seconds
// or ends with a code other than 0. readPdf() then finds no match and keeps its defaults.
QString runTool(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Rows count from 0 and are padded to three digits, so index 7 gives "row 007 of the listing". As
// no two rows are alike, a row lost, doubled or moved in print shows up in a comparison.
QStringList numbered(int count)
{
    QStringList lines;
    for (int index = 0; index < count; ++index)
        lines.append(QStringLiteral("row %1 of the listing").arg(index, 3, 10, QLatin1Char('0')));
    return lines;
}

// The GUI definitions' choices for the two enumerations of the page, for
// the fixture's lifetime.
class PageChoices
{
public:
    // The choices are filled in before install() hands the definitions to the settings. Size codes
    // run from 0 to 29, which covers the codes 0, 2 and 8 the tests store.
    PageChoices()
    {
        QStringList sizes;
        for (int code = 0; code < 30; ++code)
            sizes.append(QStringLiteral("size %1").arg(code));
        m_size.setChoices(sizes);
        m_orientation.setChoices({QStringLiteral("Portrait"), QStringLiteral("Landscape")});
        install(PageSizeKey, &m_size, m_sizeOriginal);
        install(OrientationKey, &m_orientation, m_orientationOriginal);
    }
    // The settings hold pointers to this object's own two members, so the earlier definitions go
    // back here, before those members are destroyed. Without this the settings would keep dangling
    // pointers.
    ~PageChoices()
    {
        environmentSettings->setting(PageSizeKey)->setDefinition(m_sizeOriginal);
        environmentSettings->setting(OrientationKey)->setDefinition(m_orientationOriginal);
    }

private:
    // The earlier definition has to be read before setDefinition() replaces it. It goes out
    // through a reference to the caller's pointer, which the destructor later uses.
    static void install(const QString &key, const PropertyClass *definition, const PropertyClass *&original)
    {
        EnvironmentPropertyValue *value = environmentSettings->setting(key);
        original = value->propertyClass();
        value->setDefinition(definition);
    }

    PropertyClass m_size{PageSizeKey, PropertyClass::Enumeration, 0};
    PropertyClass m_orientation{OrientationKey, PropertyClass::Enumeration, 0};
    const PropertyClass *m_sizeOriginal = nullptr;
    const PropertyClass *m_orientationOriginal = nullptr;
};

// The six settings: left, right, top, bottom, orientation, page size.
using PageValues = QList<int>;

// The order of the members matters, as they are built from top to bottom and destroyed in reverse.
// The choices use the environment settings and so follow them; printing and messages need the
// window and so follow it. The window is destroyed while the definitions of the choices are still
// in place.
struct Fixture
{
    StudioSettings settings;
    PageChoices choices;
    QTemporaryDir directory;
    TestStudioWindow window;
    StudioPrinting *printing = studioPrinting(&window);
    QSignalSpy messages{&window, &StudioWindow::message};
    // What the printer dialog saw, and whether it prints.
    int printerDialogs = 0;
    bool printerAccepts = true;
    // Set by print() just before the command runs. The printer runner reads it when called, so one
    // fixture can print to several files in turn.
    QString pdfPath;
    int dialogs = 0;
    // Looked up on each call, so a test can assign its own answer after the fixture is built. A
    // test that assigns none has its dialogs rejected, and still counted in dialogs.
    StudioPrinting::DialogRunner answerDialog = [](QDialog &) { return int(QDialog::Rejected); };

    // Starts from margins of 10 mm, portrait and size 0. Both runners capture this fixture's
    // address, so it must stay where it was built for as long as the printing object may call
    // them.
    Fixture()
    {
        setPage({10, 10, 10, 10, 0, 0});
        printing->setPrinterDialogRunner([this](QPrinter &printer, QWidget *parent) {
            ++printerDialogs;
            // The dialog is counted before this choice, so a refused one still shows in
            // printerDialogs. A parent other than the window is answered like a cancel, and the
            // test then misses its file.
            if (parent != &window || !printerAccepts)
                return false;
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdfPath);
            return true;
        });
        printing->setDialogRunner([this](QDialog &dialog) {
            ++dialogs;
            return answerDialog(dialog);
        });
    }

    // Takes six values in the order left, right, top, bottom, orientation, page size. A shorter
    // list would be read past its end.
    void setPage(const PageValues &values)
    {
        for (int index = 0; index < 4; ++index)
            environmentSettings->setting(QLatin1String(marginKeys[index]))->setValue(values[index]);
        environmentSettings->setting(OrientationKey)->setValue(values[4]);
        environmentSettings->setting(PageSizeKey)->setValue(values[5]);
    }
    // Reads back in the order setPage() takes, so a test can compare the result with the very list
    // it stored.
    PageValues page() const
    {
        PageValues values;
        for (const char *key : marginKeys)
            values.append(environmentSettings->setting(QLatin1String(key))->intValue());
        values.append(environmentSettings->setting(OrientationKey)->intValue());
        values.append(environmentSettings->setting(PageSizeKey)->intValue());
        return values;
    }

    // The window has to be active first, since a widget gets the application's focus only in an
    // active window. The wait also accepts a focus that lands on a descendant of the widget; with
    // no focus widget at all it goes on until it times out.
    bool focus(QWidget *widget)
    {
        window.show();
        window.activateWindow();
        if (!QTest::qWaitForWindowActive(&window))
            return false;
        widget->setFocus(Qt::OtherFocusReason);
        return QTest::qWaitFor([widget] {
            return QApplication::focusWidget() == widget || widget->isAncestorOf(QApplication::focusWidget());
        });
    }
    // Returns null when no editor could be made or when the focus did not reach it, so callers
    // check the result before they print. The lines go straight into the buffer rather than
    // through typing.
    CodeEdit *focusedEditor(const QStringList &lines)
    {
        CodeEdit *editor = window.newTextEditor(QStringLiteral("Print%1.txt"));
        if (!editor)
            return nullptr;
        inspect(editor).buffer().setLines(lines);
        return focus(editor) ? editor : nullptr;
    }
    // Runs the window's print command by its name into a PDF file.
    void print(const QString &name)
    {
        // The path must be set before the command runs, because the printer runner reads it during
        // the call.
        pdfPath = directory.filePath(name);
        // The receiver is found by the slot it offers, so the test does not depend on which object
        // handles printing. A failed check here leaves print() alone; the calling test goes on to
        // its next line.
        QObject *offering = objectOffering(&window, "print()");
        QVERIFY(offering);
        QVERIFY(QMetaObject::invokeMethod(offering, "print"));
    }
    // Keeps the order in which the signals came. Tests clear the spy between runs to see the texts
    // of one run only.
    QStringList messageTexts() const
    {
        QStringList texts;
        for (const QList<QVariant> &arguments : messages)
            texts.append(arguments.at(0).toString());
        return texts;
    }
};

// A page count of -1 means that pdfinfo gave none, which differs from a file with 0 pages. The
// size is in whole points.
struct PdfFacts
{
    int pages = -1;
    QSize points;
    QStringList pageTexts;
};

PdfFacts readPdf(const QString &path)
{
    PdfFacts facts;
    const QString pdfinfo = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    const QString info = runTool(pdfinfo, {path});
    // The report has many lines, so the multiline option is needed for ^ and $ to match at the
    // ends of one of them. "Pages:          3" gives 3.
    const QRegularExpressionMatch pages =
        QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)$"), QRegularExpression::MultilineOption).match(info);
    if (pages.hasMatch())
        facts.pages = pages.captured(1).toInt();
    // The pattern stops at "pts" because a paper name may follow it. Rounding matters: 595.276 x
    // 841.89 becomes 595 x 842, where cutting off the fraction would give a height of 841.
    const QRegularExpressionMatch size =
        QRegularExpression(QStringLiteral("^Page size:\\s+([0-9.]+) x ([0-9.]+) pts"),
                           QRegularExpression::MultilineOption)
            .match(info);
    if (size.hasMatch())
        facts.points = QSize(int(std::lround(size.captured(1).toDouble())),
                             int(std::lround(size.captured(2).toDouble())));
    // The last argument "-" sends the text to standard output. pdftotext ends a page with a form
    // feed, so three pages split into four pieces, the last one empty.
    facts.pageTexts = runTool(pdftotext, {QStringLiteral("-layout"), path, QStringLiteral("-")})
                          .split(QLatin1Char('\f'));
    // Drops the empty piece after the last form feed. A last page without text is dropped as well,
    // while the count from pdfinfo still includes it.
    while (!facts.pageTexts.isEmpty() && facts.pageTexts.last().trimmed().isEmpty())
        facts.pageTexts.removeLast();
    return facts;
}

// The -layout option pads lines to keep their place on the sheet, so margins and blank lines are
// stripped here. What remains of a printed row equals the text from numbered().
QStringList linesOf(const QString &pageText)
{
    QStringList lines;
    for (const QString &line : pageText.split(QLatin1Char('\n'))) {
        if (!line.trimmed().isEmpty())
            lines.append(line.trimmed());
    }
    return lines;
}

// Lets a test leave out its PDF check where the tools are absent and still run the rest, unlike
// the tool requirement in pdfPages().
bool havePoppler()
{
    const QString pdfinfo = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    return !pdfinfo.isEmpty() && !pdftotext.isEmpty();
}

} // namespace

// Qt Test runs a private slot as a test, once for each row of the slot of the same name ending in
// _data. The tests build a Fixture of their own, which sets the page afresh.
class PrintingTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // 2 x L lines give two pages and 2 x L + 1 three, the last holding one
    // line (L is what the editor laid out for the page), on the sheet of the
    // page size and orientation, the lines in order.
    void pdfPages_data()
    {
        QTest::addColumn<int>("orientation");
        QTest::addColumn<int>("extraLines");
        QTest::addColumn<int>("pages");
        QTest::addColumn<QSize>("points");
        // A4 is 210 x 297 mm, and at 72 points to the inch that rounds to 595 x 842. The landscape
        // rows swap the two.
        QTest::newRow("A4 portrait, 2 x L") << 0 << 0 << 2 << QSize(595, 842);
        QTest::newRow("A4 portrait, 2 x L + 1") << 0 << 1 << 3 << QSize(595, 842);
        QTest::newRow("A4 landscape, 2 x L") << 1 << 0 << 2 << QSize(842, 595);
        QTest::newRow("A4 landscape, 2 x L + 1") << 1 << 1 << 3 << QSize(842, 595);
    }
    void pdfPages()
    {
        QFETCH(int, orientation);
        QFETCH(int, extraLines);
        QFETCH(int, pages);
        QFETCH(QSize, points);
        const QString pdfinfo = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
        const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
        REQUIRE_TOOL(pdfinfo, "pdfinfo", "poppler-utils");
        REQUIRE_TOOL(pdftotext, "pdftotext", "poppler-utils");
        Fixture fixture;
        fixture.setPage({10, 10, 10, 10, orientation, 0});
        CodeEdit *editor = fixture.focusedEditor({QStringLiteral("probe")});
        QVERIFY(editor);
        // A first run tells the lines a page holds.
        fixture.print(QStringLiteral("probe.pdf"));
        // Valid only after a run, and only for this orientation and these margins, which is why
        // each row probes anew.
        const int perPage = inspect(editor).printing().printLinesPerPage;
        // Guards the arithmetic below: with 0 lines a page the document would be empty and the
        // page counts would mean nothing.
        QVERIFY(perPage > 10);

        // If a page held 60 lines, an extra line would make 121 rows, 000 to 120, on three pages.
        const QStringList lines = numbered(2 * perPage + extraLines);
        inspect(editor).buffer().setLines(lines);
        fixture.print(QStringLiteral("document.pdf"));
        QCOMPARE(fixture.printerDialogs, 2);
        const PdfFacts facts = readPdf(fixture.pdfPath);
        QCOMPARE(facts.pages, pages);
        QCOMPARE(facts.points, points);
        QCOMPARE(int(facts.pageTexts.size()), pages);
        QStringList printed;
        for (int page = 0; page < pages; ++page) {
            const QStringList pageLines = linesOf(facts.pageTexts[page]);
            // Pages before the last must be full. The last holds a single line when there is an
            // extra one and is full otherwise; with 60 lines a page that is 60, 60, 1 or 60, 60.
            QCOMPARE(int(pageLines.size()), page < pages - 1 ? perPage : (extraLines ? 1 : perPage));
            printed += pageLines;
        }
        QCOMPARE(printed, lines);
    }

    // The context the editor keeps: the margin rectangle in millimetres
    // and the body in the printer's pixels.
    void pageLayoutOfMargins()
    {
        Fixture fixture;
        CodeEdit *editor = fixture.focusedEditor(numbered(3));
        QVERIFY(editor);
        fixture.print(QStringLiteral("layout.pdf"));
        const PrintContext &context = inspect(editor).printing().printContext;
        QCOMPARE(context.pageWidth, 210);
        QCOMPARE(context.pageHeight, 297);
        // A QRect made from two points includes both corners, so this one is 190 wide and 277
        // high: 210 and 297 less 10 mm on each side.
        QCOMPARE(context.pageRect, QRect(QPoint(10, 10), QPoint(199, 286)));
        // The fraction is cut off, not rounded: 10 mm is 472.44 pixels and gives 472.
        const auto pixels = [](int millimetres) { return int(millimetres * PrinterDpi / 25.4); };
        // Here the last two arguments are width and height, each converted as a length of its own.
        // 277 mm gives 13086, while subtracting the converted edges, 13559 - 472, would give
        // 13087.
        QCOMPARE(context.deviceRect, QRect(pixels(10), pixels(10), pixels(190), pixels(277)));
        QCOMPARE(context.printInterface, static_cast<PrintInterface *>(editor));
        QVERIFY(QFileInfo(fixture.pdfPath).isFile());
    }

    void pageMessages()
    {
        Fixture fixture;
        CodeEdit *editor = fixture.focusedEditor({QStringLiteral("probe")});
        QVERIFY(editor);
        fixture.print(QStringLiteral("probe.pdf"));
        // Two full pages and three lines more make three pages, whatever number of lines the probe
        // run found.
        inspect(editor).buffer().setLines(numbered(2 * inspect(editor).printing().printLinesPerPage + 3));
        fixture.messages.clear();
        fixture.print(QStringLiteral("three.pdf"));
        QCOMPARE(fixture.messageTexts(),
                 (QStringList{QStringLiteral("Printing..."), QStringLiteral("Printing (page 1)..."),
                              QStringLiteral("Printing (page 2)..."), QStringLiteral("Printing (page 3)..."),
                              QStringLiteral("Printed")}));
        if (havePoppler())
            QCOMPARE(readPdf(fixture.pdfPath).pages, 3);

        // No page to print: the run is still reported.
        inspect(editor).buffer().setLines({});
        fixture.messages.clear();
        fixture.print(QStringLiteral("empty.pdf"));
        QCOMPARE(fixture.messageTexts(), (QStringList{QStringLiteral("Printing..."), QStringLiteral("Printed")}));
    }

    void cancelledPrinterDialog()
    {
        Fixture fixture;
        // These values differ from the fixture's own in all six places, so a setting put back to
        // its starting value would be noticed.
        const PageValues before = {12, 13, 14, 15, 1, 8};
        fixture.setPage(before);
        QVERIFY(fixture.focusedEditor(numbered(5)));
        fixture.printerAccepts = false;
        fixture.print(QStringLiteral("cancelled.pdf"));
        QCOMPARE(fixture.printerDialogs, 1);
        QVERIFY(!QFileInfo::exists(fixture.pdfPath));
        QVERIFY(fixture.messageTexts().isEmpty());
        QCOMPARE(fixture.page(), before);
    }

    // An editor closed while the printer's dialog is open is not printed.
    void documentClosedDuringPrinterDialog()
    {
        Fixture fixture;
        // The QPointer turns null when the editor is deleted, and the runner below holds it by
        // reference, so the check after the run sees the deletion.
        QPointer<CodeEdit> editor = fixture.focusedEditor(numbered(5));
        QVERIFY(editor);
        // Answers yes after deleting the editor, so the print command must notice by itself that
        // its target is gone. This runner replaces the fixture's, so printerDialogs does not count
        // it.
        fixture.printing->setPrinterDialogRunner([&editor](QPrinter &, QWidget *) {
            delete editor.data();
            return true;
        });
        fixture.print(QStringLiteral("closed.pdf"));
        QVERIFY(!editor);
        QVERIFY(!QFileInfo::exists(fixture.pdfPath));
        QVERIFY(fixture.messageTexts().isEmpty());
    }

    // Margins that meet or cross leave no body: nothing is printed, the
    // message says why and the settings stay; the preview shows an empty
    // sheet.
    void marginsLeaveNoRoom_data()
    {
        QTest::addColumn<PageValues>("page");
        QTest::newRow("wider than A4") << PageValues{150, 100, 10, 10, 0, 0};
        // 105 + 105 is just the 210 mm of the sheet: a body of width 0 counts as no room too.
        QTest::newRow("exactly the width") << PageValues{105, 105, 10, 10, 0, 0};
        // Landscape A4 is 210 mm high, so 150 + 100 is too much. On a portrait sheet the same
        // margins would leave 47 mm.
        QTest::newRow("taller than A4 landscape") << PageValues{10, 10, 150, 100, 1, 0};
    }
    void marginsLeaveNoRoom()
    {
        QFETCH(PageValues, page);
        Fixture fixture;
        fixture.setPage(page);
        CodeEdit *editor = fixture.focusedEditor(numbered(5));
        QVERIFY(editor);
        fixture.print(QStringLiteral("none.pdf"));
        QVERIFY(!QFileInfo::exists(fixture.pdfPath));
        // The margins are checked before the printer is asked for, so the dialog never opens.
        QCOMPARE(fixture.printerDialogs, 0);
        QCOMPARE(fixture.messageTexts(), QStringList{QStringLiteral("The margins leave no room on the page")});
        QCOMPARE(fixture.page(), page);

        // Starts at -1 so that the 0 expected below can only come from the preview itself.
        int shownPages = -1;
        fixture.answerDialog = [&shownPages](QDialog &dialog) {
            auto *preview = qobject_cast<PrintPreviewDialog *>(&dialog);
            if (!preview)
                return int(QDialog::Rejected);
            shownPages = preview->previewWidget()->printContext().printInterface->pageCount();
            // Grabbing renders the widget without showing it, so the drawing code runs once with a
            // page that has no body.
            preview->previewWidget()->resize(300, 400);
            preview->previewWidget()->grab();
            return int(QDialog::Rejected);
        };
        QVERIFY(QMetaObject::invokeMethod(objectOffering(&fixture.window, "printPreview()"), "printPreview"));
        QCOMPARE(fixture.dialogs, 1);
        QCOMPARE(shownPages, 0);
    }

    // The dialog shows the six settings; only OK stores what it holds.
    void pageSetup_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::newRow("accepted") << true;
        QTest::newRow("cancelled") << false;
    }
    void pageSetup()
    {
        QFETCH(bool, accept);
        Fixture fixture;
        // The margins all differ, so two fields mixed up in the dialog would show. Orientation and
        // size are not 0 either, so values never loaded would show too.
        const PageValues before = {11, 12, 13, 14, 1, 8};
        fixture.setPage(before);
        PageValues shown;
        QWidget *parent = nullptr;
        fixture.answerDialog = [&](QDialog &dialog) {
            auto *setup = qobject_cast<QTx::QPageSetupDialog *>(&dialog);
            if (!setup)
                return int(QDialog::Rejected);
            parent = setup->parentWidget();
            shown = {setup->leftMargin(), setup->rightMargin(), setup->topMargin(), setup->bottomMargin(),
                     setup->orientation(), setup->pageSize()};
            // The new values are entered in both rows, so the returned result is all that tells OK
            // from Cancel.
            setup->setLeftMargin(21);
            setup->setRightMargin(22);
            setup->setTopMargin(23);
            setup->setBottomMargin(24);
            setup->setOrientation(QPageLayout::Portrait);
            setup->setPageSize(2);
            return int(accept ? QDialog::Accepted : QDialog::Rejected);
        };
        QVERIFY(QMetaObject::invokeMethod(objectOffering(&fixture.window, "pageSetup()"), "pageSetup"));
        QCOMPARE(fixture.dialogs, 1);
        QCOMPARE(parent, static_cast<QWidget *>(&fixture.window));
        QCOMPARE(shown, before);
        // Portrait is 0 in QPageLayout, hence the 0 in the fifth place.
        QCOMPARE(fixture.page(), accept ? (PageValues{21, 22, 23, 24, 0, 2}) : before);
    }

    // A tool window that does not print itself, with no docking area above
    // it: no dialog, no message, no file.
    void nothingPrintableFocused()
    {
        Fixture fixture;
        // A direct child of the window, so no docking area lies between the two from which a
        // target could be taken.
        auto *tool = new QLineEdit(&fixture.window);
        tool->setGeometry(0, 0, 100, 20);
        tool->show();
        QVERIFY(fixture.focus(tool));
        QCOMPARE(fixture.printing->printTarget(), nullptr);
        fixture.print(QStringLiteral("nothing.pdf"));
        QVERIFY(QMetaObject::invokeMethod(objectOffering(&fixture.window, "printPreview()"), "printPreview"));
        QCOMPARE(fixture.printerDialogs, 0);
        QCOMPARE(fixture.dialogs, 0);
        QVERIFY(fixture.messageTexts().isEmpty());
        QVERIFY(!QFileInfo::exists(fixture.pdfPath));
    }

    // A focus inside a docking area that does not print itself prints the
    // area's active widget.
    void dockingAreaPrintsItsActiveWidget()
    {
        Fixture fixture;
        CodeEdit *editor = fixture.focusedEditor(numbered(4));
        QVERIFY(editor);
        WindowGroup *group = StudioWindow::windowGroupOf(editor);
        QVERIFY(group);
        // A precondition of the test: the group must already have the editor active, or the target
        // found through it would prove nothing.
        QCOMPARE(group->activeWidget(), static_cast<QWidget *>(editor));
        auto *field = new QLineEdit(group);
        // A child added to a parent already on screen stays hidden until shown, and a hidden
        // widget cannot take the focus.
        field->show();
        QVERIFY(fixture.focus(field));
        QCOMPARE(fixture.printing->printTarget(), static_cast<PrintInterface *>(editor));
        fixture.print(QStringLiteral("group.pdf"));
        QCOMPARE(fixture.printerDialogs, 1);
        QVERIFY(QFileInfo(fixture.pdfPath).isFile());
        QCOMPARE(fixture.messageTexts().constLast(), QStringLiteral("Printed"));
    }

    // The preview runs for the focused editor, on the page of the settings.
    void previewOfEditor()
    {
        Fixture fixture;
        CodeEdit *editor = fixture.focusedEditor(numbered(4));
        QVERIFY(editor);
        PrintInterface *previewed = nullptr;
        QString label;
        QWidget *parent = nullptr;
        fixture.answerDialog = [&](QDialog &dialog) {
            auto *preview = qobject_cast<PrintPreviewDialog *>(&dialog);
            if (!preview)
                return int(QDialog::Rejected);
            // The dialog is looked at only inside the runner, so what the checks need is copied
            // out to the locals.
            previewed = preview->previewWidget()->printContext().printInterface;
            label = preview->pageLabel()->text();
            parent = preview->parentWidget();
            return int(QDialog::Rejected);
        };
        QVERIFY(QMetaObject::invokeMethod(objectOffering(&fixture.window, "printPreview()"), "printPreview"));
        QCOMPARE(fixture.dialogs, 1);
        QCOMPARE(previewed, static_cast<PrintInterface *>(editor));
        QCOMPARE(parent, static_cast<QWidget *>(&fixture.window));
        // The four rows fit on one page, as a page holds more than ten in pdfPages().
        QCOMPARE(label, QStringLiteral("Page 1 of 1"));
        QCOMPARE(fixture.printerDialogs, 0);
    }
};

TESSARY_GUI_TEST_MAIN(PrintingTest)
#include "tst_printing.moc"
