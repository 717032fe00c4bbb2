#pragma once

// The base of every error the project raises, with the context it gathers on its way up, and
// the one routine that turns any exception into the text the operator reads.

#include <QString>
#include <QStringList>

#include <exception>
#include <stdexcept>
#include <string>
#include <utility>

namespace platform {

// A failure of the program: its own text and the context it was met in, gathered as it
// passes each layer, outermost first, each frame in the operator's words
// (「固定資産台帳の12行目の読込中」, 「子データ「C」（…）の合算中」). what() gives the whole chain and the text. Each subsystem derives its one
// type from this one and names its kind of failure in kindText().
class Error : public std::runtime_error {
public:
    explicit Error(const QString& text);

    // The failure itself, without its context.
    const QString& text() const { return m_text; }
    // The frames gathered on the way up, outermost first.
    const QStringList& context() const { return m_context; }
    // Adds the frame of a layer the error passes through (outside those already there).
    void addContext(const QString& frame);
    // The context and the text: "A: B: text".
    QString fullText() const;
    const char* what() const noexcept override { return m_what.c_str(); }

    // The kind of failure as the operator reads it ("データベースエラー", "通信エラー", …).
    virtual QString kindText() const;

private:
    QString m_text;
    QStringList m_context;
    std::string m_what;
};

// Runs work; a project error that leaves it gains the frame (a phrase in the operator's
// words such as 「固定資産台帳の12行目の読込中」). Other exceptions pass unchanged.
template <class Work>
decltype(auto) withContext(const QString& frame, Work&& work)
{
    try {
        return std::forward<Work>(work)();
    } catch (Error& e) {
        e.addContext(frame);
        throw;
    }
}

// The kind of any exception as the operator reads it: a project error's kindText(),
// "メモリ不足エラー" for memory, "実行時エラー" for any other.
QString kindText(const std::exception& e);
// The operator's text of any exception: its kind, then the context it gathered and its
// own text ("データベースエラー: 固定資産台帳の12行目の読込中: <engine's text>").
QString operatorText(const std::exception& e);
// The same for whatever was thrown (the current exception inside a catch (...)).
QString operatorText(std::exception_ptr e);
// The failure alone, as a message\'s detail line shows it under the screen\'s own text: a
// project error\'s context and text, what() of any other exception.
QString detailText(const std::exception& e);

} // namespace platform
