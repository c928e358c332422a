#pragma once

#include <QCursor>
#include <QDialog>
#include <QSize>
#include <QString>

#include <array>
#include <memory>

class DisclosurePanel;
class EnvironmentPropertyValue;
class MessageBoxTitleLabel;
class PropertyClass;
class QFrame;
class QHBoxLayout;
class QPushButton;
class QVBoxLayout;
class StudioFrame;
class StudioLinearGradient;

// The base of the IDE's dialogs. It names the dialog, takes its caption from
// the GUI strings ("<name up to the first ':'>.caption"), remembers its
// geometry in the environment setting "Environment/<geometry name>/Geometry"
// (saved by accept() and reject(), so also by Escape and the close button),
// stacks its contents in up to four frames (header, main, buttons, footer,
// in the order their accessors are first called) and builds its row of up to
// three push buttons from button codes. A busy override cursor is taken away
// while the dialog lives and put back when it is destroyed.
//
// A button code's low byte picks the text (ButtonText); its high byte holds
// the flags below. Usual pairs: 0x2101 (OK, default, accepts) and 0x4202
// (Cancel, escape, rejects).
class StudioDialog : public QDialog
{
    Q_OBJECT

public:
    enum ButtonText : int {
        NoButton = 0,
        Ok = 1, Cancel, Yes, No, Abort, Retry, Ignore, YesToAll, NoToAll, SaveAll, SaveNone, Install, Overwrite,
        AsBinary, AsText, SaveAs, Save, Close, Back, Forward, Previous, Next, GoTo, Recover, Discard,
        // Codes up to this one make a button; 26 and 27 have no text.
        LastButtonCode = 27,
    };
    enum ButtonFlag : int {
        CodeMask = 0xFF,
        FlagMask = 0xFF00,
        DefaultButton = 0x0100,  // default push button, given the focus
        EscapeButton = 0x0200,   // recorded as the escape button
        NotAutoDefault = 0x0400,
        // 0x0800 and 0x1000 are kept with the button for message boxes.
        Accepts = 0x2000,        // the click accepts the dialog
        Rejects = 0x4000,        // the click rejects the dialog
        OwnHandling = 0x8000,    // the click does not end the dialog here
    };
    // A button code: a text with its flags.
    friend constexpr int operator|(ButtonText text, ButtonFlag flag) { return int(text) | int(flag); }
    static constexpr int MaximumButtons = 3;

    // A null name, a null geometry name or a size with a negative side is
    // absent. Without a stored geometry, the default size is centred in the
    // parent (or the desktop) without adding the parent's position.
    explicit StudioDialog(QWidget *parent = nullptr, const char *name = nullptr, bool modal = false,
                          const char *geometryName = nullptr, const QSize &defaultSize = QSize(),
                          Qt::WindowFlags flags = {});
    // The default size is `widthInChars` characters 'T' of the dialog's font
    // wide, in the golden shape.
    StudioDialog(QWidget *parent, const char *name, bool modal, const char *geometryName, int widthInChars,
                 Qt::WindowFlags flags = {});
    ~StudioDialog() override;

    // The frames, each made on its first call.
    QFrame *headerFrame();
    StudioFrame *mainFrame();
    // The size-grip flag counts only when the frame is made.
    StudioFrame *buttonFrame(bool sizeGrip = true);
    // The button frame's row, made on the frame: margin 11, spacing 8, the
    // leading space (when not 0), then a stretch, so buttons added after
    // it stand at the right.
    QHBoxLayout *buttonRow(bool sizeGrip, int leadingSpace = 0);
    // Also shown on every call.
    StudioFrame *footerFrame(bool sizeGrip = false);
    // The dialog's vertical layout holding the frames, made on the first
    // call with margin 0 and spacing 0.
    QVBoxLayout *mainLayout() { return dialogLayout(); }

    // A title band in the header frame: the gradient of fill code 46 unless
    // one is given.
    void addTitle(const QString &text);
    void addTitle(const QString &text, const StudioLinearGradient &gradient);
    MessageBoxTitleLabel *titleLabel() const { return m_titleLabel; }

    // Builds the row once. An empty place before a used one clears all three
    // codes; the first place always holds a button; an unknown low byte
    // shows "OK"; the third place holds a button only after a second one.
    void setButtons(int code1, int code2 = 0, int code3 = 0, int leadingSpace = 0);
    // The text a low byte shows; empty outside the table.
    static QString buttonText(int code);

    QWidget *button(int code) const;
    int buttonIndex(int code) const;
    QPushButton *buttonAt(int position) const;
    int buttonCode(int position) const;
    int buttonFlags(int position) const;
    int buttonCount() const { return m_buttonCount; }
    int defaultButtonIndex() const { return m_defaultIndex; }
    int escapeButtonIndex() const { return m_escapeIndex; }
    QPushButton *escapeButton() const;

    // The collapsible options panel in the main frame, made on the first
    // call; revealing or concealing it restores the size last used in that
    // state.
    DisclosurePanel *extensionPanel();
    // The last size while the panel was revealed (0) and while concealed or
    // without a panel (1); (-1, -1) until there is one.
    QSize extensionSize(int state) const;

    // The setting that holds the geometry; null without a geometry name.
    EnvironmentPropertyValue *geometryValue() const { return m_geometryValue.get(); }

    // A rectangle of `size` centred in the reference's width and height (the
    // desktop's without a reference), in the reference's own coordinates.
    static QRect centredRect(QWidget *reference, const QSize &size);

public Q_SLOTS:
    void accept() override;
    void reject() override;
    virtual void toggleExtension();
    // An empty text shows the IDE's product name.
    virtual void setCaption(const QString &text);
    // Ends the dialog for the button that sent the signal.
    virtual void buttonClicked();

protected:
    void resizeEvent(QResizeEvent *event) override;
    // The set-up both constructors share.
    void init(const char *name, bool modal, const char *geometryName);
    // The part of the rectangle on the screens becomes the geometry; one
    // wholly off the screens gives only its size; a null one changes nothing.
    void applyGeometry(const QRect &rect);

private:
    StudioDialog(QWidget *parent, Qt::WindowFlags flags);
    QRect storedGeometry() const;
    QVBoxLayout *dialogLayout();
    StudioFrame *makeButtonFrame(bool sizeGrip);
    void saveGeometry();

    QVBoxLayout *m_layout = nullptr;
    std::unique_ptr<PropertyClass> m_geometryDefinition;
    std::unique_ptr<EnvironmentPropertyValue> m_geometryValue;
    QFrame *m_headerFrame = nullptr;
    StudioFrame *m_mainFrame = nullptr;
    MessageBoxTitleLabel *m_titleLabel = nullptr;
    StudioFrame *m_buttonFrame = nullptr;
    StudioFrame *m_footerFrame = nullptr;
    std::array<QSize, 2> m_extensionSizes{QSize(), QSize()};
    DisclosurePanel *m_extensionPanel = nullptr;
    int m_buttonCount = 0;
    std::array<int, MaximumButtons> m_buttonCodes{};
    std::array<int, MaximumButtons> m_buttonFlags{};
    int m_defaultIndex = -1;
    int m_escapeIndex = -1;
    std::array<QPushButton *, MaximumButtons> m_buttons{};
    bool m_restoreCursor = false;
    QCursor m_savedCursor;
};
