#pragma once

// The grids' shared resources: their pictures, styles and editors.

#include "data/SystemSettingsSteps.h"
#include "ui/kit/EditRepository.h"
#include "ui/kit/GridStyles.h"
#include "ui/kit/PictureLists.h"

// The resources of the shared grid editors: the picture lists, the style repository and the
// edit repository. The styles take the operator's font and colours when the system
// settings are read (installScreenDefaults makes them the read's style step).
class TGridResources : public ISharedGridStyles {
public:
    TPictureLists PictureLists;
    TGridStyleRepository cxStyleRepository1;
    TEditRepository cxEditRepository1{PictureLists};

    void SetStylesFont(const QString& AFontName, int ASize, int AStyle) override;
    void SetStyleColor(const QString& AStyleName, int AColor) override;
    int InactiveColor() const override;
};

// The program's one set, its code editors' input lengths and era names those of the open
// data set (the data module's CodeEditorLengths and GengoChoiceItems, taken at each call).
TGridResources& gridResources();
