#pragma once

// The codec choice of the code editor that reads its settings (the
// rest of the codec rules, editor/document/codeedittextcodecs.h, take the
// settings as arguments).

#include "support/textcodec.h"

#include <QByteArray>
#include <QString>

namespace codeedittext {

// detectCodec with "Text Editor/Auto-Detect UTF-8" and "Text Editor/Default
// Codec".
TextCodec detectCodec(QString &codecName, int &byteOrderMark, const QByteArray &bytes);

} // namespace codeedittext
