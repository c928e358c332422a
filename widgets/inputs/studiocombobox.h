#pragma once

// The combo box of the IDE: an optional editable line with a hint from the
// GUI strings, a text (optionally a gradient badge) shown while the list is
// empty, a tool tip that can show the current text when it is cut off, a
// popup widened once to its longest entry, and item inserts with pixmaps.

#include "framework/documents/bookmarkpictures.h"
#include "widgets/kernel/studiolineargradient.h"

#include <QComboBox>
#include <QString>
#include <QStringList>

class QPixmap;
class StudioLineEdit;

// The GUI-string key of a widget's hint: its name up to the first ":"
// (a style suffix such as ":flat" is no part of it) and ".description".
QString descriptionKey(const QString &name);

class StudioComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit StudioComboBox(QWidget *parent = nullptr, const char *name = nullptr);
    // Editable: a StudioLineEdit whose hint is the GUI string of the name up
    // to its first ":" followed by ".description". Tracks the mouse.
    StudioComboBox(bool editable, QWidget *parent, const char *name = nullptr);

    StudioLineEdit *studioLineEdit() const { return m_studioLineEdit; }

    void setEmptyText(const QString &text);
    // Taken when the text or the gradient's preset number differs.
    void setEmptyText(const QString &text, const StudioLinearGradient &gradient);
    // Stores both unconditionally (for copies kept in step with another box).
    void assignEmptyText(const QString &text, const StudioLinearGradient &gradient);
    QString emptyText() const { return m_emptyText; }
    const StudioLinearGradient &emptyTextGradient() const { return m_emptyTextGradient; }

    // A null description leaves tool tips to the combo box.
    void setToolTipDescription(const QString &text, bool showCutText);
    QString toolTipDescription() const { return m_toolTipDescription; }
    bool toolTipShowsCutText() const { return m_toolTipShowsCutText; }
    void setHintAlwaysShown(bool shown);

    // A pixmap larger than the icon size grows it; a negative index appends.
    void insertItem(const QPixmap &pixmap, const QString &text, int index = -1);
    void insertStringList(const QPixmap &pixmap, const QStringList &texts, int index = -1);
    // Mode 2: pixmap and text; 1: text alone; 0: pixmap alone; else nothing.
    void insertItem(const BookmarkChoice &choice, int mode);
    using QComboBox::insertItem;

    // Also lets the next popup be measured again.
    void clear();
    bool popupWidthSet() const { return m_popupWidthSet; }

    void showPopup() override;

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void init(const char *name);
    QString toolTipText() const;

    StudioLineEdit *m_studioLineEdit = nullptr;
    QString m_emptyText;
    StudioLinearGradient m_emptyTextGradient;
    bool m_popupWidthSet = false;
    QString m_toolTipDescription;
    bool m_toolTipShowsCutText = false;
};
