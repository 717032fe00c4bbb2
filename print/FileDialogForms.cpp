// The file dialogs' list read through a proxy that gives its sizes, dates and kinds the
// program's Japanese forms.
#include "print/FileDialogForms.h"

#include <QDateTime>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFontMetrics>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QTreeView>

#include <algorithm>
#include <utility>

namespace {

// The columns of Qt's file system model.
enum FileColumn { fcName = 0, fcSize = 1, fcKind = 2, fcDate = 3 };

// The kind of a folder, the widest kind the list shows.
const QString kFolderKind = QStringLiteral(u"ファイル フォルダー");

class JapaneseFileForms final : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& AIndex, int ARole) const override
    {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (ARole != Qt::DisplayRole || !files || !AIndex.isValid() || AIndex.column() == fcName)
            return QIdentityProxyModel::data(AIndex, ARole);
        const QModelIndex source = mapToSource(AIndex);
        const QFileInfo info = files->fileInfo(source);
        const QLocale japanese(QLocale::Japanese, QLocale::Japan);
        switch (AIndex.column()) {
        case fcSize:
            // A folder has no size of its own, as in Qt's own list.
            return info.isDir() ? QString()
                                : japanese.formattedDataSize(info.size(), 2, QLocale::DataSizeTraditionalFormat);
        case fcKind:
            if (info.isDir())
                return info.isRoot() ? QStringLiteral(u"ドライブ") : kFolderKind;
            return info.suffix().isEmpty() ? QStringLiteral(u"ファイル")
                                           : info.suffix().toUpper() + QStringLiteral(u" ファイル");
        case fcDate: {
            const QDateTime changed = files->lastModified(source);
            return changed.isValid() ? japanese.toString(changed, QStringLiteral("yyyy/MM/dd HH:mm")) : QString();
        }
        default: return QIdentityProxyModel::data(AIndex, ARole);
        }
    }
};

} // namespace

void useJapaneseFileForms(QFileDialog& ADialog)
{
    // The proxy stands between Qt's own list and its model; a desktop's dialog has neither.
    ADialog.setOption(QFileDialog::DontUseNativeDialog);
    // The dialog owns its proxy.
    ADialog.setProxyModel(new JapaneseFileForms(&ADialog));
    // Qt sizes the detail list's columns for its own English forms, to fill the list's
    // width; the Japanese kind and date are wider and would be cut. They take their width
    // from the name column, which keeps room for a name of some length. A column the
    // operator made wider stays so.
    if (auto* list = ADialog.findChild<QTreeView*>(QStringLiteral("treeView"))) {
        QHeaderView* header = list->header();
        const QFontMetrics metrics(list->font());
        const int padding = metrics.horizontalAdvance(QLatin1Char('W'));
        const std::pair<int, QString> widest[] = {
            {fcSize, QStringLiteral("999.99 KB")},
            {fcKind, kFolderKind},
            {fcDate, QStringLiteral("0000/00/00 00:00")},
        };
        int grown = 0;
        for (const auto& [column, text] : widest) {
            const int wanted = metrics.horizontalAdvance(text) + padding;
            if (header->sectionSize(column) < wanted) {
                grown += wanted - header->sectionSize(column);
                header->resizeSection(column, wanted);
            }
        }
        // Room for a name of ten full-width characters at least.
        const int shortestName = metrics.horizontalAdvance(QString(10, QChar(u'あ'))) + padding;
        header->resizeSection(fcName, std::max(shortestName, header->sectionSize(fcName) - grown));
    }
}
