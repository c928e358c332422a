/*
 * Checks property definitions and the values attached to them through Qt Test, mostly by comparing
 * texts: what goes in as a string, number, bool, list or XML element, and what the accessors give
 * back. Tables in the _data functions feed the test function of the same name one row at a time. A
 * value is built from a raw pointer to its definition, so the tests create the definition first
 * and keep it alive longer than the value. Two pieces of state are global, the string provider and
 * the log, and both have to be put back before another test runs.
 */
#include "project/propertyclass.h"
#include "project/propertyvalue.h"
#include "project/stringprovider.h"
#include "support/diagnosticlog.h"

#include <QDomDocument>
#include <QTemporaryDir>
#include <QTest>
#include <QPointer>

#include <memory>
#include <vector>

using Type = PropertyClass::Type;
// Lets the enum travel inside a QVariant, which is how addColumn and QFETCH store row data. The
// macro has to stand at global scope, outside the unnamed namespace below. The alias Type is the
// same type, so this one declaration covers it too.
Q_DECLARE_METATYPE(PropertyClass::Type)

namespace {

// A definition of the given type with the given choices (through setChoices).
std::unique_ptr<PropertyClass> definition(Type type, const QStringList &choices = {}, int maximum = 0,
                                          const QString &defaultValue = QString())
{
    // The fixed texts here are part of what other tests expect: "key" appears in the log lines of
    // warnings, "Title" and "Help" in searchText, and "Help" in simpleValueFlagsAndClone. Changing
    // one means changing those expectations too.
    auto result = std::make_unique<PropertyClass>(QStringLiteral("key"), type, QStringLiteral("Page"),
                                                  QStringLiteral("Group"), QStringLiteral("Title"),
                                                  QStringLiteral("Help"), defaultValue, 0);
    // Runs after the constructor, with an empty list when the caller gives no choices. For a
    // Boolean that leaves choiceValues() empty while choices() still answers No and Yes, as
    // setBool checks.
    result->setChoices(choices);
    result->setMaximum(maximum);
    return result;
}

// Parses the text into the caller's document and returns its root element. The document is a
// parameter so that the tree behind the element lives in the caller's scope, for as long as the
// definition is being built from it.
QDomElement parseElement(const QString &xml, QDomDocument &document)
{
    // The explicit conversion accepts both forms of setContent: the one returning a plain bool and
    // the one in newer Qt releases returning a result object that converts only explicitly.
    const bool parsed = bool(document.setContent(xml));
    Q_ASSERT(parsed);
    return document.documentElement();
}

// An in-memory string table. A key that isn't in the map gives a null string, which is how
// stringTable gets the case of a name without entries.
class TableProvider : public StringProvider
{
public:
    QMap<QString, QString> texts;
    QString string(const QString &key) const override { return texts.value(key); }
};

// Counts destructions so that list ownership can be observed.
class CountedValue : public SimplePropertyValue
{
public:
    // The counter belongs to the test and is shared by several values, so it must be declared
    // before them and outlive the last one.
    CountedValue(const PropertyClass *definition, int *destroyed)
        : SimplePropertyValue(definition), m_destroyed(destroyed)
    {
    }
    ~CountedValue() override { ++*m_destroyed; }

private:
    int *m_destroyed;
};

} // namespace

// Qt Test runs the private slots in the order they are declared and calls a slot whose name ends
// in _data first, to fill the table for its partner. A new data-driven test therefore needs both
// slots, with matching names.
class TestPropertyClass : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Called by Qt Test after each test function and each data row. stringTable registers a
    // provider that lives on its own stack, so without this reset the global pointer would dangle
    // and later definitions would look up texts through it.
    void cleanup() { StringProvider::setInstance(nullptr); }

    void textRoundTrip_data();
    void textRoundTrip();
    void booleanValue_data();
    void booleanValue();
    void intValue_data();
    void intValue();
    void setInt_data();
    void setInt();
    void setBool();
    void hexText_data();
    void hexText();
    void setChoices_data();
    void setChoices();
    void normalise_data();
    void normalise();
    void normaliseSequence_data();
    void normaliseSequence();
    void typeNames_data();
    void typeNames();
    void xmlConstructor_data();
    void xmlConstructor();
    void xmlNumbersAndChoices();
    void listEscaping_data();
    void listEscaping();
    void listDefault();
    void constructors();
    void copyConstructor();
    void stringTableWithoutProvider();
    void stringTable();
    void optionFlags();
    void searchText();
    void staticLongDescription_data();
    void staticLongDescription();
    void projectPropertyClass();
    void genericPropertyClass();
    void simpleValueFlagsAndClone();
    void toggle();
    void colorTexts_data();
    void colorTexts();
    void listOwnership();
    void attachmentDeleted();
    void warnings_data();
    void warnings();
};

// The texts are stored verbatim whatever the type. The list row holds an escaped separator, the
// command line has quotes and the enumeration text isn't among the choices, and none of these may
// be rewritten or rejected on the way through.
void TestPropertyClass::textRoundTrip_data()
{
    QTest::addColumn<Type>("type");
    QTest::addColumn<QString>("text");
    QTest::newRow("String") << PropertyClass::String << "any text; with \\ and $(macro)";
    QTest::newRow("FileName") << PropertyClass::FileName << "$(ProjectDir)/src/main.c";
    QTest::newRow("ProjFileName") << PropertyClass::ProjFileName << "app.kwp";
    QTest::newRow("StringList") << PropertyClass::StringList << "a\\;b;c";
    QTest::newRow("DirPath") << PropertyClass::DirPath << "/opt/tools";
    QTest::newRow("DirPathList") << PropertyClass::DirPathList << "/a;/b";
    QTest::newRow("Color") << PropertyClass::Color << "#80ff0000";
    QTest::newRow("Font") << PropertyClass::Font << "Sans,10,-1,5,50,0,0,0,0,0";
    QTest::newRow("FixedPitchFont") << PropertyClass::FixedPitchFont << "Monospace,9";
    QTest::newRow("Custom") << PropertyClass::Custom << "custom";
    QTest::newRow("JavaScript") << PropertyClass::JavaScript << "reset();";
    QTest::newRow("CommandLine") << PropertyClass::CommandLine << "gcc -c \"a b.c\"";
    QTest::newRow("COMPort") << PropertyClass::COMPort << "/dev/ttyUSB0";
    QTest::newRow("Integer") << PropertyClass::Integer << "-12";
    QTest::newRow("IntegerHex") << PropertyClass::IntegerHex << "0x20000000";
    QTest::newRow("Enumeration free text") << PropertyClass::Enumeration << "not a choice";
}

