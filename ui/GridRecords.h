#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <QVariant>

#include <vector>

// The records of a grid view without a data set behind them: the screen fills them
// record by record. Each item (column) has a value type, named as the grid pack names
// them ("String", "WideString", "Integer", "Smallint", "LargeInt", "Currency", "Float",
// "Boolean", "DateTime", "Date", "Variant"); a value written into a record is converted
// to its item's type, and a value that does not convert raises rtl::ConvertError. A null
// value stays null. A record or item index outside the records raises rtl::RangeError.
class TcxGridDataController : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TcxGridDataController(QObject* AParent = nullptr);

    // --- Items -----------------------------------------------------------------------
    int ItemCount() const { return static_cast<int>(FValueTypes.size()); }
    // Adds an item of the value type; its index. Existing records get a null value.
    int AddItem(const QString& AValueType);
    QString ValueType(int AItemIndex) const;
    void SetValueType(int AItemIndex, const QString& AValueType);
    // Whether the operator may edit the item's cells in a view (the column's own option).
    void SetItemEditable(int AItemIndex, bool AValue);

    // --- Records ---------------------------------------------------------------------
    int RecordCount() const { return static_cast<int>(FRecords.size()); }
    QVariant Value(int ARecordIndex, int AItemIndex) const;
    void SetValue(int ARecordIndex, int AItemIndex, const QVariant& AValue);
    // A new record at the end (every value null); its index.
    int AppendRecord();
    // A new record before ARecordIndex (at the end when it equals RecordCount); its index.
    int InsertRecord(int ARecordIndex);
    void DeleteRecord(int ARecordIndex);
    // Removes every record.
    void ClearRecords();

    // The editing state of one record: Edit marks the record being edited, Post ends it.
    // Values are written into the records at once; the state tells a screen that a
    // record is being filled.
    void Edit(int ARecordIndex);
    void Post();
    void Cancel() { FEditingRecord = -1; }
    int EditingRecordIndex() const { return FEditingRecord; }

    // The value AValue as AValueType holds it; rtl::ConvertError when it cannot be.
    static QVariant fnConvertValue(const QString& AValueType, const QVariant& AValue);

    // --- Model -----------------------------------------------------------------------
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    // Qt::EditRole gives the value, Qt::DisplayRole its text.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    void CheckRecord(int ARecordIndex) const;
    void CheckItem(int AItemIndex) const;

    std::vector<QString> FValueTypes;
    std::vector<bool> FEditable;
    std::vector<std::vector<QVariant>> FRecords;
    int FEditingRecord = -1;
};
