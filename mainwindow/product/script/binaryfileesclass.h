#pragma once

#include "script/esclass.h"

#include <QString>

struct HostResult;
#include <cstdint>
#include <memory>

// "BinaryFile": one flat byte image that scripts load, patch, checksum and
// save; it lives as long as the class, so a later script run still sees
// what an earlier one loaded. Nothing is read or written outside the image:
// ranges are clipped in 64-bit arithmetic.
class BinaryFileESClass : public ESClass
{
public:
    // The method ids of the script methods (defined beside the table).
    enum Method : int;

    // The largest image: a script asking for more gets false, not an
    // allocation that would take the machine's memory.
    static constexpr std::uint64_t MaximumLength = std::uint64_t(1) << 30;

    BinaryFileESClass();
    ~BinaryFileESClass() override;

    ESObject *makePrototype(ESContext *context) override;
    void call(ESContext *context, ESObject *function, ESObject *thisObject, int argumentCount,
              ESValue *arguments) override;

    // The image, for the host's own use and tests.
    const std::uint8_t *image() const { return m_image.get(); }
    std::uint64_t length() const { return m_length; }

    // The file operations of the script methods. A short read leaves the
    // bytes it did not fill zero; a size that cannot be allocated fails.
    bool load(const QString &path);
    bool loadAppend(const QString &path);
    // Writes through a temporary file renamed over the target, with the
    // permissions 0600; every write is checked.
    bool saveRange(const QString &path, std::uint64_t offset, std::uint64_t count) const;
    // False when the new size cannot be allocated (the image stays).
    bool resize(std::uint64_t newLength, std::uint8_t fill);

private:
    HostResult dispatch(ESContext *context, int methodId, int argumentCount, const ESValue *arguments);
    // The count of the range at offset, clipped to the image; -1 when the
    // offset is negative.
    std::int64_t clipped(std::int64_t offset, std::int64_t count) const;

    std::unique_ptr<std::uint8_t[]> m_image;
    std::uint64_t m_length = 0;
};
