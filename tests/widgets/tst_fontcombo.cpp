/*
 * Drives a font combo box through its calls, signals and popup, and compares the rows, the recent
 * section, the edit text and the selected font after the steps. The combo tests start from eight
 * made-up family names, so that row numbers can be worked out by hand; the last test lets the
 * combo list the installed fonts and compares them with fc-list. The acceptor tests follow a
 * property round: text goes into a value, the editor shows it, accept() writes it back and
 * fontSetting() reads the result. Beyond the application style set at the start the tests share no
 * changing state, so one can run alone.
 */
#include "widgets/inputs/fontcombo.h"

#include "project/propertyclass.h"
#include "project/propertyvalue.h"
#include "support/gui/fontsetting.h"
#include "tests/guitest.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QFont>
#include <QImage>
#include <QLineEdit>
#include <QPalette>
#include <QProcess>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QStyleFactory>
#include <QTest>

#include <algorithm>
#include <memory>

namespace {

// In a fresh combo the row number is the position of the letter: row 3 is D Mono. An active recent
// section shifts this by its length. The fonts need not be installed, as QFont::family() returns
// the requested name even when another font is drawn.
const QStringList eightFamilies{QStringLiteral("A Mono"), QStringLiteral("B Mono"), QStringLiteral("C Mono"),
                                QStringLiteral("D Mono"), QStringLiteral("E Mono"), QStringLiteral("F Mono"),
                                QStringLiteral("G Mono"), QStringLiteral("H Mono")};

// The texts of the rows marked recent, in row order; empty when a recent row
// follows a row that is not one (the section must stand at the top).
QStringList recentRows(const FontCombo &combo)
{
    // A broken row order or a foreign row gives a one-entry list with a marker text. No expected
    // list contains such a text, so the comparison fails and prints what was wrong.
    QStringList rows;
    bool inSection = true;
    for (int i = 0; i < combo.count(); ++i) {
        const FontListItem *row = combo.fontItem(i);
        if (!row)
            return {QStringLiteral("<not a font row>")};
        if (row->isRecent() && !inSection)
            return {QStringLiteral("<recent row below the section>")};
        // Turns false at the first ordinary row and stays false, so a later recent row is caught
        // by the check above.
        inSection = inSection && row->isRecent();
        if (row->isRecent())
            rows.append(row->family());
    }
    return rows;
}

// The rows marked as the last recent one.
QList<int> separatorRows(const FontCombo &combo)
{
    // A list rather than one index, so that a missing mark and a second mark both show up in a
    // comparison. The rows are used without a null check; the tests call recentRows() first, which
    // reports a row that is no font row.
    QList<int> rows;
    for (int i = 0; i < combo.count(); ++i)
        if (combo.fontItem(i)->isLastRecent())
            rows.append(i);
    return rows;
}

// The value under test is given a raw pointer to this definition. The tests keep the result in a
// local declared before the value, so that it is destroyed after the value and the acceptor.
std::unique_ptr<PropertyClass> fontDefinition(const QString &defaultText)
{
    // The default text counts only where the value has no text of its own; the acceptor and
    // fontSetting() tests vary the two separately.
    return std::make_unique<PropertyClass>(QStringLiteral("Text Editor/Font"), PropertyClass::FixedPitchFont,
                                           QString(), QString(), QString(), QString(), defaultText, 0);
}

} // namespace

