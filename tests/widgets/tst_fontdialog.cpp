/*
 * Checks a font dialog whose lists feed one another: a family fills the styles, a style fills the
 * sizes, and the outcome shows in the edits, the sample and currentFont(). The helpers edit() and
 * list() reach the widgets by object name, so the tests act on the same widgets as a user. Tests
 * of matching and row movement use a subclass with a fixed family list; those that need real
 * styles and sizes rely on one installed family, checked before the first test. The settings live
 * in a temporary directory for the whole run.
 */
#include "widgets/dialogs/fontdialog.h"

#include "settings/environment/environmentsettings.h"
#include "support/diagnosticlog.h"
#include "support/settings.h"
#include "tests/guitest.h"
#include "widgets/inputs/studiocombobox.h"
#include "widgets/inputs/studiolineedit.h"
#include "widgets/itemviews/studiolistbox.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGroupBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QString>
#include <QStringList>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

// Has to be installed, as its styles and sizes are used below. When it is missing initTestCase()
// fails, and Qt Test then runs none of the tests.
const QString mono = QStringLiteral("DejaVu Sans Mono");

// A dialog that lists the families it is given instead of the database's.
class ListedFontDialog : public FontDialog
{
public:
    // While the base constructor runs, the override below is not yet in effect and m_families does
    // not exist. The list is therefore filled again here, once both are in place.
    explicit ListedFontDialog(const QStringList &families) : m_families(families) { reloadFamilies(); }

protected:
    void updateFamilies() override { listFamilies(m_families); }

private:
    QStringList m_families;
};

StudioLineEdit *edit(const FontDialog &dialog, const char *which)
{
    // "family" gives the name "font-dialog-family-line-edit:flat". findChild() returns null for an
    // unknown name and the callers do not check, so the names here and in the dialog have to
    // change together.
    return dialog.findChild<StudioLineEdit *>(QStringLiteral("font-dialog-%1-line-edit:flat").arg(QLatin1String(which)));
}

StudioListBox *list(const FontDialog &dialog, const char *which)
{
    return dialog.findChild<StudioListBox *>(QStringLiteral("font-dialog-%1-list-box:flat").arg(QLatin1String(which)));
}

QString currentText(const StudioListBox *list)
{
    return list->text(list->currentItem());
}

// Exact comparison, case included; the first match counts. -1 means not listed, which one test
// expects for a size.
int rowOf(const StudioListBox *list, const QString &text)
{
    for (int i = 0; i < list->count(); ++i)
        if (list->text(i) == text)
            return i;
    return -1;
}

// Clicks a button of the dialog that exec() opens, from its event loop.
void clickWhenOpen(int position)
{
    // The timer fires in the next event loop to run, which is the one of exec(). So this has to be
    // called before the dialog is opened, as the opening call blocks. The position is copied,
    // because this function has returned by then.
    QTimer::singleShot(0, [position] {
        auto *dialog = qobject_cast<StudioDialog *>(QApplication::activeModalWidget());
        if (dialog)
            dialog->buttonAt(position)->click();
    });
}

} // namespace

class TestFontDialog : public QObject
{
    Q_OBJECT

private:
    // Declared before the settings, so that the directory is destroyed after the object whose
    // paths lie in it.
    QTemporaryDir m_directory;
    std::unique_ptr<EnvironmentSettings> m_settings;

private Q_SLOTS:
    void initTestCase()
    {
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        QVERIFY(m_directory.isValid());
        // Both paths lie in the temporary directory, so what the dialogs save stays apart from the
        // settings of the user running the tests.
        m_settings = std::make_unique<EnvironmentSettings>(false, m_directory.filePath(QStringLiteral("shared")),
                                                           m_directory.filePath(QStringLiteral("version")),
                                                           QStringList{QStringLiteral("UTF-8")});
        QVERIFY2(QFontDatabase::families().contains(mono), "DejaVu Sans Mono is missing (Debian fonts-dejavu-core)");
    }
    // Ends the settings while the directory still exists.
    void cleanupTestCase() { m_settings.reset(); }

