// Choosing a template for a templateless project of a solution being
// loaded: the dialog driven by typing and Return, "use for all" answering
// later questions of the same load, a word of a description finding its
// template, Cancel refusing, and OK without a row answering no name.

#include "tests/guitest.h"
#include "tests/projectexplorer/modalkeys.h"
#include "tests/projectexplorer/projectwindowfixture.h"

#include "mainwindow/framework/choosers/choicenarrowingwidget.h"
#include "project/projecttemplate.h"
#include "projectexplorer/window/projecttemplatechooser.h"
#include "settings/macros/macrotable.h"
#include "widgets/inputs/studiolineedit.h"

#include <QCheckBox>
#include <QTest>

using namespace projecttreetest;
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

private:
    std::unique_ptr<EnvironmentFixture> m_environment;
};

TESSARY_GUI_TEST_MAIN(TestTemplateChooser)
#include "tst_templatechooser.moc"
