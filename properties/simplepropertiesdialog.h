#pragma once

// A modal dialog that edits a given list of property values in place, as
// property lists grouped into pages: "All" lists every value, and when the
// values fall on two or more pages (or some have none) each page text gets
// a page of its own. Edits go straight into the values; the caller reads
// them afterwards. The list must outlive the dialog.

#include "widgets/dialogs/pagedialog.h"

#include <QList>
#include <QString>

class EnvironmentPropertyOptionsWidget;
class PropertyValueList;

class SimplePropertiesDialog : public PageDialog
{
    Q_OBJECT

public:
    SimplePropertiesDialog(const QString &title, QWidget *parent, PropertyValueList *values);

    // The pages in the order they were added ("All" first).
    const QList<EnvironmentPropertyOptionsWidget *> &optionPages() const { return m_pages; }

public Q_SLOTS:
    // Repaints every page's list: values changed behind the dialog's back
    // show their new texts.
    void updatePages();

private:
    EnvironmentPropertyOptionsWidget *addOptionPage(const QString &name, const QString &filter);

    PropertyValueList *m_values;
    QList<EnvironmentPropertyOptionsWidget *> m_pages;
};
