// Option pages built from property values: the rows, grids, headings and
// separators the add operations lay out, looked at item by item, the option
// each property type gets, and the labels made from short titles.

#include "framework/options/optionswidget.h"

#include "project/propertyclass.h"
#include "project/propertyvalue.h"
#include "tests/guitest.h"
#include "widgets/inputs/booleanpropertyacceptors.h"
#include "widgets/inputs/fontcombo.h"
#include "widgets/inputs/integerpropertyacceptors.h"
#include "widgets/inputs/patheditpropertyacceptor.h"
#include "widgets/inputs/stringpropertyacceptors.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QSpacerItem>

#include <memory>

namespace {

class Page : public OptionsWidget
{
public:
    Page() : OptionsWidget(nullptr, "page") {}
    void initialize() override {}
};

// What one layout item is, in a few letters: "indent", "stretch",
// "spacing <n>", a layout, or the widget's class name.
QString kindOf(QLayoutItem *item)
{
    if (!item)
        return QStringLiteral("none");
    if (QSpacerItem *spacer = item->spacerItem()) {
        const QSizePolicy policy = spacer->sizePolicy();
        if (policy.horizontalPolicy() == QSizePolicy::Fixed && spacer->sizeHint() == QSize(20, 0))
            return QStringLiteral("indent");
        if (policy.horizontalPolicy() == QSizePolicy::Expanding && spacer->sizeHint() == QSize(0, 0))
            return QStringLiteral("stretch");
        return QStringLiteral("spacing %1").arg(spacer->sizeHint().height());
    }
    if (item->layout())
        return QString::fromLatin1(item->layout()->metaObject()->className());
    if (QWidget *widget = item->widget())
        return widget->objectName().isEmpty() ? QString::fromLatin1(widget->metaObject()->className())
                                              : widget->objectName();
    return QStringLiteral("?");
}

QStringList kinds(QLayout *layout)
{
    QStringList list;
    for (int index = 0; layout && index < layout->count(); ++index)
        list.append(kindOf(layout->itemAt(index)));
    return list;
}

// The kinds of the page's rows: each row layout by its items.
QStringList rowKinds(const Page &page, int row)
{
    QLayoutItem *item = page.mainLayout()->itemAt(row);
    return item && item->layout() ? kinds(item->layout()) : QStringList{kindOf(item)};
}

QWidget *named(const QString &name, QWidget *parent)
{
    auto *widget = new QWidget(parent);
    widget->setObjectName(name);
    return widget;
}

// The kind of each cell of a grid, "row,column kind", in row order.
QStringList cells(QGridLayout *grid)
{
    QStringList list;
    for (int row = 0; row < grid->rowCount(); ++row) {
        for (int column = 0; column < grid->columnCount(); ++column) {
            if (QLayoutItem *item = grid->itemAtPosition(row, column))
                list.append(QStringLiteral("%1,%2 %3").arg(row).arg(column).arg(kindOf(item)));
        }
    }
    return list;
}

std::unique_ptr<PropertyClass> definition(PropertyClass::Type type,
                                          const QString &title = QStringLiteral("First Word Lower"))
{
    return std::make_unique<PropertyClass>(QStringLiteral("Test/Key"), type, QStringLiteral("Page"),
                                           QStringLiteral("Group"), title, QStringLiteral("Where it goes."),
                                           QString(), 0);
}

} // namespace

