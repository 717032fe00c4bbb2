#pragma once

#include "tools/sampleset/DataRoot.h"

#include <QString>

namespace sampleset {

// The sample set: everything the wizard needs to run on the embedded engine, under a data
// root of its own.
//   - "AppInfo.ini" in <root>/bin (VELMAR_APPINFO_DIR), the registry file with the
//     installed product "Corvane財務" version 17.2.5;
//   - the local connection file (stand-alone) and the system database with the operator
//     10 (password "sample") and the fixed data areas of group 10000;
//   - data area 1: the corporation 株式会社さくら精機, fiscal year 2024-04-01 to 2025-03-31,
//     whose fixed-asset register holds the fifty assets of sampleRegister();
//   - data area 2: the corporation 有限会社あおば商店, the same fiscal year, with an empty
//     register.
struct SampleSet {
    static constexpr int kOperatorCode = 10;
    static inline const QString kOperatorPassword = QStringLiteral("sample");
    static constexpr int kRegisterArea = 1;
    static constexpr int kEmptyArea = 2;
    static inline const QString kInstalledVersion = QStringLiteral("17.2.5");
};

// The header of the sample corporation's data set (area 1) and of the empty one (area 2).
DataSetHeader sampleCorporation();
DataSetHeader emptyCorporation();

// Builds the sample set under `root`, which must not hold one yet (its files are never
// overwritten: a file that is there already is an error). The databases come from `create`.
void buildSampleSet(const QString& root, const CreateDatabase& create = createFromSchema());

// Whether `root` holds a sample set (its system database and both data sets).
bool sampleSetExists(const QString& root);

} // namespace sampleset
