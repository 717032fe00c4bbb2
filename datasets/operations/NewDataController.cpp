// The order of a new data set's creation and its data steps around the new-data screen.
#include "datasets/operations/NewDataController.h"

#include "data/DataInfomation.h"
#include "datasets/operations/NewDataFolder.h"
#include "datasets/operations/SharedCopyController.h"

int TNewDataController::Run()
{
    const int row = m_view.FocusedRow();
    if (row < 0)
        return -1;
    const TDataListRec entry = m_view.GetRowData(row);
    const QString folder = m_view.GetRowDataPath(row);
    if (m_view.CheckDataStatus(folder, false, true) != brdsNone)
        return -1;
    // The new-data screen belongs to the accounting program: where it is not installed the
    // operator is told so before any folder is made.
    if (!m_view.NewDataScreenPresent()) {
        m_view.ShowInformation(QStringLiteral(u"このプログラムではデータの新規作成は行えません。"),
                               QStringLiteral(u"新しいデータは会計プログラムで作成して下さい。"));
        return -1;
    }
    // The new folder starts from a fresh record.
    TDataInfomation info;
    TDataInfomationRec marks;
    const TMigrationTarget prepared = fnPrepareMigrationTarget(folder, info, marks);
    int result = -1;
    // Always, also after an error.
    const auto finish = [&] {
        m_view.SetServerLock(row, false);
        if (m_view.SharedCopyState(row) == 2) {
            if (result == 1)
                m_view.PutBackTakenCopy(row);
            else
                fnMarkSharedCopy(m_list, m_view.RowDataSet(row), 1);
        }
        m_view.DataListRefresh(row);
    };
    try {
        m_view.SetServerLock(row, true);
        result = m_view.RunNewDataScreen(folder, m_view.RowDataSet(row).Data.Rec);
        if (result == 1) {
            fnReadBackNewDataSet(m_list, m_view.RowDataSet(row), m_view.RowEntry(row));
            m_view.WriteDataStatus(folder, brdsNone);
        } else if (result == 2 && entry.NetDrive != 1) {
            // Only what the creation put there goes; the operator's own files stay.
            fnUnmarkNewDataFolder(folder, prepared);
        }
    } catch (...) {
        finish();
        throw;
    }
    finish();
    return result;
}
