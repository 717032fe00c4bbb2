// velmar-bench-startup: measures how long the wizard takes from its process start to its
// log-on window on the screen, against a minimal Qt Widgets dialog (velmar-bench-minimal-
// dialog) from its start to its window, quiet and under load.
//
// A window counts as shown when the X server reports it mapped: the benchmark watches the
// root window's children (MapNotify, through xcb) and takes the first window mapped whose
// title starts with the program's title (the log-on's "ログイン"; the main form is mapped
// before it and does not count). The time runs from just before the process is started to
// the event's arrival; the program is then killed and the next run starts once the server
// has destroyed its windows.
//
// The two are paired: every round runs each once, in an order shuffled per round, and the
// ratio is the median of the rounds' own ratios. Under load, N busy processes run for the
// whole series; with --cpus the programs and the busy processes are held to those
// processors (a two-core machine: --cpus 0,1).
//
//   velmar-bench-startup [--rounds N] [--seed S] [--cpus LIST] [--load N,...] [--work DIR]
//                        [--wizard PROGRAM]
//
// --wizard names another build's wizard (the default is this build's app/velmar).
// The display is $DISPLAY, else an Xvfb of the benchmark's own. The wizard runs on a data
// root built for it (an operator, no data set): what it reads before its log-on.

#include "tools/sampleset/DataRoot.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <xcb/xcb.h>

#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <vector>

namespace {

// --- The processors -----------------------------------------------------------------------

// "0,1" or "0-3" as a processor set; empty when the text is empty.
bool parseCpus(const QString& text, cpu_set_t& set)
{
    CPU_ZERO(&set);
    for (const QString& part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList range = part.split(QLatin1Char('-'));
        bool ok1 = false, ok2 = true;
        const int from = range.value(0).toInt(&ok1);
        const int to = range.size() > 1 ? range.value(1).toInt(&ok2) : from;
        if (!ok1 || !ok2 || from < 0 || to < from || to >= CPU_SETSIZE)
            return false;
        for (int c = from; c <= to; ++c)
            CPU_SET(c, &set);
    }
    return true;
}

// A process started on the processors given (all when none).
void startOn(QProcess& p, const cpu_set_t* cpus, const QString& program, const QStringList& args)
{
    if (cpus) {
        const cpu_set_t set = *cpus;
        p.setChildProcessModifier([set] { ::sched_setaffinity(0, sizeof set, &set); });
    }
    p.setProgram(program);
    p.setArguments(args);
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
    p.start();
}

// Busy processes for the length of a series.
class Load {
public:
    Load(int n, const cpu_set_t* cpus)
    {
        for (int i = 0; i < n; ++i) {
            auto p = std::make_unique<QProcess>();
            startOn(*p, cpus, QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("while :; do :; done")});
            p->waitForStarted();
            m_busy.push_back(std::move(p));
        }
    }
    ~Load()
    {
        for (auto& p : m_busy) {
            p->kill();
            p->waitForFinished();
        }
    }

private:
    std::vector<std::unique_ptr<QProcess>> m_busy;
};

// --- The display --------------------------------------------------------------------------

