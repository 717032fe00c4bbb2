// A test run's script of answers to the program's boxes, and the log of what it showed.
#include "app/UiScript.h"

#include "platform/MessageSink.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPointer>
#include <QSet>
#include <QTextStream>
#include <QTimer>
#include <QWidget>

#include <deque>
#include <stdexcept>

namespace {

// A message sink that replaces the program's message boxes for a scripted run. show() logs each
// message and takes its answer from the front of the step queue. A 25 ms timer calls tick(), which
// logs newly shown windows and performs the other steps against visible top-level windows. Both
// share the one queue, m_steps.
class UiScript : public platform::MessageSink {
public:
    UiScript(const QString& scriptPath, const QString& logPath) : m_log(logPath)
    {
        // The log is emptied on open and written unbuffered. With no log path it stays closed, so
        // write() drops every line.
        if (!logPath.isEmpty())
            m_log.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text | QIODevice::Unbuffered);
        QFile script(scriptPath);
        // Blank lines and lines starting with '#' are dropped. A missing or unreadable script
        // leaves the queue empty, so every message gets its default button.
        if (!scriptPath.isEmpty() && script.open(QIODevice::ReadOnly | QIODevice::Text)) {
            const QStringList lines = QString::fromUtf8(script.readAll()).split(QLatin1Char('\n'));
            for (const QString& line : lines) {
                const QString t = line.trimmed();
                if (!t.isEmpty() && !t.startsWith(QLatin1Char('#')))
                    m_steps.push_back(t);
            }
        }
        QObject::connect(&m_timer, &QTimer::timeout, [this] { tick(); });
        m_timer.start(25);
    }

    int show(const platform::MessageRequest& r) override
    {
        static const char* kinds[] = {"information", "warning", "error", "confirmation", "custom"};
        QString text = r.text;
        text.replace(QLatin1Char('\r'), QStringLiteral("\\r")).replace(QLatin1Char('\n'), QStringLiteral("\\n"));
        write(QStringLiteral("message %1 %2").arg(QLatin1String(kinds[static_cast<int>(r.kind)]), text));
        // The title the box would carry.
        write(QStringLiteral("title ") + (r.caption.isEmpty() ? QGuiApplication::applicationDisplayName() : r.caption));
        // The answer falls back from the default button, to the first listed button, to MbOk.
        // Example: buttons {Yes, No} with no default give Yes.
        int answer = r.defaultButton != platform::MbNone ? r.defaultButton
                                                         : (r.buttons.empty() ? platform::MbOk : r.buttons.front());
        // Only an answer step at the very front is used; a message never reaches past another kind
        // of step. mid(7) skips "answer ", so "answer 6" gives 6, and text that is not a number
        // gives 0.
        if (!m_steps.empty() && m_steps.front().startsWith(QStringLiteral("answer "))) {
            answer = m_steps.front().mid(7).trimmed().toInt();
            m_steps.pop_front();
        }
        write(QStringLiteral("answer %1").arg(answer));
        return answer;
    }

private:
    void write(const QString& line)
    {
        if (m_log.isOpen()) {
            m_log.write(line.toUtf8() + '\n');
            m_log.flush();
        }
    }

    static QWidget* window(const QString& name)
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->objectName() == name)
                return w;
        return nullptr;
    }

    void tick()
    {
        // Each named window is logged once per widget pointer, because entries in m_seen are never
        // removed.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && !w->objectName().isEmpty() && !m_seen.contains(w)) {
                m_seen.insert(w);
                write(QStringLiteral("window ") + w->objectName());
            }
        // An answer step at the front stalls the timer until a message consumes it. This keeps
        // later steps in order behind the message they follow.
        if (m_steps.empty() || m_steps.front().startsWith(QStringLiteral("answer ")))
            return;
        const QString step = m_steps.front();
        const QStringList parts = step.split(QLatin1Char(' '));
        const QString verb = parts.value(0);
        QWidget* w = window(parts.value(1));
        // The step stays queued while its window is not shown, so it is retried on each tick. This
        // is how a step waits for a dialog.
        if (!w)
            return;
        // The widget is searched for by name anywhere below the window. If it is not found, fill,
        // check and click do nothing, yet the step is still logged as done.
        QWidget* child = parts.size() > 2 ? w->findChild<QWidget*>(parts.at(2)) : nullptr;
        m_steps.pop_front(); // before acting: the action may show a message that takes the next step
        write(QStringLiteral("done ") + step);
        if (verb == QStringLiteral("fill")) {
            // The text is rejoined from the fourth field on, so "fill W e a b" sets "a b".
            const QString text = parts.mid(3).join(QLatin1Char(' '));
            if (auto* e = qobject_cast<QLineEdit*>(child))
                e->setText(text);
            else if (auto* c = qobject_cast<QComboBox*>(child))
                c->setCurrentText(text);
        } else if (verb == QStringLiteral("check")) {
            if (auto* b = qobject_cast<QAbstractButton*>(child))
                b->setChecked(true);
        } else if (verb == QStringLiteral("click")) {
            if (auto* b = qobject_cast<QAbstractButton*>(child))
                b->click();
        } else if (verb == QStringLiteral("close")) {
            w->close();
        } else if (verb == QStringLiteral("fail")) {
            throw std::runtime_error(parts.mid(2).join(QLatin1Char(' ')).toStdString());
        }
    }

    QFile m_log;
    std::deque<QString> m_steps;
    QTimer m_timer;
    QSet<QWidget*> m_seen;
};

} // namespace

void installUiScriptFromEnvironment()
{
    const QString script = qEnvironmentVariable("VELMAR_UI_SCRIPT");
    const QString log = qEnvironmentVariable("VELMAR_UI_LOG");
    if (script.isEmpty() && log.isEmpty())
        return;
    // The sink is created only on the first call; later calls install the same instance again,
    // whatever the variables say by then.
    static UiScript* instance = new UiScript(script, log); // lives as long as the process
    platform::setMessageSink(instance);
}
