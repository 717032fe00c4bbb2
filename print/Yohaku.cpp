// The margins dialog with its up-down buttons.

#include "print/Yohaku.h"

#include "print/EditTarvello.h"

#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

#include <algorithm>

namespace {

// Builds the margins dialog: two margin fields and two correction fields, each with a TUpDown at
// its right that steps the number written in the field. The dialog's four F values are what
// callers read. The setters push a value into a field through its up-down, and ED_TOPExit clamps a
// field and stores it when the field loses focus. The OK button's Button1Click reads all four
// fields again before accept. Corrections are held as 1000 plus the field's offset, so a field
// showing 20 means 1020. fieldValue reads a field's trimmed text as an integer and gives 0 for
// anything that is not one.
int fieldValue(const TEditTarvello* E)
{
    bool ok = false;
    const int v = E->text().trimmed().toInt(&ok);
    return ok ? v : 0;
}

} // namespace

TUpDown::TUpDown(QWidget* Parent, TEditTarvello* Associate, int Min, int Max, int Increment)
    : QWidget(Parent), m_edit(Associate), m_min(Min), m_max(Max), m_increment(Increment)
{
    // Takes the edit's height and position, so the edit's geometry must be set before this widget
    // is built, as makeField does.
    setFixedSize(16, Associate->height());
    m_up = new QToolButton(this);
    m_up->setArrowType(Qt::UpArrow);
    m_up->setGeometry(0, 0, 16, height() / 2);
    m_down = new QToolButton(this);
    m_down->setArrowType(Qt::DownArrow);
    // The down half takes the remainder so odd heights are covered: a height of 21 gives halves of
    // 10 and 11.
    m_down->setGeometry(0, height() / 2, 16, height() - height() / 2);
    connect(m_up, &QToolButton::clicked, this, [this] { StepUp(); });
    connect(m_down, &QToolButton::clicked, this, [this] { StepDown(); });
    move(Associate->x() + Associate->width(), Associate->y());
}

void TUpDown::SetPosition(int Value)
{
    m_position = std::clamp(Value, m_min, m_max);
    m_edit->setText(QString::number(m_position));
}

// Steps from the number in the edit, not from m_position, so typed values are stepped too: "95" up
// by 10 gives 105, which is clamped to 100.
void TUpDown::StepUp() { SetPosition(fieldValue(m_edit) + m_increment); }
void TUpDown::StepDown() { SetPosition(fieldValue(m_edit) - m_increment); }