// Qt Test calls the private slots in order of declaration. A slot ending in _data fills a table,
// and the slot of the same name without the ending runs once for each row of it.
class TestFontCombo : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // A fixed style, because the tests compare row heights and pixel colours, which would
        // otherwise follow the desktop's style.
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    }

    void startsWithoutRecentRows()
    {
        FontCombo combo(eightFamilies, nullptr, "fonts");
        QCOMPARE(combo.count(), eightFamilies.size());
        QCOMPARE(recentRows(combo), QStringList());
        QCOMPARE(separatorRows(combo), QList<int>());
        QCOMPARE(combo.fontItem(3)->family(), QStringLiteral("D Mono"));
        // The drawing test counts on this height: it looks for lines at fixed pixel positions
        // inside a row of 20.
        QCOMPARE(combo.fontItem(3)->height(combo.listBox()), 20);
        // Filling makes no fonts.
        QVERIFY(!combo.fontItem(3)->font());
        QVERIFY(combo.isEditable());
        // With another policy Return in the edit could add the typed text as a row of its own and
        // shift the rows below it.
        QCOMPARE(combo.insertPolicy(), QComboBox::NoInsert);
        QCOMPARE(combo.maxVisibleItems(), 12);
        QCOMPARE(combo.focusPolicy(), Qt::TabFocus);
        QVERIFY(combo.completer());
        QCOMPARE(combo.view()->width(), 270);
    }

    void activations_data()
    {
        QTest::addColumn<QList<int>>("rows");
        QTest::addColumn<QStringList>("recent");
        // Rows count from the top, recent section included.
        QTest::newRow("one") << QList<int>{1} << QStringList{QStringLiteral("B Mono")};
        // A, then B (row 1 + 1 recent), C (2 + 2), ... G (6 + 6).
        QTest::newRow("seven keep six") << QList<int>{0, 2, 4, 6, 8, 10, 12}
                                        << QStringList{QStringLiteral("G Mono"), QStringLiteral("F Mono"),
                                                       QStringLiteral("E Mono"), QStringLiteral("D Mono"),
                                                       QStringLiteral("C Mono"), QStringLiteral("B Mono")};
        // A, B, then the recent row of A.
        QTest::newRow("recent moves up") << QList<int>{0, 2, 1}
                                         << QStringList{QStringLiteral("A Mono"), QStringLiteral("B Mono")};
        // D Mono is row 3 at first. Once it is also the recent row 0, the ordinary D Mono is row
        // 4. Activating that one names the same family again and must not add a second recent row.
        QTest::newRow("same twice") << QList<int>{3, 4}
                                    << QStringList{QStringLiteral("D Mono")};
    }
    void activations()
    {
        QFETCH(QList<int>, rows);
        QFETCH(QStringList, recent);
        FontCombo combo(eightFamilies, nullptr, "fonts");
        // The spies are connected before the loop, since they record only what is emitted after
        // their creation.
        QSignalSpy families(&combo, &FontCombo::familySelected);
        QSignalSpy fonts(&combo, &FontCombo::fontSelected);
        QSignalSpy highlighted(&combo, &QComboBox::highlighted);
        for (int row : rows)
            combo.fontActivated(row);
        // Rows moving in the closed popup highlight nothing.
        QCOMPARE(highlighted.size(), 0);
        // The remembered list and the rows shown are compared separately, because they can differ:
        // setFonts() keeps the first and drops the second.
        QCOMPARE(combo.recentFonts(), recent);
        QCOMPARE(recentRows(combo), recent);
        // The mark sits on the last recent row: row 5 for six families, row 0 for a single one.
        QCOMPARE(separatorRows(combo), QList<int>{int(recent.size() - 1)});
        // A recent family is shown twice, in the section and at its ordinary place, so six recent
        // families make 8 + 6 = 14 rows.
        QCOMPARE(combo.count(), eightFamilies.size() + recent.size());
        // The activated family moves to the front, so the current row is 0 whichever row was
        // activated.
        QCOMPARE(combo.currentIndex(), 0);
        QCOMPARE(combo.currentText(), recent.first());
        // One signal of each kind per activation, even when the family stays the same: "same
        // twice" expects two.
        QCOMPARE(families.size(), rows.size());
        QCOMPARE(fonts.size(), rows.size());
        QCOMPARE(families.last().at(0).toString(), recent.first());
        QCOMPARE(fonts.last().at(0).value<QFont>().family(), recent.first());
    }

    void activationOutsideTheListDoesNothing()
    {
        FontCombo combo(eightFamilies, nullptr, "fonts");
        QSignalSpy families(&combo, &FontCombo::familySelected);
        combo.fontActivated(-1);
        // count() is the first index past the end, here 8, and so the nearest invalid one.
        combo.fontActivated(combo.count());
        QCOMPARE(families.size(), 0);
        QCOMPARE(combo.recentFonts(), QStringList());
    }

    void givenRecentListIsShownWhole()
    {
        FontCombo combo(eightFamilies, nullptr, "fonts");
        const QStringList given = eightFamilies;
        // A list set from outside is not cut to six, as it is when activations fill it. Eight
        // recent rows put the mark on row 7.
        combo.setRecentFonts(given);
        QCOMPARE(recentRows(combo), given);
        QCOMPARE(separatorRows(combo), QList<int>{7});
        combo.setRecentFonts({});
        QCOMPARE(recentRows(combo), QStringList());
        QCOMPARE(combo.count(), eightFamilies.size());
    }

    void setFontsDropsRecentRows()
    {
        FontCombo combo(eightFamilies, nullptr, "fonts");
        combo.fontActivated(2);
        // The new families replace the whole content, recent rows included, which leaves two rows.
        combo.setFonts({QStringLiteral("X Mono"), QStringLiteral("Y Mono")});
        QCOMPARE(combo.count(), 2);
        QCOMPARE(recentRows(combo), QStringList());
        // Kept, and back with the next update.
        QCOMPARE(combo.recentFonts(), QStringList{QStringLiteral("C Mono")});
        // With no recent section shown, row 1 is Y Mono. The update puts it in front of the
        // remembered C Mono, which comes back although it is not among the new families.
        combo.fontActivated(1);
        QCOMPARE(recentRows(combo), (QStringList{QStringLiteral("Y Mono"), QStringLiteral("C Mono")}));
    }

    void activationChangesOnlyTheFamily()
    {
        FontCombo combo(eightFamilies, nullptr, "fonts");
        // Family, size and both attributes differ from what a plain font of the activated row
        // would have, so a font built anew from the row would be noticed.
        QFont selected(QStringLiteral("DejaVu Sans"), 14);
        selected.setBold(true);
        selected.setItalic(true);
        combo.setSelectedFont(selected);
        // Row 4 is E Mono. The recent row added at the top then pushes it down to row 5, which is
        // why the checks below look at rows 5 and 0.
        combo.fontActivated(4);
        const QFont result = combo.selectedFont();
        QCOMPARE(result.family(), QStringLiteral("E Mono"));
        QCOMPARE(result.pointSize(), 14);
        QVERIFY(result.bold());
        QVERIFY(result.italic());
        // The row activated made its font; the new recent row has none yet.
        QVERIFY(combo.fontItem(5)->font());
        QVERIFY(!combo.fontItem(0)->font());
    }

    void doubleLineBelowRecentRows()
    {
        FontCombo combo(eightFamilies, nullptr, "fonts");
        // A single recent row is also the last one, so the double line belongs to row 0.
        combo.fontActivated(1);
        combo.show();
        combo.showPopup();
        QTRY_VERIFY(combo.view()->isVisible());
        QWidget *viewport = combo.view()->viewport();
        QCOMPARE(combo.view()->visualRect(combo.model()->index(0, 0)).height(), 20);
        const QImage image = viewport->grab().toImage();
        const QColor mid = combo.listBox()->palette().color(QPalette::Mid);
        const QColor base = combo.listBox()->palette().color(QPalette::Base);
        // Row 0 is current (and so highlighted); the lines are drawn over it.
        for (int x : {1, 100, viewport->width() - 2}) {
            // Points near both edges and in between show that the lines cross the whole row.
            GUITEST_VERIFY_COLOR(image, QPoint(x, 19), mid, 8);
            GUITEST_VERIFY_COLOR(image, QPoint(x, 17), mid, 8);
        }
        // No line below the ordinary rows.
        GUITEST_VERIFY_COLOR(image, QPoint(viewport->width() - 2, 39), base, 8);
        combo.hidePopup();
    }

    void keysFollowedByTheEditMouseNot()
    {
        FontCombo combo(eightFamilies, nullptr, "fonts");
        // A text that is no family, so that a change of the edit can only come from the
        // highlighting under test.
        combo.setEditText(QStringLiteral("typed"));
        combo.show();
        combo.showPopup();
        QTRY_VERIFY(combo.view()->isVisible());
        QSignalSpy highlighted(&combo, &QComboBox::highlighted);
        // The starting row is read rather than assumed; the key has to move it by exactly one.
        const int start = combo.view()->currentIndex().row();
        QTest::keyClick(combo.view(), Qt::Key_Down);
        QCOMPARE(highlighted.size(), 1);
        const int afterKey = combo.view()->currentIndex().row();
        QCOMPARE(afterKey, start + 1);
        QCOMPARE(combo.lineEdit()->text(), eightFamilies.at(afterKey));
        // A row has no font after filling; the one reached by the key must have its font by now.
        QVERIFY(combo.fontItem(afterKey)->font());

        QWidget *viewport = combo.view()->viewport();
        // Nothing is recent yet, so row 5 is F Mono. The popup may show 12 rows and there are
        // eight, so this one is in view without scrolling.
        const QRect row5 = combo.view()->visualRect(combo.model()->index(5, 0));
        QTest::mouseMove(viewport, row5.center());
        // The move reaches the view through the event loop, hence the waiting comparison.
        QTRY_COMPARE(combo.view()->currentIndex().row(), 5);
        QVERIFY(highlighted.size() >= 2);
        // The pointer changed the highlighted row and the signal came, yet the edit still holds
        // the family chosen by key. Only the activation below replaces it.
        QCOMPARE(combo.lineEdit()->text(), eightFamilies.at(afterKey));

        // Return in the popup activates the row under the pointer.
        QTest::keyClick(combo.view(), Qt::Key_Return);
        QCOMPARE(combo.recentFonts(), QStringList{eightFamilies.at(5)});
        QCOMPARE(combo.lineEdit()->text(), eightFamilies.at(5));
    }

    void browseFont_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("recent");
        // The length of the list is also the expected number of family signals: one when
        // confirmed, none when cancelled.
        QTest::newRow("confirmed") << int(QDialog::Accepted) << QStringList{QStringLiteral("DejaVu Sans Mono")};
        QTest::newRow("cancelled") << int(QDialog::Rejected) << QStringList();
    }
    void browseFont()
    {
        QFETCH(int, answer);
        QFETCH(QStringList, recent);
        FontCombo combo(eightFamilies, nullptr, "fonts");
        combo.setSelectedFont(QFont(QStringLiteral("DejaVu Sans Mono"), 11));
        QSignalSpy families(&combo, &FontCombo::familySelected);
        // Has to exist before browseFont(), which returns only when the dialog has been answered.
        guitest::ModalAnswer modal(answer);
        combo.browseFont();
        QVERIFY(modal.answered());
        QCOMPARE(combo.recentFonts(), recent);
        QCOMPARE(families.size(), recent.size());
        // The family is the same in both cases, since the dialog is confirmed unchanged. The
        // recent list and the signal count tell the two answers apart.
        QCOMPARE(combo.selectedFont().family(), QStringLiteral("DejaVu Sans Mono"));
    }

    void acceptorShowsAndStores_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("defaultText");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("shownSize");
        QTest::addColumn<QString>("storedFamily");
        const QString mono = QStringLiteral("DejaVu Sans Mono");
        // -1: whatever size the toolkit gives the fallback font.
        QTest::newRow("nothing stored") << QString() << QString() << QStringLiteral("Courier New,courier") << -1
                                        << QStringLiteral("Courier New");
        // The columns are the value's own text, the default text of its definition, the edit text
        // and size expected in the editor, and the family expected after accept(). With nothing
        // stored the edit shows two names, of which the first alone is stored.
        QTest::newRow("value") << QFont(mono, 11).toString() << QString() << mono << 11 << mono;
        QTest::newRow("default text") << QString() << QFont(QStringLiteral("Other Mono"), 14).toString()
                                      << QStringLiteral("Other Mono") << 14 << QStringLiteral("Other Mono");
        // Both texts are set and the value's own one wins: size 9, not 14.
        QTest::newRow("value before default") << QFont(mono, 9).toString()
                                              << QFont(QStringLiteral("Other Mono"), 14).toString() << mono << 9
                                              << mono;
        // The spin box limits the size to 6 to 36, so 48 becomes 36 and, in the next row, 4
        // becomes 6. accept() stores the limited size.
        QTest::newRow("too large") << QFont(mono, 48).toString() << QString() << mono << 36 << mono;
        QTest::newRow("too small") << QFont(mono, 4).toString() << QString() << mono << 6 << mono;
    }
    void acceptorShowsAndStores()
    {
        QFETCH(QString, text);
        QFETCH(QString, defaultText);
        QFETCH(QString, shown);
        QFETCH(int, shownSize);
        QFETCH(QString, storedFamily);
        const auto definition = fontDefinition(defaultText);
        SimplePropertyValue value(definition.get(), text);
        FontComboPropertyAcceptor acceptor(nullptr, &value);
        QCOMPARE(acceptor.combo()->currentText(), shown);
        if (shownSize > 0)
            QCOMPARE(acceptor.sizeSpinBox()->value(), shownSize);
        QCOMPARE(acceptor.sizeSpinBox()->minimum(), 6);
        QCOMPARE(acceptor.sizeSpinBox()->maximum(), 36);
        QCOMPARE(acceptor.sizeSpinBox()->suffix(), QStringLiteral(" pt"));

        acceptor.accept();
        // No row expects this family, and 3 is below the smallest size of the spin box, so a value
        // left without text would fail the comparisons.
        const QFont stored = fontSetting(value, QFont(QStringLiteral("Nothing Stored"), 3));
        QCOMPARE(stored.family(), storedFamily);
        QCOMPARE(stored.pointSize(), acceptor.sizeSpinBox()->value());
        QVERIFY(!stored.bold());
        QVERIFY(!stored.italic());
    }

    void acceptorStoresTypedFamily()
    {
        const auto definition = fontDefinition(QString());
        SimplePropertyValue value(definition.get(), QFont(QStringLiteral("DejaVu Sans Mono"), 10).toString());
        FontComboPropertyAcceptor acceptor(nullptr, &value);
        // The edit alone changes and no row is activated, so accept() has to take the family from
        // the text and not from the current row.
        acceptor.combo()->lineEdit()->setText(QStringLiteral("My Own Mono"));
        acceptor.sizeSpinBox()->setValue(17);
        acceptor.accept();
        const QFont stored = fontSetting(value, QFont());
        QCOMPARE(stored.family(), QStringLiteral("My Own Mono"));
        QCOMPARE(stored.pointSize(), 17);
    }

    void acceptorWithoutValueChangesNothing()
    {
        // Without a value the editor still works and shows the fallback family; accept() then has
        // nothing to write to and leaves the chosen size standing.
        FontComboPropertyAcceptor acceptor(nullptr, nullptr);
        QCOMPARE(acceptor.propertyValue(), nullptr);
        QCOMPARE(acceptor.combo()->currentText(), FontComboPropertyAcceptor::fallbackFamilyText());
        acceptor.sizeSpinBox()->setValue(20);
        acceptor.accept();
        QCOMPARE(acceptor.propertyValue(), nullptr);
        QCOMPARE(acceptor.sizeSpinBox()->value(), 20);
    }

    void fontSettingReadsAndWrites_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("defaultText");
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("size");
        // The rows follow the order of lookup: the value's own text, then the default text, then
        // the font passed by the caller.
        QTest::newRow("own text") << QStringLiteral("Alpha,11") << QStringLiteral("Beta,12")
                                  << QStringLiteral("Alpha") << 11;
        QTest::newRow("default text") << QString() << QStringLiteral("Beta,12") << QStringLiteral("Beta") << 12;
        QTest::newRow("fallback") << QString() << QString() << QStringLiteral("Fallback") << 7;
    }
    void fontSettingReadsAndWrites()
    {
        QFETCH(QString, text);
        QFETCH(QString, defaultText);
        QFETCH(QString, family);
        QFETCH(int, size);
        const auto definition = fontDefinition(defaultText);
        SimplePropertyValue value(definition.get(), text);
        const QFont font = fontSetting(value, QFont(QStringLiteral("Fallback"), 7));
        QCOMPARE(font.family(), family);
        QCOMPARE(font.pointSize(), size);
        // Writing stores the full form of QFont::toString(), so a short text such as "Alpha,11" is
        // replaced by a longer one for the same font. In the last row the fallback itself is
        // written.
        setFontSetting(value, font);
        QCOMPARE(value.propertyValue(), font.toString());
    }

    // Debian's fontconfig tells the fixed-pitch families: one line per
    // family, its other names after commas (one of them counts).
    void listsExactlyFixedPitchFamilies()
    {
        const QString fcList = QStandardPaths::findExecutable(QStringLiteral("fc-list"));
        REQUIRE_TOOL(fcList, "fc-list", "fontconfig");
        QProcess process;
        process.start(fcList, {QStringLiteral(":spacing=mono"), QStringLiteral("family")});
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.exitCode(), 0);
        QList<QStringList> monoFamilies;
        // "Foo Mono,Foo Mono Light" becomes one entry with two names. The line break at the end of
        // the output leaves an empty last line, which gives no names and is dropped.
        for (const QString &line : QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'))) {
            QStringList names;
            for (const QString &name : line.split(QLatin1Char(',')))
                if (!name.trimmed().isEmpty())
                    names.append(name.trimmed());
            if (!names.isEmpty())
                monoFamilies.append(names);
        }
        // Guards the loop below, which would pass without checking anything if fc-list returned no
        // families.
        QVERIFY2(monoFamilies.contains(QStringList{QStringLiteral("DejaVu Sans Mono")}),
                 "fc-list does not know DejaVu Sans Mono (Debian fonts-dejavu-core)");

        FontCombo combo(nullptr, "fonts");
        QStringList listed;
        for (int i = 0; i < combo.count(); ++i)
            listed.append(combo.fontItem(i)->family());
        for (const QStringList &names : std::as_const(monoFamilies)) {
            // One of the names is enough, as the combo need not list a family under all of its
            // names.
            const bool found = std::any_of(names.begin(), names.end(),
                                           [&](const QString &name) { return listed.contains(name); });
            QVERIFY2(found, qPrintable(names.join(QLatin1Char(',')) + QStringLiteral(" is not listed")));
        }
        // The other direction is sampled with two families that are not fixed pitch.
        for (const QString &proportional : {QStringLiteral("DejaVu Sans"), QStringLiteral("DejaVu Serif")})
            QVERIFY2(!listed.contains(proportional), qPrintable(proportional));
    }
};

TESSARY_GUI_TEST_MAIN(TestFontCombo)
#include "tst_fontcombo.moc"
