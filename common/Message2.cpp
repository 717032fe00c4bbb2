#include "common/Message2.h"

#include "common/JapaneseFonts.h"
#include "platform/MessageSink.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QColor>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using B = TMsgDlgBtn;

constexpr int kRed = 0x0000FF; // $BBGGRR
const QColor kLinkBlue(0x00, 0x00, 0xFF);
const QColor kVisitedPurple(0x80, 0x00, 0x80);

// A colour as the settings carry it ($BBGGRR); a system colour (negative) shows black.
QColor colorOf(int bgr)
{
    if (bgr < 0)
        return QColor(Qt::black);
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

int bgrOf(const QColor& c) { return c.isValid() ? (c.blue() << 16) | (c.green() << 8) | c.red() : 0; }

// The standard buttons in the order of the button set.
struct StandardButton {
    TMsgDlgBtn button;
    const char16_t* caption;
    int result;
    int code; // the sink's button code
};
const StandardButton kStandardButtons[] = {
    {B::mbYes, u"はい(&Y)", 6, platform::MbYes},
    {B::mbNo, u"いいえ(&N)", 7, platform::MbNo},
    {B::mbOK, u"OK(&O)", 1, platform::MbOk},
    {B::mbCancel, u"ｷｬﾝｾﾙ(&C)", 2, platform::MbCancel},
    {B::mbAbort, u"中断(&A)", 3, platform::MbAbort},
    {B::mbRetry, u"再試行(&R)", 4, platform::MbRetry},
    {B::mbIgnore, u"無視(&I)", 5, platform::MbIgnore},
    {B::mbAll, u"すべて(&A)", 12, platform::MbAll},
    {B::mbNoToAll, u"すべていいえ", 13, platform::MbNoToAll},
    {B::mbYesToAll, u"すべてはい", 14, platform::MbYesToAll},
    {B::mbHelp, u"ヘルプ(&H)", 0, platform::MbHelp},
    {B::mbClose, u"閉じる(&S)", 8, platform::MbClose},
};

const StandardButton& standard(TMsgDlgBtn b) { return kStandardButtons[static_cast<int>(b)]; }

// The shown buttons: the standard buttons of the set in set order, at most three.
std::vector<TMsgDlgBtn> shownButtons(TMsgDlgButtons set)
{
    std::vector<TMsgDlgBtn> out;
    for (const StandardButton& s : kStandardButtons)
        if (set.contains(s.button) && out.size() < 3)
            out.push_back(s.button);
    return out;
}

struct CannedLine {
    const char16_t* text;
    bool red;
};
struct CannedMessage {
    int number;
    TMsgDlgType kind;
    TMsgDlgButtons buttons;
    const char16_t* title;
    std::vector<CannedLine> lines;
};

const std::vector<CannedMessage>& cannedMessages()
{
    using T = TMsgDlgType;
    const TMsgDlgButtons ok{B::mbOK};
    const TMsgDlgButtons okCancel{B::mbOK, B::mbCancel};
    static const std::vector<CannedMessage> table = {
        {4112,
         T::mtConfirmation,
         okCancel,
         u"確認",
         {{u"このデータはお使いのプログラムより新しいプログラムでデータ更新が行われています。", false},
          {u"データを使用するにはプログラムのバージョンアップが必要となります。", false},
          {u"続行してもよろしいですか？", false},
          {u"（ウィルス対策ソフトをご利用中の場合は、該当ソフトを終了してください。）", false}}},
        {4113,
         T::mtInformation,
         ok,
         u"情報",
         {{u"このデータは「データの更新」処理を行うことが禁止されています。", false},
          {u"データを選択したい場合は、「データ選択」画面の[情報]ボタンを押し「データの詳細情報」画面を開き", false},
          {u"[データの更新: 禁止する]項目のチェックを外してください。", false},
          {u"または、過去バージョンのプログラムを起動し選択してください。", false}}},
        {4114,
         T::mtInformation,
         ok,
         u"情報",
         {{u"このデータは「仕訳の入力」が禁止されています。", false},
          {u"仕訳を入力するには、「データ選択」画面の[情報]ボタンを押し「データの詳細情報」画面を開き", false},
          {u"[仕訳の入力: 禁止する]項目のチェックを外してください。", false}}},
        {4128,
         T::mtInformation,
         ok,
         u"情報",
         {{u"このデータは現金出納帳システムと通信しています。マスター情報の変更は、事前に現金出納帳システムから",
           false},
          {u"送られた最新のデータを受信し、現金出納帳システム側の処理をストップさせてから行ってください。", false},
          {u"マスター情報の変更後には必ず「現金出納帳マスター送信」を実行してください。", false}}},
        // Shown with the question icon of the confirmation kind, although it reports an error.
        {4144,
         T::mtConfirmation,
         ok,
         u"エラー",
         {{u"データ使用後検証の結果、このデータは破損している恐れがあります。", false},
          {u"データのバックアップを行っている場合は、適正な方法で破損前の状態へ戻して下さい。", false},
          {u"ご不明な点がございましたら、お問い合わせ先をご確認の上ご連絡下さい。", false}}},
        {8212,
         T::mtInformation,
         ok,
         u"情報",
         {{u"過年度明細の取り込みが行われていません。", false},
          {u"このデータに対して過年度明細を取り込むには以下の方法があります。", false},
          {u"１）「過年度残高登録」の[仕訳取込]より過年度明細を取り込みます。", false},
          {u"２）「繰越残高調整」で過年度明細を繰り越します。（前期のみ）", false}}},
        {0x10001010,
         T::mtInformation,
         ok,
         u"情報",
         {{u"振替形式で作成された仕訳のため、訂正・削除を行うことはできません。", false}}},
        {0x10001011,
         T::mtInformation,
         ok,
         u"情報",
         {{u"この仕訳は他処理で作成された自動仕訳のため、自科目訂正を行うことはできません。", false}}},
        {0x10001012,
         T::mtInformation,
         ok,
         u"情報",
         {{u"振替形式で作成された仕訳が含まれているため、訂正・削除を行うことはできません。", false}}},
        {0x10002010,
         T::mtConfirmation,
         okCancel,
         u"確認",
         {{u"会計データと連動する項目を「上書き入力」に切り替えます。", false}, {u"よろしいですか？", false}}},
        {0x10002011,
         T::mtConfirmation,
         okCancel,
         u"確認",
         {{u"会計データと連動する項目を「自動取得」に切り替えます。", false},
          {u"よろしいですか？", false},
          {u"注意）上書き入力した項目は、会計データの集計値により書き換えられます。", true}}},
        {0x10003010,
         T::mtConfirmation,
         okCancel,
         u"内訳書の削除",
         {{u"選択行の内訳を削除します。よろしいですか？", false}}},
        {0x10003011,
         T::mtConfirmation,
         okCancel,
         u"内訳書の削除",
         {{u"選択行の内訳を削除します。よろしいですか？", false},
          {u"注意）削除を行うと、内訳に記述してある名称などの情報は科目情報を取り込んでも記述されません。", true},
          {u"一時的に内訳書より削除したい場合は、残高を0円に訂正して印刷方法の[0円の明細を省略する]にチェックを", true},
          {u"入れてください。", true}}},
        {0x10003020,
         T::mtConfirmation,
         okCancel,
         u"付属明細表の削除",
         {{u"選択行の明細を削除します。よろしいですか？", false}}},
        {0x10004010,
         T::mtInformation,
         ok,
         u"情報",
         {{u"「基本設定」の「消費税＞一括税抜処理区分」に[処理する]が選択されているため、消費税処理区分を[税込]"
           u"へは変更出来ません。",
           false}}},
    };
    return table;
}

platform::MessageKind kindOf(TMsgDlgType t)
{
    switch (t) {
    case TMsgDlgType::mtWarning: return platform::MessageKind::Warning;
    case TMsgDlgType::mtError: return platform::MessageKind::Error;
    case TMsgDlgType::mtInformation: return platform::MessageKind::Information;
    case TMsgDlgType::mtConfirmation: return platform::MessageKind::Confirmation;
    case TMsgDlgType::mtCustom: return platform::MessageKind::Custom;
    }
    return platform::MessageKind::Custom;
}

TMsgDlgType typeOf(platform::MessageKind k)
{
    switch (k) {
    case platform::MessageKind::Warning: return TMsgDlgType::mtWarning;
    case platform::MessageKind::Error: return TMsgDlgType::mtError;
    case platform::MessageKind::Information: return TMsgDlgType::mtInformation;
    case platform::MessageKind::Confirmation: return TMsgDlgType::mtConfirmation;
    case platform::MessageKind::Custom: return TMsgDlgType::mtCustom;
    }
    return TMsgDlgType::mtCustom;
}

// The index of the last line with text, -1 when there is none.
int lastLine(const TMessage2InfoRec& r)
{
    for (int i = kMessage2Lines - 1; i >= 0; --i)
        if (!r.Caption[static_cast<std::size_t>(i)].Text.isEmpty())
            return i;
    return -1;
}

// Tops of the fifteen lines: a step of 24, with 32 between the twelfth and the thirteenth.
int lineTop(int i) { return i < 12 ? 24 + 24 * i : 320 + 24 * (i - 12); }

// The consent box: Enter moves on to the next control, Up back to the previous one.
class AgreeCheckBox : public QCheckBox {
public:
    using QCheckBox::QCheckBox;

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        const bool plain = (e->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier)) == Qt::NoModifier;
        if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && plain) {
            e->accept();
            focusNextPrevChild(true);
            return;
        }
        if (e->key() == Qt::Key_Up) {
            e->accept();
            if ((e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier)
                focusNextPrevChild(false);
            return;
        }
        QCheckBox::keyPressEvent(e);
    }
};

