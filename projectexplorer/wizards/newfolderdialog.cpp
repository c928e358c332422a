/*
 * Builds a form with a name field and a disclosure panel of folder options, then hands the entered
 * values out through plain getters. The constructor creates every field, so the getters can use
 * the pointers without a null check. Nothing is stored apart from the widgets: each getter reads
 * the field's current state.
 */
#include "projectexplorer/wizards/newfolderdialog.h"

#include "projectexplorer/wizards/foldereditors.h"

#include "widgets/controls/disclosurepanel.h"
#include "widgets/controls/disclosurewidget.h"
#include "widgets/controls/studioframe.h"
#include "widgets/inputs/fileselectorcombobox.h"
#include "widgets/inputs/studiolineedit.h"

#include <QCheckBox>
#include <QLabel>
#include <QLayout>
#include <QVBoxLayout>

namespace {

// A label whose mnemonic moves to the field, then the field.
void addLabelled(QVBoxLayout *layout, const QString &text, QWidget *field, QWidget *parent, QWidget *buddy = nullptr)
{
    // The buddy is given separately for composite fields: the source folder passes its inner line
    // edit, so the mnemonic puts the cursor straight into the text.
    auto *label = new QLabel(text, parent);
    label->setBuddy(buddy ? buddy : field);
    layout->addWidget(label);
    layout->addWidget(field);
}

} // namespace

NewFolderDialog::NewFolderDialog(QWidget *parent)
    : StudioDialog(parent, "NewFolderDialog", true, "New Folder Dialog", QSize(400, 100))
{
    setMinimumSize(400, 100);
    setCaption(QStringLiteral("New Folder"));
    setFocusPolicy(Qt::StrongFocus);
    addTitle(QStringLiteral("Create new project folder"));
    // SetFixedSize ties the dialog to its layout's size hint, so it grows and shrinks with the
    // options panel and cannot be resized by hand.
    if (layout())
        layout()->setSizeConstraint(QLayout::SetFixedSize);

    StudioFrame *frame = mainFrame();
    auto *main = new QVBoxLayout(frame);
    main->setContentsMargins(10, 10, 10, 10);
    main->setSpacing(3);
    m_name = new StudioLineEdit(QStringLiteral("New Folder"), frame, "NewFolderNameFilter:flat");
    // With the text selected and the focus set at the end of the constructor, the first key typed
    // replaces the proposed name.
    m_name->selectAll();
    // The mnemonics N, S, F, E and R must stay distinct, because Qt treats a shared one as
    // ambiguous and triggers neither field directly.
    addLabelled(main, QStringLiteral("Folder &Name:"), m_name, frame);
    main->addSpacing(10);

    DisclosurePanel *panel = extensionPanel();
    panel->disclosureWidget()->setText(QStringLiteral("Dynamic Folder Options:"));
    main->addWidget(panel);
    QFrame *contents = panel->contents();
    QVBoxLayout *options = panel->contentsLayout();
    options->setSpacing(0);
    options->setContentsMargins(0, 0, 0, 0);
    options->addSpacing(4);
    m_sourceFolder = new FileSelectorComboBox(1, contents, "NewDynamicFolderDir:flat");
    m_sourceFolder->lineEdit()->setHintText(QStringLiteral("Where to find the files"));
    m_sourceFolder->lineEdit()->setHintAlwaysShown(true);
    addLabelled(options, QStringLiteral("&Source folder:"), m_sourceFolder, contents, m_sourceFolder->lineEdit());
    options->addSpacing(6);
    m_filter = hintedLineEdit(contents, "NewDynamicFolderFilter:flat", QStringLiteral("Example: *.c;*.cpp"));
    addLabelled(options, QStringLiteral("&Filter specification:"), m_filter, contents);
    options->addSpacing(6);
    // The name is the one the dynamic-folder editor's exclude field has.
    m_exclude = hintedLineEdit(contents, "DynamicFolderEditorFilter:flat", QStringLiteral("Example: subdirectory;file*.c"));
    addLabelled(options, QStringLiteral("&Exclude specification:"), m_exclude, contents);
    options->addSpacing(7);
    m_recurse = new QCheckBox(QStringLiteral("&Recurse into subdirectories"), contents);
    options->addWidget(m_recurse);

    buttonFrame(false);
    setButtons(int(Ok) | DefaultButton, int(Cancel) | EscapeButton, 0, 200);
    m_name->setFocus();
}

// Returned as typed, neither trimmed nor tested for being empty.
QString NewFolderDialog::folderName() const
{
    return m_name->text();
}

QString NewFolderDialog::sourceFolder() const
{
    return m_sourceFolder->fileName();
}

QString NewFolderDialog::filter() const
{
    return m_filter->text();
}

QString NewFolderDialog::exclude() const
{
    return m_exclude->text();
}

bool NewFolderDialog::recurse() const
{
    return m_recurse->isChecked();
}