Tfmyohaku::Tfmyohaku(QWidget* Owner) : QDialog(Owner)
{
    setWindowTitle(QStringLiteral("設定"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    QFont f(QStringLiteral("ＭＳ Ｐゴシック"));
    setFont(f);
    setFixedSize(235, 286);

    GroupBox2 = new QGroupBox(QStringLiteral("余白設定"), this);
    GroupBox2->setGeometry(14, 9, 210, 136);
    Label1 = new QLabel(QStringLiteral("逆方向はマイナス （max=100）"), GroupBox2);
    Label1->move(12, 113);
    Memo1 = new QPlainTextEdit(GroupBox2);
    Memo1->setGeometry(88, 56, 89, 53);
    Memo1->setReadOnly(true);
    Memo1->setFocusPolicy(Qt::NoFocus);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QFont small = Memo1->font();
    small.setPointSize(7);
    Memo1->setFont(small);
    Memo1->setPlainText(QStringLiteral("　・ →\n ↓ (1/10)mm\n　　　‥‥‥‥　\n　　  ‥‥‥‥\n"));

    GroupBox3 = new QGroupBox(QStringLiteral("行間隔・文字間隔"), this);
    GroupBox3->setGeometry(12, 160, 210, 81);
    auto* label2 = new QLabel(QStringLiteral("縦補正"), GroupBox3);
    label2->move(40, 28);
    auto* label4 = new QLabel(QStringLiteral("横補正"), GroupBox3);
    label4->move(40, 52);
    auto* label3 = new QLabel(QStringLiteral("(1/10) ％"), GroupBox3);
    label3->move(140, 28);
    auto* label5 = new QLabel(QStringLiteral("(max=50)"), GroupBox3);
    label5->move(140, 52);

    auto makeField = [this](QWidget* Parent, int Left, int Top) {
        auto* e = new TEditTarvello(Parent);
        e->setGeometry(Left, Top, 30, 20);
        e->SetMaxTyped(3);
        e->setText(QStringLiteral("0"));
        e->SetAlignment(Qt::AlignRight);
        e->SetKeyEdit3D(TBorderStyle::bsNone);
        e->SetImeMode(TImeMode::imDisable);
        // All four fields share one exit handler and one key handler, which tell the fields apart
        // by the sender.
        e->OnExit = [this, e] { ED_TOPExit(e); };
        e->OnKeyPress = [this, e](QChar& Key) { ED_TOPKeyPress(e, Key); };
        return e;
    };
    ED_TOP = makeField(GroupBox2, 28, 68);
    ED_LEFT = makeField(GroupBox2, 88, 33);
    ED_ROW = makeField(GroupBox3, 89, 25);
    ED_COL = makeField(GroupBox3, 89, 49);
    // Built after the fields, so each up-down finds its edit's final geometry; margins step by 10
    // within ±100, corrections by 1 within ±50.
    UpDown1 = new TUpDown(GroupBox2, ED_LEFT, -100, 100, 10);
    UpDown2 = new TUpDown(GroupBox2, ED_TOP, -100, 100, 10);
    UpDown3 = new TUpDown(GroupBox3, ED_ROW, -50, 50, 1);
    UpDown4 = new TUpDown(GroupBox3, ED_COL, -50, 50, 1);
    setTabOrder(ED_TOP, ED_LEFT);
    setTabOrder(ED_LEFT, ED_ROW);
    setTabOrder(ED_ROW, ED_COL);

    Button1 = new QPushButton(QStringLiteral("ＯＫ"), this);
    // Sits 31 pixels above the bottom edge; SetClientHeight keeps that distance, e.g. a height of
    // 286 puts the button at 255.
    Button1->setGeometry(80, height() - 33 + 2, 75, 25);
    Button1->setAutoDefault(false);
    // The fields are read before accept() closes the dialog, so callers that read after exec() see
    // the new values.
    connect(Button1, &QPushButton::clicked, this, [this] {
        Button1Click();
        accept();
    });
    FLEFTMargin = 0;
    FTOPMargin = 0;
    FVRATIO = 0;
    FHRATIO = 0;
}

void Tfmyohaku::SetClientHeight(int Height)
{
    setFixedSize(235, Height);
    Button1->move(80, Height - 33 + 2);
}

void Tfmyohaku::SetTOPMargin(int Value)
{
    // Setting the current value is skipped; because FTOPMargin starts at 0 and the field shows
    // "0", setting 0 leaves the field untouched.
    if (Value != FTOPMargin) {
        UpDown2->SetPosition(Value);
        FTOPMargin = Value;
    }
}

void Tfmyohaku::SetLEFTMargin(int Value)
{
    if (Value != FLEFTMargin) {
        UpDown1->SetPosition(Value);
        FLEFTMargin = Value;
    }
}

void Tfmyohaku::SetTATEHOSEI(int Value)
{
    // A ratio from 950 to 1050 shows as its offset from 1000, e.g. 1020 as 20; any other ratio
    // shows 0 while FVRATIO keeps the value given.
    UpDown3->SetPosition(Value >= 950 && Value <= 1050 ? Value - 1000 : 0);
    FVRATIO = Value;
}

void Tfmyohaku::SetYOKOHOSEI(int Value)
{
    UpDown4->SetPosition(Value >= 950 && Value <= 1050 ? Value - 1000 : 0);
    FHRATIO = Value;
}

void Tfmyohaku::ED_TOPExit(TEditTarvello* Sender)
{
    const bool margin = Sender == ED_LEFT || Sender == ED_TOP;
    // Margins allow ±100 and correction fields ±50, the same ranges as their up-downs.
    const int limit = margin ? 100 : 50;
    int v = fieldValue(Sender);
    if (v < -limit) {
        Sender->setText(QString::number(-limit));
        v = -limit;
    } else if (v > limit) {
        Sender->setText(QString::number(limit));
        v = limit;
    }
    if (Sender == ED_LEFT)
        FLEFTMargin = v;
    else if (Sender == ED_TOP)
        FTOPMargin = v;
    else if (Sender == ED_ROW)
        FVRATIO = v;
    else if (Sender == ED_COL)
        FHRATIO = v;
}

void Tfmyohaku::ED_TOPKeyPress(TEditTarvello* Sender, QChar& Key)
{
    // Enter passes through without filtering.
    if (Key == QLatin1Char('\r'))
        return;
    // Tells FilterNumberKey whether the whole text is selected.
    const bool whole = Sender->selectedText().size() == Sender->text().size();
    Key = FilterNumberKey(Sender->text(), Key, 3, whole);
}

void Tfmyohaku::Button1Click()
{
    FTOPMargin = fieldValue(ED_TOP);
    FLEFTMargin = fieldValue(ED_LEFT);
    // The offsets are stored back as ratios around 1000, e.g. -5 becomes 995.
    FVRATIO = fieldValue(ED_ROW) + 1000;
    FHRATIO = fieldValue(ED_COL) + 1000;
}
