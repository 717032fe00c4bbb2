/*
 * Builds and saves the export's intermediate XML file. TComDataExport holds the link identity and
 * the chosen data set's values, and writes the REPORT root with its SYSTEM and BASIC nodes.
 * THojinZeiGenkaDataExport adds the DATA node by handing the document to a
 * THojinZeiGenka19DataMake over the connection given to setDataConnection. writeIntermediateFile
 * calls the three node writers in that order on one document, saves it, and turns an
 * EDataExportError into a message and a result code.
 */
#include "app/IntermediateFile.h"

#include "app/DataExportError.h"
#include "app/FixedAssetReader.h"

#include "platform/MessageSink.h"

#include <memory>

// IMPORTTYPE keeps the function number as given, while FUNCTIONID replaces 0 with 1. Started by
// hand, IMPORTTYPE is 0 and the FUNCTIONID leaf reads 1; given 5, both are 5.
TComDataExport::TComDataExport(const QString& EXPFILEPATH, int FUNCTIONID_)
    : IMPORTTYPE(FUNCTIONID_),
      GYOUMUPREFIX(QStringLiteral("RC25")),
      VERSION(1),
      FUNCTIONID(FUNCTIONID_ != 0 ? FUNCTIONID_ : 1),
      CONPGVER(QStringLiteral("17.0.0")),
      ExpFilePath(EXPFILEPATH)
{
}

TComDataExport::~TComDataExport() = default;

void TComDataExport::SetSystemNode(TXmlSaveDoc& XmlSaveDoc)
{
    // This creates the root, so it must run before SetBasicNode and SetDataNode add their nodes.
    XmlSaveDoc.fnXmlNewRootNode(QStringLiteral("REPORT"), QString());
    TXmlNode system = XmlSaveDoc.fnXmlNewChildNode(nullptr, QStringLiteral("SYSTEM"), QString(), QString());
    const std::pair<const char*, QString> leaves[] = {
        {"GYOUMUPREFIX", GYOUMUPREFIX},
        {"VERSION", QString::number(VERSION)},
        {"FUNCTIONID", QString::number(FUNCTIONID)},
        {"CONNECTEDPROGRAMVER", CONPGVER},
        {"PROGRAMNAME", PGNAME},
        {"PROGRAMVER", PGVER},
    };
    for (const auto& [tag, value] : leaves)
        XmlSaveDoc.fnXmlNewChildBottomNode(system, QLatin1String(tag), value, QString(), QString());
}

void TComDataExport::SetBasicNode(TXmlSaveDoc& XmlSaveDoc)
{
    auto leaf = [&](TXmlNode parent, const char* tag, const QString& value) {
        XmlSaveDoc.fnXmlNewChildBottomNode(parent, QLatin1String(tag), value, QString(), QString());
    };
    auto node = [&](TXmlNode parent, const char* tag) {
        return XmlSaveDoc.fnXmlNewChildNode(parent, QLatin1String(tag), QString(), QString());
    };
    TXmlNode basic = node(nullptr, "BASIC");
    leaf(basic, "KOMONSAKINAME", KOMONSAKI);
    // Dates are written as yyyyMMdd, so 1 April 2024 gives 20240401. A date that was never set
    // gives an empty leaf.
    leaf(basic, "JIGYOUNENDOFROM", JIGYONENDOFROM.toString(QStringLiteral("yyyyMMdd")));
    leaf(basic, "JIGYOUNENDOTO", JIGYONENDOTO.toString(QStringLiteral("yyyyMMdd")));
    TXmlNode pattern = node(basic, "PATTERN");
    TXmlNode bs = node(pattern, "BS");
    leaf(node(bs, "CA"), "Doubtful", QStringLiteral("A2"));
    leaf(node(bs, "PPE"), "DepImp", QStringLiteral("B6"));
    TXmlNode ioa = node(bs, "IOA");
    leaf(ioa, "Doubtful", QStringLiteral("C2"));
    leaf(ioa, "DepImp", QStringLiteral("D6"));
    TXmlNode pl = node(pattern, "PL");
    leaf(pl, "Sales", QStringLiteral("E3"));
    leaf(pl, "Cos", QStringLiteral("F1"));
    leaf(pl, "Sga", QStringLiteral("G1"));
}

void THojinZeiGenkaDataExport::setDataConnection(fb::Database* dataDatabase, fb::Transaction* dataTransaction)
{
    m_dataDatabase = dataDatabase;
    m_dataTransaction = dataTransaction;
}

void THojinZeiGenkaDataExport::SetDataNode(TXmlSaveDoc& XmlSaveDoc)
{
    // setDataConnection must have been called first. Otherwise this throws std::logic_error, which
    // writeIntermediateFile does not catch.
    if (!m_dataDatabase || !m_dataTransaction)
        throw std::logic_error("the export has no data set to read");
    auto maker = std::make_unique<THojinZeiGenka19DataMake>(*m_dataDatabase, *m_dataTransaction);
    // Result 3 becomes the NoAsset error and 16 becomes the ReadFailed error; any other result
    // counts as success. On either throw, the unique_ptr frees the maker.
    switch (maker->fnHojinGenkaXmlDataNodeSakusei(XmlSaveDoc)) {
    case 3: throw EDataExportError(kMsgNoAsset, QString(), EDataExportError::NoAsset);
    case 16: throw EDataExportError(kMsgReadFailed, QString(), EDataExportError::ReadFailed);
    default: break;
    }
}

int writeIntermediateFile(TComDataExport& DataExpInfo, const std::function<void()>& stopAnimation)
{
    // This stays 4 unless the save completes (1) or the error is NoAsset (3). An EDataExportError
    // with any other code leaves it at 4.
    int result = 4;
    try {
        TXmlSaveDoc doc(QStringLiteral("1.0"), QStringLiteral("Shift_JIS"), QString());
        DataExpInfo.SetSystemNode(doc);
        DataExpInfo.SetBasicNode(doc);
        DataExpInfo.SetDataNode(doc);
        doc.pcXmlSaveToFile(DataExpInfo.ExpFilePath);
        result = 1;
    } catch (const EDataExportError& e) {
        if (stopAnimation)
            stopAnimation();
        platform::MessageRequest request;
        request.kind = e.ErrorCode() == EDataExportError::NoAsset ? platform::MessageKind::Information
                                                                  : platform::MessageKind::Error;
        request.text = e.Message() + QStringLiteral("\r") + e.Context() + QStringLiteral("\r");
        request.buttons = {platform::MbOk};
        request.tag = QStringLiteral("TForm1.writeIntermediateFile");
        platform::messageSink().show(request);
        if (e.ErrorCode() == EDataExportError::NoAsset)
            result = 3;
    }
    return result;
}
