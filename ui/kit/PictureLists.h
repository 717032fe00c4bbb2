#pragma once

// The picture lists of the data module that the grids draw their flags and states with.

#include <QImage>
#include <QList>
#include <QSize>

#include <functional>
#include <mutex>

class QPainter;
class QRect;

// A list of pictures of one size, drawn by index (the grids' flag and state pictures).
// The pictures are painted when first asked for: a program that shows no grid (the export
// tool) never paints them.
class TImageList {
public:
    using TPainter = std::function<QList<QImage>()>;

    TImageList(QSize ASize, int ACount, TPainter APaint);

    QSize size() const { return FSize; }
    int count() const { return FCount; }
    // The picture at AIndex; an index outside the list raises a RangeError.
    const QImage& image(int AIndex) const;
    // Draws the picture centred in ARect; nothing for an index outside the list.
    void draw(QPainter& APainter, const QRect& ARect, int AIndex) const;

private:
    const QList<QImage>& images() const;

    QSize FSize;
    int FCount;
    TPainter FPaint;
    mutable std::once_flag FPainted;
    mutable QList<QImage> FImages;
};

// The four picture lists of the data module. Picture 0 of the two flag lists is empty
// (an unset flag shows nothing).
struct TPictureLists {
    TPictureLists();

    TImageList ImageList1;      // 16 x 16, one picture
    TImageList ImageList3216;   // 32 x 16: 0 none, 1 shared copy, 2 lock, 3 cloud share, 4-8 spare
    TImageList ImageList1616;   // 16 x 16: 0 none, 1-3 sticky notes, 4 memo, 5 office memo,
                                // 6 adjustment, 7 voucher
    TImageList ImageListHyouka; // 96 x 16: 0 worse, 1 even, 2 better
};
