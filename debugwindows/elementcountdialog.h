#pragma once

#include "widgets/dialogs/studiodialog.h"

#include <QList>

class QLabel;
class QLineEdit;
class QPushButton;

// A small modal dialog of unsigned decimal fields in a grid under a title
// band, with OK (default) and Cancel (escape). OK is enabled only while every
// field holds a count: not empty and, when it is a number, not above
// maximumCount(), so that a mistyped count never reads millions of elements
// through the target link.
class ElementCountDialog : public StudioDialog
{
    Q_OBJECT

public:
    // The most elements a dialog of the variable views accepts.
    static constexpr quint64 maximumCount() { return 1000000; }
    // The field's text read as an unsigned decimal number (0 when it is not
    // one).
    quint64 fieldValue(int index) const;
    QLineEdit *field(int index) const { return m_fields.value(index); }
    QPushButton *okButton() const;
    QString refusalText() const;

public Q_SLOTS:
    void textChanged(const QString &text);

protected:
    ElementCountDialog(QWidget *parent, const char *name, const QString &caption, const QString &title);
    // Adds a field; `limited` fields refuse counts above the maximum.
    void addField(const QString &label, const QString &whatsThis, quint64 value, bool limited);

private:
    QList<QLineEdit *> m_fields;
    QList<bool> m_limited;
    QLabel *m_refusal = nullptr;
};

// The slice of an array to show: first element and number of elements.
class ArrayStartSizeDialog : public ElementCountDialog
{
    Q_OBJECT

public:
    ArrayStartSizeDialog(QWidget *parent, quint64 first, quint64 count);
    quint64 startElement() const { return fieldValue(0); }
    quint64 elementCount() const { return fieldValue(1); }
};

// The number of elements of a pointer shown as an array.
class PointerSizeDialog : public ElementCountDialog
{
    Q_OBJECT

public:
    PointerSizeDialog(QWidget *parent, quint64 count);
    quint64 elementCount() const { return fieldValue(0); }
};
