// The plain message box of a program with screens.
#include "ui/kit/DialogMessageSink.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QMessageBox>
#include <QPushButton>

using namespace platform;

namespace {

// Unknown button codes show their number as the caption.
QString buttonCaption(int b)
{
    switch (b) {
    case MbOk: return QStringLiteral("OK");
    case MbCancel: return QStringLiteral("キャンセル");
    case MbAbort: return QStringLiteral("中止");
    case MbRetry: return QStringLiteral("再試行");
    case MbIgnore: return QStringLiteral("無視");
    case MbYes: return QStringLiteral("はい");
    case MbNo: return QStringLiteral("いいえ");
    case MbAll: return QStringLiteral("すべて");
    case MbNoToAll: return QStringLiteral("すべていいえ");
    case MbYesToAll: return QStringLiteral("すべてはい");
    case MbClose: return QStringLiteral("閉じる");
    case MbHelp: return QStringLiteral("ヘルプ");
    default: return QString::number(b);
    }
}

// The role decides where Qt places each button in the box.
QMessageBox::ButtonRole buttonRole(int b)
{
    switch (b) {
    case MbOk:
    case MbYes:
    case MbYesToAll:
    case MbAll: return QMessageBox::AcceptRole;
    case MbNo:
    case MbNoToAll: return QMessageBox::NoRole;
    case MbCancel:
    case MbClose:
    case MbAbort: return QMessageBox::RejectRole;
    default: return QMessageBox::ActionRole;
    }
}

} // namespace

int DialogMessageSink::show(const platform::MessageRequest& request)
{
    QMessageBox box(request.parent);
    switch (request.kind) {
    case MessageKind::Information: box.setIcon(QMessageBox::Information); break;
    case MessageKind::Warning: box.setIcon(QMessageBox::Warning); break;
    case MessageKind::Error: box.setIcon(QMessageBox::Critical); break;
    case MessageKind::Confirmation: box.setIcon(QMessageBox::Question); break;
    case MessageKind::Custom: box.setIcon(QMessageBox::NoIcon); break;
    }
    // An empty caption falls back to the program's display name.
    box.setWindowTitle(request.caption.isEmpty() ? QApplication::applicationDisplayName() : request.caption);
    QString text = request.text;
    // Replaces CRLF pairs before lone CRs, so "a\r\nb" gets one line break, not two.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    box.setText(text);
    if (!request.detail.isEmpty())
        box.setDetailedText(request.detail);
    // QMessageBox reports only the clicked button's pointer, so each added button is paired with
    // its code to map the click back.
    std::vector<std::pair<QAbstractButton*, int>> map;
    for (std::size_t i = 0; i < request.buttons.size(); ++i) {
        const int b = request.buttons[i];
        // Captions match the buttons by position; a missing or empty entry uses the standard
        // caption.
        const QString custom =
            i < std::size_t(request.buttonCaptions.size()) ? request.buttonCaptions.at(int(i)) : QString();
        QPushButton* btn = box.addButton(custom.isEmpty() ? buttonCaption(b) : custom, buttonRole(b));
        map.emplace_back(btn, b);
        // If the default code appears twice, the later button becomes the default.
        if (b == request.defaultButton)
            box.setDefaultButton(btn);
    }
    QCheckBox* consent = nullptr;
    if (!request.consentText.isEmpty()) {
        consent = new QCheckBox(request.consentText, &box);
        consent->setChecked(request.consentChecked);
        box.setCheckBox(consent);
        // With consentGates set, OK and Yes start disabled unless the box is ticked, and then
        // follow the box's state.
        for (auto& [btn, code] : map)
            if (request.consentGates && (code == MbOk || code == MbYes)) {
                btn->setEnabled(request.consentChecked);
                QObject::connect(consent, &QCheckBox::toggled, btn, &QAbstractButton::setEnabled);
            }
    }
    box.exec();
    // The consent state is written back only when a check box was shown.
    if (consent && request.consentResult)
        *request.consentResult = consent->isChecked();
    QAbstractButton* clicked = box.clickedButton();
    for (auto& [btn, code] : map)
        if (btn == clicked)
            return code;
    // Returned when no listed button was clicked.
    return request.escapeResult;
}
