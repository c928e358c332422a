#pragma once

// A path setting edited as a line with a "Browse" button (a file or, with
// selectDirectory, a directory dialog starting at the line's text) and, when
// asked for, an "Open" button that opens the named file in the IDE. A
// cancelled dialog keeps the line; the value changes only at accept().

#include "widgets/inputs/propertyacceptorinterface.h"

#include <QWidget>

class QLineEdit;
class QToolButton;

class PathEditPropertyAcceptor : public QWidget, public PropertyAcceptorInterface
{
    Q_OBJECT

public:
    PathEditPropertyAcceptor(int selectDirectory, bool showOpen, const QString &filter, const QString &caption,
                             QWidget *parent, PropertyValue *value);

    void accept() override;
    // The line's current text.
    QString text() const;

    QLineEdit *lineEdit() const { return m_lineEdit; }
    QToolButton *browseButton() const { return m_browseButton; }
    // Null when made without one.
    QToolButton *openButton() const { return m_openButton; }

public Q_SLOTS:
    // Enables the line and the buttons; the widget keeps its own state.
    void setEnabled(bool on);
    void browse();
    void open();

private:
    int m_selectDirectory;
    QString m_filter;
    QString m_caption;
    QLineEdit *m_lineEdit;
    QToolButton *m_browseButton;
    QToolButton *m_openButton = nullptr;
};
