#pragma once

// The printer as the page loop drives it: print documents made of pages, each drawn on the
// printer's canvas, over the printer object's selected printer and settings. The program
// prints through Qt (TQtPrintDevice); tests install a recording device.

#include "print/PrintCanvas.h"

#include <QSizeF>
#include <QString>

#include <functional>
#include <memory>

class TPrintDevice {
public:
    virtual ~TPrintDevice() = default;

    // The selected printer's resolution in dots per inch, across and down.
    virtual int ResolutionX() = 0;
    virtual int ResolutionY() = 0;
    // The printable area of the printer's paper as it lies (orientation applied), millimetres.
    virtual QSizeF PrintableSizeMM() = 0;
    // Whether the printer makes the copies of each page itself; where it does not, the page
    // loop prints the copies one after the other.
    virtual bool MakesCopies() = 0;
    // The title of the print documents that start after this.
    virtual void SetTitle(const QString& Title) = 0;
    // Starts a print document on the printer object's current settings (paper, orientation,
    // copies); its first page is page 1. False when nothing could start because the operator
    // declined to name the output file.
    virtual bool BeginDoc() = 0;
    virtual void NewPage() = 0;
    virtual void EndDoc() = 0;
    // Throws the document in hand away.
    virtual void Abort() = 0;
    // The current page's number within the current document (1-based).
    virtual int PageNumber() const = 0;
    // The canvas of the current page.
    virtual TPrintCanvas& Canvas() = 0;
    // The job is over: Completed is false when it was cancelled or failed, and then whatever
    // it wrote goes away.
    virtual void FinishJob(bool Completed) = 0;
};

// A new device for one print job, from the installed factory (Qt's unless a test installed
// another).
std::unique_ptr<TPrintDevice> NewPrintDevice();
// Installs the factory of print devices; an empty function puts Qt's back.
void replacePrintDeviceFactory(std::function<std::unique_ptr<TPrintDevice>()> Factory);

// The printer through QPrinter. The virtual PDF printer writes one PDF per job, however many
// documents the page loop starts, each page in its own orientation; the file is written under
// a temporary name and takes its name only when the job completes, so that a cancelled or
// failed job leaves an earlier file of that name as it was. Without an output file it asks
// for one (the documents folder, the document title, ".pdf").
class TQtPrintDevice : public TPrintDevice {
public:
    TQtPrintDevice();
    ~TQtPrintDevice() override;

    int ResolutionX() override;
    int ResolutionY() override;
    QSizeF PrintableSizeMM() override;
    bool MakesCopies() override;
    void SetTitle(const QString& Title) override { m_title = Title; }
    bool BeginDoc() override;
    void NewPage() override;
    void EndDoc() override;
    void Abort() override;
    int PageNumber() const override { return m_pageNumber; }
    TPrintCanvas& Canvas() override;
    void FinishJob(bool Completed) override;

private:
    struct Impl;
    std::unique_ptr<Impl> m;
    QString m_title;
    int m_pageNumber = 0;
};
