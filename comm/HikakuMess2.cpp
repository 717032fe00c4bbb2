// The comparison's message box.
#include "comm/HikakuMess2.h"

#include "ui/kit/WindowHelpers.h"

#include <QFont>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

TfmHikakuMess2* fmHikakuMess2 = nullptr;
// Callers read this after the dialog closes; only the はい handler sets it true.
bool HikakuAnswer = false;

namespace {

// Builds one fixed-pitch, 12-pixel label at x 16, 424 wide and 16 high, at height ATop. Its text
// colour is set through the palette's WindowText role.
QLabel* label(QWidget* AParent, const char* AName, const QString& AText, int ATop, const QColor& AColor = Qt::black)
{
    auto* l = new QLabel(AText, AParent);
    l->setObjectName(QLatin1String(AName));
    QFont f(QStringLiteral("Monospace"));
    f.setStyleHint(QFont::TypeWriter);
    f.setFixedPitch(true);
    f.setPixelSize(12);
    l->setFont(f);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, AColor);
    l->setPalette(p);
    l->setGeometry(16, ATop, 424, 16);
    return l;
}

} // namespace

TfmHikakuMess2::TfmHikakuMess2(QWidget* AOwner)
    : QDialog(AOwner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("fmHikakuMess2"));
    setWindowTitle(QStringLiteral(u"確認"));
    const QColor blue(0, 0, 255), maroon(128, 0, 0);
    Label1 = label(this, "Label1", QString(), 12);
    Label2 = label(this, "Label2", QString(), 32);
    Label3 = label(this, "Label3", QStringLiteral(u"パスワードが違います。"), 63);
    Label4 = label(this, "Label4", QStringLiteral(u"商号が違います。"), 87);
    Label5 = label(this, "Label5", QString(), 108, blue);
    Label6 = label(this, "Label6", QString(), 124, maroon);
    Label7 = label(this, "Label7", QStringLiteral(u"会計期間が違います。"), 151);
    Label8 = label(this, "Label8", QString(), 172, blue);
    Label9 = label(this, "Label9", QString(), 188, maroon);
    // The difference lines are indented to x 32, under the two header lines at x 16.
    for (QLabel* l : {Label3, Label4, Label5, Label6, Label7, Label8, Label9})
        l->move(32, l->y());
    Button1 = new QPushButton(QStringLiteral(u"はい"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(136, 226, 88, 28);
    Button2 = new QPushButton(QStringLiteral(u"いいえ"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setGeometry(232, 226, 88, 28);
    // Nothing is overwritten unless はい is pressed.
    HikakuAnswer = false;
    // With いいえ as the default button and はい not auto-default, Enter presses いいえ even when はい has
    // focus.
    Button1->setAutoDefault(false);
    Button2->setDefault(true);
    setTabOrder(Button2, Button1);
    Button2->setFocus();
    const int dpi = logicalDpiY();
    // The 456×190 design size at 96 dpi is scaled to the screen's logical DPI.
    resize(fnScaleDpi(456, dpi, 96), fnScaleDpi(190, dpi, 96));
    connect(Button1, &QPushButton::clicked, this, [this] {
        HikakuAnswer = true;
        accept();
    });
    connect(Button2, &QPushButton::clicked, this, [this] {
        HikakuAnswer = false;
        reject();
    });
}

void TfmHikakuMess2::keyPressEvent(QKeyEvent* AEvent)
{
    // A stray Escape must not answer for the operator.
    if (AEvent->key() == Qt::Key_Escape) {
        // The Escape is consumed here, so QDialog never turns it into a reject.
        AEvent->accept();
        return;
    }
    QDialog::keyPressEvent(AEvent);
}

void TfmHikakuMess2::reject()
{
    // Escape is taken above; what reaches here is a close of the window: いいえ.
    HikakuAnswer = false;
    QDialog::reject();
}
