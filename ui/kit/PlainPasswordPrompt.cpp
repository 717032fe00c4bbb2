// The plain password prompt of a program with screens.
#include "ui/kit/PlainPasswordPrompt.h"

#include "ui/kit/GridStyles.h"

#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace {

// The plain prompt: a platform input dialog in password mode with the caption, its
// colour, the length limit and the character filter of the properties.
class TPlainPasswordPrompt : public IInputDlgBox {
public:
    void Prepare() override
    {
        m_dialog.setWindowTitle(WindowTitle);
        m_dialog.setInputMode(QInputDialog::TextInput);
        m_dialog.setLabelText(MainCaption);
        m_dialog.setTextEchoMode(ProcType == 1 ? QLineEdit::Password : QLineEdit::Normal);
        m_dialog.setTextValue(InputText);
        if (auto* label = m_dialog.findChild<QLabel*>()) {
            QPalette p = label->palette();
            if (MainCaptionColor >= 0)
                p.setColor(QPalette::WindowText, fnColorFromTColor(MainCaptionColor));
            label->setPalette(p);
        }
        if (auto* edit = m_dialog.findChild<QLineEdit*>()) {
            edit->setMaxLength(InputMaxLength > 0 ? InputMaxLength : 32767);
            edit->setToolTip(InputHint);
            edit->setAttribute(Qt::WA_InputMethodEnabled, !InputImeDisabled);
            if (InputType == 30)
                edit->setValidator(
                    new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[A-Za-z0-9]*")), edit));
            else
                edit->setValidator(nullptr);
        }
    }

    bool ShowModal() override
    {
        const bool ok = m_dialog.exec() == QDialog::Accepted;
        if (ok)
            InputText = m_dialog.textValue();
        return ok;
    }

private:
    QInputDialog m_dialog;
};

} // namespace

std::unique_ptr<IInputDlgBox> newPlainPasswordPrompt() { return std::make_unique<TPlainPasswordPrompt>(); }
