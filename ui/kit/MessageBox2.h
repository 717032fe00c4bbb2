#pragma once

// The form of the extended message box, and the sink that shows the program's messages in it.

#include "common/Message2.h"

#include <QDialog>
#include <QString>

#include <array>

class QCheckBox;
class QLabel;
class QPushButton;
class QWidget;

// The form of the extended message box.
class TMessageBox2 : public QDialog {
    Q_OBJECT
public:
    explicit TMessageBox2(QWidget* AOwner = nullptr);

    int ProcType() const { return FProcType; }
    void SetProcType(int AValue) { FProcType = AValue; }
    // Copies the record and lays the form out.
    void SetMessageRec(const TMessage2InfoRec& AValue);
    const TMessage2InfoRec& MessageRec() const { return FMessageRec; }
    // Applies everything (for either value).
    void SetPrepare(bool AValue);
    QString AgreeCaption() const { return FMessageRec.AgreeCaption; }
    void SetAgreeCaption(const QString& AValue) { FMessageRec.AgreeCaption = AValue; }
    bool AgreeCheck() const;

    // The text Ctrl+C puts on the clipboard.
    QString ClipboardText() const;

    // The parts, for the caller's inspection.
    QPushButton* Button(int AIndex) const { return FButtons.at(static_cast<std::size_t>(AIndex)); }
    QLabel* Line(int AIndex) const { return FLabels.at(static_cast<std::size_t>(AIndex)); }
    QLabel* Icon() const { return FImage; }
    QCheckBox* AgreeBox() const { return FAgreeBox; }
    QWidget* AgreePanel() const { return FAgreePanel; }

    void done(int r) override;
    void reject() override;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void LayOut();
    void LinkClicked(int AIndex);
    void CopyToClipboard();

    int FProcType = 0;
    bool FPrepare = false;
    TMessage2InfoRec FMessageRec;
    QWidget* FClientPanel;
    QWidget* FBottomPanel;
    QWidget* FAgreePanel;
    QLabel* FImage;
    std::array<QLabel*, kMessage2Lines> FLabels{};
    std::array<QPushButton*, 3> FButtons{};
    std::array<int, 3> FButtonResults{};
    QCheckBox* FAgreeBox;
    int FClientWidth = 0;
    int FClientPanelHeight = 0;
};

// Makes the extended message box the program's message sink: messages built line by
// line (fnShowMessage2) show in it, plain ones in the plain dialog. Called at start-up.
void installMessage2Sink();
