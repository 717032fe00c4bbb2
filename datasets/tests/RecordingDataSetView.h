#pragma once
// A recording double of a data-selection dialog as its data-set operations see it: one
// focused row with its entry and folder, answers set by the test, and every call that
// shows, asks or changes something written to a log in order; and the runner of a
// controller's table of cases over it.

#include "common/ProcessValues.h"
#include "datasets/operations/DataSetOperationView.h"
#include "platform/MessageSink.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>

class RecordingDataSetView : public virtual TDataSetOperationView {
public:
    // The focused row (-1: none), its entry and folder.
    int row = 0;
    TDataListRec entry;
    QString path = QStringLiteral("/data/0002");
    // Answers.
    TBrDataStatus status = brdsNone;
    bool cloudShare = false;
    int confirmation = platform::MbOk;
    // What the operation did, in order.
    QStringList log;

    int FocusedRow() const override { return row; }
    TDataListRec GetRowData(int) const override { return entry; }
    QString GetRowDataPath(int) const override { return path; }
    void DataListRefresh(int ARow) override { log << QStringLiteral("refresh %1").arg(ARow); }
    int ShowConfirmation(const QStringList& ALines, bool) override
    {
        log << QStringLiteral("ask ") + ALines.join(QLatin1Char('|'));
        return confirmation;
    }
    void ShowInformation(const QString& ALine1, const QString& ALine2) override
    {
        log << QStringLiteral("notice ") + (ALine2.isEmpty() ? ALine1 : ALine1 + QLatin1Char('|') + ALine2);
    }

    TBrDataStatus StatusGate(const QString& APath, bool AShowNoData, bool) override
    {
        log << QStringLiteral("gate %1%2").arg(APath, AShowNoData ? QStringLiteral(" no-data") : QString());
        return status;
    }
    void WriteStatus(const QString& APath, TBrDataStatus AStatus) override
    {
        log << QStringLiteral("status %1 %2").arg(APath).arg(static_cast<int>(AStatus));
    }
    void ShowNotice(const QStringList& ALines) override
    {
        log << QStringLiteral("notice ") + ALines.join(QLatin1Char('|'));
    }
    bool CloudShareInUse() const override { return cloudShare; }
    void FunctionKeysChanged() override { log << QStringLiteral("keys"); }
};

// One case of a controller's table: the view's answers, the connection kind, the
// controller's result and what the view saw, in order.
template <typename TView, typename TResult>
struct OperationCase {
    const char* name;
    TBrAppType kind;
    std::function<void(TView&)> setUp;
    TResult result;
    QStringList log;
};

// Runs each case on a fresh view (first given APrepare, then the case's set-up) under the
// case's connection kind, which is put back afterwards.
template <typename TView, typename TResult, std::size_t N, typename TRun>
void runOperationCases(const OperationCase<TView, TResult> (&ACases)[N], TRun ARun,
                       const std::function<void(TView&)>& APrepare = {})
{
    const TBrAppType kindBefore = AppConType;
    for (const OperationCase<TView, TResult>& c : ACases) {
        TView view;
        if (APrepare)
            APrepare(view);
        c.setUp(view);
        AppConType = c.kind;
        EXPECT_EQ(ARun(view), c.result) << c.name;
        EXPECT_EQ(view.log, c.log) << c.name << "\n" << view.log.join(QLatin1Char('\n')).toStdString();
    }
    AppConType = kindBefore;
}
