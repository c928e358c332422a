#include "mainwindow/product/lumorauploadtargetdialog.h"

#include "support/path.h"
#include "target/targetinterface.h"
#include "widgets/controls/studioframe.h"

#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

LumoraUploadTargetDialog::SaveQuestion &saveQuestion()
{
    static LumoraUploadTargetDialog::SaveQuestion question;
    return question;
}

} // namespace

void LumoraUploadTargetDialog::setSaveQuestion(SaveQuestion question)
{
    saveQuestion() = std::move(question);
}

QStringList LumoraUploadTargetDialog::formatNames()
{
    return {QStringLiteral("Binary"), QStringLiteral("Intel Hex"), QStringLiteral("Hex"), QStringLiteral("TI Hex"),
            QStringLiteral("Motorola S-Record")};
}

LumoraUploadTargetDialog::LumoraUploadTargetDialog(QWidget *parent, TargetInterface *target)
    : StudioDialog(parent, "LumoraUploadTargetDialog", true)
{
    setCaption(QStringLiteral("Upload"));
    setMinimumSize(500, 300);
    setFocusPolicy(Qt::StrongFocus);
    addTitle(QStringLiteral("Upload Target Memory"));
    const QStringList regions = target ? target->memoryNames() : QStringList();
    // The base answers one empty name: no regions to choose from.
    const bool hasRegions = !regions.isEmpty() && !(regions.size() == 1 && regions.first().isEmpty());
    auto *layout = new QVBoxLayout(mainFrame());
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(6);
    auto *grid = new QGridLayout;
    grid->setSpacing(8);
    layout->addLayout(grid);
    const auto label = [this, grid](const QString &text, QWidget *buddy, int row, const QString &help) {
        auto *made = new QLabel(text, mainFrame());
        made->setBuddy(buddy);
        grid->addWidget(made, row, 0);
        grid->addWidget(buddy, row, 1);
        if (!help.isEmpty())
            buddy->setWhatsThis(help);
    };
    const int first = hasRegions ? 1 : 0;
    if (hasRegions) {
        m_regionBox = new QComboBox(mainFrame());
        m_regionBox->addItems(regions);
        label(QStringLiteral("Memory Region"), m_regionBox, 0, QString());
    }
    m_fileNameEdit = new QLineEdit(mainFrame());
    label(QStringLiteral("Upload File Name"), m_fileNameEdit, first, QStringLiteral("The filename to upload memory to."));
    m_browseButton = new QPushButton(QStringLiteral("Browse"), mainFrame());
    grid->addWidget(m_browseButton, first, 2);
    m_formatBox = new QComboBox(mainFrame());
    m_formatBox->addItems(formatNames());
    label(QStringLiteral("Upload File Type"), m_formatBox, first + 1, QString());
    m_addressEdit = new QLineEdit(mainFrame());
    label(QStringLiteral("Address"), m_addressEdit, first + 2, QStringLiteral("The start address of memory to upload."));
    m_sizeEdit = new QLineEdit(mainFrame());
    label(QStringLiteral("Size"), m_sizeEdit, first + 3, QStringLiteral("The number of bytes of memory to upload."));
    setButtons(int(Ok) | int(DefaultButton) | int(Accepts), int(Cancel) | int(EscapeButton) | int(Rejects));
    if (QPushButton *ok = okButton())
        ok->setEnabled(false);
    for (QLineEdit *edit : {m_fileNameEdit, m_addressEdit, m_sizeEdit})
        connect(edit, &QLineEdit::textChanged, this, &LumoraUploadTargetDialog::textChanged);
    connect(m_browseButton, &QPushButton::clicked, this, &LumoraUploadTargetDialog::browse);
}

QString LumoraUploadTargetDialog::region() const
{
    return m_regionBox ? m_regionBox->currentText() : QString();
}

QString LumoraUploadTargetDialog::fileName() const
{
    return m_fileNameEdit->text();
}

int LumoraUploadTargetDialog::format() const
{
    return m_formatBox->currentIndex();
}

QString LumoraUploadTargetDialog::addressText() const
{
    return m_addressEdit->text();
}

QString LumoraUploadTargetDialog::sizeText() const
{
    return m_sizeEdit->text();
}

void LumoraUploadTargetDialog::browse()
{
    const QString caption = QStringLiteral("Save File");
    const QString chosen = saveQuestion() ? saveQuestion()(this, caption) : QFileDialog::getSaveFileName(this, caption);
    if (!chosen.isEmpty())
        m_fileNameEdit->setText(normalisedPath(chosen));
}

void LumoraUploadTargetDialog::textChanged(const QString &)
{
    if (QPushButton *ok = okButton())
        ok->setEnabled(!fileName().isEmpty() && !addressText().isEmpty() && !sizeText().isEmpty());
}
