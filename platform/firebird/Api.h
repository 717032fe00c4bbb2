#pragma once

// The engine's interfaces, shared by the files of the database layer only; code outside
// platform/firebird never includes this.
#include "platform/firebird/Error.h"

#include <firebird/Interface.h>

#include <QByteArray>
#include <QString>

namespace fb::detail {

Firebird::IMaster* master();
Firebird::IUtil* util();

// Runs `f` with a throwing status wrapper and turns engine exceptions into fb::Error.
template <typename F>
auto call(F&& f) -> decltype(f(std::declval<Firebird::ThrowStatusWrapper&>()));

Error toError(Firebird::IStatus* status);
Error toError(const Firebird::FbException& e);

QByteArray toUtf8(const QString& s);

// The parameter block that a builder has collected.
QByteArray xpbBytes(Firebird::ThrowStatusWrapper& st, Firebird::IXpbBuilder* b);

class Status {
public:
    Status() : m_status(master()->getStatus()), m_wrapper(m_status) {}
    ~Status() { m_wrapper.dispose(); }
    Status(const Status&) = delete;
    Status& operator=(const Status&) = delete;
    Firebird::ThrowStatusWrapper* operator&() { return &m_wrapper; }
    Firebird::ThrowStatusWrapper& ref() { return m_wrapper; }

private:
    Firebird::IStatus* m_status;
    Firebird::ThrowStatusWrapper m_wrapper;
};

template <typename F>
auto call(F&& f) -> decltype(f(std::declval<Firebird::ThrowStatusWrapper&>()))
{
    Status st;
    try {
        return f(st.ref());
    } catch (const Firebird::FbException& e) {
        throw toError(e);
    }
}

} // namespace fb::detail
