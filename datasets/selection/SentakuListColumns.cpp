// The columns of the selection dialogs' data lists: the table, the set-up, the sort captions
// and the drawing of a cell.
#include "datasets/selection/SentakuListColumns.h"

#include "ui/BaseForm.h"
#include "ui/GridProcedures.h"
#include "ui/GridRecords.h"
#include "ui/GridView.h"
#include "ui/kit/EditRepository.h"

#include <QPainter>

// Entries are in column order, so an entry's position is its column's index and Tag. The first
// eleven are hidden and the rest shown, the lock column only with ALockShown; the cloud and folder
// widths come from the caller.
TSentakuColumns fnSentakuListColumns(int ACloudWidth, int AFolderWidth, bool ALockShown)
{
    return {{
        {u"Rec", "Integer", false, 40, Qt::AlignRight},
        {u"合算区分", "Integer", false, 40, Qt::AlignRight},
        {u"親インデックス", "Integer", false, 40, Qt::AlignRight},
        {u"子インデックス", "Integer", false, 40, Qt::AlignRight},
        {u"データバージョン", "String", false, 60, Qt::AlignLeft},
        {u"共有取得保管", "Integer", false, 40, Qt::AlignRight},
        {u"データロック中ユーザー", "Integer", false, 40, Qt::AlignRight},
        {u"更新禁止区分", "Integer", false, 40, Qt::AlignRight},
        {u"データステータス", "Integer", false, 40, Qt::AlignRight},
        {u"参照専用区分", "Integer", false, 40, Qt::AlignRight},
        {u"名称空白区分", "Integer", false, 40, Qt::AlignRight},
        {u"No", "Integer", true, 40, Qt::AlignRight},
        {u"コード", "String", true, 65, Qt::AlignLeft},
        {u"ｸﾗｳﾄﾞ", "Integer", true, ACloudWidth, Qt::AlignHCenter},
        {u"データ名  ", "String", true, 200, Qt::AlignLeft},
        {u"会計年度", "String", true, 75, Qt::AlignHCenter},
        // The period is a little wider and the folder a little narrower than the form's design
        // widths, so that the whole period shows in the screen font.
        {u"会計期間", "String", true, 196, Qt::AlignHCenter},
        {u"データフォルダ", "String", true, AFolderWidth, Qt::AlignLeft},
        {u"バージョン", "String", true, 80, Qt::AlignHCenter},
        {u"共有", "Integer", true, 40, Qt::AlignHCenter},
        {u"鍵", "Integer", ALockShown, 40, Qt::AlignHCenter},
    }};
}

TcxGridBand* SetupSentakuListColumns(TcxGridBandedTableView* AView, const TSentakuColumns& AColumns)
{
    TcxGridBand* hidden = AView->CreateBand();
    hidden->SetCaption(QStringLiteral("Hidden"));
    TcxGridBand* main = AView->CreateBand();
    main->SetCaption(QStringLiteral("Main"));
    for (int i = 0; i < slcColumnCount; ++i) {
        const TSentakuColumnDef& def = AColumns[static_cast<std::size_t>(i)];
        TcxGridColumn* c = AView->CreateColumn();
        c->SetCaption(QString::fromUtf16(def.caption));
        c->SetValueType(QLatin1String(def.type));
        c->SetOptionsEditing(false);
        c->Tag = i;
        c->SetWidth(def.width);
        TcxGridBandedColumnPosition pos;
        // Hidden columns go to band 0 at their own index, and shown ones to band 1 counted from
        // slcNo, so the column at slcNo + 2 is the main band's third. With ALockShown false, the
        // lock column lands in band 0 at its table index.
        pos.BandIndex = def.shown ? 1 : 0;
        pos.ColIndex = def.shown ? i - slcNo : i;
        c->SetPosition(pos);
        // Only shown columns get centred headers and read-only cells, aligned as the table says
        // and vertically centred.
        if (def.shown) {
            c->HeaderAlignmentHorz = Qt::AlignHCenter;
            TEditProperties p;
            p.Alignment = def.align | Qt::AlignVCenter;
            p.ReadOnly = true;
            c->SetProperties(p);
        }
    }
    // The band is returned for the caller to hide; it is left visible here.
    return hidden;
}

