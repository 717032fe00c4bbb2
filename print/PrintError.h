#pragma once

// The print library's one exception: what failed (the tag of the operation, as the error log
// names it) and why.

#include "platform/Error.h"
#include <QString>

#include <exception>
#include <stdexcept>

class EPrintError : public platform::Error {
public:
    QString kindText() const override { return QStringLiteral(u"印刷エラー"); }
    EPrintError(const QString& Context, const QString& Message);

    const QString& Context() const { return m_context; }
    const QString& Message() const { return m_message; }

private:
    QString m_context;
    QString m_message;
};

// The message of any error as the error log writes it after the tag: the text of an
// EPrintError or platform error, what() of any other standard error.
QString PrintErrorText(const std::exception& E);
