// Property rows: the value column's text, the badges, sorting by the value
// column, the in-cell editor per type, the public-configuration question
// with real keystrokes and a real message box, the choice popup, and every
// keystroke stored and journalled.

#include "properties/fillpropertylistview.h"
#include "properties/propertylistview.h"
#include "properties/propertylistviewitem.h"
#include "project/propertychangelog.h"
#include "tests/framework/messageboxanswer.h"
#include "tests/guitest.h"
#include "tests/properties/propertytest.h"
#include "widgets/dialogs/studiodialog.h"
#include "widgets/itemviews/studiolistbox.h"

#include <QLineEdit>
#include <QPointer>
#include <QToolButton>

using propertytest::CorpusSolution;
using propertytest::RecordingHost;

namespace {

// Deletes objects whose deleteLater() is still pending, so that a QPointer to them reads null
// straight afterwards. dropDown() relies on this to show that a closed popup is really gone.
void flushDeletes()
{
    // A null receiver takes in every object with a deferred delete waiting. The event type has to
    // be named, because processEvents() by itself leaves such events queued when they were posted
    // at the current loop level.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// Hands a left-button event straight to the given widget. The position is in that widget's
// coordinates but may lie outside it, as in dropDown(), where a press over the button has to reach
// the popup.
void sendMouse(QWidget *widget, QEvent::Type type, QPoint pos)
{
    // The left button is given both as the one that changed and as the one held down, which is the
    // state during a press. sendEvent() delivers synchronously, so the event can live on the stack
    // and its effects are visible on return.
    QMouseEvent event(type, QPointF(pos), QPointF(widget->mapToGlobal(pos)), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// What a row offers while current: "line edit", "...", "drop-down".
QStringList editorsOf(PropertyListViewItem *row)
{
    QStringList editors;
    if (row->lineEdit())
        editors.append(QStringLiteral("line edit"));
    // Both kinds of button are a QToolButton, so the icon size tells them apart: the size of the
    // arrow image means a drop-down, and another size counts as "...". The line edit goes in
    // first, and the expected lists must keep that order, since QStringList compares by position.
    if (QToolButton *button = row->toolButton())
        editors.append(button->iconSize() == AdornedListViewItem::dropDownArrowImage().size()
                           ? QStringLiteral("drop-down")
                           : QStringLiteral("..."));
    // A row that offers no editor, such as a read-only one, gives an empty list.
    return editors;
}

} // namespace

// The test functions share one settings object and one loaded solution, and Qt Test runs them in
// the order of declaration. A function that sets a property in the corpus therefore reverts it at
// its end, or later functions would start from a changed value.
class TestPropertyRows : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<propertytest::Settings> m_settings;
    std::unique_ptr<CorpusSolution> m_corpus;

    // A shown list holding one row for each value, in value order.
    struct ShownList
    {
        // The rows read their values long after construction, so the values must outlive this
        // struct. Callers declare the value before the list, which makes the list go first at the
        // end of the function.
        PropertyListView view;
        // Plain pointers for access by index. The items are created with the view as their parent
        // and are not deleted here.
        QList<PropertyListViewItem *> rows;

        explicit ShownList(const QList<PropertyValue *> &values)
        {
            view.resize(600, 300);
            view.setSorting(-1);
            // Each new row is told to follow the one before it, and the first gets a null
            // predecessor. Sorting by column is switched off above so that this order stays and
            // rows.first() belongs to the first value.
            for (PropertyValue *value : values)
                rows.append(new PropertyListViewItem(&view, rows.isEmpty() ? nullptr : rows.last(), value, true));
            view.show();
        }
        // Returns false if the window does not appear in time, so callers wrap it in QVERIFY
        // before they send keys or clicks to the list.
        bool exposed() { return QTest::qWaitForWindowExposed(&view); }
    };

private Q_SLOTS:
    // Qt Test runs this once before the other functions. If a check fails here the test functions
    // are skipped, so they can use both members without testing them for null.
    void initTestCase()
    {
        m_settings = std::make_unique<propertytest::Settings>();
        QVERIFY(m_settings->isValid());
        m_corpus = std::make_unique<CorpusSolution>();
        QVERIFY2(m_corpus->failure().isEmpty(), qPrintable(m_corpus->failure()));
    }

    // Takes things down in the reverse order of initTestCase(): the corpus goes while the settings
    // still exist.
    void cleanupTestCase()
    {
        m_corpus.reset();
        m_settings.reset();
    }

    // Each row gives a stored text and how the value column shows it. The "none" flag says whether
    // the shown text stands for a missing value, which the text alone could not tell from a stored
    // word "None".
    void valueDisplay_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("raw");
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QString>("special");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("none");
        const int integer = PropertyClass::Integer;
        // Emptiness is decided before suffix and special value: although "bytes" and "Auto" are
        // both given, the result is plain "None".
        QTest::newRow("empty Integer") << integer << "" << "bytes" << "Auto" << "None" << true;
        QTest::newRow("empty String") << int(PropertyClass::String) << "" << "" << "" << "None" << true;
        // An empty list is a valid value, unlike an empty Integer or String, so it shows as blank
        // text with the flag off.
        QTest::newRow("empty StringList") << int(PropertyClass::StringList) << "" << "" << "" << "" << false;
        // An Integer is grouped in threes and the suffix follows after one space: 1234567 becomes
        // "1,234,567 bytes".
        QTest::newRow("seven digits") << integer << "1234567" << "bytes" << "" << "1,234,567 bytes" << false;
        // A range value keeps its stored form: -4096 has no thousands separator, in contrast to
        // the Integer above.
        QTest::newRow("negative range") << int(PropertyClass::IntegerRange) << "-4096" << "" << "" << "-4096"
                                        << false;
        // The special value replaces the number and its suffix together, giving "Auto" and not
        // "Auto bytes". Without a special value, as in the next row, zero is an ordinary number
        // and keeps its suffix.
        QTest::newRow("zero with special") << integer << "0" << "bytes" << "Auto" << "Auto" << false;
        QTest::newRow("zero without special") << integer << "0" << "bytes" << "" << "0 bytes" << false;
        QTest::newRow("hex as stored") << int(PropertyClass::IntegerHex) << "0x00100000" << "" << ""
                                       << "0x00100000" << false;
        // Zero is recognised by its numeric value and not by the text "0", so "0x0000" also gives
        // way to the special value.
        QTest::newRow("hex zero special") << int(PropertyClass::IntegerHex) << "0x0000" << "" << "Off" << "Off"
                                          << false;
        // Line feeds are dropped with nothing put in their place, so the two words run together.
        QTest::newRow("string without line feeds") << int(PropertyClass::String) << "first\nsecond\n" << "" << ""
                                                   << "firstsecond" << false;
        QTest::newRow("string with suffix") << int(PropertyClass::String) << "4" << "spaces" << "" << "4 spaces"
                                            << false;
        // The raw text has the comma-separated form of QFont::toString(): family, point size, and
        // further on the weight (75 for bold, 50 for normal) and the italic flag. The suffix "pt?"
        // must not appear, because the "pt" in the result belongs to the font format.
        QTest::newRow("font bold italic") << int(PropertyClass::Font) << "Courier,10,-1,5,75,1,0,0,0,0" << "pt?"
                                          << "" << "Courier, 10pt, Bold Italic" << false;
        QTest::newRow("fixed font bold") << int(PropertyClass::FixedPitchFont) << "Courier,12,-1,5,75,0,0,0,0,0"
                                         << "" << "" << "Courier, 12pt, Bold" << false;
        QTest::newRow("font italic") << int(PropertyClass::Font) << "Sans,9,-1,5,50,1,0,0,0,0" << "" << ""
                                     << "Sans, 9pt, Italic" << false;
        QTest::newRow("font plain") << int(PropertyClass::Font) << "Sans,9,-1,5,50,0,0,0,0,0" << "" << ""
                                    << "Sans, 9pt" << false;
        // The path is shown unexpanded and unquoted: the macro stays as written and the space adds
        // no quotes.
        QTest::newRow("path as typed") << int(PropertyClass::FileName) << "$(ProjectDir)/a b.ld" << "" << ""
                                       << "$(ProjectDir)/a b.ld" << false;
    }

    // displayValue() is static and takes just a value, so the formatting can be checked without a
    // view or a row.
    void valueDisplay()
    {
        QFETCH(int, type);
        QFETCH(QString, raw);
        QFETCH(QString, suffix);
        QFETCH(QString, special);
        QFETCH(QString, shown);
        QFETCH(bool, none);
        PropertyClass definition(QStringLiteral("Test/Value"), PropertyClass::Type(type), QStringLiteral("Page"),
                                 QStringLiteral("Group"), QStringLiteral("Value"), QStringLiteral("help"),
                                 QString(), 0);
        definition.setSuffix(suffix);
        definition.setSpecialValue(special);
        // The value is given the address of the definition, so the definition has to be complete
        // with suffix and special value and must live longer than the value.
        SimplePropertyValue value(&definition, raw);
        const PropertyListViewItem::ValueDisplay display = PropertyListViewItem::displayValue(value);
        QCOMPARE(display.text, shown);
        QCOMPARE(display.none, none);
    }

    // The columns say at which of two levels the property is set. The row looks at the project, so
    // a setting on the solution counts as inherited and one on the project as modified.
    void badges_data()
    {
        QTest::addColumn<bool>("onSolution");
        QTest::addColumn<bool>("onProject");
        QTest::addColumn<bool>("showBadges");
        QTest::addColumn<QString>("badge");
        QTest::newRow("default") << false << false << true << "";
        QTest::newRow("set here") << false << true << true << "modified";
        QTest::newRow("inherited") << true << false << true << "inherits";
        // With both levels set, both badges appear in one text, "modified" first and a semicolon
        // between them.
        QTest::newRow("added to inherited") << true << true << true << "modified;inherits";
        QTest::newRow("badges off") << true << true << false << "";
    }

    void badges()
    {
        QFETCH(bool, onSolution);
        QFETCH(bool, onProject);
        QFETCH(bool, showBadges);
        QFETCH(QString, badge);
        ProjectSystem *system = m_corpus->system();
        const QString configuration = QStringLiteral("Common");
        const PropertyClass *defines = m_corpus->property(QStringLiteral("c_preprocessor_definitions"));
        QVERIFY(defines);
        // Both levels are cleared first, so a data row depends on its own two flags and not on
        // what the corpus or an earlier row had set.
        system->revertPropertyValue(m_corpus->solution(), defines, configuration);
        system->revertPropertyValue(m_corpus->project(), defines, configuration);
        if (onSolution)
            system->setPropertyValue(m_corpus->solution(), defines, configuration, QStringLiteral("FROM_SOLUTION"));
        if (onProject)
            system->setPropertyValue(m_corpus->project(), defines, configuration, QStringLiteral("FROM_PROJECT"));
        auto value = m_corpus->value(m_corpus->project(), QStringLiteral("c_preprocessor_definitions"), configuration);
        PropertyListView view;
        auto *row = new PropertyListViewItem(&view, nullptr, value.get(), showBadges);
        // The badge belongs to the value column at index 0. The title column and the second index
        // must stay empty even when the property is both modified and inherited.
        QCOMPARE(row->badgeText(1, 0), badge);
        QCOMPARE(row->badgeText(0, 0), QString());
        QCOMPARE(row->badgeText(1, 1), QString());
        // The tip names the solution's setting, escaped for rich text.
        QCOMPARE(row->inheritsText().contains(QLatin1String("\"FROM_SOLUTION\" from solution in Common configuration")),
                 onSolution);
        system->revertPropertyValue(m_corpus->solution(), defines, configuration);
        system->revertPropertyValue(m_corpus->project(), defines, configuration);
    }

    // Value texts, configuration names and kind words go into the tip as
    // they were typed.
    void inheritsTextEscapes()
    {
        ProjectSystem *system = m_corpus->system();
        const PropertyClass *defines = m_corpus->property(QStringLiteral("c_preprocessor_definitions"));
        const QString common = QStringLiteral("Common");
        // The text holds angle brackets, an ampersand and quotes, so the next comparison covers
        // each of these escapes at once.
        system->setPropertyValue(m_corpus->solution(), defines, common, QStringLiteral("#include <x.h> & \"y\""));
        auto value = m_corpus->value(m_corpus->project(), QStringLiteral("c_preprocessor_definitions"), common);
        PropertyListView view;
        auto *row = new PropertyListViewItem(&view, nullptr, value.get(), true);
        // The quotes around the value are added by the tip and stay plain, while those inside the
        // value become &quot;. The entry ends with a line break tag.
        QCOMPARE(row->inheritsText(), QStringLiteral("\"#include &lt;x.h&gt; &amp; &quot;y&quot;\" from solution in "
                                                     "Common configuration<br/>"));
        system->revertPropertyValue(m_corpus->solution(), defines, common);
        // The same row now gives an empty tip, which shows that the text is worked out from the
        // model at each call and not kept from construction.
        QCOMPARE(row->inheritsText(), QString());
        // This value carries a definition and a text but no project element. With nothing to
        // inherit from, both tip and badge stay empty although the row was made with badges on.
        SimplePropertyValue plain(defines, QStringLiteral("X"));
        auto *plainRow = new PropertyListViewItem(&view, row, &plain, true);
        QCOMPARE(plainRow->inheritsText(), QString());
        QCOMPARE(plainRow->badgeText(1, 0), QString());
    }

    // Sorting by column 1 does not simply compare the shown texts: the project value that is set
    // must come before the one that is not.
    void sortByValueColumn()
    {
        ProjectSystem *system = m_corpus->system();
        const QString common = QStringLiteral("Common");
        const PropertyClass *quietly = m_corpus->property(QStringLiteral("build_quietly"));
        const PropertyClass *warnings = m_corpus->property(QStringLiteral("build_treat_warnings_as_errors"));
        system->setPropertyValue(m_corpus->project(), warnings, common, QStringLiteral("Yes"));
        auto setValue = m_corpus->value(m_corpus->project(), QStringLiteral("build_treat_warnings_as_errors"), common);
        auto unsetValue = m_corpus->value(m_corpus->project(), QStringLiteral("build_quietly"), common);
        // The expected order makes sense just for one set and one unset value, so both states are
        // checked first in case the corpus already sets build_quietly.
        QVERIFY(setValue->isSet());
        QVERIFY(!unsetValue->isSet());
        EnvironmentPropertyValue *zebra = m_settings->addString(QStringLiteral("Test/Zebra"), QStringLiteral("P"),
                                                                QStringLiteral("G"), QStringLiteral("Zebra"));
        EnvironmentPropertyValue *apple = m_settings->addString(QStringLiteral("Test/Apple"), QStringLiteral("P"),
                                                                QStringLiteral("G"), QStringLiteral("Apple"));
        PropertyListView view;
        // The values go in unset first and Zebra before Apple, so the expected order cannot come
        // from the order of insertion.
        for (PropertyValue *value : QList<PropertyValue *>{unsetValue.get(), setValue.get(), zebra, apple})
            new PropertyListViewItem(&view, nullptr, value, true);
        // Reads the titles from the view at each call, so it reflects whichever sorting was
        // applied last.
        const auto order = [&view] {
            QStringList titles;
            for (int i = 0; i < view.topLevelItemCount(); ++i)
                titles.append(view.topLevelItem(i)->text(0));
            return titles;
        };
        // The two environment values lead, in title order, followed by the set project value and
        // then the unset one.
        view.setSorting(1, true);
        QCOMPARE(order(), (QStringList{QStringLiteral("Apple"), QStringLiteral("Zebra"),
                                       warnings->shortDescription(), quietly->shortDescription()}));
        view.setSorting(0, true);
        QStringList byName = order();
        QCOMPARE(byName.first(), QStringLiteral("Apple"));
        // The corpus supplies two of the titles, so the expected order is worked out by sorting a
        // copy. The comparison is locale-aware, as a plain code point sort could order titles
        // differently.
        QStringList sorted = byName;
        std::sort(sorted.begin(), sorted.end(), [](const QString &a, const QString &b) {
            return a.localeAwareCompare(b) < 0;
        });
        QCOMPARE(byName, sorted);
        system->revertPropertyValue(m_corpus->project(), warnings, common);
    }

    // The last column lists what editorsOf() must find once the row is current. "hostDialogs"
    // makes the host claim the dialogs for all types.
    void editorPerType_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QStringList>("choices");
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<bool>("hostDialogs");
        QTest::addColumn<QStringList>("editors");
        const QStringList text{QStringLiteral("line edit"), QStringLiteral("...")};
        const QStringList dots{QStringLiteral("...")};
        const QStringList dropDown{QStringLiteral("drop-down")};
        const QStringList plain{QStringLiteral("A"), QStringLiteral("B")};
        // Choices in this form carry display texts of their own. That alone changes the editor:
        // the same Enumeration type gets a drop-down for plain choices and "..." for these.
        const QStringList shown{QStringLiteral("a~~First"), QStringLiteral("b~~Second")};
        QTest::newRow("IntegerHex") << int(PropertyClass::IntegerHex) << QStringList() << false << false << text;
        QTest::newRow("String") << int(PropertyClass::String) << QStringList() << false << false << text;
        QTest::newRow("FileName") << int(PropertyClass::FileName) << QStringList() << false << false << text;
        QTest::newRow("ProjFileName") << int(PropertyClass::ProjFileName) << QStringList() << false << false << text;
        QTest::newRow("DirPath") << int(PropertyClass::DirPath) << QStringList() << false << false << text;
        QTest::newRow("written file") << 18 << QStringList() << false << false << text;
        QTest::newRow("Boolean") << int(PropertyClass::Boolean) << QStringList() << false << false << dropDown;
        QTest::newRow("Enumeration") << int(PropertyClass::Enumeration) << plain << false << false << dropDown;
        QTest::newRow("Enumeration with display texts")
            << int(PropertyClass::Enumeration) << shown << false << false << dots;
        QTest::newRow("Integer") << int(PropertyClass::Integer) << QStringList() << false << false << dots;
        QTest::newRow("IntegerRange") << int(PropertyClass::IntegerRange) << QStringList() << false << false << dots;
        QTest::newRow("StringList") << int(PropertyClass::StringList) << QStringList() << false << false << dots;
        QTest::newRow("DirPathList") << int(PropertyClass::DirPathList) << QStringList() << false << false << dots;
        QTest::newRow("Color") << int(PropertyClass::Color) << QStringList() << false << false << dots;
        QTest::newRow("Font") << int(PropertyClass::Font) << QStringList() << false << false << dots;
        QTest::newRow("CommandLine") << int(PropertyClass::CommandLine) << QStringList() << false << false << dots;
        QTest::newRow("COMPort") << int(PropertyClass::COMPort) << QStringList() << false << false << dots;
        // A read-only value gets neither a line edit nor a button, although a String normally has
        // both.
        QTest::newRow("read-only String") << int(PropertyClass::String) << QStringList() << true << false
                                          << QStringList();
        // Once the host provides the dialog, "..." replaces the usual editor: String loses its
        // line edit, and Boolean in the next row loses its drop-down.
        QTest::newRow("String, window's dialog") << int(PropertyClass::String) << QStringList() << false << true
                                                 << dots;
        QTest::newRow("Boolean, window's dialog") << int(PropertyClass::Boolean) << QStringList() << false << true
                                                  << dots;
    }

