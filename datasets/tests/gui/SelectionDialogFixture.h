/*
 * Support for GUI tests of the data-selection dialog. ManualTimer stands in for the
 * incremental-search timer and runs on a clock that only the test moves. StatusBoxes records each
 * TMessageBox as it appears and then closes it. SelectionDialogFixture builds a stand-alone data
 * place of numbered folders and registers each one through addArea. It opens the dialog with the
 * test timer installed, then reads back grid rows and cells. The usual order is SetUp, then
 * addDataSet, addEmptyArea or addDozen, then open, then the readers; TearDown deletes the dialog
 * before the base fixture's teardown runs.
 */
#pragma once

#include "../db/DataListFixture.h"

#include "common/ProcessValues.h"
#include "datasets/selection/DataSentakuBox.h"
#include "testkit/Patience.h"
#include "ui/GridProcedures.h"
#include "ui/GridRecords.h"
#include "ui/GridView.h"
#include "ui/MessageBoxDialog.h"
#include "ui/PlButton.h"

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <deque>

// The incremental search's timer on a clock of the test's own: advance() moves the clock
// and fires the timer when its interval has passed since it was (re)started.
class ManualTimer : public TIncSerchTimer {
public:
    int Interval() const override { return interval; }
    void SetInterval(int AValue) override
    {
        // A new interval restarts the count only while the timer runs; a stopped timer keeps its
        // old start until SetEnabled(true) resets it to the current clock.
        interval = AValue;
        if (enabled)
            startedAt = now;
    }
    bool Enabled() const override { return enabled; }
    void SetEnabled(bool AValue) override
    {
        enabled = AValue;
        if (AValue)
            startedAt = now;
    }
    void advance(int AMs)
    {
        const int end = now + AMs;
        // One advance can fire several times. With interval 500 started at 0, advance(1200) fires
        // at 500 and 1000, then leaves now at 1200. The loop checks enabled again after each
        // OnTimer, so a handler that stops the timer ends the loop.
        while (enabled && startedAt + interval <= end) {
            now = startedAt + interval;
            startedAt = now;
            ++fired;
            // OnTimer runs with now set to the firing time, not the end of the advance.
            if (OnTimer)
                OnTimer();
        }
        now = end;
    }
    int interval = 0, now = 0, startedAt = 0, fired = 0;
    bool enabled = false;
};

// The status boxes (TMessageBox) the dialog shows: each is recorded and closed with OK.
class StatusBoxes : public QObject {
public:
    StatusBoxes() { qApp->installEventFilter(this); }
    ~StatusBoxes() override { qApp->removeEventFilter(this); }
    struct Box {
        QString title, caption;
        QStringList lines;
    };
    std::vector<Box> shown;

protected:
    bool eventFilter(QObject* AObject, QEvent* AEvent) override
    {
        if (AEvent->type() == QEvent::Show) {
            if (auto* box = qobject_cast<TMessageBox*>(AObject)) {
                shown.push_back({box->windowTitle(), box->MainCaption, box->MessageCaption});
                // The close is queued with a zero-delay single shot so the box finishes showing
                // first. The QPointer skips the close if the box was destroyed in the meantime.
                QPointer<TMessageBox> guard(box);
                QTimer::singleShot(0, box, [guard] {
                    if (guard)
                        guard->done(1);
                });
            }
        }
        // Always false, so the Show event still reaches the box and every other filter.
        return false;
    }
};

// A data place of the stand-alone installation (workstation A of DataListFixture) with
// data sets in numbered folders under IBPATHDEF, each a real embedded data-set database,
// listed in DATALIST.
class SelectionDialogFixture : public DataListFixture {
protected:
    void SetUp() override
    {
        DataListFixture::SetUp();
        AppConType = bratSA;
        SystemDef.APPDATA = dir.file(QStringLiteral("appdata"));
    }

    void TearDown() override
    {
        // The QPointer is null if the dialog is already gone, and deleting null does nothing.
        // processEvents then runs queued closes and deferred deletions before the base fixture
        // tears down.
        delete box.data();
        QApplication::processEvents();
        DataListFixture::TearDown();
    }

    QString folderOf(int rec) const
    {
        // The record number becomes four zero-padded digits, so rec 7 gives IBPATHDEF + "/0007".
        return SystemDef.IBPATHDEF + QStringLiteral("/%1").arg(rec, 4, 10, QLatin1Char('0'));
    }

