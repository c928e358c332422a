// The project properties dialog on a converted corpus solution, with pages
// of its own added to every element's values: the title band and the up and
// down buttons (real clicks), the configuration chooser, the page and group
// list, re-selection after a configuration switch, the focus rules, the
// Inherits lines, the modified-only box and the option-flag reload through
// the event loop, and the search box.

#include "project/projectelement.h"
#include "project/projectpropertyvalue.h"
#include "project/projectsystem.h"
#include "project/propertyclass.h"
#include "project/propertyvalueprovider.h"
#include "properties/propertylistdialog.h"
#include "properties/propertylistviewitem.h"
#include "tests/guitest.h"
#include "tests/properties/configurationtest.h"
#include "tests/properties/propertytest.h"
#include "widgets/dialogs/messageboxtitlelabel.h"
#include "widgets/inputs/configurationcombobox.h"
#include "widgets/inputs/searchbox.h"
#include "widgets/inputs/studiolineedit.h"
#include "widgets/itemviews/studiolistview.h"

#include <QCheckBox>
#include <QTextBrowser>
#include <QToolButton>
#include <QTreeWidgetItemIterator>

#include <vector>

using propertytest::CorpusSolution;

namespace {

// Values of pages of the test's own, added to every element's list.
class PageProvider : public PropertyValueProvider
{
public:
    PageProvider()
    {
        add("test_zeta", "Zeta", "Zeta Things", "Zeta Value");
        add("test_general", "General", "General Options", "General Value");
        add("test_alpha", "Alpha", "Shared", "Alpha Value");
        add("test_alpha_second", "Alpha", "Second", "Alpha Second");
        add("test_beta", "Beta", "Shared", "Beta Value");
        add("test_hidden", "Properties", "Hidden Group", "Hidden Value");
        add("test_loose", "", "Loose", "Loose Value");
        add("test_reload", "Zeta", "Zeta Things", "Reloading")->setOptionFlag(true);
        add("test_markup", "Zeta", "Zeta Things", "Less <than> & more")
            ->setLongDescription(QStringLiteral("<i>rich</i> help"));
    }

    void addPropertyValues(ProjectElement *, const QString &, PropertyValueList &list) override
    {
        for (const auto &definition : m_definitions)
            list.append(std::make_unique<SimplePropertyValue>(definition.get(), QStringLiteral("text")));
    }

private:
    PropertyClass *add(const char *key, const char *page, const char *group, const char *title)
    {
        m_definitions.push_back(std::make_unique<PropertyClass>(
            QString::fromLatin1(key), PropertyClass::String, QString::fromLatin1(page), QString::fromLatin1(group),
            QString::fromLatin1(title), QStringLiteral("help"), QString(), 0));
        return m_definitions.back().get();
    }

    std::vector<std::unique_ptr<PropertyClass>> m_definitions;
};

QStringList chooserTexts(const ConfigurationComboBox *combo)
{
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts.append(combo->itemText(i));
    return texts;
}

QStringList topLevelTexts(const QTreeWidget *view)
{
    QStringList texts;
    for (int i = 0; i < view->topLevelItemCount(); ++i)
        texts.append(view->topLevelItem(i)->text(0));
    return texts;
}

QTreeWidgetItem *groupRow(const QTreeWidget *view, const QString &page, const QString &group)
{
    return configurationtest::rowAt(view, group.isEmpty() ? QStringList{page} : QStringList{page, group});
}

void clickRow(QTreeWidget *view, QTreeWidgetItem *row)
{
    view->scrollToItem(row);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->visualItemRect(row).center());
}

// Chooses the configuration as a user would: the row becomes current and
// the chooser announces it.
void choose(ConfigurationComboBox *combo, const QString &name)
{
    combo->setCurrentIndex(combo->findText(name));
    Q_EMIT combo->textActivated(name);
}

} // namespace

class TestPropertyDialog : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<propertytest::Settings> m_settings;
    std::unique_ptr<CorpusSolution> m_corpus;
    std::unique_ptr<configurationtest::ConfigurationGuiHost> m_guiHost;
    PageProvider m_provider;
    ProjectElement *m_file = nullptr;

    ProjectSystem *system() const { return m_corpus->system(); }

    struct ShownDialog
    {
        PropertyListDialog dialog;
        ShownDialog(ProjectElement *element, const QString &configuration) : dialog(nullptr, element, configuration)
        {
            dialog.resize(900, 600);
            dialog.show();
            dialog.activateWindow();
        }
        bool active() { return QTest::qWaitForWindowActive(&dialog); }
    };