void TestPropertyClass::textRoundTrip()
{
    QFETCH(Type, type);
    QFETCH(QString, text);
    const auto def = definition(type);
    SimplePropertyValue value(def.get());
    value.setPropertyValue(text);
    QCOMPARE(value.propertyValue(), text);
    QCOMPARE(value.stringValue(), text);
    // The setter for a narrow string also ignores the type: even the Integer and Color rows end up
    // holding "ascii".
    value.setStringValue("ascii");
    QCOMPARE(value.propertyValue(), QStringLiteral("ascii"));
}

// A text is first looked up in the choices, where position 0 means false and position 1 means
// true. Otherwise the text itself decides, without regard to case: yes, true and 1 count as true,
// and the other texts tried here as false.
void TestPropertyClass::booleanValue_data()
{
    QTest::addColumn<Type>("type");
    QTest::addColumn<QStringList>("choices");
    QTest::addColumn<QString>("defaultValue");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("expected");

    const QStringList none;
    QTest::newRow("Yes by position") << PropertyClass::Boolean << none << "" << "Yes" << true;
    QTest::newRow("No by position") << PropertyClass::Boolean << none << "" << "No" << false;
    // "YES" differs from the choice "Yes" in case, so it isn't found by position. The text test
    // makes it true.
    QTest::newRow("YES by lower case") << PropertyClass::Boolean << none << "" << "YES" << true;
    QTest::newRow("True") << PropertyClass::Boolean << none << "" << "True" << true;
    QTest::newRow("1") << PropertyClass::Boolean << none << "" << "1" << true;
    QTest::newRow("0") << PropertyClass::Boolean << none << "" << "0" << false;
    QTest::newRow("no") << PropertyClass::Boolean << none << "" << "no" << false;
    QTest::newRow("empty takes default No") << PropertyClass::Boolean << none << "" << "" << false;
    // An empty text is replaced by the definition's default before it is judged. With the default
    // "Yes" it is found at position 1 and gives true; without a given default a Boolean has "No"
    // and gives false.
    QTest::newRow("empty takes default Yes") << PropertyClass::Boolean << none << "Yes" << "" << true;
    QTest::newRow("own choices position 1") << PropertyClass::Boolean << QStringList{"Off", "On"} << "" << "On"
                                            << true;
    QTest::newRow("own choices position 0") << PropertyClass::Boolean << QStringList{"Off", "On"} << "" << "Off"
                                            << false;
    // "yes" is found at position 2, which is neither false nor true by position, so the text test
    // has to settle it.
    QTest::newRow("later position falls to text test")
        << PropertyClass::Enumeration << QStringList{"a", "b", "yes"} << "" << "yes" << true;
    QTest::newRow("enumeration position 1") << PropertyClass::Enumeration << QStringList{"a", "b"} << "" << "b"
                                            << true;
    QTest::newRow("string yes") << PropertyClass::String << none << "" << "yes" << true;
    // "on" is not one of the accepted words. It counts as true in the row with the choices Off and
    // On only because it stands at position 1 there.
    QTest::newRow("string other") << PropertyClass::String << none << "" << "on" << false;
}

void TestPropertyClass::booleanValue()
{
    QFETCH(Type, type);
    QFETCH(QStringList, choices);
    QFETCH(QString, defaultValue);
    QFETCH(QString, text);
    const auto def = definition(type, choices, 0, defaultValue);
    const SimplePropertyValue value(def.get(), text);
    QTEST(value.booleanValue(), "expected");
}

// Types with choices give the position of the text, and 0 when it is absent, so 0 alone doesn't
// tell the first choice from an unknown one. The other types parse the text as a C integer.
void TestPropertyClass::intValue_data()
{
    QTest::addColumn<Type>("type");
    QTest::addColumn<QStringList>("choices");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("expected");

    const QStringList abc{"a", "b", "c"};
    QTest::newRow("enumeration b") << PropertyClass::Enumeration << abc << "b" << 1;
    QTest::newRow("enumeration absent") << PropertyClass::Enumeration << abc << "x" << 0;
    QTest::newRow("boolean Yes") << PropertyClass::Boolean << QStringList() << "Yes" << 1;
    QTest::newRow("boolean No") << PropertyClass::Boolean << QStringList() << "No" << 0;
    QTest::newRow("hex") << PropertyClass::Integer << QStringList() << "0x1F" << 31;
    // A leading 0 selects base 8, so "010" is 8. For the same reason "09" below is malformed and
    // gives 0, not 9.
    QTest::newRow("octal") << PropertyClass::Integer << QStringList() << "010" << 8;
    // The whole text has to be a number. Digits followed by other characters give 0, not the
    // leading 12.
    QTest::newRow("trailing junk") << PropertyClass::Integer << QStringList() << "12abc" << 0;
    QTest::newRow("negative") << PropertyClass::IntegerRange << QStringList() << "-42" << -42;
    QTest::newRow("binary is not C") << PropertyClass::Integer << QStringList() << "0b11" << 0;
    QTest::newRow("bad octal") << PropertyClass::Integer << QStringList() << "09" << 0;
    // 0xE000E000 is above the largest int but fits in 32 bits, so its bit pattern is kept and
    // reads as -536813568. 0x100000000 in the row after next needs a 33rd bit and gives 0 instead
    // of being cut.
    QTest::newRow("high address wraps") << PropertyClass::IntegerHex << QStringList() << "0xE000E000"
                                        << int(0xE000E000u);
    QTest::newRow("too large") << PropertyClass::IntegerHex << QStringList() << "0x100000000" << 0;
    QTest::newRow("zero") << PropertyClass::Integer << QStringList() << "0" << 0;
    // Number parsing isn't limited to the integer types: a String holding "17" also reads as 17.
    QTest::newRow("string number") << PropertyClass::String << QStringList() << "17" << 17;
}

void TestPropertyClass::intValue()
{
    QFETCH(Type, type);
    QFETCH(QStringList, choices);
    QFETCH(QString, text);
    const auto def = definition(type, choices);
    const SimplePropertyValue value(def.get(), text);
    QTEST(value.intValue(), "expected");
}

