#pragma once

// The print library's one exception: what failed (the tag of the operation, as the error log
// names it) and why.

#include "platform/Error.h"
#include <QString>

#include <exception>
#include <stdexcept>

// Its text() is the operator's message; the tag ("PRINT.PDF") only heads its line in the
// error log, so it is kept apart from the context frames the operator reads.
class EPrintError : public platform::Error {
public:
    QString kindText() const override { return QStringLiteral(u"印刷エラー"); }
    EPrintError(const QString& Tag, const QString& Message);

    const QString& Tag() const { return m_tag; }

private:
    QString m_tag;
};

// The message of any error as the error log writes it after the tag: the text of an
// EPrintError or platform error, what() of any other standard error.
QString PrintErrorText(const std::exception& E);