    void editorPerType()
    {
        QFETCH(int, type);
        QFETCH(QStringList, choices);
        QFETCH(bool, readOnly);
        QFETCH(bool, hostDialogs);
        QFETCH(QStringList, editors);
        RecordingHost host;
        // Set before the list exists, because the row picks its editors when it becomes current.
        host.dialogsForAll = hostDialogs;
        // A definition with choices needs another constructor, which takes the list right after
        // the type and one more number at the end.
        auto definition = choices.isEmpty()
                              ? std::make_unique<PropertyClass>(QStringLiteral("Test/Typed"), PropertyClass::Type(type),
                                                                QStringLiteral("P"), QStringLiteral("G"),
                                                                QStringLiteral("Typed"), QString(), QString(), 0)
                              : std::make_unique<PropertyClass>(QStringLiteral("Test/Typed"), PropertyClass::Type(type),
                                                                choices, QStringLiteral("P"), QStringLiteral("G"),
                                                                QStringLiteral("Typed"), QString(), QString(), 0, 0);
        // Ownership of the definition moves into the settings here, so the test goes on with the
        // returned value.
        EnvironmentPropertyValue *value = m_settings->add(std::move(definition));
        value->setReadOnly(readOnly);
        ShownList list({value});
        QVERIFY(list.exposed());
        // Making the row current brings up its editors. Before that there would be nothing for
        // editorsOf() to find.
        list.view.setCurrentItem(list.rows.first());
        QCOMPARE(editorsOf(list.rows.first()), editors);
        // A double click opens the dialog only for editable values.
        QTest::mouseDClick(list.view.viewport(), Qt::LeftButton, {},
                           list.view.visualItemRect(list.rows.first()).topLeft() + QPoint(30, 3));
        // This holds for drop-down types too: their button offers a list, yet a double click still
        // reaches the host's dialog.
        QCOMPARE(host.calls.contains(QStringLiteral("edit")), !readOnly);
    }

