// Gradient values beyond the presets: the plain-colour constructor, stop
// look-up and removal, comparison, and the flag colour names.

#include "settings/environment/environmentsettings.h"
#include "settings/environment/flagcolours.h"
#include "widgets/kernel/studiolineargradient.h"

#include "tests/guitest.h"
#include "tests/widgets/gradienttest.h"

#include <QColor>
#include <QList>
#include <QStringList>

#include <functional>
#include <utility>

using GradientMaker = std::function<StudioLinearGradient()>;
// QVariant can carry these two types only once they are declared as metatypes, and addColumn() and
// QFETCH need that. Q_DECLARE_METATYPE has to stand at global scope, so both declarations come
// before the unnamed namespace.
Q_DECLARE_METATYPE(GradientMaker)
Q_DECLARE_METATYPE(StudioLinearGradient)

namespace {

// Builds a gradient from the default one through setColorAt() alone, so no preset code is
// involved. The equality rows set it against preset 53 to show that the way a gradient was made
// does not count.
StudioLinearGradient twoStops(QColor top, QColor bottom)
{
    StudioLinearGradient gradient;
    gradient.setColorAt(0.0f, top);
    gradient.setColorAt(1.0f, bottom);
    return gradient;
}

} // namespace

class TestGradientValues : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // What each way of making a gradient leaves in its fields.
    void state_data()
    {
        // Each row holds a function and not a finished gradient, so the steps under test run
        // inside state() when the row is executed, not while the table is being filled.
        QTest::addColumn<GradientMaker>("make");
        QTest::addColumn<int>("fill");
        QTest::addColumn<Stops>("stops");
        QTest::addColumn<QColor>("left");
        QTest::addColumn<QColor>("right");
        QTest::addColumn<QColor>("top");
        QTest::addColumn<QColor>("bottom");
        QTest::addColumn<QColor>("text");
        // An invalid colour stands for "not set" in the edge and text columns. It differs from
        // black, which is a valid colour, so a field wrongly filled with black would fail the row.
        const QColor none;
        const QColor redEdge(167, 29, 35);
        const QColor white(255, 255, 255);

        QTest::newRow("default") << GradientMaker([] { return StudioLinearGradient(); }) << 0 << Stops() << none
                                 << none << none << none << none;
        // The first colour becomes a single stop at 0.0 and the second becomes the text colour.
        // The fill code stays 0 and the edges stay unset, just as in a default gradient.
        QTest::newRow("plain colour")
            << GradientMaker([] { return StudioLinearGradient(QColor(10, 20, 30), QColor(200, 210, 220)); }) << 0
            << Stops{{0.0f, QColor(10, 20, 30)}} << none << none << none << none << QColor(200, 210, 220);
        // Only the stop list may become empty here. The code 0xF01 is Red combined with the edge
        // bits, and the edge and text colours derived from it have to survive clearStops().
        QTest::newRow("clearStops keeps code, edges and text")
            << GradientMaker([] {
                   StudioLinearGradient gradient(StudioLinearGradient::Red | StudioLinearGradient::AllEdges);
                   gradient.clearStops();
                   return gradient;
               })
            << 0xF01 << Stops() << redEdge << redEdge << redEdge << redEdge << white;
        // Position 1.0 is already taken in preset 53, so the list must still have two entries,
        // with the second one changed. fill() goes on reporting 53 although the colours are no
        // longer those of the preset.
        QTest::newRow("setColorAt on an existing stop replaces it")
            << GradientMaker([] {
                   StudioLinearGradient gradient(53);
                   gradient.setColorAt(1.0f, QColor(1, 2, 3));
                   return gradient;
               })
            << 53 << Stops{{0.0f, QColor(249, 252, 253)}, {1.0f, QColor(1, 2, 3)}} << none << none << none << none
            << none;
        // The new stop is added last but expected in the middle, because the stops are compared in
        // order of position: 0.0, 0.5, 1.0.
        QTest::newRow("setColorAt between stops adds one")
            << GradientMaker([] {
                   StudioLinearGradient gradient(53);
                   gradient.setColorAt(0.5f, QColor(1, 2, 3));
                   return gradient;
               })
            << 53
            << Stops{{0.0f, QColor(249, 252, 253)}, {0.5f, QColor(1, 2, 3)}, {1.0f, QColor(211, 219, 233)}}
            << none << none << none << none << none;
    }
    void state()
    {
        QFETCH(GradientMaker, make);
        QFETCH(int, fill);
        QFETCH(Stops, stops);
        const StudioLinearGradient gradient = make();
        QCOMPARE(gradient.fill(), fill);
        QCOMPARE(stopsOf(gradient), stops);
        // QTEST fetches the expected value from the named column itself, which is why the five
        // colour columns have no QFETCH above. The strings must match the names given in
        // state_data().
        QTEST(gradient.leftColor(), "left");
        QTEST(gradient.rightColor(), "right");
        QTEST(gradient.topColor(), "top");
        QTEST(gradient.bottomColor(), "bottom");
        QTEST(gradient.textColor(), "text");
    }

    // Stops are looked up at exactly their position.
    void colorAt_data()
    {
        QTest::addColumn<float>("position");
        QTest::addColumn<QColor>("expected");
        QTest::newRow("first stop") << 0.0f << QColor(249, 252, 253);
        QTest::newRow("last stop") << 1.0f << QColor(211, 219, 233);
        // There is no interpolation: halfway between the two stops of preset 53 the answer is an
        // invalid colour, not a blend of its neighbours. Positions outside 0.0 to 1.0 are answered
        // the same way and are not clamped to the nearest stop.
        QTest::newRow("between stops") << 0.5f << QColor();
        QTest::newRow("beyond the end") << 1.5f << QColor();
        QTest::newRow("before the start") << -0.25f << QColor();
    }
    void colorAt()
    {
        QFETCH(float, position);
        QFETCH(QColor, expected);
        const StudioLinearGradient gradient(53);
        QCOMPARE(gradient.colorAt(position), expected);
        // A missing stop is reported through an invalid colour, so validity is also checked on its
        // own.
        QCOMPARE(gradient.colorAt(position).isValid(), expected.isValid());
    }

    void equality_data()
    {
        QTest::addColumn<StudioLinearGradient>("a");
        QTest::addColumn<StudioLinearGradient>("b");
        QTest::addColumn<bool>("equal");
        const StudioLinearGradient preset(53);
        // Takes the fill code down to 0 and then writes the two colours of preset 53 again by
        // hand. The result matches the preset in colours but not in its code.
        StudioLinearGradient otherCode = preset;
        otherCode.setFill(0);
        otherCode.setColorAt(0.0f, QColor(249, 252, 253));
        otherCode.setColorAt(1.0f, QColor(211, 219, 233));
        StudioLinearGradient otherText = preset;
        otherText.setTextColor(Qt::red);
        // Preset 53 has no edge colours, so one bottom colour is enough to make this copy differ.
        StudioLinearGradient otherEdge = preset;
        otherEdge.setBottomColor(Qt::red);
        StudioLinearGradient extraStop = preset;
        extraStop.setColorAt(0.5f, QColor(230, 230, 230));

        QTest::newRow("two defaults") << StudioLinearGradient() << StudioLinearGradient() << true;
        QTest::newRow("a copy") << preset << StudioLinearGradient(preset) << true;
        // Equality looks at the colours and leaves the fill code out, so 53 and 0 compare equal
        // here. Code that needs to know whether two gradients have the same code must compare
        // fill() itself.
        QTest::newRow("same colours, other fill code") << preset << otherCode << true;
        QTest::newRow("stop by stop against the preset") << preset
                                                          << twoStops(QColor(249, 252, 253), QColor(211, 219, 233))
                                                          << true;
        QTest::newRow("only the text colour differs") << preset << otherText << false;
        QTest::newRow("only an edge colour differs") << preset << otherEdge << false;
        QTest::newRow("one more stop") << preset << extraStop << false;
        QTest::newRow("stop colour differs") << twoStops(Qt::white, Qt::black) << twoStops(Qt::white, Qt::gray)
                                             << false;
        // Since differing codes alone do not make gradients unequal, this row can be false only
        // because the edge bits gave the second gradient colours that the first one lacks.
        QTest::newRow("edge bits give edge colours") << StudioLinearGradient(33)
                                                     << StudioLinearGradient(33 | StudioLinearGradient::AllEdges)
                                                     << false;
    }
    void equality()
    {
        QFETCH(StudioLinearGradient, a);
        QFETCH(StudioLinearGradient, b);
        QFETCH(bool, equal);
        QCOMPARE(a == b, equal);
        // Swapping the sides and negating must give consistent answers, so an operator that
        // checked only one side's stops would fail on a row such as "one more stop".
        QCOMPARE(b == a, equal);
        QCOMPARE(a != b, !equal);
    }

    // A copy shares the stops until one side changes them.
    void copiesDetachOnChange()
    {
        // The original is const and is read again after the copy has been cleared. It must still
        // have its two stops, or the change has leaked through the shared data.
        const StudioLinearGradient preset(53);
        StudioLinearGradient copy = preset;
        copy.clearStops();
        QCOMPARE(preset.stops().size(), 2);
        QVERIFY(copy.stops().isEmpty());
        QVERIFY(copy != preset);
    }

    // Runs before anything registers further names (declaration order).
    void flagColourNamesList()
    {
        // The order matters as much as the names: it is the order of the fill codes, from Red for
        // 1 to Dark Maroon for 25, the same order that fillFromName_data() counts through.
        const QStringList expected = {
            QStringLiteral("Red"),         QStringLiteral("Orange"),      QStringLiteral("Peach"),
            QStringLiteral("Yellow"),      QStringLiteral("Green"),       QStringLiteral("Teal"),
            QStringLiteral("Olive"),       QStringLiteral("Blue"),        QStringLiteral("Purple"),
            QStringLiteral("Maroon"),      QStringLiteral("Steel"),       QStringLiteral("Dark Steel"),
            QStringLiteral("Gray"),        QStringLiteral("Dark Gray"),   QStringLiteral("Charcoal"),
            QStringLiteral("Dark Red"),    QStringLiteral("Dark Orange"), QStringLiteral("Dark Peach"),
            QStringLiteral("Dark Yellow"), QStringLiteral("Dark Green"),  QStringLiteral("Dark Teal"),
            QStringLiteral("Dark Olive"),  QStringLiteral("Dark Blue"),   QStringLiteral("Dark Purple"),
            QStringLiteral("Dark Maroon"),
        };
        // Asked twice, because a list that is filled on demand must not grow or change order on
        // the second call.
        const QStringList first = flagColourNames();
        const QStringList second = flagColourNames();
        QCOMPARE(first, expected);
        QCOMPARE(second, expected);
    }

    void fillFromName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("fill");
        const char *const names[] = {"Red",        "Orange",      "Peach",       "Yellow",      "Green",
                                     "Teal",       "Olive",       "Blue",        "Purple",      "Maroon",
                                     "Steel",      "Dark Steel",  "Gray",        "Dark Gray",   "Charcoal",
                                     "Dark Red",   "Dark Orange", "Dark Peach",  "Dark Yellow", "Dark Green",
                                     "Dark Teal",  "Dark Olive",  "Dark Blue",   "Dark Purple", "Dark Maroon"};
        // The code is incremented before it is used, so the first name gets 1, Teal, the sixth,
        // gets 6 and Dark Maroon gets 25. Moving a name in the array therefore changes the code
        // that its row expects.
        int fill = 0;
        for (const char *name : names)
            QTest::newRow(name) << QString::fromLatin1(name) << ++fill;
        // 0 means that no colour has this name. The look-up is case-sensitive, so "red" is as
        // unknown as a name that was never registered.
        QTest::newRow("unknown") << QStringLiteral("Chartreuse") << 0;
        QTest::newRow("other case") << QStringLiteral("red") << 0;
        QTest::newRow("empty") << QString() << 0;
    }
    void fillFromName()
    {
        QFETCH(QString, name);
        QFETCH(int, fill);
        QCOMPARE(bookmarkFillFromName(name), fill);
    }

    // The name stays registered after this test, so the slot has to remain below
    // flagColourNamesList(), which compares the complete list. Qt Test runs the slots in the order
    // of their declaration.
    void registeredAgainKeepsLaterCode()
    {
        const QString name = QStringLiteral("Test Amber");
        QCOMPARE(bookmarkFillFromName(name), 0);
        registerFlagColourName(name, 40);
        QCOMPARE(bookmarkFillFromName(name), 40);
        registerFlagColourName(name, 41);
        QCOMPARE(bookmarkFillFromName(name), 41);
        // The list gains the name at its end, after the 25 in code order.
        const QStringList names = flagColourNames();
        QCOMPARE(names.first(), QStringLiteral("Red"));
        QCOMPARE(names.at(24), QStringLiteral("Dark Maroon"));
        // Registering a name again adds a second entry to the list, while the look-up answers with
        // the later code, 41. Index 24 is the last built-in name, so everything from index 25 on
        // comes from this test.
        QCOMPARE(names.mid(25), QStringList({name, name}));
    }
};

TESSARY_GUI_TEST_MAIN(TestGradientValues)
#include "tst_gradientvalues.moc"
