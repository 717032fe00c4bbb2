// velmar-bench-minimal-dialog: the smallest Qt Widgets program that shows a dialog of the
// log-on's kind (two labelled fields, two buttons), the yardstick of the start-up benchmark.
// It links Qt Widgets alone and shows the dialog at once; it runs until it is closed.
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("最小のダイアログ"));
    auto* form = new QFormLayout(&dialog);
    form->addRow(QStringLiteral("コード:"), new QLineEdit(&dialog));
    auto* password = new QLineEdit(&dialog);
    password->setEchoMode(QLineEdit::Password);
    form->addRow(QStringLiteral("パスワード:"), password);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    form->addRow(buttons);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    return dialog.exec() == QDialog::Accepted ? 0 : 1;
}