    // The question before storing into a public configuration where the
    // element has no settings of its own, with real keystrokes.
    void publicConfigurationQuestion()
    {
        RecordingHost host;
        ProjectSystem *system = m_corpus->system();
        const QString configuration = m_corpus->publicConfiguration();
        // The question asks only where the element has no settings there.
        ProjectElement *element = m_corpus->project();
        // If the project already has settings in the public configuration no question would come,
        // so a folder or file takes its place. The check below stops the test if that one has
        // settings as well.
        if (element->configuration(configuration))
            element = m_corpus->folderOrFile();
        QVERIFY(element && !element->configuration(configuration));
        auto value = m_corpus->value(element, QStringLiteral("compilation_database_file"), configuration);
        const QString before = value->stringValue();
        ShownList list({value.get()});
        QVERIFY(list.exposed());
        list.view.setCurrentItem(list.rows.first());
        QLineEdit *edit = list.rows.first()->lineEdit();
        QVERIFY(edit);
        QCOMPARE(edit->text(), before);

        {
            // The answer has to be in place before the key is sent, since a modal box keeps
            // keyClick() from returning until it is closed.
            frameworktest::MessageBoxAnswer answer(StudioDialog::No);
            edit->setFocus();
            // End clears a selection and puts the cursor last, so a typed character is appended
            // and does not replace the text.
            QTest::keyClick(edit, Qt::Key_End);
            QTest::keyClick(edit, Qt::Key_X);
            QVERIFY(answer.answered());
            QCOMPARE(answer.heading(), QStringLiteral("Setting property in public configuration"));
            QVERIFY2(answer.text().contains(QStringLiteral("in the configuration <b>") + configuration.toHtmlEscaped()
                                            + QStringLiteral("</b> which is a public configuration.")),
                     qPrintable(answer.text()));
        }
        // "No" has to undo the keystroke everywhere: the line edit drops the "x", the model keeps
        // its value, and no settings are created for the element in that configuration.
        QCOMPARE(edit->text(), before);
        QCOMPARE(value->stringValue(), before);
        QVERIFY(!element->configuration(configuration));

        {
            frameworktest::MessageBoxAnswer answer(StudioDialog::Yes);
            QTest::keyClick(edit, Qt::Key_Y);
            QVERIFY(answer.answered());
        }
        QCOMPARE(value->stringValue(), before + QLatin1Char('y'));
        // The row remembers the configuration that was agreed to, so the next keystroke is stored
        // without another question.
        QCOMPARE(list.rows.first()->confirmedConfiguration(), configuration);
        {
            // Here no box may appear. The wait of 400 ms is longer than the 300 ms given to the
            // answer object, so a late box would still be noticed before the check.
            frameworktest::MessageBoxAnswer unexpected(StudioDialog::No, 300);
            QTest::keyClick(edit, Qt::Key_Z);
            QTest::qWait(400);
            QVERIFY(!unexpected.answered());
        }
        QCOMPARE(value->stringValue(), before + QStringLiteral("yz"));
        system->revertPropertyValue(element, value->propertyClass(), configuration);
    }

