#pragma once

// A captioned multi-line field in which the user edits a list of paths, one
// per line. The caption stays hidden until one is set; its mnemonic then
// focuses the field.

#include <QString>
#include <QStringList>
#include <QWidget>

class QLabel;
class QPlainTextEdit;

class QPathListEdit : public QWidget
{
    Q_OBJECT

public:
    explicit QPathListEdit(QWidget *parent = nullptr);

    void setLabel(const QString &text);
    QString labelText() const;
    void setPaths(const QStringList &paths);
    // The lines without the empty ones.
    QStringList paths() const;
    // As paths(), each without white space at its ends; a line of blanks
    // stays as an empty entry.
    QStringList trimmedPaths() const;

    QLabel *label() const { return m_label; }
    QPlainTextEdit *editor() const { return m_editor; }

private:
    QLabel *m_label;
    QPlainTextEdit *m_editor;
};

#include <QComboBox>

// A combo box that the mouse wheel changes only while it has the keyboard
// focus; otherwise the wheel passes to the parent (a scrolled page keeps
// scrolling when the pointer crosses the combo).
class ComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit ComboBox(QWidget *parent = nullptr);

protected:
    void wheelEvent(QWheelEvent *event) override;
};
