#pragma once
// The dialog that chooses a file or a folder for a data operation, remembering the places
// chosen before: the backup folder of a save or a restore among others.

#include "ui/BaseForm.h"

#include <QColor>
#include <QString>
#include <QStringList>

class QFileDialog;
class QLabel;
class QPlainTextEdit;
class TxComboBox;
class TxEdit;
class TxPlButton;

// The dialog that chooses a file or a folder for a data operation and remembers the last
// eight places in a section of an ini file (lines HIST1 to HIST8, newest first).
//
// The caller creates it (the owner keeps it and reuses it), sets the properties, sets
// Prepare, shows it modally and on modal result 1 reads ResultFilePath.
class TFileOperationBox : public TBSDI {
    Q_OBJECT
public:
    explicit TFileOperationBox(QWidget* AOwner = nullptr);
    ~TFileOperationBox() override;

    // 0 a file to open, 1 a file to save, 2 and 3 a folder.
    int ProcType = 0;
    bool IniRead = false;
    // Shows the history-delete button and saves the history on OK.
    bool IniWrite = false;
    // With IniWrite: the place chosen enters the history only through KeepChosenPlace, once
    // the work done there has succeeded.
    bool HistoryAfterSuccess = false;
    QString IniFolder; // default: the system's INI folder
    QString IniFile;
    QString IniSection;
    QString WindowTitle;
    QString MainCaption;
    QColor MainCaptionColor; // default: the form's font colour
    QString FileCaption;     // caption of the place combo box
    QString DefaultFolder;   // offered when the history is empty or a typed folder is missing
    QString DefaultFile;
    QString FolderHint, FileHint;
    QString DefaultExt, DefaultFileFilter;
    const QString& ResultFilePath() const { return FResultFilePath; }
    // The properties of a choice of the data sets' backup folder (processing type
    // AProcType): the history of "DataBackFolder" in the INI folder's "history.ini", the
    // red main caption, the caption "保存先の場所:", the operator's folder offered first, no
    // file.
    void SetBackupFolderChoice(int AProcType, const QString& ATitle, const QString& AMainCaption,
                               const QString& AFolderHint);
    // Applies the properties and loads the history.
    virtual void SetPrepare(bool AValue);

    // The remembered places, newest first.
    const QStringList& HistoryName() const { return FHistoryName; }
    // The place the last OK chose put first in the history (HistoryAfterSuccess).
    void KeepChosenPlace();

    // Controls.
    QLabel* lblMain = nullptr;
    QLabel* lblFileSelect = nullptr;
    TxComboBox* cmbFileSelect = nullptr;
    QLabel* lblFileName = nullptr;
    TxEdit* txtFileName = nullptr;
    TxPlButton* btnSansyo = nullptr;
    TxPlButton* btnHistDelete = nullptr;
    QWidget* pnlBottom = nullptr;
    QPlainTextEdit* HintArea = nullptr;
    TxPlButton* btnOK = nullptr;
    TxPlButton* btnCancel = nullptr;
    // The file dialogs of the browse button (the program's own, not the desktop's).
    QFileDialog* OpenDialog1 = nullptr;
    QFileDialog* SaveDialog1 = nullptr;

    void btnSansyoClick();
    void btnHistDeleteClick();

    void ShowingChanged() override;

protected:
    bool FileMode() const { return ProcType == 0 || ProcType == 1; }
    // The OK of the dialog: true when it accepted (modal result 1).
    bool btnOKClick();
    // What the OK button runs.
    virtual void OKButtonClick() { btnOKClick(); }
    // The place typed or chosen, without a trailing delimiter.
    QString Place() const;
    // Gives the hint memo the height the longest hint of the dialog's controls needs (never
    // less than at design), the panel below and the dialog growing or shrinking with it.
    void FitHintArea();

private:
    void LoadHistory();
    void SaveHistory();
    // Selects APlace in the combo, inserting it first when it is not an item yet.
    void PutPlace(const QString& APlace);
    QString FIniFullPath() const;

    QString FResultFilePath;
    bool FPlacePending = false; // an OK chose a place that waits for KeepChosenPlace
    QStringList FHistory;       // the section's lines
    QStringList FHistoryName;   // the remembered places, newest first
};
