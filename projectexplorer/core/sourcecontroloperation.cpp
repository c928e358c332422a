/*
 * Decides from a row's status record which operations the row admits. canPerform drops the variant
 * bits, refuses unconnected contexts and unknown codes, then branches on the row's state; a
 * Controlled row goes on to controlledAdmits, which looks at its flags. countPerformable puts the
 * same question for each row and operation, so the counts agree with the single decisions.
 */
#include "projectexplorer/core/sourcecontroloperation.h"

#include "projectexplorer/core/sourcecontrol.h"

#include <QFileInfo>

namespace {

// Indexed by the operation code, so the order must follow the enum; a code without a name here
// would leave a null entry.
constexpr const char *operationNames[SourceControlOperation::Count] = {
    "Commit", "Update", "Revert", "Lock", "Unlock", "Add", "Remove", "Resolved", "Get",
};

// The service object keeps its own copy of the codes for its settings.
static_assert(int(SourceControl::OperationCount) == int(SourceControlOperation::Count));
// Only the count, this last code and the two bits are compared; a change in the order of the
// earlier codes must be made in both enums by hand.
static_assert(int(SourceControl::Get) == int(SourceControlOperation::Get));
static_assert(SourceControl::recursiveBit == SourceControlOperation::Recursive);
static_assert(SourceControl::immediateBit == SourceControlOperation::Immediate);

using F = SourceControlFileStatus;

bool controlledAdmits(int plain, int flags, bool supportsLocking)
{
    // One matching bit is enough: flags 0x21 (controlled, removed) meet Commit's mask 0x64 through
    // 0x20.
    const auto has = [flags](int bits) { return (flags & bits) != 0; };
    switch (plain) {
    case SourceControlOperation::Commit:
        // A conflict blocks Commit even with changes present: flags 0x15 (controlled, modified, in
        // conflict) are refused here but admit Revert and Resolved.
        return !has(F::inConflict) && has(F::modified | F::removed | F::added);
    case SourceControlOperation::Update:
        return has(F::updateAvailable);
    case SourceControlOperation::Revert:
        return has(F::modified | F::inConflict | F::removed | F::added);
    case SourceControlOperation::Lock:
        return supportsLocking && !has(F::locked);
    case SourceControlOperation::Unlock:
        return supportsLocking && has(F::locked);
    case SourceControlOperation::Add:
        // A controlled file is already known to the provider; canPerform admits Add for
        // NotControlled rows.
        return false;
    case SourceControlOperation::Remove:
        return !has(F::modified);
    case SourceControlOperation::Resolved:
        return has(F::inConflict);
    case SourceControlOperation::Get:
        return true;
    default:
        return false;
    }
}

} // namespace

QString operationName(int operation)
{
    const int plain = SourceControlOperation::plain(operation);
    // Both bounds are needed: 0x31 becomes 1, "Update", but -1 stays negative once the bits are
    // cleared.
    return plain >= 0 && plain < SourceControlOperation::Count ? QString::fromLatin1(operationNames[plain])
                                                               : QString();
}

bool canPerform(int operation, const SourceControlStatus &status, const QString &filePath,
                const SourceControlOperationContext &context)
{
    const int plain = SourceControlOperation::plain(operation);
    if (!context.connected || plain < 0 || plain >= SourceControlOperation::Count)
        return false;
    switch (status.state) {
    case SourceControlStatus::Controlled:
        return controlledAdmits(plain, status.flags, context.supportsLocking);
    case SourceControlStatus::NotControlled:
        // A fresh QFileInfo: the file may have gone since the row was read.
        return plain == SourceControlOperation::Add && !filePath.isEmpty() && QFileInfo(filePath).exists();
    default:
        return false;
    }
}

int PerformableCounts::count(int operation) const
{
    const int plain = SourceControlOperation::plain(operation);
    return plain >= 0 && plain < SourceControlOperation::Count ? m_counts[plain] : 0;
}

PerformableCounts countPerformable(const QList<SourceControlOperationCandidate> &rows,
                                   const SourceControlOperationContext &context)
{
    PerformableCounts counts;
    for (const SourceControlOperationCandidate &row : rows) {
        if (!row.status)
            continue;
        // Plain codes only, which also keeps add within its array. A row with flags 0x5
        // (controlled, modified) and no locking support adds one each to Commit, Revert and Get.
        for (int operation = 0; operation < SourceControlOperation::Count; ++operation)
            if (canPerform(operation, *row.status, row.filePath, context))
                counts.add(operation);
    }
    return counts;
}

QString recursiveCountLabel(int count)
{
    if (count <= 0)
        return QString();
    if (count == 1)
        return QStringLiteral("(1 file)");
    return QStringLiteral("(%1 files)").arg(count);
}
