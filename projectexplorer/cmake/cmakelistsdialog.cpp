/*
 * Shows three lists of compiler settings as editable text, one entry per line, and turns the text
 * back into lists on request. The constructor fills the edits from the lists passed in, and the
 * getters parse whatever the edits hold at the time of the call. Nothing is stored elsewhere, so a
 * caller has to read the results while the dialog still exists.
 */
#include "projectexplorer/cmake/cmakelistsdialog.h"

#include "projectexplorer/cmake/logotitle.h"
#include "support/gui/widgethelpers.h"
#include "widgets/controls/studioframe.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {

// Blanks around an entry are dropped and those inside it stay: " -O2 ", an empty line and
// "-include a.h" give the two entries "-O2" and "-include a.h".
QStringList nonEmptyLines(const QPlainTextEdit *edit)
{
    QStringList lines;
    for (const QString &line : edit->toPlainText().split(QLatin1Char('\n'))) {
        if (!line.trimmed().isEmpty())
            lines.append(line.trimmed());
    }
    return lines;
}

} // namespace

CMakeListsDialog::CMakeListsDialog(QWidget *parent, const QStringList &definitions,
                                   const QStringList &includeDirectories, const QStringList &options)
    : StudioDialog(parent, "CMakeListsDialog", true, "CMake Lists Dialog", sizeForHeight(600, 2))
{
    setCaption(QStringLiteral("CMakeLists.txt Options"));
    addLogoTitle(this, QStringLiteral("Set Compiler Defines, Includes and Options"));
    auto *layout = new QVBoxLayout(mainFrame());
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(0);
    // The order of the rows fixes the index of each edit in m_edits, which the getters rely on: 0
    // definitions, 1 include directories, 2 options.
    const struct {
        const char *label;
        const QStringList *list;
    } rows[] = {{"Compiler Defines:", &definitions},
                {"Compiler Include Directories:", &includeDirectories},
                {"Compiler Options:", &options}};
    int index = 0;
    for (const auto &row : rows) {
        layout->addWidget(new QLabel(QString::fromLatin1(row.label), mainFrame()));
        layout->addSpacing(3);
        auto *edit = new QPlainTextEdit(row.list->join(QLatin1Char('\n')), mainFrame());
        edit->setFrameStyle(QFrame::Box | QFrame::Plain);
        edit->setLineWidth(1);
        layout->addWidget(edit, 50);
        layout->addSpacing(20);
        m_edits[index++] = edit;
    }
    setButtons(0x2101, 0x4202);
}

QStringList CMakeListsDialog::definitions() const
{
    return nonEmptyLines(m_edits[0]);
}

QStringList CMakeListsDialog::includeDirectories() const
{
    return nonEmptyLines(m_edits[1]);
}

QStringList CMakeListsDialog::options() const
{
    return nonEmptyLines(m_edits[2]);
}