// Each value starts out as "before", so a row can tell a text that was cleared (expected "") from
// one that was left alone (expected "before").
void TestPropertyClass::setInt_data()
{
    QTest::addColumn<Type>("type");
    QTest::addColumn<QStringList>("choices");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("expected");

    const QStringList abc{"a", "b", "c"};
    QTest::newRow("boolean 1") << PropertyClass::Boolean << QStringList() << 0 << 1 << "Yes";
    QTest::newRow("boolean 0") << PropertyClass::Boolean << QStringList() << 0 << 0 << "No";
    // A Boolean has positions 0 and 1 only. Position 2 empties the text, as -1 does for the
    // enumeration below, and the old text doesn't survive.
    QTest::newRow("boolean out of range") << PropertyClass::Boolean << QStringList() << 0 << 2 << "";
    QTest::newRow("enumeration 2") << PropertyClass::Enumeration << abc << 0 << 2 << "c";
    QTest::newRow("enumeration -1") << PropertyClass::Enumeration << abc << 0 << -1 << "";
    QTest::newRow("integer") << PropertyClass::Integer << QStringList() << 0 << -7 << "-7";
    QTest::newRow("range") << PropertyClass::IntegerRange << QStringList() << 0 << 300 << "300";
    // The maximum sets the width: 0xFFFF has four hex digits, so 5 becomes 0x0005. A maximum of 0
    // asks for one digit, giving 0x5.
    QTest::newRow("hex padded") << PropertyClass::IntegerHex << QStringList() << 0xFFFF << 5 << "0x0005";
    QTest::newRow("hex maximum 0") << PropertyClass::IntegerHex << QStringList() << 0 << 5 << "0x5";
    QTest::newRow("hex not cut") << PropertyClass::IntegerHex << QStringList() << 0xFF << 0x12345 << "0x12345";
    // The value and the maximum are both taken as unsigned 32-bit numbers here. -1 becomes
    // 0xffffffff with eight digits, and no minus sign is written.
    QTest::newRow("hex negative as unsigned") << PropertyClass::IntegerHex << QStringList() << -1 << -1
                                              << "0xffffffff";
    QTest::newRow("string keeps text") << PropertyClass::String << QStringList() << 0 << 5 << "before";
}

void TestPropertyClass::setInt()
{
    QFETCH(Type, type);
    QFETCH(QStringList, choices);
    QFETCH(int, maximum);
    QFETCH(int, n);
    const auto def = definition(type, choices, maximum);
    SimplePropertyValue value(def.get(), QStringLiteral("before"));
    value.setValue(n);
    QTEST(value.propertyValue(), "expected");
}

void TestPropertyClass::setBool()
{
    const auto boolean = definition(PropertyClass::Boolean);
    // definition() passed an empty default, so this "No" was put in by the constructor. The
    // Boolean constructed from XML in xmlConstructor keeps an empty default instead.
    QCOMPARE(boolean->defaultValue(), QStringLiteral("No"));
    QCOMPARE(boolean->choices(), QStringList({"No", "Yes"}));
    // The built-in No and Yes come from choices() alone. The stored list stays empty, so code
    // reading choiceValues() must not expect to find them there.
    QVERIFY(boolean->choiceValues().isEmpty());
    SimplePropertyValue value(boolean.get());
    value.setValue(true);
    QCOMPARE(value.propertyValue(), QStringLiteral("Yes"));
    QCOMPARE(value.intValue(), 1);
    value.setValue(false);
    QCOMPARE(value.propertyValue(), QStringLiteral("No"));

    // A non-Boolean type is warned about and still set through the integer setter.
    const auto enumeration = definition(PropertyClass::Enumeration, {"off", "on"});
    SimplePropertyValue choice(enumeration.get());
    choice.setValue(true);
    QCOMPARE(choice.propertyValue(), QStringLiteral("on"));

    // The constructor taking a number goes through the same mapping as setValue(int): position 1
    // of No, Yes is "Yes".
    const SimplePropertyValue fromIndex(boolean.get(), 1);
    QCOMPARE(fromIndex.propertyValue(), QStringLiteral("Yes"));
}

// The number is written in lower-case hex, padded with zeros to as many digits as the maximum has.
// The padding is a lower bound, so 0x1234 with maximum 255 keeps its four digits.
void TestPropertyClass::hexText_data()
{
    // Qt Test checks the type of a streamed value against its column. The u suffixes below make
    // the literals unsigned, as a quint32 column needs.
    QTest::addColumn<quint32>("value");
    QTest::addColumn<quint32>("maximum");
    QTest::addColumn<QString>("text");
    QTest::newRow("0 0") << 0u << 0u << "0x0";
    QTest::newRow("255 ffff") << 255u << 0xFFFFu << "0x00ff";
    QTest::newRow("1 ffffffff") << 1u << 0xFFFFFFFFu << "0x00000001";
    QTest::newRow("10 255") << 10u << 255u << "0x0a";
    QTest::newRow("0x1234 255") << 0x1234u << 255u << "0x1234";
    // These two rows pin the step from one digit to two. 0xF is the largest one-digit maximum and
    // gives 0x1; 0x10 already needs two digits and gives 0x01.
    QTest::newRow("15 is below 0x10") << 1u << 0xFu << "0x1";
    QTest::newRow("0x10 needs 2") << 1u << 0x10u << "0x01";
    QTest::newRow("7 digits") << 1u << 0xFFFFFFFu << "0x0000001";
    // 0x10000000 is the smallest maximum with eight digits, one above the seven-digit maximum in
    // the previous row.
    QTest::newRow("8 digits") << 1u << 0x10000000u << "0x00000001";
}

void TestPropertyClass::hexText()
{
    QFETCH(quint32, value);
    QFETCH(quint32, maximum);
    QTEST(PropertyClass::hexText(value, maximum), "text");
}

// The first entry decides for the whole list. If it contains "~~", the entries are split into a
// value and a display text; if not, they are kept whole and there are no display texts.
void TestPropertyClass::setChoices_data()
{
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QStringList>("choices");
    QTest::addColumn<QStringList>("display");
    // "b" has no display text but still gets an empty one, so both lists have the same length and
    // an index means the same choice in each.
    QTest::newRow("first with display") << QStringList{"a~~Alpha", "b"} << QStringList{"a", "b"}
                                        << QStringList{"Alpha", ""};
    // Since "a" has no separator, "b~~Beta" stays a value with the separator in it. Putting an
    // entry without display text first thus changes how the later ones are read.
    QTest::newRow("first without display") << QStringList{"a", "b~~Beta"} << QStringList{"a", "b~~Beta"}
                                           << QStringList();
    // Only the first "~~" splits: "a~~b~~c" gives the value "a" and the display text "b~~c".
    QTest::newRow("a further separator stays in the display") << QStringList{"a~~b~~c"} << QStringList{"a"}
                                                              << QStringList{"b~~c"};
    QTest::newRow("empty") << QStringList() << QStringList() << QStringList();
}

void TestPropertyClass::setChoices()
{
    QFETCH(QStringList, entries);
    // Starts with a choice that has a display text, so that the rows expecting empty display texts
    // also show that the old ones are cleared.
    auto def = definition(PropertyClass::Enumeration, {"old~~Old"});
    def->setChoices(entries);
    QTEST(def->choiceValues(), "choices");
    QTEST(def->choiceDisplayTexts(), "display");
    QTEST(def->choices(), "choices");
}

