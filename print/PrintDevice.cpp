// The printer of the page loop through QPrinter, one PDF per job on the virtual printer.

#include "print/PrintDevice.h"

#include "platform/PrinterObject.h"
#include "platform/QtPrinterBackend.h"
#include "print/PrintDialogs.h"
#include "print/PrintError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryFile>

namespace {

std::function<std::unique_ptr<TPrintDevice>()>& factory()
{
    static std::function<std::unique_ptr<TPrintDevice>()> f;
    return f;
}

bool isPdfPrinter()
{
    platform::PrinterObject& object = platform::printerObject();
    return object.printers().value(object.printerIndex()).contains(platform::kPdfPrinterName);
}

} // namespace

std::unique_ptr<TPrintDevice> NewPrintDevice()
{
    if (factory())
        return factory()();
    return std::make_unique<TQtPrintDevice>();
}

void installPrintDeviceFactory(std::function<std::unique_ptr<TPrintDevice>()> Factory)
{
    factory() = std::move(Factory);
}

struct TQtPrintDevice::Impl {
    bool pdf = false;
    QString target; // the PDF's name
    QString temp;   // where it is written until the job completes
    std::unique_ptr<QPrinter> printer;
    QPainter painter;
    std::unique_ptr<TQPainterCanvas> canvas;
    bool docOpen = false;
    bool needPage = false; // the current page exists only once something is drawn on it

    QPageLayout currentLayout()
    {
        QPrinter probe(QPrinter::HighResolution);
        platform::printerObject().configure(probe);
        return probe.pageLayout();
    }

    void endPainter()
    {
        canvas.reset();
        if (painter.isActive())
            painter.end();
    }
};

TQtPrintDevice::TQtPrintDevice() : m(std::make_unique<Impl>()) {}

TQtPrintDevice::~TQtPrintDevice()
{
    if (m->painter.isActive() || !m->temp.isEmpty())
        FinishJob(false);
}

int TQtPrintDevice::ResolutionX() { return platform::printerObject().resolution(); }
int TQtPrintDevice::ResolutionY() { return platform::printerObject().resolution(); }

QSizeF TQtPrintDevice::PrintableSizeMM() { return m->currentLayout().paintRect(QPageLayout::Millimeter).size(); }

bool TQtPrintDevice::MakesCopies() { return !isPdfPrinter(); }

bool TQtPrintDevice::BeginDoc()
{
    // The output file is settled once a job: a document started again (after an abort, say)
    // asks no second question.
    if (!m->printer && m->temp.isEmpty()) {
        m->pdf = isPdfPrinter();
        if (m->pdf) {
            m->target = platform::printerObject().port();
            if (m->target.isEmpty())
                m->target = printDialogs().ChoosePdfFile(SuggestedPdfFile(m_title));
            if (m->target.isEmpty())
                return false;
            const QFileInfo info(m->target);
            QTemporaryFile t(info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".XXXXXX"));
            t.setAutoRemove(false);
            if (!t.open())
                throw EPrintError(QStringLiteral("PRINT.PDF"),
                                  QStringLiteral("%1 に書き込めません。").arg(QDir::toNativeSeparators(m->target)));
            m->temp = t.fileName();
        }
    }
    if (!m->pdf) {
        // Every document of a printer queue is a job of its own.
        m->endPainter();
        m->printer.reset();
    }
    m->docOpen = true;
    m->needPage = true;
    m_pageNumber = 1;
    return true;
}

void TQtPrintDevice::NewPage()
{
    if (m->needPage)
        Canvas(); // an empty page still takes its sheet
    ++m_pageNumber;
    m->needPage = true;
}

TPrintCanvas& TQtPrintDevice::Canvas()
{
    if (m->needPage) {
        m->canvas.reset();
        const QPageLayout layout = m->currentLayout();
        if (!m->printer) {
            m->printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
            platform::printerObject().configure(*m->printer);
            if (m->pdf) {
                m->printer->setOutputFormat(QPrinter::PdfFormat);
                m->printer->setOutputFileName(m->temp);
                // Copies of a PDF are made by collating into the one file.
                m->printer->setCopyCount(1);
            }
            m->printer->setDocName(m_title.left(64));
            m->printer->setPageLayout(layout);
            if (!m->painter.begin(m->printer.get()))
                throw EPrintError(QStringLiteral("PRINT.開始"), QStringLiteral("印刷を開始できません。"));
        } else {
            m->printer->setPageLayout(layout);
            if (!m->printer->newPage())
                throw EPrintError(QStringLiteral("PRINT.ページ"), QStringLiteral("改ページできません。"));
        }
        m->painter.resetTransform();
        m->canvas = std::make_unique<TQPainterCanvas>(m->painter, true);
        m->needPage = false;
    }
    return *m->canvas;
}

void TQtPrintDevice::EndDoc()
{
    if (m->docOpen && m->needPage)
        Canvas();
    m->docOpen = false;
    m->needPage = false;
    if (!m->pdf) {
        m->endPainter();
        m->printer.reset();
    }
}

void TQtPrintDevice::Abort()
{
    m->docOpen = false;
    m->needPage = false;
    if (!m->pdf && m->printer) {
        m->printer->abort();
        m->endPainter();
        m->printer.reset();
    }
}

void TQtPrintDevice::FinishJob(bool Completed)
{
    m->endPainter();
    m->printer.reset();
    if (m->temp.isEmpty())
        return;
    const QString temp = m->temp;
    m->temp.clear();
    if (Completed && QFileInfo(temp).size() > 0) {
        QFile::remove(m->target);
        if (QFile::rename(temp, m->target))
            return;
    }
    QFile::remove(temp);
    if (Completed)
        throw EPrintError(QStringLiteral("PRINT.PDF"),
                          QStringLiteral("%1 に書き込めません。").arg(QDir::toNativeSeparators(m->target)));
}
