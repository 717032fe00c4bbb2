#pragma once

// The grids' shared editors and their properties.

#include "common/ImeMode.h"

#include "platform/Currency.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStyledItemDelegate>
#include <QVariant>

#include <functional>
#include <optional>
#include <vector>

class TImageList;
struct TPictureLists;

// The shared editors of the grids (the edit repository): each item is a delegate that a
// grid column takes for its cells; it formats the value, paints flags and pictures, makes
// the editor and checks what the operator typed before the value is posted.

enum class TEditItemKind { Currency, Text, Mask, ComboBox, Label, CheckBox, ImageComboBox };
// A validation handler: the display value about to be posted, the error text and the
// error flag, all by reference. The editor's own checks have set the flag already; the
// handler may change the value and clear the flag. A value still in error is not posted.
using TValidateHandler = std::function<void(QVariant& ADisplayValue, QString& AErrorText, bool& AError)>;

// One value of an image combo box and the picture that shows it.
struct TImageComboItem {
    QVariant Value;
    int ImageIndex = 0;
};

struct TEditProperties {
    TEditItemKind Kind = TEditItemKind::Text;
    Qt::Alignment Alignment = Qt::AlignLeft | Qt::AlignVCenter;
    TImeMode ImeMode = TImeMode::imDontCare;
    bool ReadOnly = false;
    int MaxLength = 0; // characters; 0 no limit

    // Amounts and ratios.
    QString DisplayFormat; // "#,##0;-#,##0" and the like
    bool UseDisplayFormatWhenEditing = false;
    int DecimalPlaces = 0;
    std::optional<Currency> MinValue, MaxValue; // only the assigned bounds count
    bool Nullable = true;                       // false: an empty entry posts 0
    QString NullText;                           // shown for an empty value

    // Texts: an empty text is posted as an empty (null) value.
    bool UseNullString = false;

    // Masked texts: the mask as "mask;save literals;blank" ("!99/99/00;1; "): 0 a digit
    // that must be typed, 9 a digit that may be, ! leading blanks allowed.
    QString EditMask;
    bool AutoSelect = true; // the editor selects its whole text when it opens

    // Combo boxes (a fixed list of texts).
    QStringList Items;

    // Labels.
    bool EndEllipsis = false;

    // Check boxes: drawn with the repository's own glyph, or the platform's box.
    bool Glyph = false;

    // Image combo boxes.
    const TImageList* Images = nullptr;
    QList<TImageComboItem> ImageItems;

    TValidateHandler OnValidate;
};

class TEditRepositoryItem : public QStyledItemDelegate {
public:
    TEditRepositoryItem(QString AName, TEditProperties AProperties);

    const QString Name;
    // The code editors' input lengths change with the open data set; new editors take them.
    TEditProperties Properties;

    // The text a cell shows for a value (empty for check boxes and pictures).
    QString fnDisplayText(const QVariant& AValue) const;
    // The checks before a value is posted: the editor's own (a number within the assigned
    // bounds, every required place of a mask filled), then the item's handler. True when
    // the value may be posted; the handler may have changed ADisplayValue.
    bool fnValidate(QVariant& ADisplayValue, QString& AErrorText) const;
    // The value posted for a display value that passed fnValidate: amounts as double,
    // masked texts with their literals and with blanks as spaces, texts as they are.
    QVariant fnEditValue(const QVariant& ADisplayValue) const;
    // The picture index of a value of an image combo box; -1 when no item has the value.
    int fnImageIndex(const QVariant& AValue) const;

    // Painting: the view passes the row's grid style in the option (TcxStyle::applyTo);
    // a cell's own Qt::BackgroundRole, ForegroundRole or FontRole wins over it.
    QString displayText(const QVariant& value, const QLocale& locale) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    // The text the editor holds as the display value.
    QVariant editorDisplayValue(QWidget* AEditor) const;
    void drawCheck(QPainter& APainter, const QStyleOptionViewItem& AOption, bool AChecked) const;
};

// The three validation handlers of the repository.
// A lone "-" (the start of a negative amount) is not an error.
void cxEditRepo_Curr_Kingaku11PropertiesValidate(QVariant& ADisplayValue, QString& AErrorText, bool& AError);
// A ratio above 100 becomes "100", below 0 "0" (a text that is no number counts as 0).
void cxEditRepo_Curr_WariaiP1_PlusPropertiesValidate(QVariant& ADisplayValue, QString& AErrorText, bool& AError);
// A date mask's parts become two digits each (" 1/ 2/ 3" -> "01/02/03", blanks -> "00").
void cxEditRepo_Text_Hizuke6PropertiesValidate(QVariant& ADisplayValue, QString& AErrorText, bool& AError);

// The mask of a masked editor in the platform's notation: "!99/99/00;1; " -> "00/00/00; ".
// Every place is optional there; which places are required is checked on posting.
QString fnEditMaskToInputMask(const QString& AEditMask);
// Whether a masked text has every required place of the mask filled.
bool fnEditMaskComplete(const QString& AEditMask, const QString& AText);

// The edit repository of the data module (cxEditRepository1).
class TEditRepository {
public:
    explicit TEditRepository(const TPictureLists& APictures);
    TEditRepository(const TEditRepository&) = delete;
    TEditRepository& operator=(const TEditRepository&) = delete;

    TEditRepositoryItem cxEditRepo_Curr_Kingaku11, cxEditRepo_Curr_Kingaku10, cxEditRepo_Curr_Kingaku9,
        cxEditRepo_Curr_Kingaku8, cxEditRepo_Curr_KingakuNonZero, cxEditRepo_Curr_KingakuRO, cxEditRepo_Curr_WariaiP1,
        cxEditRepo_Curr_WariaiP2, cxEditRepo_Curr_WariaiP3, cxEditRepo_Curr_WariaiP1_Plus;
    TEditRepositoryItem cxEditRepo_Text_KCODE, cxEditRepo_Text_HCODE, cxEditRepo_Text_BCODE, cxEditRepo_Text_SCODE,
        cxEditRepo_Text_TCODE, cxEditRepo_Text_Syohyo, cxEditRepo_Text_Name, cxEditRepo_Text_Tekiyo,
        cxEditRepo_Text_Torihikisaki;
    TEditRepositoryItem cxEditRepo_Text_MMDD, cxEditRepo_Text_Hizuke6, cxEditRepo_Text_Hizuke4, cxEditRepo_Text_Hizuke2,
        cxEditRepo_Text_Seireki, cxEditRepo_Text_Wareki;
    // The era list's items are the era signs, filled when the era table is loaded.
    TEditRepositoryItem cxEditRepo_Combo_Gengo, cxEditRepo_Combo_KamokuTaisyaku;
    TEditRepositoryItem cxEditRepo_Label_Center, cxEditRepo_Label_Left, cxEditRepo_Label_Right;
    TEditRepositoryItem cxEditRepo_Check, cxEditRepo_Check_Gray, cxEditRepo_Check_noImg;
    TEditRepositoryItem cxEditRepo_Image_Kyouyu, cxEditRepo_Image_Lock, cxEditRepo_Image_CloudShare,
        cxEditRepo_Image_Memo, cxEditRepo_Image_Chosei, cxEditRepo_Image_Fusen, cxEditRepo_Image_Syouhyou,
        cxEditRepo_Image_MemoJimusyo, cxEditRepo_Image_Boolean_noDisplay, cxEditRepo_Image_Hyouka,
        cxEditRepo_Image_Hyouka2;

    // Every item, in the order above.
    std::vector<TEditRepositoryItem*> items();
};
