#pragma once

// Screens derived from the base form for the tests: one with the switches that need a
// database turned off, built the way a descendant builds itself.

#include "testkit/Patience.h"
#include "ui/BaseForm.h"

#include <QApplication>
#include <QDesktopServices>
#include <QLineEdit>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

class TestScreen : public TBSDI {
    Q_OBJECT
public:
    // ABody builds the controls; AInit false leaves InitFlg false (a failed creation).
    explicit TestScreen(TFormBorderStyle AStyle, const std::function<void(TestScreen&)>& ABody = {}, bool AInit = true)
        : TBSDI(nullptr, AStyle)
    {
        RunFormCreate([&] {
            setWindowTitle(QStringLiteral(u"テスト"));
            resize(400, 300);
            edit = new QLineEdit(this);
            edit->setObjectName(QStringLiteral("edit"));
            edit->setGeometry(10, 10, 200, 24);
            HistAdd = false;
            FormSize = false;
            AccDefRead = false;
            ManualFree = true;
            if (ABody)
                ABody(*this);
            InitPeriodPanels();
            InitFlg = AInit;
        });
    }

    void FormShow(QObject* Sender) override
    {
        ++showCalls;
        TBSDI::FormShow(Sender);
    }

    // Shows the screen, makes it the active window and gives the edit the focus.
    void showActive()
    {
        show();
        QApplication::setActiveWindow(this);
        ASSERT_TRUE(QTest::qWaitForWindowActive(this, testkit::kPatienceMs));
        edit->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
    }

    using TBSDI::Child_OKButton;
    using TBSDI::Child_OKButton_FocusMove;

    QLineEdit* edit = nullptr;
    int showCalls = 0;
};

// Stands in for the desktop's default handler of file addresses.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    UrlRecorder() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
    ~UrlRecorder() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    QList<QUrl> opened;
public slots:
    void open(const QUrl& AUrl) { opened << AUrl; }
};
