// The dialog that maps a mounted folder as a network drive of the drive table.
#include "datasets/selection/DriveMountBox.h"

#include "platform/DriveTable.h"
#include "platform/FolderChooser.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TDriveMountBox::TDriveMountBox(QWidget* AOwner) : QDialog(AOwner)
{
    setObjectName(QStringLiteral("DriveMountBox"));
    setWindowTitle(QStringLiteral(u"共有ドライブの割り当て"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    cmbLetter = new QComboBox(this);
    cmbLetter->setObjectName(QStringLiteral("cmbLetter"));
    // Free letters are offered from Z down to D, skipping any letter the drive table already
    // holds. The highest free letter therefore comes first and is selected. Each item shows "X:"
    // and carries the bare letter as its data, which Apply reads. When every letter is taken the
    // combo stays empty and Apply refuses.
    const platform::DriveTable table = platform::DriveTable::load();
    for (char c = 'Z'; c >= 'D'; --c)
        if (!table.drive(QLatin1Char(c)))
            cmbLetter->addItem(QStringLiteral("%1:").arg(QLatin1Char(c)), QString(QLatin1Char(c)));
    form->addRow(QStringLiteral(u"ドライブ:"), cmbLetter);
    auto* folderRow = new QHBoxLayout;
    txtFolder = new QLineEdit(this);
    txtFolder->setObjectName(QStringLiteral("txtFolder"));
    btnFolder = new QPushButton(QStringLiteral(u"参照..."), this);
    folderRow->addWidget(txtFolder);
    folderRow->addWidget(btnFolder);
    form->addRow(QStringLiteral(u"フォルダ:"), folderRow);
    txtUniversalName = new QLineEdit(this);
    txtUniversalName->setObjectName(QStringLiteral("txtUniversalName"));
    txtUniversalName->setPlaceholderText(QStringLiteral("//server/share"));
    form->addRow(QStringLiteral(u"共有名:"), txtUniversalName);
    layout->addLayout(form);
    lblError = new QLabel(this);
    lblError->setStyleSheet(QStringLiteral("color: red"));
    layout->addWidget(lblError);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnCancel = new QPushButton(QStringLiteral(u"キャンセル"), this);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
    connect(btnFolder, &QPushButton::clicked, this, [this] { ChooseFolder(); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // OK closes the dialog only when Apply succeeded. On false the dialog stays open with the
    // reason shown in lblError.
    connect(btnOK, &QPushButton::clicked, this, [this] {
        if (Apply())
            accept();
    });
}

void TDriveMountBox::ChooseFolder()
{
    // The chooser starts at the folder already typed, with the root path as its fallback. A
    // cancelled choice leaves the text unchanged.
    if (const auto folder = platform::folderChooser().chooseFolder(windowTitle(), txtFolder->text(), QDir::rootPath()))
        txtFolder->setText(*folder);
}

bool TDriveMountBox::Apply()
{
    const QString letter = cmbLetter->currentData().toString();
    const QString folder = txtFolder->text().trimmed();
    QString unc = txtUniversalName->text().trimmed();
    // Slashes become backslashes before the check, so "//server/share" is checked and stored as
    // "\\server\share".
    unc.replace(QLatin1Char('/'), QLatin1Char('\\'));
    if (letter.isEmpty()) {
        lblError->setText(QStringLiteral(u"空いているドライブがありません。"));
        return false;
    }
    // A relative path is rejected even when it names an existing folder relative to the working
    // directory.
    if (!QDir::isAbsolutePath(folder) || !QFileInfo(folder).isDir()) {
        lblError->setText(QStringLiteral(u"フォルダが見つかりません。"));
        return false;
    }
    // An empty share name is allowed and stored empty. Otherwise the name needs two leading
    // backslashes and at least one more character: "\\s" passes, "\\" alone fails.
    if (!unc.isEmpty() && (!unc.startsWith(QStringLiteral("\\\\")) || unc.size() < 3)) {
        lblError->setText(QStringLiteral(u"共有名は //サーバー/共有 の形で入力して下さい。"));
        return false;
    }
    // Only the first character of the item data is used as the letter, and the entry is flagged
    // true.
    platform::DriveTable::addDrive({letter.at(0), folder, true, unc});
    return true;
}

bool TDriveMountBox::Run(QWidget* AOwner)
{
    // The dialog lives on the stack and is destroyed when Run returns.
    TDriveMountBox box(AOwner);
    return box.exec() == QDialog::Accepted;
}
