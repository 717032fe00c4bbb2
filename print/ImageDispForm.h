#pragma once

// The preview window (TImageDispForm; the system's unit Tarvello_Imagedsp): the pages of a
// print data file drawn by the interpreter on a white sheet of the printer's paper, one page
// at a time, zoomed from 50 % to 200 % or to fit, paged, dragged, printed whole or page by
// page, with the printer set-up, the margins dialog, paper buttons that leave with a close
// code, and the handlers that save and reopen preview files.

#include "print/PrintRecord.h"

#include <QDialog>
#include <QStringList>

class QFrame;
class QLabel;
class QScrollArea;
class QToolButton;
class QWidget;
class Tfmyohaku;

// Close codes of the preview.
inline constexpr int kPreviewPrevForm = -1;
inline constexpr int kPreviewStay = 0;
inline constexpr int kPreviewNextForm = 1;

class TImageDispForm : public QDialog {
public:
    explicit TImageDispForm(QWidget* Parent = nullptr);
    ~TImageDispForm() override;

    // The window while it exists, else nullptr.
    static TImageDispForm* Current();

    // Tool bar.
    QToolButton* CloseButton = nullptr;
    QToolButton* PrintButton = nullptr;
    QToolButton* PrintSetupButton = nullptr;
    QToolButton* SB_MARGIN = nullptr;
    QToolButton* ZoomJustButton = nullptr;
    QToolButton* SpeedButton3 = nullptr;
    QToolButton* ZoomInButton = nullptr;
    QToolButton* ZoomOutButton = nullptr;
    QLabel* DispZoom = nullptr;
    QToolButton* PgJump = nullptr;
    QToolButton* TopPage = nullptr;
    QToolButton* PrevPage = nullptr;
    QToolButton* NextPage = nullptr;
    QToolButton* LastPage = nullptr;
    QToolButton* CurrentPage = nullptr;
    QLabel* WherePage = nullptr;
    QToolButton* PrevPaper = nullptr;
    QToolButton* NextPaper = nullptr;
    QToolButton* ImageOut = nullptr;
    QToolButton* ImageOpen = nullptr;
    QToolButton* ImageOpenCancel = nullptr;
    QWidget* SpeedBar = nullptr;
    // The sheet.
    QScrollArea* ImagePaintScrollBox = nullptr;
    QFrame* PaperPanel = nullptr;
    QWidget* ImagePaintBox = nullptr;
    Tfmyohaku* FYOHAKU = nullptr;

    int FPX = 0;
    int FPY = 0;
    double FXPixel = 0;
    double FYPixel = 0;
    QStringList OrientationList;
    // The settings of PrintDef kept while a preview file is open.
    int FPAPERSIZE = 0;
    int FOUTPUTPAPER = 0;
    int FORIENTATION = 0;
    int FTOPMARGIN = 0;
    int FLEFTMARGIN = 0;
    TColor FNETC1 = 0;
    TColor FNETC2 = 0;
    TColor FUSERC1 = 0;
    TColor FUSERC2 = 0;
    bool FFORMPRINT = false;
    int FCloseBool = 0;

    // The window's pixels per inch.
    int PixelsPerInch() const;

    void FormShow();
    // The set-up; runs once, at the first show.
    void FormCreate();
    // The layout of the sheet for the zoom and the printer's paper.
    void FormResize();
    void ZoomDisp();
    void ZoomInButtonClick();
    void ZoomOutButtonClick();
    void SpeedButton3Click();
    void ZoomJustButtonClick();
    // Paints the current page on Painter (the paint box's).
    void ImagePaintBoxPaint(QPainter& Painter);
    void DispPrev();
    void DispNext();
    void Top_PageClick();
    void Bottom_PageClick();
    void PgJumpClick();
    void ApplyPageOrientation();
    void ImagePaintBoxMouseDown(int X, int Y, bool LeftOnly);
    void ImagePaintBoxMouseMove(int X, int Y, bool LeftOnly);
    void ImagePaintBoxMouseUp();
    void PrintButtonClick();
    void CurrentPageClick();
    void PrintSetupButtonClick();
    void SB_MARGINClick();
    void CloseButtonClick();
    void PrevPaperClick();
    void NextPaperClick();

    // Preview files.
    void ImageSave_Click();
    void ImageOpen_Click();
    void ImageOpenCancel_Click();
    // Rewrites the loaded lines for Key and copies the files they name into Folder.
    void FixSavedLines(const QString& Key, const QString& Folder, const QString& Base);
    // The text after Prefix on the first loaded line that begins with it, trimmed; Value stays
    // when no line does.
    void FindHeaderValue(const QString& Prefix, QString& Value) const;

    // The loaded lines of the file being saved or opened.
    QStringList Lines;

protected:
    void showEvent(QShowEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;
    void closeEvent(QCloseEvent* Event) override;

private:
    void updateWherePage();
    // The fitting zoom step for the scroll box, 0 when none fits.
    int fittingZoom() const;
    void repaintBox();
    // Reads the data and form file of the document in hand again after a change of document.
    void reloadDocument();

    bool m_setUp = false;
    bool m_paintAttached = true;
};

// Shows the document Def names in the preview; the close code, 0 when nothing was shown.
int StartPreview(TTarvelloDEF* Def);

// Makes the application's tool tips show in the hint face ("System"), as the print library's
// hint window does.
void InstallBigHintWindow();
