#include "projectexplorer/window/solutionunpacking.h"

#include "projectexplorer/core/solutionpackages.h"

#include "support/hexception.h"
#include "widgets/dialogs/studiomessagebox.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

namespace {

void reportProblems(QWidget *parent, const QStringList &problems)
{
    if (problems.isEmpty())
        return;
    StudioMessageBox::message(StudioMessageBox::Warning, parent, QStringLiteral("Open Packaged Solution"),
                              QStringLiteral("Some files were not unpacked"),
                              QStringLiteral("These entries of the package were not written:\n\n")
                                  + problems.join(QLatin1Char('\n')),
                              StudioDialog::Ok);
}

} // namespace

bool SolutionUnpacking::unpack(QString &fileName)
{
    const QString directory = QFileDialog::getExistingDirectory(
        m_parent, QStringLiteral("Directory for solution"), QFileInfo(fileName).absolutePath(),
        QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
    if (directory.isEmpty())
        return false;
    SolutionPackageArchives &archives = solutionPackageArchives();
    QList<PackageEntry> entries;
    try {
        entries = archives.entries(fileName);
    } catch (const HException &error) {
        reportProblems(m_parent, {fileName + QStringLiteral(": ") + error.text()});
        return false;
    }
    const UnpackPlanner planner(directory);
    QStringList problems;
    for (int i = 0; i < entries.size(); ++i) {
        const UnpackStep step = planner.plan(entries.at(i));
        if (step.action == UnpackStep::Refuse) {
            problems.append(entries.at(i).name + QStringLiteral(": the name leaves the chosen directory"));
            continue;
        }
        if (step.action == UnpackStep::Skip)
            continue;
        if (step.action == UnpackStep::Ask) {
            const int answer = QMessageBox::warning(
                m_parent, QStringLiteral("Open Packaged Solution"),
                step.target + QStringLiteral(" exists and is dated later than package file - overwrite?"),
                QMessageBox::No | QMessageBox::Yes | QMessageBox::Cancel, QMessageBox::No);
            if (answer == QMessageBox::No)
                continue;
            if (answer != QMessageBox::Yes) {
                reportProblems(m_parent, problems);
                return false;
            }
        }
        try {
            archives.extract(fileName, i, directory);
        } catch (const HException &error) {
            problems.append(entries.at(i).name + QStringLiteral(": ") + error.text());
        }
    }
    reportProblems(m_parent, problems);
    const QStringList solutions = QDir(directory).entryList({QStringLiteral("*.kwp")}, QDir::Files);
    if (solutions.size() == 1) {
        fileName = QDir(directory).filePath(solutions.first());
        return true;
    }
    const QString chosen =
        QFileDialog::getOpenFileName(m_parent, QStringLiteral("Open Solution"), directory,
                                     QStringLiteral("Solution Files (*.kwp)"), nullptr,
                                     QFileDialog::DontUseNativeDialog);
    if (chosen.isEmpty())
        return false;
    fileName = chosen;
    return true;
}
