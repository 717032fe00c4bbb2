// The extended message's records, its canned messages and its request to the message sink.
#include "common/Message2.h"

#include "platform/MessageSink.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using B = TMsgDlgBtn;

constexpr int kRed = 0x0000FF; // $BBGGRR
// The standard buttons in the order of the button set.
struct StandardButton {
    // The button as it is held in a TMsgDlgButtons set.
    TMsgDlgBtn button;
    const char16_t* caption;
    // The value Message2ButtonResult gives for this button.
    int result;
    int code; // the sink's button code
};
// standard() indexes this table by the button's enum value, so each entry must stay at the
// position of its TMsgDlgBtn value. The table order is also the order in which buttons are shown.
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
    // For a set of {mbCancel, mbOK, mbYes}, this gives Yes, OK, Cancel. With four members, the one
    // last in table order is left out.
    std::vector<TMsgDlgBtn> out;
    for (const StandardButton& s : kStandardButtons)
        if (set.contains(s.button) && out.size() < 3)
            out.push_back(s.button);
    return out;
}

struct CannedLine {
    // A red line gets Color kRed when applied, and any other line gets 0.
    const char16_t* text;
    bool red;
};
struct CannedMessage {
    // Matched against the record's MessageType; the first entry with that number is used.
    int number;
    TMsgDlgType kind;
    TMsgDlgButtons buttons;
    const char16_t* title;
    std::vector<CannedLine> lines;
};

const std::vector<CannedMessage>& cannedMessages()
{
    using T = TMsgDlgType;
    // These sets are used only while the static table is built, the first time it is asked for.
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

// The return after the switch covers values outside the enum; typeOf below is its inverse.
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
    // Blank lines in the middle do not stop the search; only trailing blank lines are passed over.
    for (int i = kMessage2Lines - 1; i >= 0; --i)
        if (!r.Caption[static_cast<std::size_t>(i)].Text.isEmpty())
            return i;
    return -1;
}

} // namespace

// ---------------------------------------------------------------- records

void pcInitMessage2Info(int AKind, TMessage2InfoRec& AInfo)
{
    // The record is reset first, so every field not set below keeps its default.
    AInfo = TMessage2InfoRec();
    // AKind 0 to 3 choose warning, error, information and confirmation. Any other value gives the
    // custom kind with Yes and no title.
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
    // The information preset comes first, so an unknown number leaves a record with only Yes and
    // the title 情報, and no lines.
    pcInitMessage2Info(2, AInfo);
    const auto& table = cannedMessages();
    const auto it =
        std::find_if(table.begin(), table.end(), [&](const CannedMessage& m) { return m.number == AMessageType; });
    if (it == table.end())
        return;
    AInfo.DlgType = it->kind;
    AInfo.DlgButtons = it->buttons;
    AInfo.Title = QString::fromUtf16(it->title);
    // Table lines beyond kMessage2Lines are dropped, and record lines past the table's count stay
    // empty.
    for (std::size_t i = 0; i < it->lines.size() && i < kMessage2Lines; ++i) {
        AInfo.Caption[i].Text = QString::fromUtf16(it->lines[i].text);
        AInfo.Caption[i].Color = it->lines[i].red ? kRed : 0;
    }
}

QString Message2ButtonCaption(TMsgDlgBtn AButton) { return QString::fromUtf16(standard(AButton).caption); }
std::vector<TMsgDlgBtn> Message2ShownButtons(TMsgDlgButtons ASet) { return shownButtons(ASet); }
int Message2LastLine(const TMessage2InfoRec& AInfo) { return lastLine(AInfo); }
int Message2ButtonResult(TMsgDlgBtn AButton) { return standard(AButton).result; }

platform::MessageRequest Message2Request(const TMessage2InfoRec& AInfo)
{
    platform::MessageRequest r;
    r.kind = kindOf(AInfo.DlgType);
    r.caption = AInfo.Title;
    QStringList text;
    const int last = lastLine(AInfo);
    // Every line goes into lines, but text takes only lines up to the last one with text, so inner
    // blank lines stay and trailing ones go: "a","","b","" gives "a\r\rb".
    for (int i = 0; i < kMessage2Lines; ++i) {
        const TMessage2CaptionRec& c = AInfo.Caption[static_cast<std::size_t>(i)];
        // A negative color is passed on as 0.
        r.lines.push_back({c.Text, c.Color < 0 ? 0 : c.Color, c.LinkURL});
        if (i <= last)
            text << c.Text;
    }
    r.text = text.join(QLatin1Char('\r'));
    r.buttons.clear();
    const auto shown = shownButtons(AInfo.DlgButtons);
    for (std::size_t i = 0; i < shown.size(); ++i) {
        r.buttons.push_back(standard(shown[i]).code);
        // Captions are paired by shown position: DlgButtonCaption[0] labels the first shown
        // button, whichever button that is.
        r.buttonCaptions << AInfo.DlgButtonCaption[i];
    }
    const int focus = AInfo.DlgButtonFocusIdx;
    // A focus index outside the shown buttons gives no default button.
    r.defaultButton = (focus >= 0 && focus < int(r.buttons.size())) ? r.buttons[std::size_t(focus)] : platform::MbNone;
    // Escape always answers as Cancel, even when no Cancel button is shown.
    r.escapeResult = platform::MbCancel;
    // Agree of 0, or a blank caption, asks for no consent. Agree 1 gates the first button; any
    // other nonzero value shows a consent box that does not gate.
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
        rec.Caption[i].Color = ARequest.lines[i].color;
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
            // The default button becomes the focus index of its shown position.
            if (code == ARequest.defaultButton)
                rec.DlgButtonFocusIdx = position;
            ++position;
        }
    }
    if (!ARequest.consentText.isEmpty()) {
        // This is the inverse of Message2Request: a gating consent gives 1, and one that does not
        // gate gives 2.
        rec.Agree = ARequest.consentGates ? 1 : 2;
        rec.AgreeCaption = ARequest.consentText;
        rec.AgreeCheck = ARequest.consentChecked;
    }
    return rec;
}

int fnShowMessage2(TMessage2InfoRec& AInfo)
{
    // The canned text is applied to a copy, so the caller's record keeps its own lines, title and
    // buttons.
    TMessage2InfoRec shown = AInfo;
    if (shown.MessageType != 0)
        ApplyCannedMessage2(shown.MessageType, shown);
    platform::MessageRequest request = Message2Request(shown);
    bool checked = shown.AgreeCheck;
    // request.consentResult points at checked, and whatever checked holds after show() is copied
    // back; AgreeCheck is the only field of AInfo that changes.
    request.consentResult = &checked;
    const int result = platform::messageSink().show(request);
    AInfo.AgreeCheck = checked;
    return result;
}
