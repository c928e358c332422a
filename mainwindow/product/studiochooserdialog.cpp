/*
 * Asks the user which installed version to start and remembers the answer per product code. The
 * constructor makes one radio button per installation and preselects the remembered one, or else
 * the first. Clicks move the current selection, OK writes it to the settings, and both buttons end
 * the dialog with a result code. The dialog only borrows the installations, so the list must
 * outlive it and any use of the selected pointer.
 */
#include "mainwindow/product/studiochooserdialog.h"

#include "mainwindow/product/studioinstallations.h"
#include "support/productidentity.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>

StudioChooserRadioButton::StudioChooserRadioButton(const QString &text, Installation *installation,
                                                   QWidget *parent)
    : QRadioButton(text, parent), m_installation(installation)
{
    setObjectName(QStringLiteral("lumora-chooser-radio-button"));
}

// Reading in the constructor and writing in onOk both build their keys here, so the two stay in
// step.
QString StudioChooserDialog::lastSelectedKey(int code, const char *part)
{
    return QString::fromUtf8(companyName()) + QStringLiteral("/Lumora Launcher/Last Selected/") + QString::number(code)
           + QLatin1Char('/') + QLatin1String(part);
}

StudioChooserDialog::StudioChooserDialog(const std::vector<std::unique_ptr<Installation>> &installations, int code,
                                         QWidget *parent)
    : QDialog(parent), m_code(code)
{
    setObjectName(QStringLiteral("lumora-chooser-dialog"));
    setModal(true);
    // Room for the question on three lines at most.
    setMinimumWidth(380);
    const QString family = QString::fromUtf8(ideFamilyName());
    setWindowTitle(family + QStringLiteral(" Launcher"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    auto *label = new QLabel(QStringLiteral("<p>There are multiple versions of ") + family
                                 + QStringLiteral(" installed, please select which version of you want to use.</p>"),
                             this);
    label->setWordWrap(true);
    layout->addWidget(label);
    auto *group = new QGroupBox(QStringLiteral("Select Installation"), this);
    auto *groupLayout = new QVBoxLayout(group);
    layout->addWidget(group);
    layout->addStretch();
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *ok = new QPushButton(QStringLiteral("&OK"), this);
    auto *cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &StudioChooserDialog::onOk);
    connect(cancel, &QPushButton::clicked, this, &StudioChooserDialog::onCancel);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);

    QSettings settings;
    // With nothing stored yet both texts are empty and the first button normally stays the choice.
    const QString lastProduct = settings.value(lastSelectedKey(code, "Product")).toString();
    const QString lastVersion = settings.value(lastSelectedKey(code, "Version")).toString();
    StudioChooserRadioButton *checked = nullptr;
    for (const auto &installation : installations) {
        auto *button = new StudioChooserRadioButton(
            installation->name + QLatin1Char(' ') + installation->versionText(false), installation.get(), group);
        groupLayout->addWidget(button);
        connect(button, &QRadioButton::clicked, this, &StudioChooserDialog::buttonClicked);
        // The first button is taken as a fallback and a later match replaces it. With 5.2 and 5.1
        // of one product listed and 5.1 remembered, checked is first 5.2, then 5.1.
        if (!checked || (installation->name == lastProduct && installation->versionText(false) == lastVersion))
            checked = button;
    }
    if (checked) {
        checked->setChecked(true);
        // Set by hand, because setChecked does not emit clicked and buttonClicked therefore does
        // not run.
        m_selected = checked->installation();
    }
}

void StudioChooserDialog::buttonClicked()
{
    // sender() is null outside a signal's delivery; a direct call then leaves the selection as it
    // was.
    if (auto *button = qobject_cast<StudioChooserRadioButton *>(sender()))
        m_selected = button->installation();
}

void StudioChooserDialog::onOk()
{
    // Null only when the list of installations was empty; the dialog still ends with 1, but
    // nothing is stored.
    if (m_selected) {
        QSettings settings;
        settings.setValue(lastSelectedKey(m_code, "Product"), m_selected->name);
        settings.setValue(lastSelectedKey(m_code, "Version"), m_selected->versionText(false));
    }
    done(1);
}

void StudioChooserDialog::onCancel()
{
    // The selection is not cleared, so selected() can be non-null after a cancel; the result code
    // 0 is what tells the two apart.
    done(0);
}
