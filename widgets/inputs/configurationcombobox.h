#pragma once

// The build-configuration field of the property dialogs: a combo box whose
// drop-down is a list widget, so that title rows separate the public,
// private and loader configurations.

#include "widgets/inputs/studiocombobox.h"

class ProjectElement;
class QListWidget;

class ConfigurationComboBox : public StudioComboBox
{
    Q_OBJECT

public:
    explicit ConfigurationComboBox(QWidget *parent = nullptr, const char *name = nullptr);

    // Lists the configurations of `element` under their titles; `text`,
    // when not empty, becomes current, else the previous current text
    // (when it was not the first row) or the first row. A text that no row
    // holds (exactly) replaces the text of the current row.
    void setElement(ProjectElement *element, const QString &text = QString());
    // The configuration chosen: the main window's build configuration while
    // the first row (the title) is current, else the current text.
    QString configuration() const;
    ProjectElement *element() const { return m_element; }
    QListWidget *listWidget() const { return m_list; }

private:
    void selectText(const QString &text);
    void addGroup(const QString &title, const QStringList &names, const QPixmap &icon);

    ProjectElement *m_element = nullptr;
    QListWidget *m_list;
};
