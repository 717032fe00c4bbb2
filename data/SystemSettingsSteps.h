#pragma once

// Two steps of the system settings' read: the grid styles and the system database's version.

class QString;

// Two steps of the system settings' read (TDM::fnGetSYSDEF): the shared grid styles that
// take the operator's font and colours, and the reading of the system database's version.
// The screens serve the styles (their start-up puts them in place), the data module the
// version (it puts itself in place when it is made, unless a test has put a double there
// first); without either, the read shows that the step is not available (ENotAvailable's
// text) and goes on without it.

// The shared style repository of the grids.
class ISharedGridStyles {
public:
    virtual ~ISharedGridStyles() = default;
    // The operator's font as the settings hold it (typeface name, point size, style 0 plain,
    // 1 bold, 2 italic, 3 both): when the typeface is installed it becomes the program's
    // current font (SystemDef.NowFont, when there is one) and every style's; otherwise
    // nothing changes.
    virtual void SetStylesFont(const QString& AFontName, int ASize, int AStyle) = 0;
    // The background colour ($BBGGRR) of one style, by its name ("cxStyleTitle", …).
    virtual void SetStyleColor(const QString& AStyleName, int AColor) = 0;
    // The inactive highlight of the platform's palette ($BBGGRR).
    virtual int InactiveColor() const = 0;
};

// Reads the system database's version (the newest VERSION row) into SystemDef.
class ISystemDBVersion {
public:
    virtual ~ISystemDBVersion() = default;
    virtual void SetSystemDBVersion() = 0;
};

// Replacement (not owned; nullptr removes it).
void setSharedGridStyles(ISharedGridStyles* AStyles);
void setSystemDBVersionReader(ISystemDBVersion* AReader);

// The step in place, or nullptr.
ISharedGridStyles* installedSharedGridStyles();
ISystemDBVersion* installedSystemDBVersionReader();

// The step in place; ENotAvailable when there is none.
ISharedGridStyles& sharedGridStyles();
ISystemDBVersion& systemDBVersionReader();

// Tests: both back to not installed.
void resetSystemSettingsSteps();
