#pragma once

// The data module's one error: a data set it cannot read or use, a check-out or a backup
// that cannot go on.

#include "platform/Error.h"
#include <QString>

#include <utility>

// text() is the Japanese text shown to the operator; the kind names the sort of failure
// (「データ情報エラー」 for a data set the program cannot read or use, 「バックアップエラー」 for
// the backup and restore tools).
class EDataError : public platform::Error {
public:
    explicit EDataError(const QString& text, QString kind = QStringLiteral(u"データ情報エラー"))
        : platform::Error(text), m_kind(std::move(kind))
    {
    }
    QString kindText() const override { return m_kind; }

    static QString backupKind() { return QStringLiteral(u"バックアップエラー"); }

private:
    QString m_kind;
};
