#include "widgets/dialogs/newfiledialog.h"

#include "project/projectelement.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "support/gui/guihost.h"
#include "support/path.h"
#include "tests/guitest.h"
#include "tests/project/solutiontreefixture.h"
#include "widgets/inputs/fileselectorcombobox.h"
#include "widgets/dialogs/messageboxtitlelabel.h"
#include "widgets/dialogs/newfiletemplate.h"
#include "widgets/inputs/studiolineedit.h"
#include "widgets/itemviews/studiolistview.h"

#include <QDir>
#include <QLabel>
#include <QMap>
#include <QPixmap>
#include <QSignalBlocker>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidgetItem>

#include <memory>

namespace {

// Records the files it is asked to create.
class StubTemplate : public NewFileTemplate
{
public:
    StubTemplate(const QString &category, const QString &name, const QString &extension)
        : NewFileTemplate(nullptr, category, name, name + QStringLiteral(" description"), extension, QPixmap())
    {
    }
    ProjectElement *create(ProjectWindowItem *projectItem, const QString &path,
                           const QMap<QString, QString> &macros) override
    {
        created.append(path);
        items.append(projectItem);
        macroCounts.append(int(macros.size()));
        return nullptr;
    }
    QStringList created;
    QList<ProjectWindowItem *> items;
    QList<int> macroCounts;
};

class StubProjectItem : public ProjectWindowItem
{
public:
    StubProjectItem(ProjectElement *element, const QString &path) : m_element(element), m_path(path) {}
    ProjectElement *projectElement() const override { return m_element; }
    Path path() const override { return Path(m_path); }

private:
    ProjectElement *m_element;
    QString m_path;
};

class ProjectHost : public WindowOnlyGuiHost
{
public:
    ProjectSystem *projectSystem() const override { return system; }
    ProjectSystem *system = nullptr;
};

// Templates from "category|name|extension" texts; "-" stands for a null
// category.
std::vector<std::unique_ptr<StubTemplate>> makeTemplates(const QStringList &descriptions)
{
    std::vector<std::unique_ptr<StubTemplate>> made;
    for (const QString &description : descriptions) {
        const QStringList parts = description.split(QLatin1Char('|'));
        made.push_back(std::make_unique<StubTemplate>(parts.at(0) == QLatin1String("-") ? QString() : parts.at(0),
                                                      parts.at(1), parts.at(2)));
    }
    return made;
}

QStringList rowTexts(const StudioListView *view)
{
    QStringList rows;
    for (int i = 0; i < view->topLevelItemCount(); ++i)
        rows.append(view->topLevelItem(i)->text(0));
    return rows;
}

bool okEnabled(const NewFileDialog &dialog)
{
    return dialog.button(StudioDialog::Ok)->isEnabled();
}

} // namespace

class TestNewFileDialog : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<EnvironmentSettings> m_settings;
    ProjectHost m_host;