// A line of the message; a link line reports its click.
class MessageLabel : public QLabel {
public:
    using QLabel::QLabel;
    std::function<void()> onClick;

protected:
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        QLabel::mouseReleaseEvent(e);
        if (onClick && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
            onClick();
    }
};

void setLabelColour(QLabel* l, const QColor& c)
{
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, c);
    l->setPalette(p);
}

class Message2Sink : public platform::MessageSink {
public:
    int show(const platform::MessageRequest& request) override
    {
        if (request.lines.empty())
            return m_plain.show(request);
        QWidget* owner = request.parent ? request.parent : QApplication::activeWindow();
        TMessageBox2 box(owner);
        box.SetProcType(0);
        box.SetMessageRec(Message2InfoFromRequest(request));
        box.SetPrepare(true);
        const int result = box.exec();
        if (request.consentResult)
            *request.consentResult = box.AgreeCheck();
        return result;
    }

private:
    platform::DialogMessageSink m_plain;
};

} // namespace

// ---------------------------------------------------------------- records

void pcInitMessage2Info(int AKind, TMessage2InfoRec& AInfo)
{
    AInfo = TMessage2InfoRec();
    switch (AKind) {
    case 0:
        AInfo.DlgType = TMsgDlgType::mtWarning;
        AInfo.DlgButtons = {B::mbYes};
        AInfo.Title = QStringLiteral("警告");
        break;
    case 1:
        AInfo.DlgType = TMsgDlgType::mtError;
        AInfo.DlgButtons = {B::mbYes};
        AInfo.Title = QStringLiteral("エラー");
        break;
    case 2:
        AInfo.DlgType = TMsgDlgType::mtInformation;
        AInfo.DlgButtons = {B::mbYes};
        AInfo.Title = QStringLiteral("情報");
        break;
    case 3:
        AInfo.DlgType = TMsgDlgType::mtConfirmation;
        AInfo.DlgButtons = {B::mbOK, B::mbCancel};
        AInfo.Title = QStringLiteral("確認");
        break;
    default:
        AInfo.DlgType = TMsgDlgType::mtCustom;
        AInfo.DlgButtons = {B::mbYes};
        break;
    }
}