// A group is cut at " Options" or, failing that, at " Settings", and what follows the cut is
// dropped. Some page names are mapped to others: General, C/C++ and Linker become Code, and
// Debugging becomes Debug.
void TestPropertyClass::normalise_data()
{
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("normalGroup");
    QTest::addColumn<QString>("normalPage");
    QTest::newRow("options then settings") << "Compiler Options Settings" << "X" << "Compiler" << "X";
    QTest::newRow("settings") << "Debug Settings" << "X" << "Debug" << "X";
    QTest::newRow("environment") << "Environment Options" << "X" << "Environment" << "X";
    QTest::newRow("perspective") << "Perspective Settings" << "X" << "Perspective" << "X";
    QTest::newRow("rest dropped") << "Remote Debug Options" << "X" << "Remote Debug" << "X";
    // " Options" is looked for first. The text is cut there, giving "A Settings B", and the "
    // Settings" that comes earlier is left in place.
    QTest::newRow("settings before options") << "A Settings B Options" << "X" << "A Settings B" << "X";
    // The space in front of the word is part of the match, so a group named just "Options" isn't
    // reduced to an empty name.
    QTest::newRow("bare word") << "Options" << "X" << "Options" << "X";
    QTest::newRow("General") << "G" << "General" << "G" << "Code";
    QTest::newRow("C/C++") << "G" << "C/C++" << "G" << "Code";
    QTest::newRow("Linker") << "G" << "Linker" << "G" << "Code";
    QTest::newRow("Debugging") << "G" << "Debugging" << "G" << "Debug";
    // Page names are matched with their case, so "general" passes through unchanged.
    QTest::newRow("case kept") << "G" << "general" << "G" << "general";
    QTest::newRow("optimisation") << "Code Generation Options" << "C/C++" << "Code Generation" << "Code";
}

void TestPropertyClass::normalise()
{
    QFETCH(QString, group);
    QFETCH(QString, page);
    const PropertyClass def(QStringLiteral("k"), PropertyClass::String, page, group, QString(), QString(),
                            QString(), 0);
    QTEST(def.group(), "normalGroup");
    QTEST(def.page(), "normalPage");

    // The same rows go through the setters, because a definition filled in after construction has
    // to end up with the same names as one constructed with them.
    PropertyClass other(QStringLiteral("k"), PropertyClass::String, QString(), QString(), QString(), QString(),
                        QString(), 0);
    other.setPage(page);
    other.setGroup(group);
    QTEST(other.group(), "normalGroup");
    QTEST(other.page(), "normalPage");
}

// The cut name must depend only on the definition's own text, not on the groups handled before it.
// These sequences repeat, alternate and nearly repeat texts, which would expose a remembered
// result handed to the wrong group.
void TestPropertyClass::normaliseSequence_data()
{
    // Groups of definitions made one after another, and what each becomes.
    QTest::addColumn<QStringList>("groups");
    QTest::addColumn<QStringList>("normalGroups");
    QTest::newRow("repeated") << QStringList{"A Options", "A Options", "A Options"} << QStringList{"A", "A", "A"};
    QTest::newRow("alternating")
        << QStringList{"A Options", "B Settings", "A Options", "A Settings", "Plain", "A Options", ""}
        << QStringList{"A", "B", "A", "A", "Plain", "A", ""};
    // "AB Options" and "A Options" share their beginning and their ending, so a comparison of only
    // part of the text would mix them up.
    QTest::newRow("one a prefix of the other") << QStringList{"AB Options", "A Options", "AB Options", "A"}
                                               << QStringList{"AB", "A", "AB", "A"};
    QTest::newRow("same cut, other rest") << QStringList{"C Options", "C Options X", "C Options"}
                                          << QStringList{"C", "C", "C"};
    // The same QString is used twice, sharing its character data, and then an equal text held in
    // separate data. "S Optionz" has the same length and differs only in the last character, so it
    // must stay uncut.
    const QString shared = QStringLiteral("S Options");
    QTest::newRow("one text shared") << QStringList{shared, "S Optionz", shared, "S Options"}
                                     << QStringList{"S", "S Optionz", "S", "S"};
    // More groups than are remembered, then the first ones again.
    QStringList many;
    QStringList manyCut;
    for (int i = 0; i < 100; ++i) {
        many << QStringLiteral("G%1 %2").arg(i).arg(i % 2 ? "Settings" : "Options");
        manyCut << QStringLiteral("G%1").arg(i);
    }
    // Both lists are extended by the same expressions. They have to stay alike, because the test
    // compares group i with name i.
    many << many.mid(0, 5) << many.mid(95);
    manyCut << manyCut.mid(0, 5) << manyCut.mid(95);
    QTest::newRow("many groups") << many << manyCut;
}

void TestPropertyClass::normaliseSequence()
{
    QFETCH(QStringList, groups);
    QFETCH(QStringList, normalGroups);
    std::vector<std::unique_ptr<PropertyClass>> made;
    for (const QString &group : groups)
        made.push_back(std::make_unique<PropertyClass>(QStringLiteral("k"), PropertyClass::String,
                                                       QStringLiteral("P"), group, QString(), QString(),
                                                       QString(), 0));
    // Changing one definition's group leaves the others alone.
    made.front()->setGroup(QStringLiteral("Z Options"));
    QCOMPARE(made.front()->group(), QStringLiteral("Z"));
    // Starts at 1 because the first definition has just been renamed to "Z". All definitions are
    // kept in the vector until here, so a name shared between them would show the change.
    for (std::size_t i = 1; i < made.size(); ++i)
        QCOMPARE(made[i]->group(), normalGroups[qsizetype(i)]);
}

// The column is a plain int because 18 and -1, which have to give "Unknown", aren't enumerators. A
// name's position in the array is its enum value, so a new type has to be entered at its own
// place.
void TestPropertyClass::typeNames_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("name");
    const char *names[] = {"Boolean", "Integer", "IntegerHex", "IntegerRange", "String", "FileName",
                           "ProjFileName", "StringList", "DirPath", "DirPathList", "Enumeration", "Color",
                           "Font", "FixedPitchFont", "Custom", "JavaScript", "CommandLine", "COMPort"};
    for (int i = 0; i < 18; ++i)
        QTest::newRow(names[i]) << i << names[i];
    QTest::newRow("18") << 18 << "Unknown";
    QTest::newRow("-1") << -1 << "Unknown";
}

void TestPropertyClass::typeNames()
{
    QFETCH(int, type);
    QTEST(PropertyClass::typeName(type), "name");
    // A definition is made only for the real types 0 to 17. The out-of-range rows test the static
    // function alone.
    if (type >= 0 && type <= 17)
        QTEST(definition(Type(type))->typeName(), "name");
}

