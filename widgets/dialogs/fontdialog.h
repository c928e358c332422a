#pragma once

// The IDE's font chooser: family, style and size lists, each under its own
// edit, strike-out and underline, a sample line and a script that picks the
// sample text. The lists cascade: the family decides the styles, family and
// style decide the sizes; the script changes the sample and refills the
// styles. Of the three edits only the size edit's typing counts.

#include "widgets/dialogs/studiodialog.h"

#include <QFont>
#include <QString>
#include <QStringList>

#include <memory>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class StudioComboBox;
class StudioLineEdit;
class StudioListBox;

// Splits "foundry-family", "family [foundry]" or a plain family into its
// lower-cased parts; a plain family has an empty foundry.
void parseFamilyName(const QString &name, QString &foundry, QString &family);

class FontDialog : public StudioDialog
{
    Q_OBJECT

public:
    // The dialog is always modal; `modal` decides only whether OK also
    // closes it (otherwise OK just emits fontSelected).
    explicit FontDialog(bool fixedPitchOnly = false, QWidget *parent = nullptr, const char *name = nullptr,
                        bool modal = false, Qt::WindowFlags flags = {});
    ~FontDialog() override;

    // Runs the dialog and answers the chosen font, or the initial one (a
    // default font without one) when cancelled. `ok` may be null.
    static QFont chooseFont(bool *ok, const QFont &initial, bool fixedPitchOnly = false, QWidget *parent = nullptr,
                            const char *name = nullptr);
    static QFont chooseFont(bool *ok, bool fixedPitchOnly = false, QWidget *parent = nullptr,
                            const char *name = nullptr);

    // Shows the entries that best match the font.
    void selectFont(const QFont &font);
    // Family, style and size (12 points for none, 0 or less), with the
    // effects of the two check boxes.
    QFont currentFont() const;

    // The listed families, in list order.
    QStringList familyNames() const;

    bool eventFilter(QObject *watched, QEvent *event) override;

public Q_SLOTS:
    void sizeChanged(const QString &text);
    void familyHighlighted(const QString &name);
    void familyHighlighted(int index);
    void scriptHighlighted(const QString &name);
    void scriptHighlighted(int index);
    void styleHighlighted(const QString &name);
    void sizeHighlighted(const QString &text);
    void updateSample();
    void emitSelectedFont();

Q_SIGNALS:
    void fontSelected(const QFont &font);
    void fontHighlighted(const QFont &font);

protected:
    // Each fills one list; one that finds nothing logs a warning and stays
    // empty.
    virtual void updateFamilies();
    virtual void updateStyles();
    virtual void updateSizes();
    virtual void updateScripts();

    // For updateFamilies: appends the families to the list and keeps them.
    void listFamilies(const QStringList &families);
    // Empties the family list and fills it again through updateFamilies
    // (for subclasses, whose override the constructor cannot reach), then
    // makes the first family current.
    void reloadFamilies();

private:
    struct Private;
    void buildWidgets();
    void layOut();
    void selectAllWhenAssociated(QLineEdit *edit) const;
    bool selectsAssociatedText() const;

    std::unique_ptr<Private> d;
};