    // With the box's check box unticked the setting is off: "&Yes" answers
    // and the box does not show.
    void publicQuestionOff()
    {
        EnvironmentPropertyValue *check =
            m_settings->environment()->setting(QStringLiteral("Environment/Properties Windows/Public Setting Check"));
        QVERIFY(check);
        // The setting must start as on, or the missing box below would prove nothing.
        QVERIFY(check->booleanValue());
        check->setStringValue(QStringLiteral("No"));
        const QString configuration = m_corpus->publicConfiguration();
        ProjectElement *element = m_corpus->folderOrFile();
        QVERIFY(element && !element->configuration(configuration));
        auto value = m_corpus->value(element, QStringLiteral("compilation_database_file"), configuration);
        PropertyListView view;
        auto *row = new PropertyListViewItem(&view, nullptr, value.get(), true);
        frameworktest::MessageBoxAnswer unexpected(StudioDialog::No, 300);
        // setValue() reaches the question without a line edit, so the list need not be shown or
        // the row made current.
        row->setValue(QStringLiteral("quiet.json"));
        QTest::qWait(400);
        QVERIFY(!unexpected.answered());
        QCOMPARE(value->stringValue(), QStringLiteral("quiet.json"));
        // The setting is shared by the whole test class, so it is switched back on for the
        // functions that follow.
        check->setStringValue(QStringLiteral("Yes"));
        m_corpus->system()->revertPropertyValue(element, value->propertyClass(), configuration);
    }

