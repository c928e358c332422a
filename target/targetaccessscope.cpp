#include "target/targetaccessscope.h"

#include "target/targetinterface.h"

TargetAccessScope::TargetAccessScope(TargetInterface *target) : m_target(target)
{
    m_target->beginTargetAccess(0);
}

TargetAccessScope::~TargetAccessScope()
{
    if (!m_target)
        return;
    try {
        m_target->endTargetAccess();
    } catch (...) {
    }
}

void TargetAccessScope::close()
{
    TargetInterface *target = m_target;
    m_target = nullptr;
    if (target)
        target->endTargetAccess();
}
