#pragma once

namespace zrn::rtl {

//! Sets a re-entry flag for the length of a scope and gives it back the value it had however
//! the scope ends, so a nested scope does not clear its caller's flag.
class ScopedFlag {
public:
    explicit ScopedFlag(bool& flag) : flag_(flag), was_(flag) { flag_ = true; }
    ~ScopedFlag() { flag_ = was_; }
    ScopedFlag(const ScopedFlag&) = delete;
    ScopedFlag& operator=(const ScopedFlag&) = delete;

private:
    bool& flag_;
    const bool was_;
};

} // namespace zrn::rtl
