// The project's error base: the context chain and the operator's text of any exception.
#include "platform/Error.h"

#include <new>

// The system is built so that no 8-bit text turns into a QString unseen: an exception's
// what() reaches the operator only through the conversions below.
#ifndef QT_NO_CAST_FROM_ASCII
#error "the system's libraries are built with QT_NO_CAST_FROM_ASCII (cmake/Velmar.cmake)"
#endif

namespace platform {

Error::Error(const QString& text) : std::runtime_error(text.toStdString()), m_text(text), m_what(text.toStdString()) {}

void Error::addContext(const QString& frame)
{
    if (frame.isEmpty())
        return;
    m_context.prepend(frame);
    m_what = fullText().toStdString();
}

QString Error::fullText() const
{
    QStringList parts = m_context;
    parts.append(m_text);
    return parts.join(QStringLiteral(": "));
}

QString Error::kindText() const { return QStringLiteral(u"実行時エラー"); }

QString kindText(const std::exception& e)
{
    if (const auto* own = dynamic_cast<const Error*>(&e))
        return own->kindText();
    if (dynamic_cast<const std::bad_alloc*>(&e))
        return QStringLiteral(u"メモリ不足エラー");
    return QStringLiteral(u"実行時エラー");
}

QString detailText(const std::exception& e) { return QString::fromUtf8(e.what()); }

QString operatorText(const std::exception& e) { return kindText(e) + QStringLiteral(": ") + detailText(e); }

QString operatorText(std::exception_ptr e)
{
    try {
        if (e)
            std::rethrow_exception(e);
    } catch (const std::exception& thrown) {
        return operatorText(thrown);
    } catch (...) {
    }
    return QStringLiteral(u"実行時エラー");
}

} // namespace platform
