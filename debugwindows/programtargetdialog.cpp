/*
 * Builds a form of combos and edits in a grid and keeps its action list in step with the chosen
 * memory region. The constructor fills the regions from the target and the file types from the
 * factory, skipping either when its pointer is null, and leaves the action list empty. Activating
 * a region selects it on the target and refills the actions from what that region offers; browsing
 * writes the chosen path into the file name. Nothing is programmed here: the entries stay in the
 * widgets for the caller to read.
 */
#include "debugwindows/programtargetdialog.h"

#include "support/path.h"
#include "target/loadfilefactory.h"
#include "target/programmingactionrunner.h"
#include "target/targetinterface.h"
#include "widgets/controls/studioframe.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The function-local static is made on first use and shared by every dialog, so a question set
// once stays in force until it is replaced.
ProgramTargetDialog::FileQuestion &programFileQuestion()
{
    static ProgramTargetDialog::FileQuestion question;
    return question;
}

} // namespace

ProgramTargetDialog::ProgramTargetDialog(QWidget *parent, TargetInterface *target, const LoadFileFactory *formats)
    : StudioDialog(parent, nullptr, true), m_target(target), m_formats(formats)
{
    setCaption(QStringLiteral("Program"));
    auto *header = new QHBoxLayout(headerFrame());
    header->setContentsMargins(8, 8, 8, 8);
    header->setSpacing(6);
    header->addWidget(new QLabel(headerText(), headerFrame()));
    header->addStretch(1);

    auto *body = new QVBoxLayout(mainFrame());
    body->setContentsMargins(8, 8, 8, 8);
    body->setSpacing(6);
    auto *grid = new QGridLayout;
    grid->setSpacing(8);
    body->addLayout(grid);

    m_memory = addCombo(0, QStringLiteral("Memory Region"));
    if (m_target)
        m_memory->addItems(m_target->memoryNames());
    m_fileName = addEdit(1, QStringLiteral("Program File Name"), QStringLiteral("The filename to program, verify."));
    m_browse = new QPushButton(QStringLiteral("Browse"), mainFrame());
    grid->addWidget(m_browse, 1, 2);
    m_fileType = addCombo(2, QStringLiteral("Program File Type"));
    if (m_formats)
        for (const LoadFileFormat &format : m_formats->formats)
            m_fileType->addItem(QString::fromLatin1(format.description));
    m_address = addEdit(3, QStringLiteral("Address"),
                        QStringLiteral("The optional load address of the file or the start address of the memory "
                                       "range to erase/lock/unlock."));
    m_size = addEdit(4, QStringLiteral("Size"),
                     QStringLiteral("The number of bytes of the memory range to erase/lock/unlock."));
    m_action = addCombo(5, QStringLiteral("Action"));

    setButtons(Ok | DefaultButton | Accepts, Cancel | EscapeButton | Rejects);
    connect(m_browse, &QPushButton::clicked, this, &ProgramTargetDialog::browse);
    // textActivated reports the user's own choice, so selecting a region from code leaves the
    // actions alone until memoryInterfaceActivated is called directly.
    connect(m_memory, &QComboBox::textActivated, this, &ProgramTargetDialog::memoryInterfaceActivated);
}

// Finds the grid as the first item of the main frame's layout and casts it unchecked, as addEdit
// does, so the constructor has to add the grid to the body before the first call.
QComboBox *ProgramTargetDialog::addCombo(int row, const QString &label)
{
    auto *grid = static_cast<QGridLayout *>(mainFrame()->layout()->itemAt(0)->layout());
    auto *combo = new QComboBox(mainFrame());
    auto *caption = new QLabel(label, mainFrame());
    caption->setBuddy(combo);
    grid->addWidget(caption, row, 0);
    grid->addWidget(combo, row, 1);
    return combo;
}

QLineEdit *ProgramTargetDialog::addEdit(int row, const QString &label, const QString &whatsThis)
{
    auto *grid = static_cast<QGridLayout *>(mainFrame()->layout()->itemAt(0)->layout());
    auto *edit = new QLineEdit(mainFrame());
    edit->setWhatsThis(whatsThis);
    auto *caption = new QLabel(label, mainFrame());
    caption->setBuddy(edit);
    grid->addWidget(caption, row, 0);
    grid->addWidget(edit, row, 1);
    return edit;
}

// A format named "Hex" with the patterns "*.hex *.ihx" gives "Hex (*.hex *.ihx);;All Files (*)";
// without a factory only the last entry remains.
QString ProgramTargetDialog::fileFilter() const
{
    QString filter;
    if (m_formats)
        for (const LoadFileFormat &format : m_formats->formats)
            filter += QString::fromLatin1(format.name) + QStringLiteral(" (") + QString::fromLatin1(format.patterns)
                      + QStringLiteral(");;");
    return filter + QStringLiteral("All Files (*)");
}

void ProgramTargetDialog::selectText(QComboBox *combo, const QString &text)
{
    const int index = combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index >= 0)
        combo->setCurrentIndex(index);
}

void ProgramTargetDialog::setFileQuestion(FileQuestion question)
{
    programFileQuestion() = std::move(question);
}

void ProgramTargetDialog::browse()
{
    const QString caption = QStringLiteral("Select File");
    const QString chosen =
        programFileQuestion() ? programFileQuestion()(this, caption, m_fileName->text(), fileFilter())
                              : QFileDialog::getOpenFileName(this, caption, m_fileName->text(), fileFilter());
    // A cancelled dialog returns an empty string, and the name typed before is then kept.
    if (!chosen.isEmpty())
        m_fileName->setText(normalisedPath(chosen));
}

void ProgramTargetDialog::memoryInterfaceActivated(const QString &name)
{
    // Read before clear(), which empties the current text too.
    const QString kept = m_action->currentText();
    m_action->clear();
    TargetMemoryInterface *memory = nullptr;
    if (m_target) {
        // This changes the selection on the target itself, not just in the dialog.
        m_target->selectMemory(name);
        memory = m_target->selectedMemory();
    }
    m_action->addItems(ProgrammingActionRunner::offeredActions(memory));
    // Filling the emptied combo makes its first entry current. With "Erase" kept and the list
    // "Program", "Erase", the selection moves to index 1; if "Erase" is not offered, it stays at
    // index 0.
    if (!kept.isEmpty())
        selectText(m_action, kept);
}