    void roomyLayout()
    {
        // At its first size the lists show several rows, and the columns and
        // the groups under them keep a visible gap.
        FontDialog dialog(false, nullptr, "fonts", true);
        dialog.show();
        // Sizes and positions are final only once the window is shown and laid out.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // The position of a widget is relative to its parent. The lists and the group need not
        // share one, so they are brought to the coordinates of the dialog before they are
        // compared.
        const auto placed = [&dialog](const QWidget *widget) {
            return QRect(widget->mapTo(&dialog, QPoint(0, 0)), widget->size());
        };
        const QRect families = placed(list(dialog, "family"));
        const QRect styles = placed(list(dialog, "style"));
        // Found by its title; stays null when no group has it, hence the check before use.
        const QGroupBox *effects = nullptr;
        for (const QGroupBox *group : dialog.findChildren<QGroupBox *>())
            if (group->title() == QStringLiteral("Effects"))
                effects = group;
        QVERIFY(effects);
        // The lower bound follows the font: with lines of 16 pixels the list has to be at least
        // 128 high.
        const int rowHeight = QFontMetrics(list(dialog, "family")->font()).height();
        QVERIFY2(families.height() >= 8 * rowHeight, qPrintable(QString::number(families.height())));
        // QRect::right() is the last pixel inside, so touching widgets differ by 1. More than 10
        // thus means at least 10 free pixels, and more than 12 below means at least 12.
        QVERIFY2(styles.left() - families.right() > 10, qPrintable(QString::number(styles.left() - families.right())));
        QVERIFY2(placed(effects).top() - families.bottom() > 12,
                 qPrintable(QString::number(placed(effects).top() - families.bottom())));
    }

