#pragma once

// Doubles for the print job and the preview: a printer device that records its documents and
// the pages drawn on them, scripted print dialogs, and a message sink that writes each box
// into the same event list as the device, so that a test sees where a box fell between
// documents.

#include "platform/MessageSink.h"
#include "print/PrintCanvas.h"
#include "print/PrintDevice.h"
#include "print/PrintDialogs.h"
#include "print/PrinterObject.h"

#include <QSizeF>
#include <QStringList>

#include <deque>
#include <functional>
#include <memory>
#include <optional>

namespace printtest {

struct RecordedDoc {
    QString title;
    int orientation = 0; // 0 portrait, 1 landscape, as the printer object had it at the start
    int copies = 1;
    QList<std::shared_ptr<TRecordingCanvas>> sheets;
    bool ended = false;
    bool aborted = false;
};

// What the recording devices of a test wrote.
struct DeviceLog {
    QList<RecordedDoc> docs;
    QStringList events; // "begin", "page", "end", "abort", "finish:1", "box:<text>", ...
    int jobs = 0;
    bool completed = false;
    int resolution = 300;
    QSizeF printable{200, 287};
    bool makesCopies = true;
    // Called when a sheet is started, with the number of sheets started in the job so far.
    std::function<void(int)> onSheet;
    int sheetsStarted = 0;

    // The texts of every sheet of every document that was not aborted, one string per sheet.
    QStringList sheetTexts(bool IncludeAborted = false) const
    {
        QStringList out;
        for (const RecordedDoc& d : docs)
            if (IncludeAborted || !d.aborted)
                for (const auto& s : d.sheets)
                    out << s->Texts().join(QLatin1Char(' '));
        return out;
    }
};

class RecordingDevice : public TPrintDevice {
public:
    explicit RecordingDevice(DeviceLog& Log) : m_log(Log) { ++m_log.jobs; }

    int ResolutionX() override { return m_log.resolution; }
    int ResolutionY() override { return m_log.resolution; }
    QSizeF PrintableSizeMM() override { return m_log.printable; }
    bool MakesCopies() override { return m_log.makesCopies; }
    void SetTitle(const QString& Title) override { m_title = Title; }
    bool BeginDoc() override
    {
        RecordedDoc d;
        d.title = m_title;
        platform::PrinterObject& p = platform::printerObject();
        d.orientation = p.orientation() == 2 ? 1 : 0;
        d.copies = p.copies();
        m_log.docs << d;
        m_log.events << QStringLiteral("begin");
        m_page = 1;
        m_needSheet = true;
        return true;
    }
    void NewPage() override
    {
        if (m_needSheet)
            Canvas();
        ++m_page;
        m_needSheet = true;
    }
    void EndDoc() override
    {
        m_log.docs.last().ended = true;
        m_log.events << QStringLiteral("end");
    }
    void Abort() override
    {
        m_log.docs.last().aborted = true;
        m_log.events << QStringLiteral("abort");
    }
    int PageNumber() const override { return m_page; }
    TPrintCanvas& Canvas() override
    {
        if (m_needSheet) {
            m_needSheet = false;
            m_log.docs.last().sheets << std::make_shared<TRecordingCanvas>(true, false);
            m_log.events << QStringLiteral("page");
            ++m_log.sheetsStarted;
            if (m_log.onSheet)
                m_log.onSheet(m_log.sheetsStarted);
        }
        return *m_log.docs.last().sheets.last();
    }
    void FinishJob(bool Completed) override
    {
        m_log.completed = Completed;
        m_log.events << QStringLiteral("finish:%1").arg(Completed ? 1 : 0);
    }

private:
    DeviceLog& m_log;
    QString m_title;
    int m_page = 0;
    bool m_needSheet = false;
};

// Installs recording devices writing to Log for the life of the object.
class ScopedRecordingDevice {
public:
    explicit ScopedRecordingDevice(DeviceLog& Log)
    {
        replacePrintDeviceFactory([&Log] { return std::make_unique<RecordingDevice>(Log); });
    }
    ~ScopedRecordingDevice() { replacePrintDeviceFactory({}); }
};

// Dialogs answered from a script, installed for the life of the object.
class ScriptedPrintDialogs : public TPrintDialogs {
public:
    ScriptedPrintDialogs() { replacePrintDialogs(this); }
    ~ScriptedPrintDialogs() override { replacePrintDialogs(nullptr); }

    // The printer dialog: nothing cancels it; else the changes to what it shows.
    std::optional<std::function<void(TPrintDialogSettings&)>> printAnswer =
        std::function<void(TPrintDialogSettings&)>([](TPrintDialogSettings&) {});
    QList<TPrintDialogSettings> printShown;
    bool pageSetupAnswer = true;
    std::function<void()> onPageSetup;
    int pageSetups = 0;
    QString pdfAnswer;
    QStringList pdfSuggested;
    std::deque<std::optional<QString>> inputAnswers;
    QStringList inputs;
    QString saveAnswer;
    QString openAnswer;
    QStringList saveSuggested;

    bool ExecutePrintDialog(TPrintDialogSettings& Settings) override
    {
        printShown << Settings;
        if (!printAnswer)
            return false;
        (*printAnswer)(Settings);
        return true;
    }
    bool ExecutePageSetup() override
    {
        ++pageSetups;
        if (onPageSetup)
            onPageSetup();
        return pageSetupAnswer;
    }
    QString ChoosePdfFile(const QString& Suggested) override
    {
        pdfSuggested << Suggested;
        return pdfAnswer;
    }
    std::optional<QString> InputText(const QString& Caption, const QString& Prompt, const QString& Default) override
    {
        inputs << Caption + QLatin1Char('|') + Prompt + QLatin1Char('|') + Default;
        if (inputAnswers.empty())
            return std::nullopt;
        auto a = inputAnswers.front();
        inputAnswers.pop_front();
        return a;
    }
    QString ChooseSaveFile(const QString&, const QString&, const QString& Suggested) override
    {
        saveSuggested << Suggested;
        return saveAnswer;
    }
    QString ChooseOpenFile(const QString&, const QString&, const QString&) override { return openAnswer; }
};

// A message sink that writes "box:<text>" into a device log's events and answers from a queue
// (Yes/OK when it is empty); Hook runs for each message before it is answered.
class EventMessages : public platform::MessageSink {
public:
    explicit EventMessages(DeviceLog& Log) : m_log(Log)
    {
        m_previous = &platform::messageSink();
        platform::setMessageSink(this);
    }
    ~EventMessages() override { platform::setMessageSink(m_previous == this ? nullptr : m_previous); }

    int show(const platform::MessageRequest& Request) override
    {
        m_log.events << QStringLiteral("box:") + Request.text;
        texts << Request.text;
        if (hook)
            hook(Request);
        if (!answers.empty()) {
            const int a = answers.front();
            answers.pop_front();
            return a;
        }
        return Request.buttons.empty() ? platform::MbOk : Request.buttons.front();
    }

    QStringList texts;
    std::deque<int> answers;
    std::function<void(const platform::MessageRequest&)> hook;

private:
    DeviceLog& m_log;
    platform::MessageSink* m_previous = nullptr;
};

} // namespace printtest
