// Choosing a template for a templateless project of a solution being
// loaded: the dialog driven by typing and Return, "use for all" answering
// later questions of the same load, a word of a description finding its
// template, Cancel refusing, and OK without a row answering no name.

#include "tests/guitest.h"
#include "tests/projectexplorer/modalkeys.h"
#include "tests/projectexplorer/projectwindowfixture.h"

#include "framework/choosers/choicenarrowingwidget.h"
#include "project/projecttemplate.h"
#include "project/solutionfile.h"
#include "projectexplorer/window/projecttemplatechooser.h"
#include "settings/macros/macrotable.h"
#include "widgets/dialogs/messageboxanswerqueue.h"
#include "widgets/inputs/studiolineedit.h"

#include <QCheckBox>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace projecttreetest;
using namespace projectwindowtest;
using modalkeys::ModalKeys;

namespace {

// Types the text into the dialog's search field (after noting the filter it
// started with), sets the check box, then presses the key in the field.
ModalKeys::Answer choose(const QString &text, bool useForAll, QStringList *startFilters, Qt::Key key = Qt::Key_Return)
{
    return [=](QWidget *modal) {
        auto *dialog = qobject_cast<ProjectTemplateChooserDialog *>(modal);
        if (!dialog) {
            modal->close();
            return;
        }
        QLineEdit *field = dialog->templateList()->lineEdit();
        startFilters->append(field->text());
        dialog->useForAllCheckBox()->setChecked(useForAll);
        field->selectAll();
        QTest::keyClicks(field, text);
        QTest::keyClick(field, key);
    };
}

// A project system with a template file list (that matches no file, so the
// built-in templates are the ones offered): its loads expand templated
// projects and ask for the templates they lack.
class TemplatedSystem : public TestProjectSystem
{
public:
    using TestProjectSystem::TestProjectSystem;
    QString projectTemplatesFiles() override { return m_files; }
    QString m_files = QStringLiteral("/nonexistent-templates/*.xml");
};

// Records the build log's group of a failed load.
class FailureHost : public TestProjectExplorerHost
{
public:
    QStringList failures;
    void logFailure(const QString &title, int, const QString &error, int) override
    {
        failures.append(title + QLatin1Char('|') + error);
    }
};

} // namespace

class TestTemplateChooser : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { m_environment = std::make_unique<EnvironmentFixture>(); }

    void threeTemplatelessProjects_data()
    {
        QTest::addColumn<bool>("useForAll");
        QTest::addColumn<int>("dialogs");
        QTest::newRow("use for all") << true << 1;
        QTest::newRow("each asked") << false << 3;
    }

    void threeTemplatelessProjects()
    {
        QFETCH(bool, useForAll);
        QFETCH(int, dialogs);
        MacroTable macros;
        ProjectTemplates templates(macros, QString());
        ProjectWindowTemplateNotFoundErrorHandler handler(nullptr);
        QStringList startFilters;
        QList<ModalKeys::Answer> answers;
        for (int i = 0; i < dialogs; ++i)
            answers.append(choose(QStringLiteral("stag"), useForAll, &startFilters));
        ModalKeys keys(answers);
        QStringList chosen;
        for (const char *project : {"One", "Two", "Three"}) {
            QString name;
            QVERIFY(handler.chooseTemplate(templates, QString::fromLatin1(project), name));
            chosen.append(name);
        }
        QCOMPARE(keys.answered(), dialogs);
        QCOMPARE(chosen, (QStringList{"STAGING", "STAGING", "STAGING"}));
        // Each question starts with the previous choice as its filter.
        QStringList expected{QString()};
        for (int i = 1; i < dialogs; ++i)
            expected.append(QStringLiteral("STAGING"));
        QCOMPARE(startFilters, expected);
    }

    void wordOfADescriptionFindsItsTemplate()
    {
        MacroTable macros;
        ProjectTemplates templates(macros, QString());
        TemplateMatchIterator iterator(templates, templates.projectTemplateNames());
        const QList<MatchIterator::Match> found = iterator.matches(QStringLiteral("copying"));
        QCOMPARE(found.size(), 1);
        QCOMPARE(found.first().value, QStringLiteral("STAGING"));
        QCOMPARE(found.first().text, QStringLiteral("STAGING - A project for copying files to a target directory."));
        const QPair<int, int> highlight = found.first().ranges.value(0);
        QCOMPARE(highlight, qMakePair(int(QStringLiteral("STAGING - A project for ").size()), 7));
        // An empty filter offers every template, in the given order.
        QCOMPARE(iterator.matches(QString()).size(), templates.projectTemplateNames().size());
    }

    void cancelRefusesAndOkWithoutARowAnswersNoName()
    {
        MacroTable macros;
        ProjectTemplates templates(macros, QString());
        QStringList startFilters;
        {
            ProjectWindowTemplateNotFoundErrorHandler handler(nullptr);
            ModalKeys keys({choose(QStringLiteral("stag"), false, &startFilters, Qt::Key_Escape)});
            QString name = QStringLiteral("kept");
            QVERIFY(!handler.chooseTemplate(templates, QStringLiteral("One"), name));
            QCOMPARE(keys.answered(), 1);
        }
        {
            ProjectWindowTemplateNotFoundErrorHandler handler(nullptr);
            ModalKeys keys({choose(QStringLiteral("no such template"), false, &startFilters)});
            QString name = QStringLiteral("kept");
            QVERIFY(handler.chooseTemplate(templates, QStringLiteral("One"), name));
            QCOMPARE(name, QString());
            QCOMPARE(keys.answered(), 1);
        }
    }

    // Cancelling the question of a real load fails it with the loader's
    // error: the second templateless project is never asked about, and the
    // window shows nothing of the solution.
    void cancelFailsTheLoad()
    {
        QTemporaryDir directory;
        const QString path = directory.filePath(QStringLiteral("s.kwp"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("<?xml version=\"1.0\"?>\n<!DOCTYPE Lumora_Project_File>\n<solution Name=\"S\" version=\"2\">\n"
                   "  <project Name=\"One\" template_name=\"\"/>\n  <project Name=\"Two\" template_name=\"\"/>\n"
                   "</solution>\n");
        file.close();
        BasicSolutionTree<TemplatedSystem> tree;
        TestGuiHost gui;
        gui.system = &tree.system;
        FailureHost host;
        ProjectWindow window(QStringLiteral("&Project Explorer"), QIcon(), "ProjectExplorerWindow");
        QStringList startFilters;
        ModalKeys keys({choose(QStringLiteral("stag"), false, &startFilters, Qt::Key_Escape)});
        MessageBoxAnswerQueue::push({StudioDialog::Ok});
        QVERIFY(!window.loadSolution(&tree.system, path, nullptr, false));
        QCOMPARE(keys.answered(), 1);
        QCOMPARE(keys.unexpected(), 0);
        // The row names the project, as the box does.
        QCOMPARE(host.failures,
                 QStringList{QStringLiteral("Project load failed|Reported error: no template for project One")});
        QCOMPARE(MessageBoxAnswerQueue::log(), QStringList{QStringLiteral("Can't load project file")});
        QCOMPARE(window.listView()->topLevelItemCount(), 0);
        QCOMPARE(tree.system.solution(), nullptr);
        MessageBoxAnswerQueue::clear();
    }

private:
    std::unique_ptr<EnvironmentFixture> m_environment;
};

TESSARY_GUI_TEST_MAIN(TestTemplateChooser)
#include "tst_templatechooser.moc"
