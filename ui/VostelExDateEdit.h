#pragma once

#include "common/Eras.h"
#include "common/FormatSettings.h"
#include "ui/DateEditCheck.h"

#include <QColor>
#include <QComboBox>
#include <QDateTime>
#include <QLineEdit>
#include <QWidget>

#include <functional>

class TVostelExDateEdit;

// A caption cell of the date edit (年, 月, 日, …): an edge round it and its text centred.
class TVostelExDateEditLabel : public QWidget {
    Q_OBJECT
public:
    explicit TVostelExDateEditLabel(TVostelExDateEdit* AOwner);

    QColor Color() const { return FColor; }
    void SetColor(const QColor& AValue);
    QString Text() const { return FText; }
    void SetText(const QString& AValue);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    TVostelExDateEdit* FplDate;
    QColor FColor = QColor(0xE4, 0xE4, 0xE4);
    QString FText;
};

// The input control for a date, a time or both: a row of small number fields (year,
// month, day, hour, minute, second) each followed by its caption, with an optional era
// list in front of the year and a morning/afternoon list in front of the hour. Years are
// typed Gregorian or in a Japanese era. The input is checked when the value is read:
// an error is shown (caption `DialogCaption`), the focus goes to the field at fault and
// the reading raises SilentAbort, which the caller's action handler catches.
//
// The value is a date-time; a null value means no value. Date styles keep only the date,
// time styles only the time of day (on the zero date 1899-12-30).
class TVostelExDateEdit : public QWidget {
    Q_OBJECT
public:
    explicit TVostelExDateEdit(QWidget* AParent = nullptr);
    ~TVostelExDateEdit() override;

    // The first day the edit accepts.
    static QDate BaseDate() { return DateEditBaseDate(); }

    // The value; reading checks the input first. Null: no value.
    QDateTime DateTime();
    void SetDateTime(const QDateTime& AValue);
    QDateTime Date() { return DateTime(); }
    void SetDate(const QDateTime& AValue) { SetDateTime(AValue); }

    // The parts of the value (each reading checks the input first).
    int GengoYear();
    int Year();
    int Month();
    int Day();
    int Hour();
    int Minute();
    int Second();
    QString GengoStr();
    QString GengoYearStr();
    QString YearStr();
    QString MonthStr();
    QString DayStr();
    QString AmpmStr();
    QString HourStr();
    QString MinuteStr();
    QString SecondStr();

    // True when every number field of the style is empty.
    bool IsEmpty() const;
    TVostelExDateEditErrors ErrorKinds() const { return FErrorKinds; }
    // A child field has the focus.
    bool Focused() const { return FFocused; }

    // Uses `AValue` for the era list (narrowed to MinDate..MaxDate) from now on.
    void SetGengoRec(const TGengoArray& AValue);
    // The eras the era list offers (after "西暦" where that is listed).
    TGengoArray ListedEras() const;
    void SetEditEmpty();

    static bool GetAge(const QDate& Date1, const QDate& Date2, int AgeType, int& gAge, int& gMonth)
    {
        return fnDateEditGetAge(Date1, Date2, AgeType, gAge, gMonth);
    }

    // Properties.
    QDateTime MinDate() const { return FMinDate; }
    void SetMinDate(const QDateTime& AValue); // null: unset
    QDateTime MaxDate() const { return FMaxDate; }
    void SetMaxDate(const QDateTime& AValue);
    TVostelExDateEditStyle EditStyle() const { return FEditStyle; }
    void SetEditStyle(TVostelExDateEditStyle AValue);
    bool EditGengo() const { return FEditGengo; }
    void SetEditGengo(bool AValue);
    bool EditAmpm() const { return FEditAmpm; }
    void SetEditAmpm(bool AValue);
    QColor LabelColor() const { return FLabelColor; }
    void SetLabelColor(const QColor& AValue);
    QString LabelYear() const { return FLabelText[0]; }
    void SetLabelYear(const QString& AValue) { SetLabelText(0, AValue); }
    QString LabelMonth() const { return FLabelText[1]; }
    void SetLabelMonth(const QString& AValue) { SetLabelText(1, AValue); }
    QString LabelDay() const { return FLabelText[2]; }
    void SetLabelDay(const QString& AValue) { SetLabelText(2, AValue); }
    QString LabelHour() const { return FLabelText[3]; }
    void SetLabelHour(const QString& AValue) { SetLabelText(3, AValue); }
    QString LabelMinute() const { return FLabelText[4]; }
    void SetLabelMinute(const QString& AValue) { SetLabelText(4, AValue); }
    QString LabelSecond() const { return FLabelText[5]; }
    void SetLabelSecond(const QString& AValue) { SetLabelText(5, AValue); }
    int SpaceWidth() const { return FSpaceWidth; }
    void SetSpaceWidth(int AValue);
    TVostelExYeardigitSet Yeardigit() const { return FYeardigit; }
    void SetYeardigit(TVostelExYeardigitSet AValue);
    bool UseWarekiTable() const { return FUseWarekiTable; }
    void SetUseWarekiTable(bool AValue);
    bool AutoSelect() const { return FAutoSelect; }
    void SetAutoSelect(bool AValue) { FAutoSelect = AValue; }
    bool CanEmpty() const { return FCanEmpty; }
    void SetCanEmpty(bool AValue) { FCanEmpty = AValue; }
    TVostelExRekiSet Gengo() const { return FGengo; }
    // Re-reads the input under the old calendar and shows it in the new one.
    void SetGengo(TVostelExRekiSet AValue);
    QColor DisableColor() const { return FDisableColor; }
    void SetDisableColor(const QColor& AValue);
    QColor DisableFontColor() const { return FDisableFontColor; }
    void SetDisableFontColor(const QColor& AValue);
    bool DropDownKey() const { return FDropDownKey; }
    void SetDropDownKey(bool AValue) { FDropDownKey = AValue; }
    bool EnterNext() const { return FEnterNext; }
    void SetEnterNext(bool AValue) { FEnterNext = AValue; }
    bool ExitCheck() const { return FExitCheck; }
    void SetExitCheck(bool AValue) { FExitCheck = AValue; }
    bool DisplayError() const { return FDisplayError; }
    void SetDisplayError(bool AValue) { FDisplayError = AValue; }
    QColor FocusedColor() const { return FFocusedColor; }
    void SetFocusedColor(const QColor& AValue) { FFocusedColor = AValue; }
    QString DialogCaption() const { return FDialogCaption; }
    void SetDialogCaption(const QString& AValue) { FDialogCaption = AValue; }
    bool TabStop() const { return FTabStop; }
    void SetTabStop(bool AValue);
    QColor Color() const { return FColor; }
    void SetColor(const QColor& AValue);