void TestPropertyClass::xmlConstructor_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("order");
    QTest::addColumn<QString>("defaultValue");

    QTest::newRow("string") << "<property name='n' type='String' default='d'/>" << 4 << 0 << "d";
    // The lookup by name in XML ends at JavaScript, value 15. CommandLine and COMPort have names
    // in typeNames, but as XML types they fall back to Boolean, value 0, like a misspelt or absent
    // type.
    QTest::newRow("javascript is the last named type") << "<property type='JavaScript'/>" << 15 << 0 << "";
    QTest::newRow("CommandLine gives Boolean") << "<property type='CommandLine'/>" << 0 << 0 << "";
    QTest::newRow("COMPort gives Boolean") << "<property type='COMPort'/>" << 0 << 0 << "";
    QTest::newRow("lower case gives Boolean") << "<property type='string'/>" << 0 << 0 << "";
    QTest::newRow("no type") << "<property/>" << 0 << 0 << "";
    // The order is read as a C integer, so 0x20 is 32 and 010 is 8, and a text that isn't a number
    // gives 0. GenericPropertyClass reads the same attribute as decimal only.
    QTest::newRow("order hex") << "<property order='0x20'/>" << 0 << 32 << "";
    QTest::newRow("order octal") << "<property order='010'/>" << 0 << 8 << "";
    QTest::newRow("order junk") << "<property order='x'/>" << 0 << 0 << "";
}

void TestPropertyClass::xmlConstructor()
{
    QFETCH(QString, xml);
    QDomDocument document;
    const PropertyClass def(parseElement(xml, document));
    QTEST(def.type(), "type");
    QTEST(def.order(), "order");
    QTEST(def.defaultValue(), "defaultValue");
    QCOMPARE(def.optionFlags(), 0u);
}

void TestPropertyClass::xmlNumbersAndChoices()
{
    // Covers several rules in one element: the group is normalised on this path too, long becomes
    // the description, and a number that can't be read, here the maximum "x", becomes 0.
    QDomDocument document;
    const PropertyClass def(parseElement(
        "<property name='speed' type='Enumeration' group='Target Options' short='Speed' long='Clock speed'"
        " minimum='1' maximum='x' singlestep='4' enumeration='slow~~Slow;;fast~~Fast;'"
        " specialvalue='auto'/>",
        document));
    QCOMPARE(def.name(), QStringLiteral("speed"));
    QCOMPARE(def.type(), int(PropertyClass::Enumeration));
    QCOMPARE(def.group(), QStringLiteral("Target"));
    QCOMPARE(def.shortDescription(), QStringLiteral("Speed"));
    QCOMPARE(def.description(), QStringLiteral("Clock speed"));
    QCOMPARE(def.minimum(), 1);
    QCOMPARE(def.maximum(), 0);
    QCOMPARE(def.singleStep(), 4);
    // The enumeration is split at semicolons and empty pieces are skipped, both between ";;" and
    // after the last ";". The rest follows the display text rule of setChoices.
    QCOMPARE(def.choiceValues(), QStringList({"slow", "fast"}));
    QCOMPARE(def.choiceDisplayTexts(), QStringList({"Slow", "Fast"}));
    QCOMPARE(def.specialValue(), QStringLiteral("auto"));
    QVERIFY(!def.isReadOnly());
    QVERIFY(def.isConfigurable());
}

// A list is stored as one text with semicolons between the items. A semicolon or backslash inside
// an item gets a backslash in front, so a;b and c\d become a\;b;c\\d. Escaping the backslash as
// well is what makes the text readable back without ambiguity.
void TestPropertyClass::listEscaping_data()
{
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QString>("text");
    QTest::newRow("plain") << QStringList{"a", "b"} << "a;b";
    QTest::newRow("separator and escape") << QStringList{"a;b", "c\\d"} << "a\\;b;c\\\\d";
    // Quotes give no protection: the semicolon inside them is escaped like any other, and the
    // quotes themselves are left as they are.
    QTest::newRow("defines") << QStringList{"NAME=\"x;y\"", "DEBUG"} << "NAME=\"x\\;y\";DEBUG";
}

void TestPropertyClass::listEscaping()
{
    QFETCH(QStringList, items);
    const auto def = definition(PropertyClass::StringList);
    SimplePropertyValue value(def.get());
    value.setStringList(items);
    QTEST(value.propertyValue(), "text");
    QCOMPARE(value.listValue(), items);
}

void TestPropertyClass::listDefault()
{
    // With no text of its own, the value reads its list from the definition's default. The empty
    // middle item of "x;;y" is dropped unless the caller passes true. Once the value has a text,
    // the default plays no part.
    const auto def = definition(PropertyClass::StringList, {}, 0, QStringLiteral("x;;y"));
    const SimplePropertyValue empty(def.get());
    QCOMPARE(empty.listValue(), QStringList({"x", "y"}));
    QCOMPARE(empty.listValue(true), QStringList({"x", "", "y"}));
    const SimplePropertyValue own(def.get(), QStringLiteral("z"));
    QCOMPARE(own.listValue(), QStringList({"z"}));
}

void TestPropertyClass::constructors()
{
    const PropertyClass hex(QStringLiteral("h"), PropertyClass::IntegerHex, 0, 4095, QStringLiteral("Linker"),
                            QStringLiteral("Memory Settings"), QStringLiteral("Start"), QStringLiteral("help"), 16,
                            QStringLiteral("bytes"), QStringLiteral("none"), 3);
    // The numeric default 16 is written as hexText would write it: the maximum 4095 is 0xfff,
    // three digits, so the text is 0x010. The plain Integer below gets ordinary decimal text.
    QCOMPARE(hex.defaultValue(), QStringLiteral("0x010"));
    QCOMPARE(hex.singleStep(), 1);
    QCOMPARE(hex.page(), QStringLiteral("Code"));
    QCOMPARE(hex.group(), QStringLiteral("Memory"));
    QCOMPARE(hex.suffix(), QStringLiteral("bytes"));
    QCOMPARE(hex.specialValue(), QStringLiteral("none"));
    QCOMPARE(hex.maximum(), 4095);
    QCOMPARE(hex.order(), 3);

    const PropertyClass integer(QStringLiteral("i"), PropertyClass::Integer, -5, 5, QString(), QString(),
                                QString(), QString(), -1, QString(), QString(), 0);
    QCOMPARE(integer.defaultValue(), QStringLiteral("-1"));

    const PropertyClass yes(QStringLiteral("b"), QStringLiteral("P"), QStringLiteral("G"), QStringLiteral("S"),
                            QStringLiteral("L"), true, 1);
    QCOMPARE(yes.type(), int(PropertyClass::Boolean));
    QCOMPARE(yes.defaultValue(), QStringLiteral("Yes"));
    // The constructor taking a bool stores No and Yes as real choices, whereas the one given an
    // empty list, used for emptyBoolean below, leaves choiceValues() empty and lets choices()
    // supply them.
    QCOMPARE(yes.choiceValues(), QStringList({"No", "Yes"}));
    QVERIFY(yes.choiceDisplayTexts().isEmpty());

    const PropertyClass choice(QStringLiteral("c"), PropertyClass::Enumeration, {"a~~A", "b~~B"}, QString(),
                               QString(), QString(), QString(), QStringLiteral("a"), 2, 3);
    QCOMPARE(choice.choiceValues(), QStringList({"a", "b"}));
    QCOMPARE(choice.choiceDisplayTexts(), QStringList({"A", "B"}));
    QCOMPARE(choice.optionFlags(), 3u);
    // The flags 3 set both bits tested in optionFlags, and enumerationFlag() still answers false,
    // so it isn't read from either of them.
    QVERIFY(!choice.enumerationFlag());

    const PropertyClass emptyBoolean(QStringLiteral("e"), PropertyClass::Boolean, QStringList(), QString(),
                                     QString(), QString(), QString(), QString(), 0, 0);
    QCOMPARE(emptyBoolean.choices(), QStringList({"No", "Yes"}));
    QVERIFY(emptyBoolean.choiceValues().isEmpty());
}

