#pragma once

// One column of a statement's current row, read in the type the caller asks for.
#include "platform/Currency.h"
#include "platform/firebird/Error.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <QVariant>

namespace fb {

class Statement;

// One column of the current row. Conversions follow the column's SQL type; a value that
// cannot be converted raises fb::Error naming the column.
class Field {
public:
    const QString& name() const { return m_name; }
    int sqlType() const { return m_type; }
    int scale() const { return m_scale; }
    int subType() const { return m_subType; }
    int byteLength() const { return m_length; }
    bool isBlob() const;

    bool isNull() const;
    QString asString() const;
    int asInteger() const; // checked: a value outside 32 bits raises an error
    qint64 asInt64() const;
    Currency asCurrency() const;
    double asDouble() const;
    QDate asDate() const;
    QTime asTime() const;
    QDateTime asDateTime() const;
    bool asBoolean() const;
    QByteArray asBytes() const; // BLOB contents or the raw text bytes
    QVariant asVariant() const;

private:
    friend class Statement;
    const unsigned char* data() const;
    [[noreturn]] void convertError(const char* to) const;
    qint64 rawInteger() const; // integer columns without their scale

    const Statement* m_owner = nullptr;
    QString m_name;
    int m_type = 0, m_subType = 0, m_scale = 0, m_length = 0, m_charset = 0;
    unsigned m_offset = 0, m_nullOffset = 0;
};

} // namespace fb