    // The child controls.
    QComboBox* GengoCombo() const { return FGengoCombo; }
    QComboBox* AmpmCombo() const { return FAmpmCombo; }
    QLineEdit* YearEdit() const { return FEdits[0]; }
    QLineEdit* MonthEdit() const { return FEdits[1]; }
    QLineEdit* DayEdit() const { return FEdits[2]; }
    QLineEdit* HourEdit() const { return FEdits[3]; }
    QLineEdit* MinuteEdit() const { return FEdits[4]; }
    QLineEdit* SecondEdit() const { return FEdits[5]; }
    TVostelExDateEditLabel* YearLabel() const { return FLabels[0]; }
    TVostelExDateEditLabel* MonthLabel() const { return FLabels[1]; }
    TVostelExDateEditLabel* DayLabel() const { return FLabels[2]; }
    TVostelExDateEditLabel* HourLabel() const { return FLabels[3]; }
    TVostelExDateEditLabel* MinuteLabel() const { return FLabels[4]; }
    TVostelExDateEditLabel* SecondLabel() const { return FLabels[5]; }

    // Events of the child fields (Sender is the child). Setting the key to 0 discards it.
    std::function<void(QObject* Sender, QChar& Key)> OnKeyPress;
    std::function<void(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift)> OnKeyDown;
    std::function<void(QObject* Sender)> OnChange;
    std::function<void(QObject* Sender)> OnClick;
    std::function<void(QObject* Sender)> OnEnter;
    std::function<void(QObject* Sender)> OnExit;

    // The height of one line of fields.
    int LineHeight() const;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void Build();
    void LayOut();
    void RebuildGengoList();
    void RefreshNarrowed();
    void ShowValue(const QDateTime& AValue);
    // Checks the input; on an error shows it, focuses the field and raises SilentAbort.
    void CheckInput();
    TDateEditInput Input() const;
    QWidget* FieldWidget(TDateEditField AField) const;
    void ApplyColors();
    void UpdateFocusProxy();
    void SetLabelText(int AIndex, const QString& AValue);
    void ChildFocusIn(QWidget* AChild);
    void ChildFocusOut(QWidget* AChild);
    void FocusMoved(QWidget* AOld, QWidget* ANew);
    bool HandleChildKey(QWidget* AChild, QKeyEvent* e);
    void ClearParts();
    QString TwoDigits(int AValue) const;

    QComboBox* FGengoCombo = nullptr;
    QComboBox* FAmpmCombo = nullptr;
    QLineEdit* FEdits[6] = {};
    TVostelExDateEditLabel* FLabels[6] = {};
    QString FLabelText[6];

    rtl::FormatSettings FFormatSettings;
    QDateTime FValue; // null: no value
    QDateTime FMinDate;
    QDateTime FMaxDate;
    TGengoArray FGengoRec;
    TGengoArray FNarrowed;
    TVostelExDateEditStyle FEditStyle = desYearMonthDay;
    bool FEditGengo = true;
    bool FEditAmpm = false;
    QColor FLabelColor = QColor(0xE4, 0xE4, 0xE4);
    int FSpaceWidth = 7;
    TVostelExYeardigitSet FYeardigit = yddigit4;
    bool FUseWarekiTable = false;
    bool FAutoSelect = true;
    bool FCanEmpty = true;
    TVostelExRekiSet FGengo = rsWareki;
    QColor FDisableColor;
    QColor FDisableFontColor = QColor(0xFF, 0xFF, 0xFF);
    bool FDropDownKey = true;
    bool FEnterNext = true;
    bool FExitCheck = false;
    bool FDisplayError = true;
    QColor FFocusedColor = QColor(0xFF, 0xFF, 0xFF);
    QString FDialogCaption = QStringLiteral(u"日付時刻入力");
    bool FTabStop = true;
    QColor FColor = QColor(0xFF, 0xFF, 0xFF);
    TVostelExDateEditErrors FErrorKinds;
    bool FFocused = false;
    bool FChecking = false;
    bool FShowing = false;

    // The parts of the value last shown.
    int FGengoYear = 0, FYear = 0, FMonth = 0, FDay = 0, FHour = 0, FMinute = 0, FSecond = 0;
    QString FGengoStr, FAmpmStr;
    QMetaObject::Connection FFocusConnection;
};
