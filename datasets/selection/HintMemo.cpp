// The hint memo of the dialogs' lower panels: readable colours and the height its hints need.
#include "datasets/selection/HintMemo.h"

#include <QFrame>
#include <QPlainTextEdit>
#include <QRect>
#include <QRegularExpression>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

QPlainTextEdit* NewPanelHintMemo(QWidget* AParent, const QRect& AGeometry)
{
    auto* panel = new QFrame(AParent);
    panel->setObjectName(QStringLiteral("pnlHint"));
    panel->setGeometry(AGeometry);
    // Disabling the panel keeps the memo from taking focus or input.
    panel->setEnabled(false);
    auto* memo = new QPlainTextEdit(panel);
    memo->setObjectName(QStringLiteral("HintArea"));
    memo->setGeometry(0, 0, AGeometry.width(), AGeometry.height());
    memo->setReadOnly(true);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette palette = memo->palette();
    // The active colours are copied into the disabled group, so the memo inside the disabled panel
    // keeps its normal look.
    for (const QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText, QPalette::Base, QPalette::Window})
        palette.setColor(QPalette::Disabled, role, palette.color(QPalette::Active, role));
    memo->setPalette(palette);
    return memo;
}

int HintMemoHeight(const QPlainTextEdit* AMemo, const QStringList& AHints)
{
    const QMargins frame = AMemo->contentsMargins();
    const qreal margin = AMemo->document()->documentMargin();
    // The usable width is the widget width minus the frame margins and the document margin on both
    // sides.
    const qreal width = AMemo->width() - frame.left() - frame.right() - 2 * margin;
    QTextOption option = AMemo->document()->defaultTextOption();
    option.setWrapMode(AMemo->wordWrapMode());
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    qreal tallest = 0;
    for (const QString& hint : AHints) {
        // Only the text after the first "|" is measured. A hint without a bar is measured whole.
        const qsizetype bar = hint.indexOf(QLatin1Char('|'));
        qreal height = 0;
        // Each paragraph is laid out on its own, and its line heights are added to the hint's
        // total.
        for (const QString& paragraph : (bar >= 0 ? hint.mid(bar + 1) : hint).split(lineBreak)) {
            QTextLayout layout(paragraph, AMemo->font());
            layout.setTextOption(option);
            layout.beginLayout();
            for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
                // Each line gets the usable width, so wrapping matches the memo's own.
                line.setLineWidth(width);
                height += line.height();
            }
            layout.endLayout();
        }
        tallest = std::max(tallest, height);
    }
    // With a tallest hint of 47.2, a document margin of 4 and a frame of 1 at top and bottom, the
    // result is ceil(47.2 + 8) + 2 = 58.
    return static_cast<int>(std::ceil(tallest + 2 * margin)) + frame.top() + frame.bottom();
}
