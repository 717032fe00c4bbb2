// The printer of the page loop through QPrinter, one PDF per job on the virtual printer.

#include "print/PrintDevice.h"

#include "common/FileFailureReason.h"
#include "print/PrintDialogs.h"
#include "print/PrintError.h"
#include "print/PrinterObject.h"
#include "print/QtPrinterBackend.h"
#include "print/TextRoutines.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryFile>

#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// The file a PDF is written into: a link named as the target is followed to the file it
// leads to (also one that is not there yet).
QString pdfFileBehindLinks(const QString& ATarget)
{
    QString file = ATarget;
    for (int hops = 0; hops < 40 && QFileInfo(file).isSymLink(); ++hops)
        file = QFileInfo(file).symLinkTarget();
    return file;
}

// The mode a new file of this program gets: 0666 less the umask.
mode_t newFileMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// Why a file cannot be made in the folder of AInfo, read from the folder.
int errnoOfPlace(const QFileInfo& AInfo)
{
    const QByteArray folder = QFile::encodeName(AInfo.absolutePath());
    if (::access(folder.constData(), F_OK) != 0)
        return ENOENT;
    if (::access(folder.constData(), W_OK) != 0)
        return errno;
    return EIO;
}

// The operator's words for a PDF file that could not be written: the file and the reason.
QString pdfFailureText(const QString& ATarget, int AErrno)
{
    return QStringLiteral(u"PDFファイル「%1」を作成できませんでした。").arg(QDir::toNativeSeparators(ATarget)) +
           QLatin1Char('\r') + fnFileFailureReason(ATarget, AErrno);
}

} // namespace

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

void replacePrintDeviceFactory(std::function<std::unique_ptr<TPrintDevice>()> Factory)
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
            // A link named as the target is written through: the file it leads to is replaced.
            m->target = pdfFileBehindLinks(m->target);
            // The page goes to a short hidden name beside the target (on its disk, so that it
            // takes the target's name in one step), whatever the target's own length.
            const QFileInfo info(m->target);
            QTemporaryFile t(info.absolutePath() + QStringLiteral("/.pdf-XXXXXX"));
            t.setAutoRemove(false);
            if (!t.open())
                throw EPrintError(QStringLiteral("PRINT.PDF"), pdfFailureText(m->target, errnoOfPlace(info)));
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
            m->printer->setDocName(LeftWhole(m_title, 64));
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
    int err = EIO;
    if (Completed && QFileInfo(temp).size() > 0) {
        // The file gets the mode of the one it replaces, or that of a new file (0666 less
        // the umask), not the private mode of a temporary.
        const QByteArray tempName = QFile::encodeName(temp);
        const QByteArray targetName = QFile::encodeName(m->target);
        struct stat st {};
        const mode_t mode = ::stat(targetName.constData(), &st) == 0 ? (st.st_mode & 07777) : newFileMode();
        ::chmod(tempName.constData(), mode);
        if (::rename(tempName.constData(), targetName.constData()) == 0)
            return;
        err = errno;
    }
    QFile::remove(temp);
    if (Completed)
        throw EPrintError(QStringLiteral("PRINT.PDF"), pdfFailureText(m->target, err));
}