void ApplyCannedMessage2(int AMessageType, TMessage2InfoRec& AInfo)
{
    pcInitMessage2Info(2, AInfo);
    const auto& table = cannedMessages();
    const auto it =
        std::find_if(table.begin(), table.end(), [&](const CannedMessage& m) { return m.number == AMessageType; });
    if (it == table.end())
        return;
    AInfo.DlgType = it->kind;
    AInfo.DlgButtons = it->buttons;
    AInfo.Title = QString::fromUtf16(it->title);
    for (std::size_t i = 0; i < it->lines.size() && i < kMessage2Lines; ++i) {
        AInfo.Caption[i].Text = QString::fromUtf16(it->lines[i].text);
        AInfo.Caption[i].Color = it->lines[i].red ? kRed : 0;
    }
}

QString Message2ButtonCaption(TMsgDlgBtn AButton) { return QString::fromUtf16(standard(AButton).caption); }
int Message2ButtonResult(TMsgDlgBtn AButton) { return standard(AButton).result; }

platform::MessageRequest Message2Request(const TMessage2InfoRec& AInfo)
{
    platform::MessageRequest r;
    r.kind = kindOf(AInfo.DlgType);
    r.caption = AInfo.Title;
    QStringList text;
    const int last = lastLine(AInfo);
    for (int i = 0; i < kMessage2Lines; ++i) {
        const TMessage2CaptionRec& c = AInfo.Caption[static_cast<std::size_t>(i)];
        r.lines.push_back({c.Text, colorOf(c.Color), c.LinkURL});
        if (i <= last)
            text << c.Text;
    }
    r.text = text.join(QLatin1Char('\r'));
    r.buttons.clear();
    const auto shown = shownButtons(AInfo.DlgButtons);
    for (std::size_t i = 0; i < shown.size(); ++i) {
        r.buttons.push_back(standard(shown[i]).code);
        r.buttonCaptions << AInfo.DlgButtonCaption[i];
    }
    const int focus = AInfo.DlgButtonFocusIdx;
    r.defaultButton = (focus >= 0 && focus < int(r.buttons.size())) ? r.buttons[std::size_t(focus)] : platform::MbNone;
    r.escapeResult = platform::MbCancel;
    if (AInfo.Agree != 0 && !AInfo.AgreeCaption.trimmed().isEmpty()) {
        r.consentText = AInfo.AgreeCaption;
        r.consentGates = AInfo.Agree == 1;
        // A consent that gates the first button opens unticked whatever the record held: a
        // record kept from an earlier question comes back with that question's consent.
        r.consentChecked = AInfo.Agree == 1 ? false : AInfo.AgreeCheck;
    }
    r.tag = QStringLiteral("fnShowMessage2");
    return r;
}

