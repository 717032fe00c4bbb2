#pragma once

// The database layer's error and the gds codes the program tests for by name.

#include "platform/Error.h"
#include <QString>

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace fb {

// The one exception of the database layer. Errors raised by the engine carry its status
// vector: the first gds code, every gds code, the SQLCODE and the engine's own text.
// Errors found by this layer itself (an unknown parameter name, a field that is not
// there, an operation on a closed connection) have gds code 0 and a readable text.
class Error : public platform::Error {
public:
    QString kindText() const override { return QStringLiteral(u"データベースエラー"); }
    explicit Error(const QString& text, std::vector<std::intptr_t> gdsCodes = {}, int sqlCode = 0);

    // The first gds code of the status vector, 0 for the layer's own errors.
    std::intptr_t gdsCode() const { return m_codes.empty() ? 0 : m_codes.front(); }
    const std::vector<std::intptr_t>& gdsCodes() const { return m_codes; }
    bool hasGdsCode(std::intptr_t code) const;
    int sqlCode() const { return m_sqlCode; }

    // The connection to the server (or the database file) is gone: every later call on
    // the same attachment will fail as well.
    bool isConnectionLost() const;

private:
    std::vector<std::intptr_t> m_codes;
    int m_sqlCode;
};

// gds codes the program tests for by name.
namespace gds {
constexpr std::intptr_t ioError = 335544344; // I/O error on the database file
constexpr std::intptr_t uniqueKeyViolation = 335544665;
constexpr std::intptr_t noDup = 335544349; // duplicate in a unique index
constexpr std::intptr_t login = 335544472; // user name or password not defined
constexpr std::intptr_t unavailable = 335544375;
constexpr std::intptr_t networkError = 335544721;
constexpr std::intptr_t netReadError = 335544726;
constexpr std::intptr_t netWriteError = 335544727;
constexpr std::intptr_t lostDbConnection = 335544741;
constexpr std::intptr_t connLost = 335544648;
constexpr std::intptr_t shutdown = 335544528;
constexpr std::intptr_t attShutdown = 335544856;
constexpr std::intptr_t deadlock = 335544336;
constexpr std::intptr_t updateConflict = 335544451;
constexpr std::intptr_t badDbFormat = 335544323;
} // namespace gds

} // namespace fb
