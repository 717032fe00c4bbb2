#pragma once

#include <QFont>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

// The size records of the base form: the design size of every component of a screen,
// recorded on its first showing, from which grids are rescaled when the operator's font
// is larger or smaller than the default.

// One grid's design metrics. A column index above 2000, or a value outside 16 bits,
// raises rtl::RangeError.
struct TGridSizeRec {
    double DefaultRowHeight = 0; // data rows, or a string grid's default row
    std::int16_t BandHeaderHeight = 0;
    std::int16_t HeaderHeight = 0;
    double Reserve = 0;
    std::array<std::int16_t, 2001> ColWidth{};

    int Width(int AIndex) const;
    void SetWidth(int AIndex, int AValue);
    void SetBandHeaderHeight(int AValue);
    void SetHeaderHeight(int AValue);
};

// One size-table entry (TCompSize): a component's design place and size.
struct TCompSize {
    int Left = 0, Top = 0, Width = 0, Height = 0, Tag = 0;
    int ItemHeiht = 0; // a combo box's item height
    std::unique_ptr<TGridSizeRec> Grid;
};

// The size record of a form (TSize). The size table holds one entry per component of
// the form, in the order the form lists them.
struct TSize {
    std::vector<TCompSize>* PResizePmem = nullptr; // for descendants; the base form leaves it unset
    std::vector<TCompSize> ResizePmem;             // the size table
    bool HasTable = false;                         // the table exists (recorded and not yet freed)
    int ComponentCount = 0;
    int ResizeFlg = 0; // 1 once recorded
    int BaseWidth = 0, BaseHeight = 0;
    int MinWidth = 0, MinHeight = 0, MaxWidth = 0, MaxHeight = 0; // 0: none
    int FontHeight = 0;
    int KeepSize = 0;            // for descendants
    std::unique_ptr<QFont> Font; // the operator's font when the form was created
    int InitScale = 100, Scale = 100;
};

// What the base form reads and sets of a banded grid view when it scales a screen. A
// banded view implements it beside its widget, so that the base form finds it on the
// screen's components.
class IBandedGridViewSizing {
public:
    virtual ~IBandedGridViewSizing() = default;
    virtual int DataRowHeight() const = 0;
    virtual void SetDataRowHeight(int AValue) = 0;
    virtual int BandHeaderHeight() const = 0;
    virtual void SetBandHeaderHeight(int AValue) = 0;
    virtual int HeaderHeight() const = 0;
    virtual void SetHeaderHeight(int AValue) = 0;
    virtual int ColumnCount() const = 0;
    virtual int ColumnWidth(int AIndex) const = 0;
    virtual void SetColumnWidth(int AIndex, int AValue) = 0;
    // Changes between these two are drawn once.
    virtual void BeginUpdate() = 0;
    virtual void EndUpdate() = 0;
};
