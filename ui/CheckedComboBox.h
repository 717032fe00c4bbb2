#pragma once

#include "ui/CheckedComboLogic.h"

#include <QFrame>
#include <QLabel>
#include <QStringList>

#include <functional>

class QAction;
class QListWidget;
class QListWidgetItem;
class QMenu;
class TxCheckedComboBox;

// The drop-down list's window: it closes when the operator clicks outside it and
// remembers where that click was.
class TxCheckedListForm : public QFrame {
    Q_OBJECT
public:
    explicit TxCheckedListForm(TxCheckedComboBox* AOwner);
    // Where the pointer was when the list closed (the closing click, else the cursor).
    QPoint ClosePoint() const { return FClosePoint; }

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    TxCheckedComboBox* FOwner;
    QPoint FClosePoint;
    bool FPressClosed = false;
};

// A combo box whose drop-down list has a check box per item, so the operator picks
// several values (or one, in single-select mode). The closed control shows how many
// items are checked ("%d件選択") or their texts; the owner reads the checked items (cut
// to their key part with `KeyUse`) or the joined text, quoted as a list of values with
// `QuoteStyle`.
class TxCheckedComboBox : public QFrame {
    Q_OBJECT
public:
    using NotifyEvent = std::function<void(QObject* Sender)>;

    explicit TxCheckedComboBox(QWidget* AParent = nullptr);
    ~TxCheckedComboBox() override;

    QStringList Items() const { return FItems; }
    // Replaces the items: the list is refilled and nothing is checked afterwards.
    void SetItems(const QStringList& AValue);
    QString CapSelectAll() const { return FCapSelectAll; }
    void SetCapSelectAll(const QString& AValue) { FCapSelectAll = AValue; }
    QString CapDeSelectAll() const { return FCapDeSelectAll; }
    void SetCapDeSelectAll(const QString& AValue) { FCapDeSelectAll = AValue; }
    bool Sorted() const { return FSorted; }
    void SetSorted(bool AValue);
    TCHBQuoteStyle QuoteStyle() const { return FQuoteStyle; }
    void SetQuoteStyle(TCHBQuoteStyle AValue) { FQuoteStyle = AValue; }
    int Columns() const { return FColumns; }
    void SetColumns(int AValue);
    int DropDownLines() const { return FDropDownLines; }
    // 1 to 20; other values are ignored.
    void SetDropDownLines(int AValue);
    QString EmptyValue() const { return FEmptyValue; }
    void SetEmptyValue(const QString& AValue);
    bool SortDisplay() const { return FSortDisplay; }
    void SetSortDisplay(bool AValue);
    int DropDownWidth() const { return FDropDownWidth; }
    void SetDropDownWidth(int AValue) { FDropDownWidth = AValue; }
    TCHBDispStyle DispStyle() const { return FDispStyle; }
    void SetDispStyle(TCHBDispStyle AValue);
    QString KensuValueFormat() const { return FKensuValueFormat; }
    void SetKensuValueFormat(const QString& AValue);
    bool KeyUse() const { return FKeyUse; }
    void SetKeyUse(bool AValue) { FKeyUse = AValue; }
    int KeyLength() const { return FKeyLength; }
    void SetKeyLength(int AValue) { FKeyLength = AValue; }
    QString KeyDelimiter() const { return FKeyDelimiter; }
    void SetKeyDelimiter(const QString& AValue) { FKeyDelimiter = AValue; }
    static QString Version() { return QStringLiteral("1.0.3"); }
    bool MultiSelect() const { return FMultiSelect; }
    void SetMultiSelect(bool AValue);

    int CheckedCount() const { return FResult.Count(); }
    // The checked items' texts in list order (key parts with `KeyUse`).
    QStringList CheckedItems() const;
    int TopItemIndex() const { return FTopItemIndex; }
    void SetTopItemIndex(int AValue);

    void Clear();
    bool IsChecked(int Index) const;
    bool GetChecked(int Index) const { return IsChecked(Index); }
    void SetChecked(int Index, bool Checked);
    void SetCheckedAll(QObject* Sender = nullptr);
    void SetUnCheckedAll(QObject* Sender = nullptr);
    // The checked texts in the order they were checked, joined by "," (quoted by
    // `QuoteStyle`).
    QString GetText() const;
    // The text the closed control shows.
    QString DisplayText() const { return FEdit->text(); }

    // Drops the list down (the drop image's click and F4).
    void DropDown();
    void CloseUp();
    bool Dropped() const;

    // The parts, for the owner's inspection.
    QLabel* EditPanel() const { return FEdit; }
    QLabel* ButtonDown() const { return FButtonDown; }
    QListWidget* ListBox() const { return FListBox; }
    TxCheckedListForm* ListForm() const { return FPrivForm; }
    QMenu* PopupMenu() const { return FPopup; }
    // The height of one line of the drop-down list.
    int ItemHeight() const;
    // The name of the bitmap the drop image shows ("DROPDOWN_NORMAL", …).
    QString ButtonImage() const { return FButtonImage; }

    NotifyEvent OnChange;
    NotifyEvent OnEnter;
    NotifyEvent OnExit;
    NotifyEvent OnCloseUp;
    NotifyEvent OnClickCheck;
    NotifyEvent OnPanelClick;
    NotifyEvent OnButtonClick;
    NotifyEvent OnClick;

    QSize sizeHint() const override;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    friend class TxCheckedListForm;
    void UpdateText();
    void ItemsChange();
    void CheckClicked(QListWidgetItem* AItem);
    void ListDeactivate();
    bool ListKeyDown(QKeyEvent* e);
    void AdjustLayout();
    void ApplyEditColors();
    void ShowButtonImage(const QString& AName);
    void ButtonClick();
    void MoveFocus(bool ANext);

    QLabel* FEdit;
    QLabel* FButtonDown;
    TxCheckedListForm* FPrivForm;
    QListWidget* FListBox;
    QMenu* FPopup;
    QAction* FSelectAll;
    QAction* FDeSelectAll;
    QStringList FItems;
    TCheckedResult FResult;
    int FDropDownLinesReal = 0;
    int FTopItemIndex = 0;
    QString FCapSelectAll = QStringLiteral(u"&全て選択");
    QString FCapDeSelectAll = QStringLiteral(u"&選択解除");
    bool FSorted = false;
    TCHBQuoteStyle FQuoteStyle = qsNone;
    int FColumns = 0;
    int FDropDownLines = 15;
    QString FEmptyValue = QStringLiteral(u"未選択");
    bool FSortDisplay = false;
    int FDropDownWidth = 120;
    TCHBDispStyle FDispStyle = dsKensu;
    QString FKensuValueFormat = QStringLiteral(u"%d件選択");
    bool FKeyUse = false;
    int FKeyLength = 0;
    QString FKeyDelimiter = QStringLiteral(":");
    bool FMultiSelect = true;
    QString FButtonImage;
    int FButtonTag = 0; // 1: the list closed with the pointer on the drop image
    bool FUpdating = false;
    bool FFocusedLook = false;
    bool FDestroying = false;
};

// The drop image's bitmaps by resource name ("DROPDOWN_NORMAL", "DROPDOWN_HOT",
// "DROPDOWN_PRESS", "DROPDOWN_GRAY"), drawn at the given size.
QPixmap DropDownBitmap(const QString& AName, int ASize);