TMessage2InfoRec Message2InfoFromRequest(const platform::MessageRequest& ARequest)
{
    TMessage2InfoRec rec;
    rec.DlgType = typeOf(ARequest.kind);
    rec.Title = ARequest.caption;
    for (std::size_t i = 0; i < ARequest.lines.size() && i < kMessage2Lines; ++i) {
        rec.Caption[i].Text = ARequest.lines[i].text;
        rec.Caption[i].Color = bgrOf(ARequest.lines[i].color);
        rec.Caption[i].LinkURL = ARequest.lines[i].link;
    }
    // Buttons come in set order; a code that is no standard button is left out.
    int position = 0;
    for (int code : ARequest.buttons) {
        for (const StandardButton& s : kStandardButtons) {
            if (s.code != code || rec.DlgButtons.contains(s.button) || position >= 3)
                continue;
            rec.DlgButtons.include(s.button);
            if (position < ARequest.buttonCaptions.size())
                rec.DlgButtonCaption[std::size_t(position)] = ARequest.buttonCaptions.at(position);
            if (code == ARequest.defaultButton)
                rec.DlgButtonFocusIdx = position;
            ++position;
        }
    }
    if (!ARequest.consentText.isEmpty()) {
        rec.Agree = ARequest.consentGates ? 1 : 2;
        rec.AgreeCaption = ARequest.consentText;
        rec.AgreeCheck = ARequest.consentChecked;
    }
    return rec;
}

int fnShowMessage2(TMessage2InfoRec& AInfo)
{
    TMessage2InfoRec shown = AInfo;
    if (shown.MessageType != 0)
        ApplyCannedMessage2(shown.MessageType, shown);
    platform::MessageRequest request = Message2Request(shown);
    bool checked = shown.AgreeCheck;
    request.consentResult = &checked;
    const int result = platform::messageSink().show(request);
    AInfo.AgreeCheck = checked;
    return result;
}

void installMessage2Sink()
{
    static Message2Sink sink;
    platform::setMessageSink(&sink);
}

// ---------------------------------------------------------------- the form