void TestPropertyClass::copyConstructor()
{
    PropertyClass original(QStringLiteral("k"), PropertyClass::Enumeration, {"a~~A"}, QStringLiteral("P"),
                           QStringLiteral("G"), QStringLiteral("S"), QStringLiteral("L"), QStringLiteral("a"), 7,
                           1);
    // These members have no constructor argument and are set one by one, away from their usual
    // state, so that one left out of the copy would be noticed.
    original.setReadOnly(true);
    original.setConfigurable(false);
    original.setExtraText(QStringLiteral("extra"));
    original.setMinimum(-3);
    // Bypass normalisation to show that copying does not normalise again.
    const PropertyClass copy(original);
    QCOMPARE(copy.name(), original.name());
    QCOMPARE(copy.choiceValues(), original.choiceValues());
    QCOMPARE(copy.choiceDisplayTexts(), original.choiceDisplayTexts());
    QCOMPARE(copy.defaultValue(), QStringLiteral("a"));
    QCOMPARE(copy.extraText(), QStringLiteral("extra"));
    QVERIFY(copy.isReadOnly());
    QVERIFY(!copy.isConfigurable());
    QCOMPARE(copy.minimum(), -3);
    QCOMPARE(copy.order(), 7);
    QCOMPARE(copy.optionFlags(), 1u);
}

void TestPropertyClass::stringTableWithoutProvider()
{
    // This constructor takes only a name, a type and an order, and looks up everything else in the
    // string provider. With none registered the texts stay empty and the numbers 0. It relies on
    // cleanup() having removed any earlier provider.
    const PropertyClass def(QStringLiteral("Text Editor/Tab Size"), PropertyClass::Integer, 5);
    QCOMPARE(def.name(), QStringLiteral("Text Editor/Tab Size"));
    QCOMPARE(def.type(), int(PropertyClass::Integer));
    QCOMPARE(def.order(), 5);
    QVERIFY(def.page().isEmpty());
    QVERIFY(def.group().isEmpty());
    QVERIFY(def.choices().isEmpty());
    QCOMPARE(def.minimum(), 0);
    QCOMPARE(def.maximum(), 0);

    const PropertyClass range(QStringLiteral("r"), PropertyClass::IntegerRange, 1, 16, 0);
    // The bounds come from the arguments and the step is 1, so a range is usable even without a
    // string table.
    QCOMPARE(range.minimum(), 1);
    QCOMPARE(range.maximum(), 16);
    QCOMPARE(range.singleStep(), 1);
}

void TestPropertyClass::stringTable()
{
    TableProvider provider;
    // Keys are the definition's name, a dot and a fixed suffix. The choices contain an empty piece
    // and a display separator, and the maximum isn't a number, to show how each is treated.
    provider.texts = {{"k.page", "General"},
                      {"k.group", "Editor Options"},
                      {"k.short", "Short"},
                      {"k.long", "Long"},
                      {"k.default", "b"},
                      {"k.special", "Off"},
                      {"k.enumerates", "a;;b~~B;"},
                      {"k.suffix", "ms"},
                      {"k.minimum", "2"},
                      {"k.maximum", "x"},
                      {"k.singleStep", "3"}};
    // The provider must be registered before the definition is made, because the constructor does
    // the lookups. The object stays owned by this function.
    StringProvider::setInstance(&provider);
    const PropertyClass def(QStringLiteral("k"), PropertyClass::Enumeration, 1);
    QCOMPARE(def.page(), QStringLiteral("Code"));
    QCOMPARE(def.group(), QStringLiteral("Editor"));
    QCOMPARE(def.shortDescription(), QStringLiteral("Short"));
    QCOMPARE(def.description(), QStringLiteral("Long"));
    QCOMPARE(def.defaultValue(), QStringLiteral("b"));
    QCOMPARE(def.specialValue(), QStringLiteral("Off"));
    // The table's pieces stay whole: no display texts are split off.
    QCOMPARE(def.choiceValues(), QStringList({"a", "b~~B"}));
    QVERIFY(def.choiceDisplayTexts().isEmpty());
    QCOMPARE(def.suffix(), QStringLiteral("ms"));
    QCOMPARE(def.minimum(), 2);
    QCOMPARE(def.maximum(), 0);
    QCOMPARE(def.singleStep(), 3);

    // The table also has a minimum of 2 and a step of 3 for this name, but the explicit bounds 10
    // and 20 win and the step is 1. Texts such as the suffix still come from the table.
    const PropertyClass range(QStringLiteral("k"), PropertyClass::IntegerRange, 10, 20, 0);
    QCOMPARE(range.minimum(), 10);
    QCOMPARE(range.maximum(), 20);
    QCOMPARE(range.singleStep(), 1);
    QCOMPARE(range.suffix(), QStringLiteral("ms"));

    const PropertyClass missing(QStringLiteral("unknown"), PropertyClass::String, 0);
    QVERIFY(missing.page().isEmpty());
}

// Two independent settings share one number. Bit 0 holds the option flag, and bit 1 is set when
// list items are not trimmed, so that 0 means trimming. Both together give 3, and clearing the
// option flag leaves 2.
void TestPropertyClass::optionFlags()
{
    auto def = definition(PropertyClass::StringList);
    QVERIFY(def->trimsListItems());
    def->setTrimsListItems(false);
    QVERIFY(!def->trimsListItems());
    def->setOptionFlag(true);
    QCOMPARE(def->optionFlags(), 3u);
    def->setOptionFlag(false);
    QCOMPARE(def->optionFlags(), 2u);
    def->setTrimsListItems(true);
    QCOMPARE(def->optionFlags(), 0u);
}

void TestPropertyClass::searchText()
{
    const auto withChoices = definition(PropertyClass::Enumeration, {"Fast", "Small"});
    // The search text is the title, the help and the choices, joined by spaces and turned to lower
    // case. Without choices no trailing space is added.
    QCOMPARE(withChoices->searchText(), QStringLiteral("title help fast small"));
    const auto plain = definition(PropertyClass::String);
    QCOMPARE(plain->searchText(), QStringLiteral("title help"));
}