private Q_SLOTS:
    void initTestCase()
    {
        m_settings = std::make_unique<propertytest::Settings>();
        QVERIFY(m_settings->isValid());
        m_corpus = std::make_unique<CorpusSolution>();
        QVERIFY2(m_corpus->failure().isEmpty(), qPrintable(m_corpus->failure()));
        m_guiHost = std::make_unique<configurationtest::ConfigurationGuiHost>(system());
        system()->addPropertyValueProvider(&m_provider);
        system()->createConfiguration(m_corpus->solution(), QStringLiteral("Mine"),
                                      ProjectSystem::PrivateConfiguration);
        QList<ProjectElement *> pending{m_corpus->project()};
        while (!pending.isEmpty() && !m_file) {
            ProjectElement *element = pending.takeFirst();
            for (ProjectElement *child = element->firstChildElement(); child; child = child->nextSiblingElement()) {
                if (child->isKind(ProjectElement::File) && !m_file)
                    m_file = child;
                pending.append(child);
            }
        }
        QVERIFY(m_file);
    }

    void cleanupTestCase()
    {
        m_guiHost.reset();
        m_corpus.reset();
        m_settings.reset();
    }

    // Up climbs to the parent and down retraces it, with real clicks; the
    // tool tips name the element they lead to; the configuration stays.
    void titleBandAndButtons()
    {
        ProjectElement *folder = m_file->parentElement();
        ShownDialog shown(m_file, QStringLiteral("Mine"));
        PropertyListDialog &dialog = shown.dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Properties"));
        QCOMPARE(dialog.objectName(), QStringLiteral("ProjectPropertiesDialog"));
        QCOMPARE(dialog.titleLabel()->text(), QStringLiteral("File '") + m_file->displayName() + "' Properties");
        QVERIFY(dialog.upButton()->isEnabled());
        QCOMPARE(dialog.upButton()->toolTip(),
                 QStringLiteral("Show Properties for Folder '") + folder->displayName() + u'\'');
        QVERIFY(!dialog.downButton()->isEnabled());
        QCOMPARE(dialog.downButton()->toolTip(), QString());
        QCOMPARE(dialog.configurationComboBox()->currentText(), QStringLiteral("Mine"));

        QTest::mouseClick(dialog.upButton(), Qt::LeftButton);
        QCOMPARE(dialog.element(), folder);
        QCOMPARE(dialog.titleLabel()->text(), QStringLiteral("Folder '") + folder->displayName() + "' Properties");
        QCOMPARE(dialog.downButton()->toolTip(),
                 QStringLiteral("Show Properties for File '") + m_file->displayName() + u'\'');
        // Up to the solution, whose up button ends the climb.
        while (dialog.upButton()->isEnabled())
            QTest::mouseClick(dialog.upButton(), Qt::LeftButton);
        QCOMPARE(dialog.element(), m_corpus->solution());
        QVERIFY(dialog.titleLabel()->text().startsWith(QLatin1String("Solution '")));
        QCOMPARE(dialog.upButton()->toolTip(), QString());
        QCOMPARE(dialog.configurationComboBox()->currentText(), QStringLiteral("Mine"));
        while (dialog.downButton()->isEnabled())
            QTest::mouseClick(dialog.downButton(), Qt::LeftButton);
        QCOMPARE(dialog.element(), m_file);
        QVERIFY(dialog.backStack().isEmpty());
        QCOMPARE(dialog.configurationComboBox()->currentText(), QStringLiteral("Mine"));
        QCOMPARE(dialog.configurationComboBox()->configuration(), QStringLiteral("Mine"));
    }

    // Without a public configuration the public heading is followed by
    // "Common"; loader configurations only for a project that has some.
    void chooserHeadings()
    {
        ProjectElement *project = m_corpus->project();
        system()->createConfiguration(project, QStringLiteral("Flash"), ProjectSystem::PublicConfiguration);
        const bool loaders = system()->configurationNames(project, ProjectSystem::AcceptedConfigurations)
                                 .contains(QStringLiteral("Flash"));
        const QStringList common{"Public Configurations", "Common", "Private Configurations", "Common", "Mine"};
        for (ProjectElement *element : {m_corpus->solution(), project, m_file}) {
            PropertyListDialog dialog(nullptr, element, QStringLiteral("Common"));
            QStringList expected = common;
            if (element == project && loaders)
                expected += QStringList{"Loader Configurations", "Flash"};
            QCOMPARE(chooserTexts(dialog.configurationComboBox()), expected);
        }
        system()->removeConfiguration(project, QStringLiteral("Flash"));
        // A name the chooser does not list stands in row 0, which stands
        // for the main window's build configuration.
        PropertyListDialog dialog(nullptr, m_file, QStringLiteral("Unknown"));
        QCOMPARE(dialog.configurationComboBox()->currentIndex(), 0);
        QCOMPARE(dialog.configurationComboBox()->currentText(), QStringLiteral("Unknown"));
        QCOMPARE(dialog.configurationComboBox()->configuration(), m_guiHost->buildConfigurationName);
    }

    // "General" first, then by name; "Properties" and values without a
    // page get no row.
    void pagesAndGroups()
    {
        PropertyListDialog dialog(nullptr, m_file, QStringLiteral("Common"));
        const QTreeWidget *groups = dialog.groupListView();
        // The model folds the page "General" into "Code" (and cuts " Options"
        // off group names), so its value shows there.
        QCOMPARE(topLevelTexts(groups), (QStringList{"Alpha", "Beta", "Code", "Zeta"}));
        QVERIFY(groupRow(groups, "Code", "General"));
        QVERIFY(groupRow(groups, "Alpha", "Shared"));
        QVERIFY(groupRow(groups, "Alpha", "Second"));
        QVERIFY(groupRow(groups, "Beta", "Shared"));
        QVERIFY(!groupRow(groups, "Properties", ""));
        QVERIFY(groups->topLevelItem(0)->isExpanded());
    }

    // The group of the same text is chosen again after a switch; of two
    // such groups the one created last.
    void reselectAfterSwitch_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("reselectedPage");
        QTest::newRow("a group of one page") << "Alpha" << "Second" << "Alpha";
        QTest::newRow("a group of two pages") << "Alpha" << "Shared" << "Beta";
        QTest::newRow("a page") << "Zeta" << "" << "Zeta";
    }

    void reselectAfterSwitch()
    {
        QFETCH(QString, page);
        QFETCH(QString, group);
        QFETCH(QString, reselectedPage);
        PropertyListDialog dialog(nullptr, m_file, QStringLiteral("Common"));
        QTreeWidgetItem *row = groupRow(dialog.groupListView(), page, group);
        QVERIFY(row);
        dialog.groupListView()->setCurrentItem(row);
        const int retired = dialog.retiredListCount();
        choose(dialog.configurationComboBox(), QStringLiteral("Mine"));
        QCOMPARE(dialog.retiredListCount(), retired + 1);
        const QList<QTreeWidgetItem *> selected = dialog.groupListView()->selectedItems();
        QCOMPARE(selected.size(), 1);
        QCOMPARE(selected.first(), groupRow(dialog.groupListView(), reselectedPage, group));
    }

    // A group scrolls to and selects its first row and keeps the focus; a
    // page hands the focus to the property list.
    void groupSelectionAndFocus()
    {
        ShownDialog shown(m_file, QStringLiteral("Common"));
        QVERIFY(shown.active());
        PropertyListDialog &dialog = shown.dialog;
        StudioListView *groups = dialog.groupListView();
        groups->setFocus();
        clickRow(groups, groupRow(groups, "Zeta", "Zeta Things"));
        QTreeWidgetItem *current = dialog.propertyListView()->currentItem();
        QVERIFY(current);
        QVERIFY(current->isSelected());
        QCOMPARE(current->parent() ? current->parent()->text(0) : QString(), QStringLiteral("Zeta Things"));
        QCOMPARE(current->parent()->indexOfChild(current), 0);
        QCOMPARE(QApplication::focusWidget(), groups);
        clickRow(groups, groupRow(groups, "Zeta", ""));
        QCOMPARE(QApplication::focusWidget(), dialog.propertyListView());
    }

    // Where a file's value comes from when it is viewed in another
    // configuration than the one it was set in.
    void inheritsLines_data()
    {
        QTest::addColumn<bool>("onFile");
        QTest::addColumn<QString>("line");
        QTest::newRow("the project's value in Common") << false << "\"v\" from project in Common configuration<br/>";
        QTest::newRow("the file's own value in Common") << true << "\"v\" from in Common configuration<br/>";
    }

    void inheritsLines()
    {
        QFETCH(bool, onFile);
        QFETCH(QString, line);
        const PropertyClass *property = system()->findPropertyClass(QStringLiteral("gcc_prefix"));
        QVERIFY(property);
        ProjectElement *owner = onFile ? m_file : m_corpus->project();
        system()->setPropertyValue(owner, property, QStringLiteral("Common"), QStringLiteral("v"));
        {
            PropertyListDialog dialog(nullptr, m_file, QStringLiteral("Mine"));
            PropertyListViewItem *row = propertytest::rowTitled(dialog.propertyListView(), property->shortDescription());
            QVERIFY(row);
            QVERIFY(row->inheritsText().startsWith(line));
            if (!onFile)
                QCOMPARE(row->inheritsText(), line);
            const QString text = PropertyListDialog::descriptionText(row);
            QVERIFY(text.startsWith(QStringLiteral("<p><b>") + property->shortDescription().toHtmlEscaped()
                                    + QStringLiteral("</b><p>")));
            QVERIFY(text.endsWith(QStringLiteral("<p><b>Inherits</b><p>") + row->inheritsText()));
            dialog.propertySelected(row);
            QVERIFY(dialog.descriptionBrowser()->toPlainText().contains(QLatin1String("Inherits")));
        }
        // Viewed in the configuration it was set in, it inherits nothing.
        if (onFile) {
            PropertyListDialog dialog(nullptr, m_file, QStringLiteral("Common"));
            PropertyListViewItem *row = propertytest::rowTitled(dialog.propertyListView(), property->shortDescription());
            QVERIFY(row);
            QVERIFY(!row->inheritsText().contains(QLatin1String("\"v\"")));
        }
        system()->revertPropertyValue(owner, property, QStringLiteral("Common"));
    }

    // Titles are plain text (escaped), descriptions rich text; group rows
    // and no row say "(No Property)".
    void descriptionPane()
    {
        PropertyListDialog dialog(nullptr, m_file, QStringLiteral("Common"));
        PropertyListViewItem *row = propertytest::rowTitled(dialog.propertyListView(), "Less <than> & more");
        QVERIFY(row);
        QCOMPARE(PropertyListDialog::descriptionText(row),
                 QStringLiteral("<p><b>Less &lt;than&gt; &amp; more</b><p><i>rich</i> help"));
        QCOMPARE(PropertyListDialog::descriptionText(row->QTreeWidgetItem::parent()), QStringLiteral("<b>(No Property)</b>"));
        QCOMPARE(PropertyListDialog::descriptionText(nullptr), QStringLiteral("<b>(No Property)</b>"));
    }

    // The box and a value of a property with option flag bit 0 reload
    // through the event loop; the retired lists stay until the dialog goes.
    void reloadsThroughTheEventLoop()
    {
        PropertyListDialog dialog(nullptr, m_file, QStringLiteral("Common"));
        const int retired = dialog.retiredListCount();
        PropertyListViewItem *plain = propertytest::rowTitled(dialog.propertyListView(), "Zeta Value");
        PropertyListViewItem *reloading = propertytest::rowTitled(dialog.propertyListView(), "Reloading");
        QVERIFY(plain && reloading);
        dialog.propertyListView()->valueChanged(plain->propertyValue());
        QCoreApplication::processEvents();
        QCOMPARE(dialog.retiredListCount(), retired);
        dialog.propertyListView()->valueChanged(reloading->propertyValue());
        QCOMPARE(dialog.retiredListCount(), retired);
        QTRY_COMPARE(dialog.retiredListCount(), retired + 1);

        dialog.showModifiedCheckBox()->setChecked(true);
        QCOMPARE(dialog.retiredListCount(), retired + 1);
        QTRY_COMPARE(dialog.retiredListCount(), retired + 2);
        // Of the project values only those set somewhere remain.
        int projectRows = 0;
        for (QTreeWidgetItemIterator it(dialog.propertyListView()); *it; ++it) {
            if (const auto *row = dynamic_cast<PropertyListViewItem *>(*it)) {
                if (const auto *value = dynamic_cast<const ProjectPropertyValue *>(row->propertyValue())) {
                    QVERIFY(value->isSet());
                    ++projectRows;
                }
            }
        }
        QVERIFY(projectRows > 0);
        QVERIFY(projectRows < system()->propertyValues(m_file, QStringLiteral("Common"))->size() - 9);
    }

    // Every keystroke refills the list, and the focus stays in the box.
    void searchKeepsFocus()
    {
        ShownDialog shown(m_file, QStringLiteral("Common"));
        QVERIFY(shown.active());
        QLineEdit *search = shown.dialog.searchBox()->lineEdit();
        search->setFocus();
        QTest::keyClicks(search, QStringLiteral("alpha sec"));
        QCOMPARE(QApplication::focusWidget(), search);
        QVERIFY(propertytest::rowTitled(shown.dialog.propertyListView(), "Alpha Second"));
        QVERIFY(!propertytest::rowTitled(shown.dialog.propertyListView(), "Alpha Value"));
    }
};

TESSARY_GUI_TEST_MAIN(TestPropertyDialog)
#include "tst_propertydialog.moc"
