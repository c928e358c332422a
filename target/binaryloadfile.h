#pragma once

#include "support/expected.h"
#include "target/loadfile.h"

#include <QString>

#include <memory>

// A raw image: one section "data" at the load address that the caller sets.
class BinaryLoadFile : public StandardLoadFile
{
public:
    // Reads the whole file; throws HException "cannot open " or "cannot read "
    // and the path. An image must fit a section (less than 4 GiB).
    explicit BinaryLoadFile(const QString &path);

    bool hasAddresses() const override { return false; }
    // A new address makes the section be built again at first use.
    void setLoadAddress(std::uint64_t address) override;
    std::uint64_t loadAddress() const { return m_loadAddress; }

protected:
    bool readSections() override;

private:
    [[nodiscard]] Expected<void> readBytes(const QString &path);

    std::unique_ptr<std::uint8_t[]> m_bytes;
    std::uint32_t m_size = 0;
    std::uint64_t m_loadAddress = 0;
};