bool fnSentakuColumnSortable(int AColumn, bool ANoSorts)
{
    // No sorts only with ANoSorts; the code column and each column from slcName to slcVersion
    // always sort.
    return (ANoSorts && AColumn == slcNo) || AColumn == slcCode || (AColumn >= slcName && AColumn <= slcVersion);
}

void ShowSentakuSortCaptions(TcxGridBandedTableView* AView, const TSentakuColumns& AColumns, int ASortCol,
                             bool AAscending)
{
    // The seven sortable captions are restored from the table first, so an arrow left on them by
    // an earlier sort goes away.
    for (int c : {slcNo, slcCode, slcName, slcNendo, slcKikan, slcPath, slcVersion})
        AView->Column(c)->SetCaption(QString::fromUtf16(AColumns[static_cast<std::size_t>(c)].caption));
    // A sort column of 0 or beyond the table gets no arrow.
    if (ASortCol > 0 && ASortCol < slcColumnCount) {
        TcxGridColumn* sorted = AView->Column(ASortCol);
        sorted->SetCaption(sorted->Caption() + (AAscending ? QStringLiteral(u"▲") : QStringLiteral(u"▼")));
    }
}

void DrawSentakuListCell(QWidget* AForm, const TBaseFormStyles& AStyles, TcxGridBandedTableView* AView,
                         QPainter* ACanvas, TcxGridTableDataCellViewInfo* AViewInfo, int ARightColumn, bool& ADone)
{
    // Without view info, an item or a record, the function returns with ADone untouched.
    if (!AViewInfo || !AViewInfo->Item || AViewInfo->RecordIndex < 0)
        return;
    TcxDrawCellInfo info;
    InitDrawCellInfo(AForm, info);
    // 1.
    info.IsRowSelect = true;
    // The row is drawn as one selection from the No column to ARightColumn, enabled unless the
    // lock case below turns that off.
    info.IsEnabled = true;
    info.ColIndexLeft[0] = slcNo;
    info.ColIndexRight[0] = ARightColumn;
    // 2.
    const bool even = AViewInfo->RecordIndex % 2 == 0;
    const TcxStyle* style = even ? AView->Styles.ContentEven : AView->Styles.ContentOdd;
    // Even and odd records take the view's content styles, with a white background and black text
    // where a style or colour is missing; the frame matches the background.
    info.BackColor = style && style->backColor().isValid() ? style->backColor() : QColor(Qt::white);
    info.TextColor = style && style->textColor().isValid() ? style->textColor() : QColor(Qt::black);
    info.FrameColor = info.BackColor;
    // 3.
    if (AViewInfo->RecordFocused) {
        const TcxStyle& sel = AStyles.cxStyleSelect;
        // A focused row takes its frame colour from the select style.
        info.FrameColor = sel.backColor();
        info.TextColor = sel.backColor();
    }
    // 4.
    const int row = AViewInfo->RecordIndex;
    TcxGridDataController* dc = AView->DataController();
    // Status 1 outranks the update lock: the row takes cxStyleHason's background and its text
    // colour, or white. Only otherwise does an update lock of 1 take cxStyleKinsi's text colour
    // and draw the row disabled. A focused row keeps its select frame in either case.
    if (dc->Value(row, slcStatus).toInt() == 1) {
        info.BackColor = AStyles.cxStyleHason.backColor();
        const QColor t = AStyles.cxStyleHason.textColor();
        info.TextColor = t.isValid() ? t : QColor(Qt::white);
    } else if (dc->Value(row, slcUpdateLock).toInt() == 1) {
        info.TextColor = AStyles.cxStyleKinsi.textColor();
        info.IsEnabled = false;
    }
    // 5.
    const int column = AViewInfo->Item->Index();
    // Text is drawn only for No, code and the columns from slcName to slcVersion; a No of "0"
    // shows empty, and a long name or folder is shortened in the middle.
    if (column == slcNo || column == slcCode || (column >= slcName && column <= slcVersion)) {
        info.IsDwawText = true;
        info.Text = AViewInfo->Text;
        if (column == slcNo && info.Text == QStringLiteral("0"))
            info.Text.clear();
        if (column == slcName || column == slcPath)
            info.Elide = Qt::ElideMiddle;
    }
    CustomDrawGridCell(AView, ACanvas, AViewInfo, info, ADone);
}
