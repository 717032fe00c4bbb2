/*
 * Builds a wizard form for one test on a fixture's data root, with the data-set steps replaced by
 * the `steps` double. The constructor resets process-wide state, writes the app info and registry,
 * and installs the double; the destructor removes it and resets again. `create` runs FormCreate,
 * and the static helpers read the pages and list rows back.
 */
#pragma once

#include "ProgramFixture.h"
#include "SelectionDoubles.h"

#include "app/WizardForm.h"
#include "app/core/IntermediateFile.h"
#include "common/AppInfo.h"
#include "common/ConstantTables.h"
#include "common/ProcessValues.h"
#include "testkit/ScopedEnv.h"
#include "ui/WizardNotebook.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>

// The wizard form created in this process on a fixture's data root, as FormCreate leaves
// it (no log-on: the form is not shown).
struct WizardHarness {
    ProgramFixture f;
    // Members are initialised in declaration order, so `f` already exists when its paths are read
    // here.
    testkit::ScopedEnv root{"VELMAR_DATA_ROOT", f.root()};
    testkit::ScopedEnv appInfo{"VELMAR_APPINFO_DIR", f.appInfoDir()};
    DoubleDataSetSteps steps;

    WizardHarness()
    {
        resetProcessValues();
        resetSystemDef();
        resetAccInf();
        resetAppInfo();
        resetProductConstants();
        f.writeAppInfo();
        f.writeRegistry(QStringLiteral("17.2.5"));
        setWizardDataSetSteps(&steps);
        QDir().mkpath(f.root() + QStringLiteral("/Documents"));
    }
    ~WizardHarness()
    {
        // Removing the double keeps later code from reaching `steps` after this harness is gone.
        setWizardDataSetSteps(nullptr);
        resetProcessValues();
        resetSystemDef();
        resetAccInf();
        resetAppInfo();
    }
    std::unique_ptr<TForm1> create(const QStringList& args = {})
    {
        auto form = std::make_unique<TForm1>();
        // Null when FormCreate stops the start.
        if (!form->FormCreate(args))
            return nullptr;
        form->FMyDoc = f.root() + QStringLiteral("/Documents");
        return form;
    }
    static QStringList pages(const TForm1& form)
    {
        QStringList names;
        for (int i = 0; i < form.Wizard1->count(); ++i)
            names << form.Wizard1->widget(i)->objectName();
        return names;
    }
    static QStringList listRows(const TForm1& form)
    {
        QStringList rows;
        // Expects both cells of every row to hold an item.
        for (int r = 0; r < form.listDataInfo->rowCount(); ++r)
            rows << form.listDataInfo->item(r, 0)->text() + QLatin1Char('=') + form.listDataInfo->item(r, 1)->text();
        return rows;
    }
};
