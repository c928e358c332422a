// The binary editor for review: a 300-byte file with a selection, two
// bookmarks, sectors of 64 bytes and the caret in the text column
// (binaryedit-text.png), and the same document with the caret on a low
// nibble in the hex column (binaryedit-hex.png). Probes: a bookmarked byte's
// cell is cyan, the address column Midlight and the caret box Mid. Exits 1
// when a probe fails.

#include "tests/shots/shotsheet.h"

#include "editor/companions/binaryedit.h"
#include "support/filebinaryedit.h"
#include "support/gui/studiofonts.h"
#include "support/gui/widgethelpers.h"
#include "support/path.h"

#include <QApplication>
#include <QMouseEvent>
#include <QStyleFactory>

namespace {

void settle()
{
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

void click(QWidget *widget, QPoint point, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, QPointF(point), widget->mapToGlobal(QPointF(point)), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, modifiers);
        QApplication::sendEvent(widget, &event);
    }
}

// The middle of the character cell of `slot` (0 or 1 a digit, 2 the gap)
// of byte `column` in the hex column, or of its character.
int hexCell(const BinaryEditLayout &layout, int column, int slot)
{
    return int(layout.hexColumnX() + (3 * column + slot + 0.5) * layout.charWidth);
}

int textCell(const BinaryEditLayout &layout, int column)
{
    return int(layout.textColumnX() + (column + 0.5) * layout.charWidth);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString output = shotOutputDirectory(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    app.setFont(QFont(QStringLiteral("DejaVu Sans"), 10));
    setSharedDisplayFont(QFont(QStringLiteral("DejaVu Sans Mono"), 10));
    QByteArray bytes;
    const QByteArray text("The binary editor shows every byte twice: as two hex digits and as a character. ");
    for (int i = 0; i < 300; ++i)
        bytes.append(i >= 96 && i < 96 + text.size() ? text.at(i - 96) : char(i * 7));
    auto *data = new FileBinaryEdit(Path());
    data->setData(bytes);
    BinaryEdit editor(nullptr, nullptr, {}, data);
    editor.setWindowTitle(QStringLiteral("image.bin"));
    const BinaryEditLayout layout = editor.layout();
    const int H = layout.fontHeight;
    editor.resize(textCell(layout, 16) + 30, 20 * H + 2);
    editor.show();
    settle();
    editor.setSectorSize(64);
    for (quint32 address : {0x23u, 0x58u}) {
        editor.setCaret(address);
        editor.core().bookmarkToggle();
    }
    // A selection from 0x32 to 0x4A, the caret on the character of 0x4A.
    click(&editor, QPoint(hexCell(layout, 2, 0), 3 * H + H / 2));
    click(&editor, QPoint(textCell(layout, 10), 4 * H + H / 2), Qt::ShiftModifier);
    settle();
    const QPalette palette = currentPalette(&editor);
    bool ok = true;
    QImage image = editor.grab().toImage();
    ok = probe(image, QPoint(layout.hexX(3) - 1, 2 * H + 1), QColor(Qt::cyan), "bookmarked byte 0x23") && ok;
    ok = probe(image, QPoint(4, 1), palette.color(QPalette::Midlight), "address column") && ok;
    ok = probe(image, QPoint(layout.textX(10) + 1, 4 * H + 1), palette.color(QPalette::Mid), "text caret box") && ok;
    image.save(output + QStringLiteral("/binaryedit-text.png"));

    click(&editor, QPoint(hexCell(layout, 7, 1), 6 * H + H / 2));
    settle();
    image = editor.grab().toImage();
    ok = probe(image, QPoint(int(layout.hexX(7) + layout.charWidth) + 1, 6 * H + 1), palette.color(QPalette::Mid),
               "low-nibble caret box") && ok;
    image.save(output + QStringLiteral("/binaryedit-hex.png"));
    return ok ? 0 : 1;
}