TMessageBox2::TMessageBox2(QWidget* AOwner) : QDialog(AOwner)
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint);
    setFont(jpfont::messageFont());

    FClientPanel = new QWidget(this);
    FBottomPanel = new QWidget(this);
    FAgreePanel = new QWidget(this);

    FImage = new QLabel(FClientPanel);
    FImage->setGeometry(24, 16, 41, 41);
    for (int i = 0; i < kMessage2Lines; ++i) {
        auto* l = new MessageLabel(FClientPanel);
        l->setObjectName(QStringLiteral("Label%1").arg(i + 1));
        l->move(80, lineTop(i));
        l->setTextFormat(Qt::PlainText);
        FLabels[std::size_t(i)] = l;
    }
    for (int i = 0; i < 3; ++i) {
        auto* b = new QPushButton(FBottomPanel);
        b->setObjectName(QStringLiteral("btnButton%1").arg(i + 1));
        b->setGeometry(0, 3, 75, 25);
        b->installEventFilter(this);
        connect(b, &QPushButton::clicked, this, [this, i] {
            // A button with no modal result (help) leaves the form open.
            const int r = FButtonResults[std::size_t(i)];
            if (r != 0)
                done(r);
        });
        FButtons[std::size_t(i)] = b;
    }
    FAgreeBox = new AgreeCheckBox(QStringLiteral("同意する"), FAgreePanel);
    FAgreeBox->setObjectName(QStringLiteral("btnAgree"));
    FAgreeBox->setGeometry(82, 3, 375, 26);
    FAgreeBox->installEventFilter(this);
    connect(FAgreeBox, &QCheckBox::toggled, this, [this](bool on) {
        if (FMessageRec.Agree == 1 && FButtons[0])
            FButtons[0]->setEnabled(on);
    });
    FAgreePanel->hide();
    installEventFilter(this);
}

bool TMessageBox2::AgreeCheck() const { return FAgreeBox->isChecked(); }

void TMessageBox2::SetMessageRec(const TMessage2InfoRec& AValue)
{
    FMessageRec = AValue;
    if (FMessageRec.MessageType != 0)
        ApplyCannedMessage2(FMessageRec.MessageType, FMessageRec);
    LayOut();
}

void TMessageBox2::LayOut()
{
    const TMessage2InfoRec& rec = FMessageRec;
    setWindowTitle(rec.Title);

    // The icon of the kind.
    QStyle::StandardPixmap icon = QStyle::SP_CustomBase;
    switch (rec.DlgType) {
    case TMsgDlgType::mtWarning: icon = QStyle::SP_MessageBoxWarning; break;
    case TMsgDlgType::mtError: icon = QStyle::SP_MessageBoxCritical; break;
    case TMsgDlgType::mtInformation: icon = QStyle::SP_MessageBoxInformation; break;
    case TMsgDlgType::mtConfirmation: icon = QStyle::SP_MessageBoxQuestion; break;
    case TMsgDlgType::mtCustom: break;
    }
    if (icon == QStyle::SP_CustomBase)
        FImage->clear();
    else
        FImage->setPixmap(style()->standardIcon(icon, nullptr, this).pixmap(41, 41));

    // The lines.
    int width = 500;
    for (int i = 0; i < kMessage2Lines; ++i) {
        auto* l = static_cast<MessageLabel*>(FLabels[std::size_t(i)]);
        const TMessage2CaptionRec& c = rec.Caption[std::size_t(i)];
        l->setText(c.Text);
        QFont f = font();
        l->unsetCursor();
        l->onClick = nullptr;
        QColor colour = colorOf(c.Color);
        if (!c.LinkURL.isEmpty()) {
            l->onClick = [this, i] { LinkClicked(i); };
            l->setCursor(Qt::PointingHandCursor);
            colour = kLinkBlue;
            f.setUnderline(true);
        }
        l->setFont(f);
        setLabelColour(l, colour);
        l->adjustSize();
        l->setVisible(!c.Text.isEmpty());
        width = std::max(width, l->x() + l->width());
    }
    // A message without any line is laid out as one empty line; lines after a gap still
    // count, so none is cut off.
    const int last = std::max(lastLine(rec), 0);
    FClientPanelHeight = 36 + lineTop(last);
    FClientWidth = 30 + width;

    // The buttons.
    const auto shown = shownButtons(rec.DlgButtons);
    const QFontMetrics fm(font());
    for (int i = 0; i < 3; ++i) {
        QPushButton* b = FButtons[std::size_t(i)];
        b->hide();
        b->resize(75, 25);
        FButtonResults[std::size_t(i)] = 0;
        if (i >= int(shown.size()))
            continue;
        const StandardButton& s = standard(shown[std::size_t(i)]);
        QString caption = QString::fromUtf16(s.caption);
        const QString custom = rec.DlgButtonCaption[std::size_t(i)];
        if (!custom.isEmpty()) {
            caption = custom;
            const int wanted = static_cast<int>(fm.horizontalAdvance(custom) * 1.3);
            if (wanted > b->width())
                b->resize(wanted, 25);
        }
        b->setText(caption);
        FButtonResults[std::size_t(i)] = s.result;
        b->show();
    }
    const int centre = FClientWidth / 2;
    switch (shown.size()) {
    case 1: FButtons[0]->move(centre - FButtons[0]->width() / 2, 3); break;
    case 2:
        FButtons[0]->move(centre - 10 - FButtons[0]->width(), 3);
        FButtons[1]->move(centre + 10, 3);
        break;
    case 3:
        FButtons[1]->move(centre - FButtons[1]->width() / 2, 3);
        FButtons[0]->move(FButtons[1]->x() - 10 - FButtons[0]->width(), 3);
        FButtons[2]->move(FButtons[1]->x() + FButtons[1]->width() + 10, 3);
        break;
    default: break;
    }

    const bool agree = FAgreePanel->isVisibleTo(this);
    const int height = FClientPanelHeight + (agree ? 32 : 0) + 38;
    FClientPanel->setGeometry(0, 0, FClientWidth, FClientPanelHeight);
    FAgreePanel->setGeometry(0, FClientPanelHeight, FClientWidth, 32);
    FBottomPanel->setGeometry(0, height - 38, FClientWidth, 38);
    setFixedSize(FClientWidth, height);
}

