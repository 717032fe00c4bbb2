#pragma once

class QFont;
class QString;

// Two steps of the system settings' read (TDM::fnGetSYSDEF) belong to parts built
// elsewhere: the shared grid styles that take the operator's font and colours, and the
// reading of the system database's version. Each is an interface that its part installs
// at start-up; until one is installed, the read shows that the step is not available
// (ENotAvailable's text) and goes on without it. Tests install doubles.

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

// Installation (not owned; nullptr removes it).
void setSharedGridStyles(ISharedGridStyles* AStyles);
void setSystemDBVersionReader(ISystemDBVersion* AReader);

// The installed part, or nullptr.
ISharedGridStyles* installedSharedGridStyles();
ISystemDBVersion* installedSystemDBVersionReader();

// The installed step; ENotAvailable when there is none.
ISharedGridStyles& sharedGridStyles();
ISystemDBVersion& systemDBVersionReader();

// Tests: both back to not installed.
void resetSystemSettingsSeams();
