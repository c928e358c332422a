#pragma once

class TargetInterface;

// One target access held open for the life of the object: the target
// counts as busy meanwhile. close() ends it early and passes on what the
// end of the access throws; the destructor ends an access still open and
// swallows such errors, since it runs while another error leaves.
class TargetAccessScope
{
public:
    explicit TargetAccessScope(TargetInterface *target);
    ~TargetAccessScope();
    TargetAccessScope(const TargetAccessScope &) = delete;
    TargetAccessScope &operator=(const TargetAccessScope &) = delete;

    void close();

private:
    TargetInterface *m_target;
};
