#pragma once
// What every fuzz target shares: the pinned environment (time zone, locale), one
// application object, and a scratch folder of the process for the readers that take a
// file name rather than bytes.
#include <QString>

#include <cstddef>
#include <cstdint>

namespace fuzz {

// Once per process; every target calls it first (later calls do nothing).
void setUp();
// The process's scratch folder (removed when the process ends normally).
QString scratchDir();
// Writes the bytes to the file of that name in the scratch folder (replacing it) and
// answers its path.
QString writeScratch(const QString& name, const std::uint8_t* data, std::size_t size);

} // namespace fuzz
