#pragma once

#include "app/WizardForm.h"
#include "app/WizardSteps.h"
#include "common/AccInf.h"
#include "common/SystemDef.h"
#include "ui/PlugInFormRegistry.h"

#include <QDialog>

#include <deque>
#include <functional>
#include <stdexcept>
#include <tuple>
#include <utility>

// The data-selection screen as tests register it under "BrDataSenkaku": it records the
// options it was given and answers a scripted result, choosing a folder on result 1
// (written into SystemDef.IBPATHDAT as the real screen does). The answers of `script`
// are taken in turn; once it is empty, every showing answers `answer` with
// `chosenFolder`.
class DoubleSelectionScreen : public QDialog, public IProcShow {
public:
    explicit DoubleSelectionScreen(QWidget* owner) : QDialog(owner) {}
    static inline QStringList lastOptions;
    static inline int answer = 2;
    static inline QString chosenFolder;
    static inline int shown = 0;
    static inline std::deque<std::pair<int, QString>> script;
    // Called at each showing, before the answer (what the screen would see).
    static inline std::function<void()> onShow;
    // Chooses the folder / cancels, in the order of the calls.
    static void choose(const QString& folder) { script.emplace_back(1, folder); }
    static void cancel() { script.emplace_back(2, QString()); }
    static void reset()
    {
        lastOptions.clear();
        answer = 2;
        chosenFolder.clear();
        shown = 0;
        script.clear();
        onShow = nullptr;
    }
    int ShowDisplay(TIShowType) override
    {
        // A selection that never ends fails the test rather than running on.
        if (++shown > 50)
            throw std::runtime_error("the data-selection screen was shown more than 50 times");
        if (onShow)
            onShow();
        int result = answer;
        QString folder = chosenFolder;
        if (!script.empty()) {
            std::tie(result, folder) = script.front();
            script.pop_front();
        }
        if (result == 1)
            SystemDef.IBPATHDAT = folder;
        deleteLater();
        return result;
    }
    void SetOptions(const QStringList& options) override { lastOptions = options; }
};

// The choice and connection of a data set as a test wants it: the data set "connected"
// with the basic information given.
class DoubleDataSetSteps : public IWizardDataSetSteps {
public:
    bool accept = true;
    QString folder = QStringLiteral("/data/0001");
    std::function<void()> connect; // optional: a real connection
    int selections = 0, cloudSends = 0, sharedSends = 0;

    bool selectAndConnectData(TForm1& form, int, bool) override
    {
        ++selections;
        if (!accept)
            return false;
        SystemDef.IBPATHDAT = folder;
        if (connect)
            connect();
        form.FDatConnected = true;
        return true;
    }
    int cloudTransfer(TForm1&, int) override
    {
        ++cloudSends;
        return 1;
    }
    int KyoyuDataSousin(TForm1&, int) override
    {
        ++sharedSends;
        return 1;
    }
};

// AccInf as a corporation's data set with the fiscal year 2024-04-01 to 2025-03-31.
inline void fillCorporation()
{
    resetAccInf();
    AccInf.DATATYPE = 1;
    AccInf.DATATYPENAME = QStringLiteral("法人");
    AccInf.CODETYPE = 1;
    AccInf.SHOUGOU = QStringLiteral("株式会社テスト");
    AccInf.NENDO = 12;
    AccInf.KISHU = QDate(2024, 4, 1);
    AccInf.KIMATU = QDate(2025, 3, 31);
    AccInf.SIME = 31;
    AccInf.StartMNum = 1;
    AccInf.EndMNum = 16;
    AccInf.TAXDEFUH = 1;
    AccInf.TAXKANNI = 2;
    AccInf.TAXJIGYOU = 3;
}