// The X server of the runs: $DISPLAY, else an Xvfb started here on a free display.
class Display {
public:
    Display()
    {
        m_name = qEnvironmentVariable("DISPLAY");
        if (m_name.isEmpty()) {
            for (int n = 99; n < 200 && m_name.isEmpty(); ++n) {
                if (QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)))
                    continue;
                m_xvfb.start(QStringLiteral("Xvfb"),
                             {QStringLiteral(":%1").arg(n), QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                              QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1280x1024x24")});
                if (!m_xvfb.waitForStarted())
                    return;
                // The server takes connections once its socket is there; it ends at once when
                // the display is taken after all.
                const QString socket = QStringLiteral("/tmp/.X11-unix/X%1").arg(n);
                for (int waited = 0; waited < 30000 && m_xvfb.state() == QProcess::Running; waited += 20) {
                    if (QFile::exists(socket)) {
                        m_name = QStringLiteral(":%1").arg(n);
                        break;
                    }
                    m_xvfb.waitForFinished(20);
                }
            }
        }
        if (m_name.isEmpty())
            return;
        for (int attempt = 0; attempt < 100 && !m_c; ++attempt) {
            xcb_connection_t* c = xcb_connect(m_name.toLocal8Bit().constData(), &m_screen);
            if (!xcb_connection_has_error(c))
                m_c = c;
            else {
                xcb_disconnect(c);
                QThread::msleep(50);
            }
        }
        if (!m_c)
            return;
        xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(m_c));
        for (int i = 0; i < m_screen; ++i)
            xcb_screen_next(&it);
        m_root = it.data->root;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_c, m_root, XCB_CW_EVENT_MASK, &mask);
        m_netWmName = atom("_NET_WM_NAME");
        m_utf8 = atom("UTF8_STRING");
        xcb_flush(m_c);
    }
    ~Display()
    {
        if (m_c)
            xcb_disconnect(m_c);
        if (m_xvfb.state() != QProcess::NotRunning) {
            m_xvfb.terminate();
            m_xvfb.waitForFinished();
        }
    }
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    bool ok() const { return m_c != nullptr; }
    const QString& name() const { return m_name; }

    // Drops the events that came so far.
    void drain()
    {
        xcb_flush(m_c);
        while (xcb_generic_event_t* e = xcb_poll_for_event(m_c))
            std::free(e);
    }

    // Waits for a top-level window whose title starts with `title` to be mapped: true with
    // the moment of its event, false when `alive` says the program is gone or `limitMs`
    // passed.
    bool waitForMap(const QString& title, const std::function<bool()>& alive, int limitMs, QElapsedTimer& clock,
                    qint64& atNs)
    {
        QElapsedTimer waited;
        waited.start();
        for (;;) {
            while (xcb_generic_event_t* e = xcb_poll_for_event(m_c)) {
                const qint64 now = clock.nsecsElapsed();
                const bool mapped = (e->response_type & 0x7f) == XCB_MAP_NOTIFY;
                const xcb_window_t w = mapped ? reinterpret_cast<xcb_map_notify_event_t*>(e)->window : 0;
                std::free(e);
                if (mapped && titleOf(w).startsWith(title)) {
                    atNs = now;
                    return true;
                }
            }
            if (xcb_connection_has_error(m_c) || waited.elapsed() > limitMs || !alive())
                return false;
            pollfd fd{xcb_get_file_descriptor(m_c), POLLIN, 0};
            ::poll(&fd, 1, 50);
        }
    }

private:
    xcb_atom_t atom(const char* name)
    {
        xcb_intern_atom_reply_t* r =
            xcb_intern_atom_reply(m_c, xcb_intern_atom(m_c, 0, std::strlen(name), name), nullptr);
        const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(r);
        return a;
    }
    QString property(xcb_window_t w, xcb_atom_t name, xcb_atom_t type)
    {
        xcb_get_property_reply_t* r =
            xcb_get_property_reply(m_c, xcb_get_property(m_c, 0, w, name, type, 0, 1024), nullptr);
        QString text;
        if (r) {
            text = QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(r)),
                                     xcb_get_property_value_length(r));
            std::free(r);
        }
        return text;
    }
    QString titleOf(xcb_window_t w)
    {
        const QString title = property(w, m_netWmName, m_utf8);
        return title.isEmpty() ? property(w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING) : title;
    }

    QString m_name;
    QProcess m_xvfb;
    xcb_connection_t* m_c = nullptr;
    int m_screen = 0;
    xcb_window_t m_root = 0;
    xcb_atom_t m_netWmName = XCB_ATOM_NONE;
    xcb_atom_t m_utf8 = XCB_ATOM_NONE;
};

// --- One run ----------------------------------------------------------------------------

struct Program {
    QString path;
    QString title;
    QProcessEnvironment env;
};

