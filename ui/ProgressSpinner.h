#pragma once

#include <QTimer>
#include <QWidget>

// The turning wheel that the progress window shows while long work runs. It shows a
// picture only while a clip is loaded, and turns only while it is active.
class TxProgressSpinner : public QWidget {
    Q_OBJECT
public:
    explicit TxProgressSpinner(QWidget* AParent = nullptr);

    bool HasClip() const { return FHasClip; }
    void SetHasClip(bool AValue);
    bool Active() const { return FHasClip && FTimer.isActive(); }
    void SetActive(bool AValue);
    int Step() const { return FStep; }

    static constexpr int kSpokes = 12;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QTimer FTimer;
    bool FHasClip = false;
    int FStep = 0;
};