void TMessageBox2::SetPrepare(bool AValue)
{
    FPrepare = AValue;
    const int canned = FProcType != 0 ? FProcType : FMessageRec.MessageType;
    if (canned != 0)
        ApplyCannedMessage2(canned, FMessageRec);
    FAgreePanel->hide();
    if (FMessageRec.AgreeCaption.trimmed().isEmpty())
        FMessageRec.Agree = 0;
    FButtons[0]->setEnabled(true);
    if (FMessageRec.Agree != 0) {
        FAgreeBox->setText(FMessageRec.AgreeCaption);
        // Consent is given anew for every question: a record that comes back ticked from
        // an earlier showing does not tick a gating box again.
        FAgreeBox->setChecked(FMessageRec.Agree == 1 ? false : FMessageRec.AgreeCheck);
        FAgreePanel->setVisible(true);
        if (FMessageRec.Agree == 1)
            FButtons[0]->setEnabled(FAgreeBox->isChecked());
    }
    LayOut();
    setResult(0);
}

void TMessageBox2::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (FMessageRec.Agree == 1 && FAgreePanel->isVisibleTo(this)) {
        FAgreeBox->setFocus();
        return;
    }
    const int i = FMessageRec.DlgButtonFocusIdx;
    QPushButton* b = (i >= 0 && i < 3) ? FButtons[std::size_t(i)] : FButtons[0];
    if (b->isVisibleTo(this) && b->isEnabled())
        b->setFocus();
}

QString TMessageBox2::ClipboardText() const
{
    const QString crlf = QStringLiteral("\r\n");
    const QString rule = QStringLiteral("---------------------------");
    QString out = rule + crlf + FMessageRec.Title + crlf + rule + crlf;
    for (const TMessage2CaptionRec& c : FMessageRec.Caption)
        out += c.Text + crlf;
    return out;
}

void TMessageBox2::CopyToClipboard() { QGuiApplication::clipboard()->setText(ClipboardText()); }

void TMessageBox2::LinkClicked(int AIndex)
{
    QLabel* l = FLabels[std::size_t(AIndex)];
    QDesktopServices::openUrl(QUrl(FMessageRec.Caption[std::size_t(AIndex)].LinkURL));
    setLabelColour(l, kVisitedPurple);
}

bool TMessageBox2::eventFilter(QObject* o, QEvent* e)
{
    // The form sees the keys before its controls.
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        const bool ctrl = k->modifiers() & Qt::ControlModifier;
        if (ctrl && (k->key() == Qt::Key_C || (k->key() == Qt::Key_3 && (k->modifiers() & Qt::KeypadModifier)))) {
            CopyToClipboard();
            return true;
        }
        if (k->key() == Qt::Key_Escape && k->modifiers() == Qt::NoModifier) {
            reject();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void TMessageBox2::done(int r) { QDialog::done(r); }

void TMessageBox2::reject() { done(platform::MbCancel); }
