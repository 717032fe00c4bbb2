#pragma once

// The dialogs the print library asks the operator through: the printer dialog (printer,
// copies, collation, page range), the printer set-up, the output file of the virtual PDF
// printer, the preview's page-jump box and its file choosers. The program uses Qt's dialogs;
// tests install a double that answers from a script.

#include <QString>

#include <optional>

// What the printer dialog shows and what the operator chose.
struct TPrintDialogSettings {
    int MinPage = 1;
    int MaxPage = 1;
    int FromPage = 1;
    int ToPage = 1;
    bool PageNumbers = false; // the range is "page numbers" (else all pages)
    bool Collate = false;
    int Copies = 1;
    // The file the virtual PDF printer writes: offered by the dialog and, when it chose to
    // print to a PDF file, the file it named (empty: none). What the dialog names stands for
    // this job: the job asks for no other.
    QString PdfFile;
};

// The PDF file a question offers for a document: its title with ".pdf" in the operator's
// Documents folder (made when it is missing, so that the offer can be taken).
QString SuggestedPdfFile(const QString& Title);

class TPrintDialogs {
public:
    virtual ~TPrintDialogs() = default;
    // The printer dialog over the printer object's selected printer; true on OK. It may select
    // another printer in the printer object.
    virtual bool ExecutePrintDialog(TPrintDialogSettings& Settings) = 0;
    // The printer set-up (paper and orientation of the selected printer); true on OK, the
    // choice then is in the printer object.
    virtual bool ExecutePageSetup() = 0;
    // The file the virtual PDF printer writes, offered as Suggested; empty when cancelled.
    virtual QString ChoosePdfFile(const QString& Suggested) = 0;
    // A one-line input box; nothing when cancelled.
    virtual std::optional<QString> InputText(const QString& Caption, const QString& Prompt, const QString& Default) = 0;
    // A file to save or open, with a filter, a default suffix and the file offered; empty when
    // cancelled.
    virtual QString ChooseSaveFile(const QString& Filter, const QString& Suffix, const QString& Suggested) = 0;
    virtual QString ChooseOpenFile(const QString& Filter, const QString& Suffix, const QString& Folder) = 0;
};

// The dialogs in use: Qt's until others are installed.
TPrintDialogs& printDialogs();
// Installs Dialogs (not owned); nullptr puts Qt's back.
void replacePrintDialogs(TPrintDialogs* Dialogs);

// Qt's dialogs.
class TQtPrintDialogs : public TPrintDialogs {
public:
    bool ExecutePrintDialog(TPrintDialogSettings& Settings) override;
    bool ExecutePageSetup() override;
    QString ChoosePdfFile(const QString& Suggested) override;
    std::optional<QString> InputText(const QString& Caption, const QString& Prompt, const QString& Default) override;
    QString ChooseSaveFile(const QString& Filter, const QString& Suffix, const QString& Suggested) override;
    QString ChooseOpenFile(const QString& Filter, const QString& Suffix, const QString& Folder) override;
};
