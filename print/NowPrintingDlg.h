#pragma once

// The printing dialog "印刷" (TNowPrintingdlg) and its page loop: shown modally by the print
// job, its timer starts PrintStart once, which sends the pages of the document to the printer
// (copies, collation, the form cycle, page ranges, a new document at an orientation change
// or after a MESSAGE) and closes the dialog when done.

#include <QDialog>
#include <QTimer>

class QLabel;
class QPushButton;

class TNowPrintingdlg : public QDialog {
public:
    explicit TNowPrintingdlg(QWidget* Parent = nullptr);
    ~TNowPrintingdlg() override;

    // The page loop; runs once per job.
    void PrintStart();
    // Asks "印刷を中止しますか？"; Yes sets PrintCancel (and closes the dialog when the loop has
    // not started yet); No prints on.
    void CancelButtonClick();

    QTimer& Timer() { return m_timer; }
    QLabel* PageMessage() const { return m_pageMessage; }
    QPushButton* CancelButton() const { return m_cancel; }

    // The dialog of the job that is running, else nullptr.
    static TNowPrintingdlg* Current();

protected:
    // Escape and the close box ask the cancel question as the button does.
    void reject() override;

private:
    QTimer m_timer;
    QLabel* m_printMessage = nullptr;
    QLabel* m_pageMessage = nullptr;
    QPushButton* m_cancel = nullptr;
    bool m_started = false;
    bool m_running = false;
};