void TestPropertyClass::staticLongDescription_data()
{
    // The null string marks the row that sets no replacement. An empty but non-null text is a
    // replacement in its own right, which is why the test asks isNull() and not isEmpty().
    QTest::addColumn<QString>("replacement"); // null: none
    QTest::addColumn<QString>("expected");
    QTest::newRow("static") << QString() << QStringLiteral("Help <b>text</b>.");
    QTest::newRow("replaced by a text") << QStringLiteral("Other") << QStringLiteral("Other");
    // Setting an empty description has to hide the static help. Treating empty as "not set" would
    // bring the static text back.
    QTest::newRow("replaced by an empty text") << QStringLiteral("") << QString();
}

void TestPropertyClass::staticLongDescription()
{
    QFETCH(QString, replacement);
    QFETCH(QString, expected);
    PropertyClass def(QStringLiteral("k"), PropertyClass::String, QStringLiteral("General"),
                      QStringLiteral("Build Options"), QStringLiteral("Title"), QStringLiteral("Given"), QString(),
                      0);
    // The static text takes precedence over "Given" from the constructor, as the first row
    // expects. A later setLongDescription takes precedence over the static text in turn.
    def.setStaticLongDescription("Help <b>text</b>.");
    if (!replacement.isNull())
        def.setLongDescription(replacement);
    QCOMPARE(def.description(), expected);
    // Copies answer the same, and the search text includes the help.
    const PropertyClass copy(def);
    QCOMPARE(copy.description(), expected);
    // The space after the title is there even when the help is empty, so the replaced-by-empty row
    // expects "title " with a trailing space.
    QCOMPARE(copy.searchText(), (QStringLiteral("Title ") + expected).toLower());
}

void TestPropertyClass::projectPropertyClass()
{
    ProjectPropertyClass def(QStringLiteral("gcc_optimization_level"), PropertyClass::Enumeration,
                             {"None", "Level 0", "Debug", "Level 2"}, QStringLiteral("C/C++"),
                             QStringLiteral("Code Generation Options"), QStringLiteral("Optimization Level"),
                             QString(), QStringLiteral("None"), 0, 0);
    QCOMPARE(def.page(), QStringLiteral("Code"));
    QCOMPARE(def.group(), QStringLiteral("Code Generation"));
    // Links command line options to choices, for finding the choice that an option stands for.
    def.addChoiceOption(QStringLiteral("-Og"), QStringLiteral("Debug"));
    def.addChoiceOption(QStringLiteral("-O2"), QStringLiteral("Level 2"));
    // The same option is registered twice. The first entry wins, so -O2 keeps giving "Level 2".
    def.addChoiceOption(QStringLiteral("-O2"), QStringLiteral("Level 3"));
    QCOMPARE(def.choiceForOption(QStringLiteral("-O2")), QStringLiteral("Level 2"));
    QCOMPARE(def.choiceForOption(QStringLiteral("-Og")), QStringLiteral("Debug"));
    // An unknown option gives a null string, which a caller can tell from a choice with an empty
    // name.
    QVERIFY(def.choiceForOption(QStringLiteral("-O3")).isNull());
}

void TestPropertyClass::genericPropertyClass()
{
    QDomDocument document;
    const GenericPropertyClass enumerated(parseElement(
        "<property name='arch' type='Enumeration' enumeration='Thumb (mthumb);ARM (marm);Default' "
        "order='0x20' variant='v7'/>",
        document));
    // Without an option attribute the option is taken from the parentheses in the choice text:
    // "Thumb (mthumb)" gives -mthumb, and the choice keeps its full text. "Default" has no
    // parentheses and gets an empty option.
    QCOMPARE(enumerated.valueOptions(),
             GenericPropertyClass::OptionList({{"Thumb (mthumb)", "-mthumb"}, {"ARM (marm)", "-marm"},
                                               {"Default", ""}}));
    QCOMPARE(enumerated.choices(), QStringList({"Thumb (mthumb)", "ARM (marm)", "Default"}));
    QCOMPARE(enumerated.order(), 0); // decimal only here
    QCOMPARE(enumerated.variant(), QStringLiteral("v7"));

    QDomDocument document2;
    const GenericPropertyClass withOption(
        parseElement("<property name='std' type='Enumeration' values=' c99 ;;gnu  11' option='-std'>"
                     "<value value='c11' option='-std=c11' value2='C11'/><value value='x'/></property>",
                     document2));
    // The option and the value are joined as two list items, "-std;c99". Values are trimmed, runs
    // of spaces inside them shrink to one, and empty ones are skipped. A value child element
    // brings its own complete option; the child "x" has none and is left out.
    QCOMPARE(withOption.valueOptions(),
             GenericPropertyClass::OptionList({{"c99", "-std;c99"}, {"gnu 11", "-std;gnu 11"}, {"c11", "-std=c11"}}));
    // The value2 attribute doesn't add a choice. It is kept in a separate list as another name for
    // the same option.
    QCOMPARE(withOption.aliasOptions(), GenericPropertyClass::OptionList({{"C11", "-std=c11"}}));

    QDomDocument document3;
    const GenericPropertyClass withOption2(
        parseElement("<property name='o' values='1;2' option2='-O' order='12'/>", document3));
    // With option2 the value is appended directly, so "-O" and "1" give -O1, and a "None" entry
    // with an empty option is put in front.
    QCOMPARE(withOption2.valueOptions(),
             GenericPropertyClass::OptionList({{"None", ""}, {"1", "-O1"}, {"2", "-O2"}}));
    QCOMPARE(withOption2.order(), 12);

    QDomDocument document4;
    const GenericPropertyClass boolean(parseElement("<property name='b' enumeration=''/>", document4));
    // The element has no type and so is a Boolean. Its empty enumeration is replaced by No and
    // Yes, both without an option.
    QCOMPARE(boolean.valueOptions(), GenericPropertyClass::OptionList({{"No", ""}, {"Yes", ""}}));
}

void TestPropertyClass::simpleValueFlagsAndClone()
{
    const auto def = definition(PropertyClass::String);
    QVERIFY(!def->isReadOnly());
    SimplePropertyValue value(def.get(), QStringLiteral("text"));
    // A new value is read-only although its definition isn't: the two flags are separate, and code
    // that wants to edit a value has to clear the value's own flag.
    QVERIFY(value.isReadOnly());
    QVERIFY(value.isOwnedByList());
    QVERIFY(value.isReportable());
    QVERIFY(value.isInherited());
    QCOMPARE(value.description(), QStringLiteral("Help"));
    value.setReadOnly(false);
    value.setListOwned(false);
    value.setReportable(false);
    // The clone takes over the text and the pointer to the same definition, but not the three
    // flags just cleared: it starts with those of a new value. Whoever clones an editable value
    // has to clear them again.
    const std::unique_ptr<PropertyValue> copy = value.clone();
    QCOMPARE(copy->propertyValue(), QStringLiteral("text"));
    QCOMPARE(copy->propertyClass(), def.get());
    QVERIFY(copy->isReadOnly());
    QVERIFY(copy->isOwnedByList());
    QVERIFY(copy->isReportable());
    QCOMPARE(value.lowerCaseValue(), QStringLiteral("text"));
}