    void neverAsks_data()
    {
        QTest::addColumn<QString>("where");
        // The text is used directly as the configuration name here, while "private" and "own" in
        // the next rows are keywords that neverAsks() turns into a real name.
        QTest::newRow("Common") << "Common";
        QTest::newRow("private configuration") << "private";
        QTest::newRow("element with own settings") << "own";
    }

    void neverAsks()
    {
        QFETCH(QString, where);
        ProjectSystem *system = m_corpus->system();
        ProjectElement *element = m_corpus->folderOrFile();
        QVERIFY(element);
        QString configuration = where;
        if (where == QLatin1String("private")) {
            configuration = m_corpus->privateConfiguration();
        } else if (where == QLatin1String("own")) {
            configuration = m_corpus->publicConfiguration();
            // Storing a different property gives the element settings of its own in the public
            // configuration. The property edited below stays untouched, so what silences the
            // question is the configuration and not an earlier value.
            system->setPropertyValue(element, m_corpus->property(QStringLiteral("build_quietly")), configuration,
                                     QStringLiteral("No"));
            QVERIFY(element->configuration(configuration));
        }
        auto value = m_corpus->value(element, QStringLiteral("compilation_database_file"), configuration);
        PropertyListView view;
        auto *row = new PropertyListViewItem(&view, nullptr, value.get(), true);
        frameworktest::MessageBoxAnswer unexpected(StudioDialog::No, 300);
        row->setValue(QStringLiteral("stored.json"));
        QTest::qWait(400);
        QVERIFY(!unexpected.answered());
        QCOMPARE(value->stringValue(), QStringLiteral("stored.json"));
        system->revertPropertyValue(element, value->propertyClass(), configuration);
    }