// Milliseconds from the start of `program` to its window mapped; negative when it failed.
double timeToWindow(Display& display, const Program& program, const cpu_set_t* cpus)
{
    display.drain();
    QProcess p;
    p.setProcessEnvironment(program.env);
    QElapsedTimer clock;
    clock.start();
    startOn(p, cpus, program.path, {});
    qint64 at = -1;
    const bool shown = display.waitForMap(
        program.title, [&] { return p.state() != QProcess::NotRunning && !p.waitForFinished(0); }, 120000, clock, at);
    p.kill();
    p.waitForFinished(-1);
    // The next run starts on a screen without this run's windows.
    display.drain();
    return shown ? double(at) / 1e6 : -1;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

double minimum(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    int rounds = 15;
    unsigned seed = std::random_device{}();
    QString cpuText;
    QString work;
    QString wizard = QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../app/velmar"));
    std::vector<int> loads{0, 8};
    for (int i = 0; i < args.size(); ++i) {
        const bool value = i + 1 < args.size();
        if (args[i] == QStringLiteral("--rounds") && value && args[i + 1].toInt() > 0)
            rounds = args[++i].toInt();
        else if (args[i] == QStringLiteral("--seed") && value)
            seed = args[++i].toUInt();
        else if (args[i] == QStringLiteral("--cpus") && value)
            cpuText = args[++i];
        else if (args[i] == QStringLiteral("--work") && value)
            work = args[++i];
        else if (args[i] == QStringLiteral("--wizard") && value)
            wizard = args[++i];
        else if (args[i] == QStringLiteral("--load") && value) {
            loads.clear();
            for (const QString& n : args[++i].split(QLatin1Char(',')))
                loads.push_back(std::max(0, n.toInt()));
        } else {
            std::fprintf(stderr, "usage: velmar-bench-startup [--rounds N] [--seed S] [--cpus LIST] [--load N,...] "
                                 "[--work DIR] [--wizard PROGRAM]\n");
            return 2;
        }
    }
    cpu_set_t cpuSet;
    if (!parseCpus(cpuText, cpuSet)) {
        std::fprintf(stderr, "velmar-bench-startup: cannot read the processors \"%s\"\n", qPrintable(cpuText));
        return 2;
    }
    const cpu_set_t* cpus = cpuText.isEmpty() ? nullptr : &cpuSet;

    Display display;
    if (!display.ok()) {
        std::fprintf(stderr, "velmar-bench-startup: no X display (set DISPLAY, or install Xvfb)\n");
        return 1;
    }

    // The wizard's data root: what its start-up reads (the application settings, the
    // registry, the local settings and the system database with one operator).
    QTemporaryDir temp;
    if (work.isEmpty())
        work = temp.path();
    const QString root = work + QStringLiteral("/root");
    try {
        const sampleset::DataRoot r(root);
        r.writeAppInfo();
        r.writeRegistry(QStringLiteral("17.2.5"), QStringLiteral("Corvane財務"));
        r.writeLocalIni(0);
        if (!QFile::exists(r.systemDatabase()))
            r.createSystemDatabase(sampleset::createFromSchema(),
                                   {{10, QStringLiteral("計測"), QStringLiteral("bench"), 5, 1, 0, 0}}, 0);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "velmar-bench-startup: cannot build the data root: %s\n", e.what());
        return 1;
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display.name());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("VELMAR_DATA_ROOT"), root);
    env.insert(QStringLiteral("VELMAR_APPINFO_DIR"), root + QStringLiteral("/bin"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), work);
    const QString dir = QCoreApplication::applicationDirPath();
    const Program programs[] = {
        {wizard, QStringLiteral("ログイン"), env},
        {dir + QStringLiteral("/velmar-bench-minimal-dialog"), QStringLiteral("最小のダイアログ"), env},
    };

    std::mt19937 shuffle(seed);
    std::printf("rounds %d, seed %u, processors %s, display %s; times in ms as median/min\n", rounds, seed,
                cpuText.isEmpty() ? "all" : qPrintable(cpuText), qPrintable(display.name()));
    std::printf("%5s %17s %17s %11s\n", "load", "wizard", "minimal", "x minimal");
    std::fflush(stdout);
    bool failed = false;
    for (int load : loads) {
        Load busy(load, cpus);
        // A first unmeasured run of each fills the caches.
        for (const Program& p : programs)
            timeToWindow(display, p, cpus);
        std::vector<double> ms[2], ratio;
        bool ok = true;
        for (int round = 0; round < rounds && ok; ++round) {
            int order[] = {0, 1};
            std::shuffle(std::begin(order), std::end(order), shuffle);
            double t[2] = {0, 0};
            for (int m : order) {
                t[m] = timeToWindow(display, programs[m], cpus);
                if (t[m] < 0) {
                    std::fprintf(stderr, "velmar-bench-startup: %s showed no window \"%s\"\n",
                                 qPrintable(programs[m].path), qPrintable(programs[m].title));
                    ok = false;
                    break;
                }
            }
            if (!ok)
                break;
            ms[0].push_back(t[0]);
            ms[1].push_back(t[1]);
            ratio.push_back(t[0] / t[1]);
        }
        if (!ok) {
            failed = true;
            continue;
        }
        auto cell = [](const std::vector<double>& v) {
            return QByteArray::number(median(v), 'f', 1) + '/' + QByteArray::number(minimum(v), 'f', 1);
        };
        std::printf("%5d %17s %17s %11.2f\n", load, cell(ms[0]).constData(), cell(ms[1]).constData(), median(ratio));
        std::fflush(stdout);
    }
    return failed ? 1 : 0;
}