private Q_SLOTS:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_settings = std::make_unique<EnvironmentSettings>(false, m_dir->filePath(QStringLiteral("shared")),
                                                           m_dir->filePath(QStringLiteral("version")),
                                                           QStringList{QStringLiteral("UTF-8")});
        environmentSettings->setting(QStringLiteral("Environment/General/Solution Directory"))
            ->setPropertyValue(m_dir->path() + QStringLiteral("/solutions/"));
        m_host.system = nullptr;
        setGuiHost(&m_host);
    }
    void cleanup()
    {
        setGuiHost(nullptr);
        m_settings.reset();
        m_dir.reset();
    }

    void templateRows_data()
    {
        QTest::addColumn<QStringList>("templates");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("current");
        QTest::newRow("C preselected") << QStringList{"C|C++ File|cpp", "C|C File|c", "C|Header File|h"}
                                       << QStringList{"C++ File (.cpp)", "C File (.c)", "Header File (.h)"}
                                       << "C File (.c)";
        QTest::newRow("first without C") << QStringList{"C|C++ File|cpp", "C|Header File|h"}
                                         << QStringList{"C++ File (.cpp)", "Header File (.h)"} << "C++ File (.cpp)";
        QTest::newRow("null category skipped") << QStringList{"-|Hidden File|x", "C|C File|c"}
                                               << QStringList{"C File (.c)"} << "C File (.c)";
        QTest::newRow("no extension") << QStringList{"Miscellaneous|Text File|"} << QStringList{"Text File"}
                                      << "Text File";
        QTest::newRow("case matters") << QStringList{"C|c file|c", "C|C File|c"}
                                      << QStringList{"c file (.c)", "C File (.c)"} << "C File (.c)";
    }
    void templateRows()
    {
        QFETCH(QStringList, templates);
        QFETCH(QStringList, rows);
        QFETCH(QString, current);
        auto made = makeTemplates(templates);
        NewFileDialog dialog;
        for (auto &kind : made)
            dialog.templates().append(kind.get());
        dialog.fillTemplateList();
        QCOMPARE(rowTexts(dialog.templateList()), rows);
        QCOMPARE(dialog.templateList()->currentItem()->text(0), current);
        QVERIFY(dialog.currentTemplate());
    }

    // Every keystroke in the name or the location asks the validator again.
    void okFollowsValidator_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("nothing") << "" << "" << false;
        QTest::newRow("blanks") << "   " << "   " << false;
        QTest::newRow("name") << "main" << "main" << true;
        QTest::newRow("slash dropped") << "ma/in.c" << "main.c" << true;
        QTest::newRow("only a slash") << "/" << "" << false;
    }
    void okFollowsValidator()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(bool, enabled);
        auto made = makeTemplates({"C|C File|c"});
        NewFileDialog dialog;
        dialog.templates().append(made.front().get());
        dialog.fillTemplateList();
        QVERIFY(!okEnabled(dialog));
        QTest::keyClicks(dialog.nameEdit(), typed);
        QCOMPARE(dialog.nameEdit()->text(), shown);
        QCOMPARE(okEnabled(dialog), enabled);
        // Clearing the name without a signal, then typing in the location,
        // re-evaluates too.
        {
            const QSignalBlocker quiet(dialog.nameEdit());
            dialog.nameEdit()->setText(enabled ? QString() : QStringLiteral("x"));
        }
        QTest::keyClicks(dialog.locationCombo()->lineEdit(), QStringLiteral("d"));
        QCOMPARE(okEnabled(dialog), !enabled);
    }

    void createsThroughTemplate_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("file");
        QTest::newRow("suffix added") << "main" << "main.c";
        QTest::newRow("own suffix kept") << "main.cpp" << "main.cpp";
    }
    void createsThroughTemplate()
    {
        QFETCH(QString, name);
        QFETCH(QString, file);
        auto made = makeTemplates({"C|C++ File|cpp", "C|C File|c"});
        NewFileDialog dialog;
        for (auto &kind : made)
            dialog.templates().append(kind.get());
        dialog.fillTemplateList();
        const QString location = m_dir->path() + QStringLiteral("/here");
        dialog.locationCombo()->setFileName(location);
        dialog.nameEdit()->setText(name);
        QVERIFY(okEnabled(dialog));
        dialog.accept();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(made.at(1)->created, QStringList{location + QLatin1Char('/') + file});
        QCOMPARE(made.at(1)->items, QList<ProjectWindowItem *>{nullptr});
        QCOMPARE(made.at(1)->macroCounts, QList<int>{0});
        QVERIFY(made.at(0)->created.isEmpty());
    }

    void withoutProjectItem()
    {
        NewFileDialog dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("New File"));
        QCOMPARE(dialog.titleLabel()->text(), QStringLiteral("New File"));
        QCOMPARE(dialog.locationCombo()->lineEdit()->text(), Path(m_dir->path() + QStringLiteral("/solutions/")).toString());
        QCOMPARE(dialog.nameEdit()->objectName(), QStringLiteral("new-file-name-edit:flat"));
        QCOMPARE(dialog.nameEdit()->hintText(), QStringLiteral("Enter File Name"));
        QCOMPARE(dialog.locationCombo()->mode(), 1);
    }

    void withProjectItem_data()
    {
        QTest::addColumn<bool>("inProject");
        QTest::addColumn<QString>("location");
        QTest::newRow("project's directory") << true << "build";
        QTest::newRow("item's folder") << false << "items";
    }
    void withProjectItem()
    {
        QFETCH(bool, inProject);
        QFETCH(QString, location);
        QDir(m_dir->path()).mkpath(QStringLiteral("build"));
        SolutionTree tree(m_dir->filePath(QStringLiteral("s.kwp")));
        ProjectElement *project = tree.add(tree.solution, QStringLiteral("project"), QStringLiteral("P"));
        tree.set(project, QStringLiteral("Common"), QStringLiteral("project_directory"),
                 m_dir->filePath(QStringLiteral("build")));
        tree.system.refreshSolution();
        m_host.system = &tree.system;
        ProjectElement *element = inProject ? tree.add(project, QStringLiteral("folder"), QStringLiteral("Src"))
                                            : tree.solution;
        StubProjectItem item(element, m_dir->filePath(QStringLiteral("items/thing.c")));
        NewFileDialog dialog(nullptr, &item);
        QCOMPARE(dialog.titleLabel()->text(), QStringLiteral("New File in ") + tree.system.elementName(element));
        QCOMPARE(dialog.locationCombo()->lineEdit()->text(), Path(m_dir->filePath(location)).toString());

        auto made = makeTemplates({"C|C File|c"});
        dialog.templates().append(made.front().get());
        dialog.fillTemplateList();
        dialog.nameEdit()->setText(QStringLiteral("x"));
        dialog.accept();
        QCOMPARE(made.front()->items, QList<ProjectWindowItem *>{&item});
        m_host.system = nullptr;
    }

    void descriptionFollowsRow()
    {
        auto made = makeTemplates({"C|C File|c", "C|Header File|h"});
        NewFileDialog dialog;
        for (auto &kind : made)
            dialog.templates().append(kind.get());
        dialog.fillTemplateList();
        QCOMPARE(dialog.descriptionLabel()->text(), QStringLiteral("C File description"));
        dialog.templateList()->setCurrentItem(dialog.templateList()->topLevelItem(1));
        QCOMPARE(dialog.descriptionLabel()->text(), QStringLiteral("Header File description"));
    }

    // Nothing to create from: OK stays off and accepting creates nothing.
    void noTemplates_data()
    {
        QTest::addColumn<QStringList>("templates");
        QTest::newRow("none") << QStringList();
        QTest::newRow("only null categories") << QStringList{"-|Hidden|x"};
    }
    void noTemplates()
    {
        QFETCH(QStringList, templates);
        auto made = makeTemplates(templates);
        NewFileDialog dialog;
        for (auto &kind : made)
            dialog.templates().append(kind.get());
        dialog.fillTemplateList();
        dialog.nameEdit()->setText(QStringLiteral("main"));
        QVERIFY(!okEnabled(dialog));
        QVERIFY(!dialog.currentTemplate());
        dialog.accept();
        for (auto &kind : made)
            QVERIFY(kind->created.isEmpty());
    }

    void chooseTemplateRunsModally()
    {
        auto made = makeTemplates({"C|C File|c"});
        NewFileDialog dialog;
        dialog.templates().append(made.front().get());
        guitest::ModalAnswer answer(QDialog::Rejected);
        QCOMPARE(dialog.chooseTemplate(), int(QDialog::Rejected));
        QVERIFY(answer.answered());
        QCOMPARE(rowTexts(dialog.templateList()), QStringList{QStringLiteral("C File (.c)")});
        QVERIFY(made.front()->created.isEmpty());
    }
};

TESSARY_GUI_TEST_MAIN(TestNewFileDialog)

#include "tst_newfiledialog.moc"