    // Each keystroke goes into the model at once and into the change log.
    void keystrokesStoredAndJournalled()
    {
        ProjectSystem *system = m_corpus->system();
        auto value = m_corpus->value(m_corpus->project(), QStringLiteral("compilation_database_file"),
                                     QStringLiteral("Common"));
        ShownList list({value.get()});
        QVERIFY(list.exposed());
        list.view.setCurrentItem(list.rows.first());
        QLineEdit *edit = list.rows.first()->lineEdit();
        QVERIFY(edit);
        edit->setFocus();
        // With everything selected the first key replaces the old text, so the value is exactly
        // "a" whatever the corpus had.
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_A);
        QCOMPARE(value->stringValue(), QStringLiteral("a"));
        QTest::keyClick(edit, Qt::Key_B);
        QCOMPARE(value->stringValue(), QStringLiteral("ab"));
        const PropertyChangeLog &log = system->propertyChangeLog();
        QVERIFY(!log.isEmpty());
        QCOMPARE(log.newest().property, value->propertyClass());
        QCOMPARE(log.newest().element, m_corpus->project());
        // The previous value "a" shows that the second key made its own entry, from "a" to "ab".
        // Had the keystrokes been merged, the text from before the typing would be found here.
        QCOMPARE(log.newest().previousValue, QStringLiteral("a"));
        system->revertPropertyValue(m_corpus->project(), value->propertyClass(), QStringLiteral("Common"));
    }

    // The editor dialog's text is stored on OK (through a clone of the
    // project value) and shown in the line edit; a cancelled dialog changes
    // nothing. Column 0 always shows the short title.
    void dialogEditing()
    {
        RecordingHost host;
        auto value = m_corpus->value(m_corpus->project(), QStringLiteral("compilation_database_file"),
                                     QStringLiteral("Common"));
        const QString before = value->stringValue();
        ShownList list({value.get()});
        QVERIFY(list.exposed());
        PropertyListViewItem *row = list.rows.first();
        list.view.setCurrentItem(row);
        QVERIFY(row->toolButton());
        // The host has no dialog text yet, which acts as a cancelled dialog: the call is recorded
        // and the value stays as it was.
        QTest::mouseClick(row->toolButton(), Qt::LeftButton);
        QCOMPARE(host.calls, QStringList{QStringLiteral("edit")});
        QCOMPARE(value->stringValue(), before);
        // From here on the host answers as if OK had been pressed with this text. The line edit is
        // checked too, because it was already open and has to be refreshed from the stored value.
        host.dialogText = QStringLiteral("$(ProjectDir)/db.json");
        QTest::mouseClick(row->toolButton(), Qt::LeftButton);
        QCOMPARE(value->stringValue(), QStringLiteral("$(ProjectDir)/db.json"));
        QCOMPARE(row->lineEdit()->text(), QStringLiteral("$(ProjectDir)/db.json"));
        const QString title = value->propertyClass()->shortDescription();
        // The title comes from the property's definition, so a text set on column 0 is ignored,
        // while column 1 accepts one.
        row->setText(0, QStringLiteral("renamed"));
        QCOMPARE(row->text(0), title);
        row->setText(1, QStringLiteral("kept"));
        QCOMPARE(row->text(1), QStringLiteral("kept"));
        m_corpus->system()->revertPropertyValue(m_corpus->project(), value->propertyClass(), QStringLiteral("Common"));
    }

    // A Boolean without choices of its own offers "No" and "Yes" with the
    // current one selected; the press that closes the popup over the button
    // does not open it again; choosing stores.
    void dropDown()
    {
        // The default is "Yes", so the popup must open with index 1 selected, and the later choice
        // of "No" is a real change.
        EnvironmentPropertyValue *flag = m_settings->add(std::make_unique<PropertyClass>(
            QStringLiteral("Test/Flag"), PropertyClass::Boolean, QStringLiteral("P"), QStringLiteral("G"),
            QStringLiteral("Flag"), QString(), QStringLiteral("Yes"), 0));
        ShownList list({flag});
        QVERIFY(list.exposed());
        PropertyListViewItem *row = list.rows.first();
        list.view.setCurrentItem(row);
        QToolButton *button = row->toolButton();
        QVERIFY(button);
        // The popup opens on the press and not on the release. The QPointer taken next turns null
        // by itself once the popup is deleted.
        QTest::mousePress(button, Qt::LeftButton);
        QPointer<StudioListBox> popup = row->choiceList();
        QVERIFY(popup);
        QCOMPARE(popup->count(), 2);
        QCOMPARE(popup->text(0), QStringLiteral("No"));
        QCOMPARE(popup->text(1), QStringLiteral("Yes"));
        QCOMPARE(popup->currentItem(), 1);
        // The centre of the button is translated through global coordinates into the popup's own.
        // The popup receives the press although the mouse is over the button, as happens with a
        // window that grabs the mouse.
        const QPoint overButton = button->mapToGlobal(button->rect().center());
        sendMouse(popup, QEvent::MouseButtonPress, popup->mapFromGlobal(overButton));
        // The row lets go of the popup at once, while the object itself lives on until
        // flushDeletes() runs its deferred delete.
        QVERIFY(!row->choiceList());
        // Stands for the same physical press arriving at the button after closing the popup. If it
        // opened the list again, a click on the button could not close it.
        QTest::mousePress(button, Qt::LeftButton);
        QTest::mouseRelease(button, Qt::LeftButton);
        QVERIFY(!row->choiceList());
        flushDeletes();
        QVERIFY(!popup);

        // Just that one press is swallowed: the next one opens a new popup.
        QTest::mousePress(button, Qt::LeftButton);
        popup = row->choiceList();
        QVERIFY(popup);
        popup->setCurrentItem(0);
        // Moving the selection to index 0 is not enough; Return makes the choice, which closes the
        // popup and stores "No".
        QTest::keyClick(popup, Qt::Key_Return);
        QVERIFY(!row->choiceList());
        QCOMPARE(flag->stringValue(), QStringLiteral("No"));
    }
};

// The class with Q_OBJECT is defined in this source file, so the generated moc code has to be
// included below it, where the full definition is known.
TESSARY_GUI_TEST_MAIN(TestPropertyRows)
#include "tst_propertyrows.moc"