class TestOptionsWidget : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void page()
    {
        Page page;
        QCOMPARE(page.objectName(), QStringLiteral("page"));
        QCOMPARE(page.mainLayout()->contentsMargins(), QMargins(15, 15, 15, 15));
        QCOMPARE(page.mainLayout()->spacing(), 2);
        QVERIFY(!page.currentGrid());
        QVERIFY(page.canLeave());
    }

    void rows_data()
    {
        QTest::addColumn<QStringList>("given");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("label, combo") << QStringList{"label", "combo"}
                                      << QStringList{"indent", "label", "combo", "stretch"};
        QTest::newRow("label, null, widget: widget at the right edge")
            << QStringList{"label", "", "w"} << QStringList{"indent", "label", "stretch", "w"};
        QTest::newRow("one widget") << QStringList{"label"} << QStringList{"indent", "label", "stretch"};
        QTest::newRow("four widgets") << QStringList{"a", "b", "c", "d"}
                                      << QStringList{"indent", "a", "b", "c", "d", "stretch"};
        QTest::newRow("five widgets") << QStringList{"a", "b", "c", "d", "e"}
                                      << QStringList{"indent", "a", "b", "c", "d", "e", "stretch"};
        QTest::newRow("null fourth, fifth follows") << QStringList{"a", "b", "c", "", "e"}
                                                    << QStringList{"indent", "a", "b", "c", "stretch", "e"};
        QTest::newRow("nulls after the first keep one stretch")
            << QStringList{"a", "", "", "d"} << QStringList{"indent", "a", "stretch", "d"};
    }
    void rows()
    {
        QFETCH(QStringList, given);
        QFETCH(QStringList, expected);
        Page page;
        QWidget *widgets[5] = {};
        for (int index = 0; index < given.size(); ++index)
            widgets[index] = given[index].isEmpty() ? nullptr : named(given[index], &page);
        page.addRow(widgets[0], widgets[1], widgets[2], widgets[3], widgets[4]);
        QCOMPARE(page.mainLayout()->count(), 1);
        QCOMPARE(rowKinds(page, 0), expected);
        auto *row = qobject_cast<QBoxLayout *>(page.mainLayout()->itemAt(0)->layout());
        QCOMPARE(row->contentsMargins(), QMargins());
        QCOMPARE(row->spacing(), 0);
    }

    void singleWidgets()
    {
        Page page;
        page.addWidget(nullptr, 3);
        QCOMPARE(page.mainLayout()->count(), 0);
        QWidget *widget = named(QStringLiteral("w"), &page);
        page.addWidget(widget, 3);
        QCOMPARE(rowKinds(page, 0), (QStringList{"indent", "w"}));
        QCOMPARE(page.mainLayout()->stretch(0), 3);
        QCOMPARE(widget->backgroundRole(), QPalette::Base);
    }

    void columnGrid()
    {
        Page page;
        page.beginColumns(2, true);
        QGridLayout *grid = page.currentGrid();
        QVERIFY(grid);
        for (const char *name : {"a", "b", "c"})
            page.addWidget(named(QString::fromLatin1(name), &page));
        QCOMPARE(cells(grid), (QStringList{"0,0 indent", "0,1 a", "0,2 b", "0,3 stretch", "1,0 indent", "1,1 c"}));
        QCOMPARE(grid->rowStretch(0), 0);
        QCOMPARE(grid->rowStretch(1), 10);
        QCOMPARE(grid->rowStretch(2), 10);
        // A row of an open grid puts each widget into the next cell.
        page.addRow(named(QStringLiteral("d"), &page), nullptr, named(QStringLiteral("e"), &page));
        QCOMPARE(cells(grid).mid(6), (QStringList{"1,2 d", "1,3 stretch", "2,0 indent", "2,1 e"}));
        page.endGrid();
        QVERIFY(!page.currentGrid());
        page.addWidget(named(QStringLiteral("after"), &page));
        QCOMPARE(rowKinds(page, 1), (QStringList{"indent", "after"}));
    }

    void columnGridWithoutTrailingSpacer()
    {
        Page page;
        page.beginColumns(2, false);
        for (const char *name : {"a", "b", "c"})
            page.addWidget(named(QString::fromLatin1(name), &page));
        QCOMPARE(cells(page.currentGrid()), (QStringList{"0,0 indent", "0,1 a", "0,2 b", "1,0 indent", "1,1 c"}));
    }

    void rowGrid()
    {
        Page page;
        page.beginRows(2);
        QGridLayout *grid = page.currentGrid();
        for (const char *name : {"a", "b", "c", "d", "e"})
            page.addWidget(named(QString::fromLatin1(name), &page));
        QCOMPARE(cells(grid), (QStringList{"0,0 indent", "0,1 a", "0,2 c", "0,3 e", "1,1 b", "1,2 d"}));
        QCOMPARE(grid->rowStretch(0), 0);
        QCOMPARE(grid->rowStretch(1), 10);
        // A column grid opened now takes the widgets.
        page.beginColumns(1, false);
        QGridLayout *columns = page.currentGrid();
        QVERIFY(columns != grid);
        page.addWidget(named(QStringLiteral("f"), &page));
        QCOMPARE(cells(columns), (QStringList{"0,0 indent", "0,1 f"}));
        QCOMPARE(cells(grid).size(), 6);
    }

    void headingSeparatorStretch()
    {
        Page page;
        page.addHeading(QStringLiteral("Section"));
        page.addSeparator();
        page.addStretch();
        QCOMPARE(kinds(page.mainLayout()), (QStringList{"spacing 15", "QFrame", "QFrame", "spacing 0"}));
        auto *panel = qobject_cast<QFrame *>(page.mainLayout()->itemAt(1)->widget());
        QCOMPARE(panel->frameShape(), QFrame::Panel);
        QCOMPARE(panel->frameShadow(), QFrame::Raised);
        QCOMPARE(panel->layout()->contentsMargins(), QMargins(3, 3, 3, 3));
        auto *label = panel->findChild<QLabel *>();
        QCOMPARE(label->text(), QStringLiteral("  Section"));
        QVERIFY(label->font().bold());
        auto *line = qobject_cast<QFrame *>(page.mainLayout()->itemAt(2)->widget());
        QCOMPARE(line->frameShape(), QFrame::HLine);
        QCOMPARE(line->frameShadow(), QFrame::Sunken);
        QCOMPARE(page.mainLayout()->stretch(3), 100);
    }

    void labels_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("label");
        QTest::newRow("capital words") << "First Word Lower" << "First word lower:    ";
        QTest::newRow("one letter") << "X" << "X:    ";
        QTest::newRow("lower first letter stays") << "aBC" << "abc:    ";
        QTest::newRow("empty") << "" << ":    ";
    }
    void labels()
    {
        QFETCH(QString, title);
        QFETCH(QString, label);
        const auto made = definition(PropertyClass::String, title);
        QCOMPARE(OptionsWidget::optionLabelText(made.get()), label);
    }

    // The widget kinds of the rows each property type adds.
    void addProperty_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QStringList>("row");
        const QStringList lineRow{"indent", "QLabel", "acceptor:flat", "stretch"};
        QTest::newRow("Boolean") << int(PropertyClass::Boolean)
                                 << QStringList{"indent", "BooleanCheckBoxPropertyAcceptor"};
        QTest::newRow("String") << int(PropertyClass::String) << lineRow;
        QTest::newRow("FileName") << int(PropertyClass::FileName) << lineRow;
        QTest::newRow("ProjFileName") << int(PropertyClass::ProjFileName) << lineRow;
        QTest::newRow("DirPath") << int(PropertyClass::DirPath) << lineRow;
        QTest::newRow("StringList") << int(PropertyClass::StringList)
                                    << QStringList{"indent", "StringListEditPropertyAcceptor"};
        QTest::newRow("Enumeration")
            << int(PropertyClass::Enumeration)
            << QStringList{"indent", "QLabel", "string-combo-property-acceptor:flat", "stretch"};
        QTest::newRow("FixedPitchFont") << int(PropertyClass::FixedPitchFont)
                                        << QStringList{"indent", "FontComboPropertyAcceptor"};
        for (const auto type : {PropertyClass::Integer, PropertyClass::IntegerHex, PropertyClass::DirPathList,
                                PropertyClass::Color, PropertyClass::Font, PropertyClass::Custom,
                                PropertyClass::JavaScript, PropertyClass::CommandLine, PropertyClass::COMPort})
            QTest::newRow(qPrintable(QStringLiteral("nothing for type %1").arg(int(type)))) << int(type)
                                                                                            << QStringList();
    }
    void addProperty()
    {
        QFETCH(int, type);
        QFETCH(QStringList, row);
        const auto made = definition(PropertyClass::Type(type));
        SimplePropertyValue value(made.get(), QString());
        Page page;
        page.addProperty(&value);
        if (row.isEmpty()) {
            QCOMPARE(page.mainLayout()->count(), 0);
            QVERIFY(page.findChildren<QWidget *>().isEmpty());
            return;
        }
        QCOMPARE(page.mainLayout()->count(), 1);
        QCOMPARE(rowKinds(page, 0), row);
        if (row.contains(QStringLiteral("QLabel")))
            QCOMPARE(page.findChild<QLabel *>()->text(), QStringLiteral("First word lower:    "));
    }

    // The acceptor has no text of its own; the page titles it, or nothing
    // would say what the box stands for.
    void booleanOptionTitled()
    {
        const auto made = definition(PropertyClass::Boolean);
        SimplePropertyValue value(made.get(), QStringLiteral("Yes"));
        QVERIFY(BooleanCheckBoxPropertyAcceptor(nullptr, &value).text().isEmpty());
        Page page;
        page.addBooleanOption(&value);
        auto *box = page.findChild<BooleanCheckBoxPropertyAcceptor *>();
        QCOMPARE(box->text(), QStringLiteral("First Word Lower"));
        QVERIFY(box->isChecked());
    }

    // The unit shows twice: in the spin box after a blank, and as a label.
    void integerOption()
    {
        PropertyClass made(QStringLiteral("Test/Delay"), PropertyClass::IntegerRange, 0, 1000, QStringLiteral("Page"),
                           QStringLiteral("Group"), QStringLiteral("Repeat Delay"), QStringLiteral("How long."), 250,
                           QStringLiteral("ms"), QString(), 0);
        SimplePropertyValue value(&made, QStringLiteral("300"));
        Page page;
        page.addProperty(&value);
        QCOMPARE(rowKinds(page, 0), (QStringList{"indent", "QLabel", "IntegerSpinBoxPropertyAcceptor", "QLabel",
                                                 "stretch"}));
        auto *spin = page.findChild<IntegerSpinBoxPropertyAcceptor *>();
        QCOMPARE(spin->suffix(), QStringLiteral(" ms"));
        QCOMPARE(spin->value(), 300);
        auto *row = page.mainLayout()->itemAt(0)->layout();
        QCOMPARE(qobject_cast<QLabel *>(row->itemAt(1)->widget())->text(), QStringLiteral("Repeat delay:    "));
        QCOMPARE(qobject_cast<QLabel *>(row->itemAt(3)->widget())->text(), QStringLiteral("ms"));
    }

    void radioOption()
    {
        PropertyClass made(QStringLiteral("Test/Side"), PropertyClass::Enumeration,
                           {QStringLiteral("Left"), QStringLiteral("Right")}, QStringLiteral("Page"),
                           QStringLiteral("Group"), QStringLiteral("Side"), QStringLiteral("Which side."),
                           QStringLiteral("Left"), 0, 0);
        SimplePropertyValue value(&made, QStringLiteral("Right"));
        Page page;
        page.addRadioOption(&value, Qt::Horizontal);
        QCOMPARE(rowKinds(page, 0), (QStringList{"indent", "StringRadioButtonGroupPropertyAcceptor"}));
    }

    void pathOption()
    {
        const auto made = definition(PropertyClass::DirPath);
        SimplePropertyValue value(made.get(), QStringLiteral("/tmp"));
        Page page;
        page.addPathOption(&value, 1, true);
        QCOMPARE(rowKinds(page, 0), (QStringList{"indent", "QLabel", "stretch"}));
        QCOMPARE(qobject_cast<QLabel *>(page.mainLayout()->itemAt(0)->layout()->itemAt(1)->widget())->text(),
                 QStringLiteral("Where it goes."));
        QCOMPARE(rowKinds(page, 1), (QStringList{"indent", "PathEditPropertyAcceptor"}));
        auto *path = page.findChild<PathEditPropertyAcceptor *>();
        QVERIFY(path->openButton());
        QCOMPARE(path->text(), QStringLiteral("/tmp"));
    }
};

TESSARY_GUI_TEST_MAIN(TestOptionsWidget)
#include "tst_optionswidget.moc"