    // Area `rec` holding a data set (with its database file unless `withData` is false).
    QString addDataSet(int rec, const QString& name, const QString& code, int kind, int major, int minor = 0,
                       int revision = 0, bool withData = true, const QString& more = {}, const QString& values = {})
    {
        const QString folder = folderOf(rec);
        QDir().mkpath(folder);
        if (withData)
            testkit::copySchemaDatabase(folder + QStringLiteral("/vsacc2.fdb"), dbschema::DatabaseKind::DataSet);
        // VER_TEXT is built from the version numbers and NENDO from the record number. For
        // example, addDataSet(4, …, 16, 9, 0) stores VER_TEXT '16.9.0' and NENDO 14. Any `more`
        // columns and `values` are appended after a comma.
        addArea(rec, name, folder,
                QStringLiteral("DATACODE, DATATYPE, CODETYPE, VER_MAJOR, VER_MINOR1, VER_MINOR2, VER_TEXT, NENDO, "
                               "SHOUGOU, KISHU, KIMATU") +
                    (more.isEmpty() ? QString() : QStringLiteral(", ") + more),
                QStringLiteral("'%1', %2, 1, %3, %4, %5, '%3.%4.%5', %6, '%7', '2024-04-01', '2025-03-31'")
                        .arg(code)
                        .arg(kind)
                        .arg(major)
                        .arg(minor)
                        .arg(revision)
                        .arg(rec + 10)
                        .arg(name) +
                    (values.isEmpty() ? QString() : QStringLiteral(", ") + values));
        return folder;
    }

    // Registers the folder with no name and no database, so the row lists as an empty area.
    void addEmptyArea(int rec) { addArea(rec, QString(), folderOf(rec)); }

    // A dozen data sets: corporations (kind 1) and medical corporations (3) of version 17,
    // an individual (2), an older corporation (16.9.0) and two empty areas.
    void addDozen()
    {
        addDataSet(1, QStringLiteral(u"株式会社青葉商事"), QStringLiteral("A001"), 1, 17, 2, 0);
        addDataSet(2, QStringLiteral(u"医療法人さくら会"), QStringLiteral("M100"), 3, 17, 0, 1);
        addDataSet(3, QStringLiteral(u"山田太郎"), QStringLiteral("K200"), 2, 17, 2, 0);
        addDataSet(4, QStringLiteral(u"有限会社旧システム"), QStringLiteral("A002"), 1, 16, 9, 0);
        addDataSet(5, QStringLiteral(u"株式会社みなと物流"), QStringLiteral("A123"), 1, 17, 2, 0);
        addEmptyArea(6);
        addDataSet(7, QStringLiteral(u"合同会社北斗"), QStringLiteral("B010"), 1, 17, 1, 0);
        addDataSet(8, QStringLiteral(u"株式会社Ｚｅｎｉｔｈ"), QStringLiteral("Z900"), 1, 17, 2, 0);
        addDataSet(9, QStringLiteral(u"社会医療法人ひかり"), QStringLiteral("M200"), 3, 17, 2, 0);
        addDataSet(10, QStringLiteral(u"株式会社大和建設"), QStringLiteral("A124"), 1, 17, 2, 0);
        addEmptyArea(11);
        addDataSet(12, QStringLiteral(u"一般社団法人みどり"), QStringLiteral("C300"), 1, 17, 2, 0);
    }

    static QStringList wizardLines()
    {
        return {QStringLiteral("SyoriType=3"), QStringLiteral("JyokenSet=1"),     QStringLiteral("DataType=-13"),
                QStringLiteral("CodeType=0"),  QStringLiteral("DataVerMajor=17"), QStringLiteral("FormStyle=2")};
    }

    // A dialog prepared with the lines and shown modelessly, active, the grid focused.
    TDataSentakuBox& open(const QStringList& lines)
    {
        // Ownership of the timer passes to the dialog through the unique_ptr. The raw pointer is
        // kept only so tests can call advance and read interval.
        box = new TDataSentakuBox(nullptr);
        box->ManualFree = true;
        timer = new ManualTimer;
        box->SetIncSerchTimer(std::unique_ptr<TIncSerchTimer>(timer));
        box->SetOptions(lines);
        // The options must already be set when SetPrepare runs; showing follows.
        box->SetPrepare(true);
        box->show();
        QApplication::setActiveWindow(box);
        // EXPECT rather than ASSERT, so a window that never becomes active fails the test but
        // still returns the dialog.
        EXPECT_TRUE(QTest::qWaitForWindowActive(box, testkit::kPatienceMs));
        box->cxGridView1->setFocus();
        QApplication::processEvents();
        return *box;
    }

    int rows() const { return box->cxGridView1->DataController()->RecordCount(); }
    QString cell(int row, int column) const
    {
        return box->cxGridView1->DataController()->Value(row, column).toString();
    }
    QStringList codes() const
    {
        QStringList out;
        for (int i = 0; i < rows(); ++i)
            out << cell(i, dscCode);
        return out;
    }
    int focused() const { return box->cxGridView1->FocusedRecordIndex(); }
    void focusRow(int row) { FocusGridRecord(box->cxGridView1, row, dscNo, -1); }
    QString caption(TDataSentakuKey key) const { return ButtonCaption(box->KeyButton(key)); }
    void keyIntoGrid(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QTest::keyClick(box->cxGridView1, key, mods);
    }

    QPointer<TDataSentakuBox> box;
    ManualTimer* timer = nullptr; // owned by the dialog
};
