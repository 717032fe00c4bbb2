/*
 * Decodes bytes with the platform's code page 932 converter or Qt's stateless UTF-8 decoder,
 * reporting any invalid bytes through ok.
 */
#include "common/TextEncoding.h"

#include "platform/ShiftJis.h"

#include <QStringDecoder>

QString TextEncoding::decode(const QByteArray& bytes, bool* ok) const
{
    if (m_codePage == ShiftJis)
        return platform::fromCp932(bytes, ok);
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (ok)
        *ok = !decoder.hasError();
    return text;
}