void TestPropertyClass::toggle()
{
    const auto def = definition(PropertyClass::Boolean);
    SimplePropertyValue value(def.get());
    value.toggle(); // empty text reads as the default "No"
    QCOMPARE(value.propertyValue(), QStringLiteral("Yes"));
    value.toggle();
    QCOMPARE(value.propertyValue(), QStringLiteral("No"));
}

// A fully opaque colour is written with six digits and the alpha left out; otherwise the alpha
// comes first, as in #80ff0000. The last row has the number 0 but is valid, so the flag and not
// the number decides about "Automatic".
void TestPropertyClass::colorTexts_data()
{
    QTest::addColumn<bool>("valid");
    QTest::addColumn<quint32>("argb");
    QTest::addColumn<QString>("text");
    QTest::newRow("invalid") << false << 0u << "Automatic";
    QTest::newRow("opaque red") << true << 0xFFFF0000u << "#ff0000";
    QTest::newRow("translucent red") << true << 0x80FF0000u << "#80ff0000";
    QTest::newRow("transparent") << true << 0x00000000u << "#00000000";
}

void TestPropertyClass::colorTexts()
{
    QFETCH(bool, valid);
    QFETCH(quint32, argb);
    const auto def = definition(PropertyClass::Color, {}, 0, QStringLiteral("Automatic"));
    SimplePropertyValue value(def.get());
    quint32 read = 0;
    QVERIFY(!value.colorArgb(&read)); // the default "Automatic"
    value.setColorArgb(valid, argb);
    QTEST(value.propertyValue(), "text");
    // Reads back only the colours whose text carries the alpha. For 0x80FF0000 the top byte is
    // 0x80 and the number is compared; for 0xFFFF0000 it is 0xFF and the step is skipped.
    if (valid && (argb >> 24) != 0xFF) {
        QVERIFY(value.colorArgb(&read));
        QCOMPARE(read, argb);
    }
    // A colour name is kept and returned as text, but colorArgb() reports that it has no number
    // for it. Callers have to check the result before using the output.
    value.setPropertyValue(QStringLiteral("darkblue"));
    QVERIFY(!value.colorArgb(&read));
    QCOMPARE(value.colorText(), QStringLiteral("darkblue"));
}

void TestPropertyClass::listOwnership()
{
    const auto def = definition(PropertyClass::String);
    // Counts the deaths of all three values. It is declared before them because their destructors
    // write to it.
    int destroyed = 0;
    auto kept = std::make_unique<CountedValue>(def.get(), &destroyed);
    // Taken out of the list's ownership before it is appended. Otherwise the list would delete the
    // object and the unique_ptr would delete it a second time.
    kept->setListOwned(false);
    {
        PropertyValueList list(true);
        QVERIFY(list.isOwnedByViewer());
        auto owned = std::make_unique<CountedValue>(def.get(), &destroyed);
        // The overload for a raw pointer leaves the flag as it is, so the flag decides who
        // deletes. This value is new and marked as owned by the list, so release() is right here;
        // get() would lead to a double deletion.
        list.append(owned.release()); // constructed owned by the list
        list.append(kept.get());
        CountedValue *handed = new CountedValue(def.get(), &destroyed);
        handed->setListOwned(false);
        // Handing over a unique_ptr sets the flag again, although it was just cleared, since no
        // one else is left to delete the value. The raw pointer stays usable while the list
        // exists.
        list.append(std::unique_ptr<PropertyValue>(handed)); // marked owned on the way in
        QVERIFY(handed->isOwnedByList());
        QCOMPARE(list.size(), 3);
    }
    // The list has gone and taken two of its three values with it. The third is still held by kept
    // and is destroyed only by the reset below.
    QCOMPARE(destroyed, 2);
    kept.reset();
    QCOMPARE(destroyed, 3);
}

void TestPropertyClass::attachmentDeleted()
{
    const auto def = definition(PropertyClass::String);
    // A QPointer becomes null when its object is destroyed, so it can be checked after the value
    // has gone without touching freed memory.
    QPointer<QObject> watched;
    {
        SimplePropertyValue value(def.get());
        auto attachment = std::make_unique<QObject>();
        watched = attachment.get();
        // The value takes over the attachment and deletes it in its own destructor, at the end of
        // this block.
        value.setAttachment(std::move(attachment));
        QCOMPARE(value.attachment(), watched.data());
    }
    QVERIFY(watched.isNull());
}

void TestPropertyClass::warnings_data()
{
    QTest::addColumn<Type>("type");
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("log");
    QTest::newRow("non-integer") << PropertyClass::String << 1
                                 << "warning: PropertyValue::setValue(int): Setting a non-integer property\n";
    // An out-of-range number logs two lines, the second naming the property and the number. The
    // name "key" comes from definition().
    QTest::newRow("out of range")
        << PropertyClass::Boolean << 5
        << "warning: PropertyValue::setValue(int): Setting an enumeration to a value which isn't in its "
           "enumerates\nwarning: --- setting key to 5\n";
    QTest::newRow("in range") << PropertyClass::Boolean << 1 << "";
}

void TestPropertyClass::warnings()
{
    QFETCH(Type, type);
    QFETCH(int, n);
    QTemporaryDir directory;
    // Kept in a variable because setLogFile gets a bare pointer into it. The bytes stay in place
    // until after the log has been reset.
    const QByteArray path = directory.filePath(QStringLiteral("log")).toLocal8Bit();
    const auto def = definition(type);
    SimplePropertyValue value(def.get());

    // The log is global, so it is reset before use to drop earlier settings, and again below so
    // that later rows don't write to a file in this temporary directory.
    resetLog();
    setLogFile(path.constData());
    setLogMask(0);
    value.setValue(n); // warnings off: nothing is written
    setLogMask(0x13);
    value.setValue(n);
    // Needed before reading, so that text still held in a buffer reaches the file.
    logFlush();
    QFile file(QString::fromLocal8Bit(path));
    const QString log = file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    resetLog();
    // Both calls used the same number, so the expected text, which holds the message once, also
    // shows that the first call wrote nothing. A file that can't be opened reads as an empty log.
    QTEST(log, "log");
}

// Runs the tests without creating an application object, so they must not depend on an event loop
// or a GUI. The moc output is included below because the Q_OBJECT class is defined in this source
// file and not in a header.
QTEST_APPLESS_MAIN(TestPropertyClass)
#include "tst_propertyclass.moc"
