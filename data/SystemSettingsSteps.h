#pragma once

// Two steps of the system settings' read: the grid styles and the system database's version.

class QFont;
class QString;

// Two steps of the system settings' read (TDM::fnGetSYSDEF): the shared grid styles that
// take the operator's font and colours, and the reading of the system database's version.
// The data module serves both itself (it puts itself in place when it is made, unless a
// test has put a double there first); without either, the read shows that the step is not
// available (ENotAvailable's text) and goes on without it.

// The shared style repository of the grids.
class ISharedGridStyles {
public:
    virtual ~ISharedGridStyles() = default;
    // Every style takes the font.
    virtual void SetStylesFont(const QFont& AFont) = 0;
    // The background colour ($BBGGRR) of one style, by its name ("cxStyleTitle", …).
    virtual void SetStyleColor(const QString& AStyleName, int AColor) = 0;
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