    void parsesFamilyNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("foundry");
        QTest::addColumn<QString>("family");
        // Both parts come back in lower case, which lets names be compared regardless of case.
        QTest::newRow("foundry-family") << QStringLiteral("Xyz-Mono") << QStringLiteral("xyz") << QStringLiteral("mono");
        QTest::newRow("family [foundry]") << QStringLiteral("Mono [Xyz]") << QStringLiteral("xyz")
                                          << QStringLiteral("mono");
        QTest::newRow("family[foundry]") << QStringLiteral("Mono[Xyz]") << QStringLiteral("xyz")
                                         << QStringLiteral("mono");
        QTest::newRow("family") << QStringLiteral("Mono") << QString() << QStringLiteral("mono");
        // Only the first hyphen separates; the later one stays in the family.
        QTest::newRow("first hyphen") << QStringLiteral("Mono-Bold-Italic") << QStringLiteral("mono")
                                      << QStringLiteral("bold-italic");
        // Brackets count only as a pair in the right order. Otherwise, as in this row and the
        // next, the whole name is the family and the foundry is empty.
        QTest::newRow("bracket left open") << QStringLiteral("Mono [Xyz") << QString() << QStringLiteral("mono [xyz");
        QTest::newRow("brackets reversed") << QStringLiteral("]x[") << QString() << QStringLiteral("]x[");
        QTest::newRow("empty") << QString() << QString() << QString();
    }
    void parsesFamilyNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, foundry);
        QFETCH(QString, family);
        // Filled beforehand, so that an output left unwritten is noticed, above all where an empty
        // text is expected.
        QString foundFoundry = QStringLiteral("stale");
        QString foundFamily = QStringLiteral("stale");
        parseFamilyName(name, foundFoundry, foundFamily);
        QCOMPARE(foundFoundry, foundry);
        QCOMPARE(foundFamily, family);
    }

    void selectsBestListedFamily_data()
    {
        QTest::addColumn<QStringList>("families");
        QTest::addColumn<QString>("wanted");
        QTest::addColumn<QString>("selected");
        const QString unlisted = QStringLiteral("Nowhere Sans");
        // Depends on the platform, so it is asked for rather than written down.
        const QString defaultFamily = QFont(unlisted).defaultFamily();
        const QString lastResort = QStringLiteral("Helvetica");
        // "Mono [Abc]" stands earlier and has the same family, but the entry with the right
        // foundry wins. In the next row that entry is missing and the other foundry is taken.
        QTest::newRow("exact, any case") << QStringList{QStringLiteral("Alpha"), QStringLiteral("Mono [Abc]"),
                                                         QStringLiteral("Mono [Xyz]"), QStringLiteral("Omega")}
                                         << QStringLiteral("MONO [XYZ]") << QStringLiteral("Mono [Xyz]");
        QTest::newRow("other foundry") << QStringList{QStringLiteral("Alpha"), QStringLiteral("Mono [Abc]")}
                                       << QStringLiteral("Mono [Xyz]") << QStringLiteral("Mono [Abc]");
        // If the two were equal, the rows below could not tell the default family from the last
        // resort. A failure here leaves the function before they are added.
        QVERIFY(defaultFamily.compare(lastResort, Qt::CaseInsensitive) != 0);
        // This row and the next differ only in the order of the two families, which shows that the
        // default family wins by rank and not by position.
        QTest::newRow("default family") << QStringList{QStringLiteral("Alpha"), lastResort, defaultFamily}
                                        << unlisted << defaultFamily;
        QTest::newRow("default family first") << QStringList{QStringLiteral("Alpha"), defaultFamily, lastResort}
                                              << unlisted << defaultFamily;
        QTest::newRow("last resort") << QStringList{QStringLiteral("Alpha"), lastResort} << unlisted << lastResort;
        // With neither the wanted family nor a substitute in the list, its first entry is taken.
        QTest::newRow("first entry") << QStringList{QStringLiteral("Alpha"), QStringLiteral("Beta")} << unlisted
                                     << QStringLiteral("Alpha");
        QTest::newRow("current before") << QStringList{QStringLiteral("Alpha"), QStringLiteral("Beta")}
                                        << QStringLiteral("alpha") << QStringLiteral("Alpha");
    }
    void selectsBestListedFamily()
    {
        QFETCH(QStringList, families);
        QFETCH(QString, wanted);
        QFETCH(QString, selected);
        ListedFontDialog dialog(families);
        QCOMPARE(dialog.familyNames(), families);
        // Emptied so that the text checked at the end must have been written by selectFont(), also
        // when the selected row does not change.
        edit(dialog, "family")->clear();
        QFont font;
        font.setFamily(wanted);
        dialog.selectFont(font);
        StudioListBox *families_ = list(dialog, "family");
        QCOMPARE(families_->count(), families.size());
        QCOMPARE(currentText(families_), selected);
        // The cascade ran, even for the row that was current before.
        QCOMPARE(edit(dialog, "family")->text(), selected);
    }

    void highlightOutsideTheFamiliesDoesNothing()
    {
        // With round brackets outside, this line would declare a function instead of an object.
        ListedFontDialog empty{QStringList()};
        const QString shown = edit(empty, "family")->text();
        empty.selectFont(QFont(mono, 10));
        QCOMPARE(list(empty, "family")->count(), 0);
        QCOMPARE(edit(empty, "family")->text(), shown);

        ListedFontDialog dialog({QStringLiteral("Alpha")});
        // The only row is 0, so 1 is the first index past the end; -1 is what a list without a
        // current row reports.
        dialog.familyHighlighted(1);
        dialog.familyHighlighted(-1);
        QCOMPARE(edit(dialog, "family")->text(), QStringLiteral("Alpha"));
    }

    void familyWithoutStylesWarns_data()
    {
        QTest::addColumn<int>("mask");
        QTest::addColumn<QString>("logged");
        // The two masks differ only in the bit 0x02: 0x13 has it and lets the warning through,
        // 0x11 lacks it.
        QTest::newRow("warnings on") << 0x13
                                     << QStringLiteral("warning: FontDialog::updateStyles: Internal error, no styles for "
                                                       "family \"Nowhere Mono\" with script \"Any\"\n");
        QTest::newRow("warnings off") << 0x11 << QString();
    }
    void familyWithoutStylesWarns()
    {
        QFETCH(int, mask);
        QFETCH(QString, logged);
        // Built before the log is directed to the file, so that messages from its construction
        // cannot join the single line expected.
        ListedFontDialog dialog({QStringLiteral("Nowhere Mono")});
        QTemporaryDir directory;
        // setLogFile() is given a bare pointer, so the bytes are held in a variable that lives
        // until the log has been reset.
        const QByteArray path = QFile::encodeName(directory.filePath(QStringLiteral("log.txt")));
        resetLog();
        setLogFile(path.constData());
        setLogMask(mask);
        dialog.selectFont(QFont(QStringLiteral("Nowhere Mono")));
        // Text still buffered has to reach the file before it is read.
        logFlush();
        resetLog();
        QFile file(QFile::decodeName(path));
        // A file that cannot be opened counts as empty, so with warnings off it does not matter
        // whether one was created.
        const QString text = file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QString();
        QCOMPARE(text, logged);
        // No styles means no sizes either, as the sizes are filled from a style.
        QCOMPARE(list(dialog, "style")->count(), 0);
        QCOMPARE(list(dialog, "size")->count(), 0);
    }

    void unlistedSizeIsKept()
    {
        FontDialog dialog;
        // 13 lies between the listed sizes 12 and 14. The list can only mark the next larger row,
        // 14, while the edit and the font keep 13.
        dialog.selectFont(QFont(mono, 13));
        StudioListBox *sizes = list(dialog, "size");
        QVERIFY(rowOf(sizes, QStringLiteral("12")) >= 0);
        QVERIFY(rowOf(sizes, QStringLiteral("14")) >= 0);
        QCOMPARE(rowOf(sizes, QStringLiteral("13")), -1);
        QCOMPARE(currentText(sizes), QStringLiteral("14"));
        QCOMPARE(edit(dialog, "size")->text(), QStringLiteral("13"));
        QCOMPARE(currentText(list(dialog, "family")), mono);
        const QFont font = dialog.currentFont();
        QCOMPARE(font.family(), mono);
        QCOMPARE(font.pointSize(), 13);
    }

    void typedSizes_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("pointSize");
        QTest::addColumn<bool>("sampled");
        QTest::newRow("number") << QStringLiteral("20") << 20 << true;
        // Text that is no number leaves the size at 13 and reports nothing. Zero and negative
        // numbers, further down, are numbers: they give 12 and are reported.
        QTest::newRow("letters") << QStringLiteral("abc") << 13 << false;
        QTest::newRow("empty") << QString() << 13 << false;
        QTest::newRow("zero") << QStringLiteral("0") << 12 << true;
        QTest::newRow("negative") << QStringLiteral("-5") << 12 << true;
    }
    void typedSizes()
    {
        QFETCH(QString, typed);
        QFETCH(int, pointSize);
        QFETCH(bool, sampled);
        FontDialog dialog;
        dialog.selectFont(QFont(mono, 13));
        StudioListBox *sizes = list(dialog, "size");
        // The row of 14, chosen for the unlisted 13; typing must not move it.
        const int sizeRow = sizes->currentItem();
        // Connected after selectFont(), so that only signals caused by the typed text are counted.
        QSignalSpy highlighted(&dialog, &FontDialog::fontHighlighted);
        edit(dialog, "size")->setText(typed);
        QCOMPARE(dialog.currentFont().pointSize(), pointSize);
        QCOMPARE(highlighted.isEmpty(), !sampled);
        if (sampled)
            QCOMPARE(highlighted.last().at(0).value<QFont>().pointSize(), pointSize);
        // The list stays where it was.
        QCOMPARE(sizes->currentItem(), sizeRow);
    }

    void typedFamilyChangesNothing()
    {
        FontDialog dialog;
        dialog.selectFont(QFont(mono, 10));
        StudioLineEdit *family = edit(dialog, "family");
        family->clear();
        // The keys arrive one by one, so the edit passes through several beginnings of family
        // names. None of them, nor the full name, may move the list.
        QTest::keyClicks(family, QStringLiteral("DejaVu Serif"));
        QCOMPARE(family->text(), QStringLiteral("DejaVu Serif"));
        QCOMPARE(currentText(list(dialog, "family")), mono);
        QCOMPARE(dialog.currentFont().family(), mono);
    }

    void keysInTheFamilyEdit_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("rowStep");
        QTest::addColumn<int>("cursorStep");
        // Up and Down are meant for the list although the edit receives them; Left and Right stay
        // with the cursor of the edit.
        QTest::newRow("down") << int(Qt::Key_Down) << 1 << 0;
        QTest::newRow("up") << int(Qt::Key_Up) << -1 << 0;
        QTest::newRow("left") << int(Qt::Key_Left) << 0 << -1;
        QTest::newRow("right") << int(Qt::Key_Right) << 0 << 1;
    }
    void keysInTheFamilyEdit()
    {
        QFETCH(int, key);
        QFETCH(int, rowStep);
        QFETCH(int, cursorStep);
        // The wanted family stands in the middle, so that a step up and a step down both have a
        // row to go to.
        ListedFontDialog dialog({QStringLiteral("DejaVu Sans"), mono, QStringLiteral("DejaVu Serif")});
        dialog.selectFont(QFont(mono, 10));
        StudioLineEdit *family = edit(dialog, "family");
        StudioListBox *families = list(dialog, "family");
        QCOMPARE(families->currentItem(), 1);
        // Position 3 leaves room on both sides: Left must give 2 and Right 4.
        family->setCursorPosition(3);
        QTest::keyClick(family, Qt::Key(key));
        QCOMPARE(families->currentItem(), 1 + rowStep);
        // When the row moves, the edit gets a new text, and its old cursor position no longer
        // means anything.
        if (rowStep == 0)
            QCOMPARE(family->cursorPosition(), 3 + cursorStep);
        const QString now = families->text(1 + rowStep);
        // The cascade follows a moved list: the edit, styles and font.
        QCOMPARE(family->text(), now);
        QCOMPARE(dialog.currentFont().family(), now);
        QCOMPARE(list(dialog, "style")->count(), QFontDatabase::styles(now).size());
    }

    void pressInAListFocusesItsEdit_data()
    {
        QTest::addColumn<QString>("which");
        // The family is left out, because its edit has the focus from the start and a click could
        // not show a change.
        QTest::newRow("style") << QStringLiteral("style");
        QTest::newRow("size") << QStringLiteral("size");
    }
    void pressInAListFocusesItsEdit()
    {
        QFETCH(QString, which);
        FontDialog dialog;
        dialog.selectFont(QFont(mono, 10));
        dialog.show();
        // hasFocus() is true only in the active window, so the dialog has to be made active first.
        QApplication::setActiveWindow(&dialog);
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QTRY_VERIFY(edit(dialog, "family")->hasFocus());
        StudioListBox *target = list(dialog, qPrintable(which));
        // The call names QListWidget to get the item object that visualItemRect() needs. The
        // rectangle is in viewport coordinates, and so the click goes to the viewport.
        const QRect row = target->visualItemRect(target->QListWidget::item(1));
        QTest::mouseClick(target->viewport(), Qt::LeftButton, {}, row.center());
        StudioLineEdit *focused = edit(dialog, qPrintable(which));
        QTRY_VERIFY(focused->hasFocus());
        // The style selects the whole text of an edit that gains the focus.
        QVERIFY(!focused->text().isEmpty());
        QCOMPARE(focused->selectedText(), focused->text());
        QCOMPARE(target->currentItem(), 1);
    }

    void styleChangeKeepsOrRaisesSize_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("size");
        QTest::newRow("listed") << QStringLiteral("12") << QStringLiteral("12");
        // selectFont() keeps an unlisted size, but a change of style moves it to a listed one: 13
        // becomes 14, in the edit and the font as well.
        QTest::newRow("next larger") << QStringLiteral("13") << QStringLiteral("14");
        // No listed size reaches 500, so the largest is taken. It depends on the font; the empty
        // text tells the test to read it from the last row.
        QTest::newRow("largest") << QStringLiteral("500") << QString();
    }
    void styleChangeKeepsOrRaisesSize()
    {
        QFETCH(QString, typed);
        QFETCH(QString, size);
        FontDialog dialog;
        dialog.selectFont(QFont(mono, 10));
        edit(dialog, "size")->setText(typed);
        StudioListBox *styles = list(dialog, "style");
        const int bold = rowOf(styles, QStringLiteral("Bold"));
        QVERIFY(bold >= 0);
        // If Bold were already current, setting it below would change nothing and the sizes would
        // not be filled again.
        QVERIFY(styles->currentItem() != bold);
        styles->setCurrentItem(bold);
        QCOMPARE(edit(dialog, "style")->text(), QStringLiteral("Bold"));
        StudioListBox *sizes = list(dialog, "size");
        const QString expected = size.isEmpty() ? sizes->text(sizes->count() - 1) : size;
        QCOMPARE(currentText(sizes), expected);
        QCOMPARE(edit(dialog, "size")->text(), expected);
        QCOMPARE(dialog.currentFont().pointSize(), expected.toInt());
        QVERIFY(dialog.currentFont().bold());
    }

    void scriptChangeShowsItsSample_data()
    {
        QTest::addColumn<int>("system");
        // The number of the writing system is also its row in the combo, which the test checks by
        // comparing the row's text with the system's name.
        QTest::newRow("greek") << int(QFontDatabase::Greek);
        QTest::newRow("cyrillic") << int(QFontDatabase::Cyrillic);
        QTest::newRow("any") << int(QFontDatabase::Any);
    }
    void scriptChangeShowsItsSample()
    {
        QFETCH(int, system);
        FontDialog dialog;
        dialog.selectFont(QFont(mono, 11));
        StudioListBox *styles = list(dialog, "style");
        // Chosen so that the checks at the end can show that the style survives a change of
        // script.
        styles->setCurrentItem(rowOf(styles, QStringLiteral("Bold")));
        auto *scripts = dialog.findChild<StudioComboBox *>(QStringLiteral("font-dialog-encoding-combo:flat"));
        QVERIFY(scripts);
        QCOMPARE(scripts->count(), 34);
        QCOMPARE(scripts->itemText(system), QFontDatabase::writingSystemName(QFontDatabase::WritingSystem(system)));
        scripts->setCurrentIndex(system);
        // setCurrentIndex() does not emit activated(), which stands for a choice by the user, so
        // the signal is sent by hand.
        Q_EMIT scripts->activated(system);
        auto *sample = dialog.findChild<QLineEdit *>(QStringLiteral("r/w sample text"));
        QCOMPARE(sample->text(), QFontDatabase::writingSystemSample(QFontDatabase::WritingSystem(system)));
        QCOMPARE(currentText(styles), QStringLiteral("Bold"));
        QCOMPARE(dialog.currentFont().pointSize(), 11);
    }

    void chooseFontAnswers_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<bool>("accepted");
        // The number is the position of the button: 0 confirms, 1 cancels.
        QTest::newRow("ok") << 0 << true;
        QTest::newRow("cancel") << 1 << false;
    }
    void chooseFontAnswers()
    {
        QFETCH(int, button);
        QFETCH(bool, accepted);
        // An unlisted size and an effect, both of which have to pass through the dialog unchanged.
        QFont initial(mono, 13);
        initial.setUnderline(true);
        // Starts as the opposite of the expected answer, so chooseFont() has to write it in both
        // cases.
        bool ok = !accepted;
        clickWhenOpen(button);
        const QFont result = FontDialog::chooseFont(&ok, initial, true);
        QCOMPARE(ok, accepted);
        QCOMPARE(result.family(), mono);
        QCOMPARE(result.pointSize(), 13);
        QVERIFY(result.underline());
        // Cancelling must return the very font passed in. After OK only family, size and underline
        // are compared, since the dialog puts that font together itself.
        if (!accepted)
            QCOMPARE(result, initial);
    }

    void fixedPitchOnlyListsNoProportionalFamily()
    {
        FontDialog dialog(true);
        const QStringList families = dialog.familyNames();
        QVERIFY(families.contains(mono));
        QVERIFY(!families.contains(QStringLiteral("DejaVu Sans")));
        QVERIFY(!families.contains(QStringLiteral("DejaVu Serif")));
        // Shows that DejaVu Serif is installed. Otherwise its absence from the first dialog would
        // prove nothing.
        FontDialog all(false);
        QVERIFY(all.familyNames().contains(QStringLiteral("DejaVu Serif")));
    }

    void okButton_data()
    {
        QTest::addColumn<bool>("modal");
        QTest::newRow("modal") << true;
        QTest::newRow("not modal") << false;
    }
    void okButton()
    {
        QFETCH(bool, modal);
        const QString key = QStringLiteral("Environment/Font Dialog/Geometry");
        // Emptied first, so that the geometry found at the end must have been saved by this
        // dialog.
        m_settings->settingsStore(1)->setValue(key, QString());
        FontDialog dialog(false, nullptr, "fonts", modal);
        // The dialog counts as modal for Qt in both rows; the argument decides what OK does, as
        // checked below.
        QVERIFY(dialog.isModal());
        dialog.selectFont(QFont(mono, 12));
        dialog.show();
        QSignalSpy selected(&dialog, &FontDialog::fontSelected);
        QPushButton *ok = dialog.buttonAt(0);
        QCOMPARE(ok->text(), QStringLiteral("OK"));
        QCOMPARE(ok->width(), 80);
        ok->click();
        QCOMPARE(selected.size(), 1);
        QCOMPARE(selected.at(0).at(0).value<QFont>().family(), mono);
        // OK reports the font in both cases but closes only the modal dialog. The other stays
        // open, and its result is still Rejected, the value before any answer.
        QCOMPARE(dialog.isVisible(), !modal);
        QCOMPARE(dialog.result(), modal ? int(QDialog::Accepted) : int(QDialog::Rejected));
        // Closes the dialog that stayed open. In the modal case it is hidden already and the click
        // must change nothing. In neither case may a second font be reported.
        dialog.buttonAt(1)->click();
        QVERIFY(!dialog.isVisible());
        QCOMPARE(selected.size(), 1);
        QVERIFY(!m_settings->settingsStore(1)->value(key).isEmpty());
    }
};

TESSARY_GUI_TEST_MAIN(TestFontDialog)
#include "tst_fontdialog.moc"
