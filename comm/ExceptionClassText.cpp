// The readable Japanese names of the failures that reach the communication screens, the
// most particular kind first.

#include "comm/ExceptionClassText.h"

#include "comm/CommNotAvailable.h"
#include "comm/ServiceExchange.h"
#include "comm/ServiceRequests.h"
#include "common/RtlErrors.h"
#include "data/AccInfoReader.h"
#include "data/DataInfomation.h"
#include "data/DataModule.h"
#include "data/DataModuleSeams.h"
#include "platform/FtpClient.h"
#include "platform/OsError.h"
#include "platform/TlsLineClient.h"
#include "platform/firebird/Error.h"

#include <new>

namespace {

// True when AError's dynamic type is E or derives from E.
template <typename E>
bool is(const std::exception& AError)
{
    return dynamic_cast<const E*>(&AError) != nullptr;
}

} // namespace

QString exceptionClassText(const std::exception& AError)
{
    // The first match wins, so an exception that matches several kinds below gets the name of the
    // earliest check.
    if (is<EServiceExchange>(AError) || is<platform::TlsError>(AError))
        return QStringLiteral(u"通信エラー");
    if (is<EServiceReply>(AError))
        return QStringLiteral(u"サービス応答エラー");
    if (is<EServiceRequest>(AError))
        return QStringLiteral(u"通信要求エラー");
    if (is<platform::FtpError>(AError))
        return QStringLiteral(u"FTP転送エラー");
    if (is<ECommNotAvailable>(AError) || is<ENotAvailable>(AError))
        return QStringLiteral(u"機能未対応エラー");
    if (is<fb::Error>(AError))
        return QStringLiteral(u"データベースエラー");
    if (is<EAccInfoError>(AError) || is<EDataInfomation>(AError))
        return QStringLiteral(u"データ情報エラー");
    if (is<ETBackupTool>(AError))
        return QStringLiteral(u"バックアップエラー");
    if (is<platform::OsError>(AError))
        return QStringLiteral(u"システムエラー");
    if (is<rtl::RangeError>(AError))
        return QStringLiteral(u"範囲エラー");
    if (is<rtl::OverflowError>(AError))
        return QStringLiteral(u"桁あふれエラー");
    if (is<rtl::ConvertError>(AError))
        return QStringLiteral(u"変換エラー");
    if (is<rtl::InvalidOpError>(AError))
        return QStringLiteral(u"演算エラー");
    if (is<std::bad_alloc>(AError))
        return QStringLiteral(u"メモリ不足エラー");
    // Any exception that matches none of the kinds above, a plain std::runtime_error for instance,
    // gets the general run-time name.
    return QStringLiteral(u"実行時エラー");
}

QString exceptionMessage(const QString& AHeading, const std::exception& AError)
{
    // The heading and the readable name are joined with no separator. For example, a database
    // failure under the heading "送信: " gives "送信: データベースエラー error , with message : " followed by
    // what(), read as UTF-8.
    return AHeading + exceptionClassText(AError) + QStringLiteral(" error , with message : ") +
           QString::fromUtf8(AError.what());
}
