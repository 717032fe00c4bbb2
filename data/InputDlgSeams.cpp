// The data module's prompt for a value: the installed dialog, the plain prompt, or nobody.
#include "data/InputDlgSeams.h"

namespace {

TInputDlgBoxFactory& installed()
{
    static TInputDlgBoxFactory f;
    return f;
}

TInputDlgBoxFactory& plain()
{
    static TInputDlgBoxFactory f;
    return f;
}

// Nobody to ask: the question is answered as cancelled.
class TNoPrompt : public IInputDlgBox {
public:
    void Prepare() override {}
    bool ShowModal() override { return false; }
};

} // namespace

void installInputDlgSeams(TInputDlgBoxFactory AFactory) { installed() = std::move(AFactory); }

void setPlainInputDlg(TInputDlgBoxFactory AFactory) { plain() = std::move(AFactory); }

std::unique_ptr<IInputDlgBox> newInputDlgBox()
{
    for (const TInputDlgBoxFactory* f : {&installed(), &plain()})
        if (*f)
            if (auto dialog = (*f)())
                return dialog;
    return std::make_unique<TNoPrompt>();
}
