/*
 * Builds a small form with a message and a combo box of encoding names, then preselects the
 * encoding found in the environment settings. The choice is not stored separately: codec() reads
 * the combo box whenever it is asked, so a caller does so while the dialog still exists.
 */
#include "widgets/dialogs/textcodecdialog.h"

#include "project/builtinproperties.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "widgets/inputs/studiocombobox.h"
#include "widgets/controls/studioframe.h"
#include "widgets/kernel/studiolineargradient.h"

#include <QLabel>
#include <QVBoxLayout>

TextCodecDialog::TextCodecDialog(const QString &fileName, QWidget *parent, const char *name)
    : StudioDialog(parent, name, false, nullptr, QSize())
{
    setCaption(QStringLiteral("Text Encoding"));
    addTitle(QStringLiteral("File is not plain text"), StudioLinearGradient(47));
    StudioFrame *frame = mainFrame();
    frame->setBackgroundRole(QPalette::Base);
    frame->setAutoFillBackground(true);

    // Plain text: a file name is shown as it is, whatever characters it has.
    m_label = new QLabel(frame);
    m_label->setTextFormat(Qt::PlainText);
    m_label->setText(QStringLiteral("The file ") + fileName + QStringLiteral(" is not plain ASCII text.\n")
                     + QStringLiteral("Select the encoding of this file:"));
    m_codecCombo = new StudioComboBox(frame, "codec:flat");
    m_codecCombo->addItems(textCodecNames(false, false));

    auto *layout = new QVBoxLayout(frame);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(8);
    layout->addWidget(m_label, 0);
    layout->addWidget(m_codecCombo, 0);
    layout->addStretch(100);

    // Both the settings object and this one setting may be absent; the combo box then keeps its
    // own initial selection.
    if (environmentSettings) {
        if (EnvironmentPropertyValue *setting =
                environmentSettings->setting(QStringLiteral("Text Editor/Default Codec")))
            preselect(setting->propertyValue());
    }
    setButtons(0x2101, 0x4202, 0, 0);
}

// Must run after the combo box is filled: against an empty list every name would count as unknown
// and be inserted. An empty name changes nothing.
void TextCodecDialog::preselect(const QString &codec)
{
    if (codec.isEmpty())
        return;
    // Only the exact spelling counts, so "utf-8" does not select an entry "UTF-8" but is inserted
    // as an entry of its own.
    const int index = m_codecCombo->findText(codec, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index >= 0) {
        m_codecCombo->setCurrentIndex(index);
        return;
    }
    // An encoding the list does not offer (such as "Default") is offered as
    // an extra first entry rather than renaming one the user may still want.
    m_codecCombo->insertItem(0, codec);
    m_codecCombo->setCurrentIndex(0);
}

// Returns the name as listed, which may be the extra entry that preselect() added.
QString TextCodecDialog::codec() const
{
    return m_codecCombo->currentText();
}
