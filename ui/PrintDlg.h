#pragma once

#include "common/Enumerations.h"
#include "platform/firebird/Statement.h"
#include "ui/BaseForm.h"
#include "ui/DefaultPrintRec.h"

#include <QColor>
#include <QString>
#include <QStringList>

class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QToolButton;
class TxCheckBox;
class TxEdit;
class TxPlButton;
class TxRadioButton;

// The common dialog shown before a report is printed: monochrome or colour printing with
// the report colours, the number of the first page, the margins for printing on both
// sides, and the buttons print (OK), preview, copy and cancel. The caller owns the
// report's TDefaultPrintRec, points the dialog at it, switches on the areas and buttons it
// needs, sets Prepare and shows the dialog modally, then reads PrintResult. With
// per-operator report colours (UserColorUse) the report's colours and options are kept
// per operator and report in STYLECOLOR of the system database: read when the dialog is
// prepared, written when it closes (also after Cancel) and when colours are chosen.
//
// Descendants (a list's own print dialog) override the operations this class adds:
// SetPrepare, GamenSettei, HintSettei and SonotaValue.
class TPrintDlgBox : public TBSDI {
    Q_OBJECT
public:
    explicit TPrintDlgBox(QWidget* AOwner = nullptr);
    ~TPrintDlgBox() override;

    // True: the hints, then the properties, take effect; FirstTimeFlg is cleared.
    virtual void SetPrepare(bool AValue);
    int ProcType = 0; // for descendants
    bool UserColorUse = false;
    PDefaultPrintRec DefaultPrintRec = nullptr; // the caller's record, read and written
    QString WindowTitle;
    QString MainCaption;
    QColor MainCaptionColor; // the form's font colour at creation
    bool ColorArea = false, StartPageArea = false, BothArea = false;
    bool PreviewButton = false, CopyButton = false;
    TBrPrintModalResult PrintResult() const { return FPrintResult; }

    // The record's defaults: no name, monochrome, page 1, one-sided, font kind 0, font
    // sizes 16, 9 and 10, the system settings' line and net colours, no options.
    static void InitDefRecord(TDefaultPrintRec& ARec);
    // The STYLECOLOR record id of a report: the prefix ("020-") and the name, upper-cased,
    // cut to 40 characters (a surrogate pair counts once) and trimmed.
    static QString fnStyleRecordID(const QString& APrefix, const QString& APrintName);
    // Binds OK to F12 (the base form's OK button).
    void SetOKButtonToF12();

    // The operator's colours and options of the report (UserColorUse and a report name
    // only). Failures are reported; the dialog goes on with what it has.
    void GetStyleColorRec();
    void PutStyleColorRec();

    // The controls, for the caller's inspection.
    QLabel* lblMain = nullptr;
    QLabel* lblColor = nullptr;
    QGroupBox* grpColor = nullptr;
    TxRadioButton* btnMono = nullptr;
    TxRadioButton* btnColor = nullptr;
    QToolButton* btnColorSelect = nullptr;
    QLabel* lblStartPage = nullptr;
    TxEdit* txtStartPage = nullptr;
    TxCheckBox* chkBoth = nullptr;
    QPlainTextEdit* HintArea = nullptr;
    TxPlButton* btnPreview = nullptr;
    TxPlButton* btnCopy = nullptr;
    TxPlButton* btnOK = nullptr;
    TxPlButton* btnCancel = nullptr;

    void FormShow(QObject* Sender) override;
    void FormActivate(QObject* Sender) override;
    void FormClose(QObject* Sender, TCloseAction& Action) override;

protected:
    virtual void GamenSettei();
    virtual void HintSettei();
    // "FUKUGEN" restores the options from the record, "HOZON" stores them (compared in
    // upper case); any other word does nothing.
    virtual void SonotaValue(const QString& AMode);

    void resizeEvent(QResizeEvent* e) override;
    void btnOKClick(TBrPrintModalResult AResult);
    void btnColorSelectClick();

    QStringList FOptions; // the option lines
    QString FPrefixID = QStringLiteral("020-");
    fb::Sql IBSQL1; // the system database

private:
    QWidget* FBottomPanel = nullptr;
    TBrPrintModalResult FPrintResult = brprNone;
};
