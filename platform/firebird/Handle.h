#pragma once

// Move-only owners of the engine's interface objects: one for the reference-counted
// objects that end with release() (attachments, transactions, statements, cursors,
// metadata, BLOBs, services), one for the builders that end with dispose().

#include <utility>

namespace fb::detail {

// The policy's end() is only instantiated where an owner is destroyed or reset, so a
// header may hold an owner of a type that it only declares.
template <class T, class Policy>
class Handle {
public:
    Handle() = default;
    explicit Handle(T* p) : m_p(p) {}
    ~Handle() { reset(); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    Handle(Handle&& o) noexcept : m_p(std::exchange(o.m_p, nullptr)) {}
    Handle& operator=(Handle&& o) noexcept
    {
        if (this != &o)
            reset(std::exchange(o.m_p, nullptr));
        return *this;
    }

    T* get() const { return m_p; }
    T* operator->() const { return m_p; }
    explicit operator bool() const { return m_p != nullptr; }

    // Ends the object held (if any) and holds `p` instead.
    void reset(T* p = nullptr)
    {
        T* old = std::exchange(m_p, p);
        if (old)
            Policy::end(old);
    }
    // Gives the object up without ending it: for the engine's calls that consume the
    // object when they succeed (commit, rollback, detach, close, cancel, start).
    T* take() { return std::exchange(m_p, nullptr); }

private:
    T* m_p = nullptr;
};

struct ReleasePolicy {
    template <class T>
    static void end(T* p)
    {
        p->release();
    }
};

struct DisposePolicy {
    template <class T>
    static void end(T* p)
    {
        p->dispose();
    }
};

template <class T>
using Released = Handle<T, ReleasePolicy>;

template <class T>
using Disposed = Handle<T, DisposePolicy>;

} // namespace fb::detail
