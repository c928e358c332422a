/*
 * Builds the frame that the source-control dialogs fill in. The constructor sets the caption, the
 * title and an empty content layout; a derived dialog adds its widgets there and then calls
 * `addButtonRow`, which is also where the optional check box is made.
 */
#include "projectexplorer/sourcecontrol/sourcecontroldialog.h"

#include "widgets/controls/studioframe.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr Qt::WindowFlags dialogFlags = Qt::WindowTitleHint | Qt::WindowSystemMenuHint;
constexpr int contentMargin = 20;
constexpr int checkBoxIndent = 8;

} // namespace

SourceControlDialog::SourceControlDialog(QWidget *parent, const char *name, const char *settingsName,
                                         const QString &title)
    : StudioDialog(parent, name, true, settingsName, QSize(), dialogFlags)
{
    setCaption(QStringLiteral("Source Control"));
    addTitle(title);
    m_content = new QVBoxLayout(mainFrame());
    m_content->setContentsMargins(contentMargin, contentMargin, contentMargin, contentMargin);
}

bool SourceControlDialog::isChecked() const
{
    // Without a check box the answer is false, so callers need not test for one first.
    return m_checkBox && m_checkBox->isChecked();
}

void SourceControlDialog::addButtonRow(const QString &acceptText, const QString &checkText, bool checked,
                                       int leadingSpace)
{
    setButtons(int(Ok) | DefaultButton | Accepts, int(Cancel) | EscapeButton | Rejects, 0, leadingSpace);
    // The button exists only once `setButtons` has run, so the text is set after it.
    if (!acceptText.isEmpty())
        buttonAt(0)->setText(acceptText);
    if (checkText.isEmpty())
        return;
    // The row is [leading space] stretch buttons; the box goes before it all,
    // so the stretch keeps it at the left.
    auto *row = qobject_cast<QHBoxLayout *>(buttonFrame()->layout());
    m_checkBox = new QCheckBox(checkText, buttonFrame());
    m_checkBox->setChecked(checked);
    if (row) {
        // Both inserts go to index 0, so the later one ends up first: 8 pixels, then the box, then
        // the rest of the row.
        row->insertWidget(0, m_checkBox);
        row->insertSpacing(0, checkBoxIndent);
    }
}
