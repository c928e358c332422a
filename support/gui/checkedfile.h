#pragma once

#include <QFile>

namespace QTx {

// A file whose opening for writing asks the user first: before replacing a
// file that exists, and before creating a missing directory (telling when
// that fails). Declining ends the open with false and leaves everything as
// it was. Opening for reading never asks. The boxes belong to the main
// window, or to no window when there is none.
class QCheckedFile : public QFile
{
public:
    explicit QCheckedFile(const QString &name);

    using QFile::open;
    bool open(OpenMode mode) override;
    // The questions that open() asks before writing, without opening: for
    // writers that write elsewhere first (a temporary file renamed over
    // the file) and still want the user's agreement.
    bool confirmWriting() const;

private:
    bool confirmReplacing() const;
    bool ensureDirectory() const;
};

} // namespace QTx
