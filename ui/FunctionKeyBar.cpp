// The function-key buttons of a screen and the lookup from a key to its button.
#include "ui/FunctionKeyBar.h"

#include "ui/PlButton.h"

#include <QWidget>

// The order here must match kNames and both Slots(), so that one index names, places and holds the
// same key's button.
const std::array<int, 10> TFunctionKeyBar::kKeys = {Qt::Key_Escape, Qt::Key_F1, Qt::Key_F2, Qt::Key_F3, Qt::Key_F4,
                                                    Qt::Key_F5,     Qt::Key_F6, Qt::Key_F7, Qt::Key_F8, Qt::Key_F12};

namespace {

const std::array<const char*, 10> kNames = {"ESC", "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F12"};

} // namespace

// Addresses of the button members, so that a creation loop can store each new button into its
// member by index.
std::array<TxPlButton**, 10> TFunctionKeyBar::Slots() { return {&ESC, &F1, &F2, &F3, &F4, &F5, &F6, &F7, &F8, &F12}; }

std::array<TxPlButton* const*, 10> TFunctionKeyBar::Slots() const
{
    return {&ESC, &F1, &F2, &F3, &F4, &F5, &F6, &F7, &F8, &F12};
}

TxPlButton* TFunctionKeyBar::ButtonOfKey(int AKey) const
{
    const auto buttons = Slots();
    // A key in kKeys whose button was never created returns that member's nullptr.
    for (std::size_t i = 0; i < kKeys.size(); ++i)
        if (kKeys[i] == AKey)
            return *buttons[i];
    return nullptr;
}

void TFunctionKeyBar::CreateKeyButtons(QWidget* APanel, int ATop, int AHeight, const std::array<TPlace, 10>& APlaces,
                                       const std::array<QString, 10>& ACaptions, Qt::FocusPolicy AFocus)
{
    const auto buttons = Slots();
    for (std::size_t i = 0; i < kKeys.size(); ++i) {
        // A zero or negative width leaves that member as it was, so no button is made for the key.
        if (APlaces[i].Width <= 0)
            continue;
        auto* b = new TxPlButton(APanel);
        b->setFocusPolicy(AFocus);
        b->setObjectName(QLatin1String(kNames[i]));
        b->setGeometry(APlaces[i].Left, ATop, APlaces[i].Width, AHeight);
        b->SetButtonStyle(TxPlButtonStyle::bsRoundRect);
        SetButtonCaption(b, ACaptions[i]);
        *buttons[i] = b;
    }
}

std::array<TFunctionKeyBar::TPlace, 10> TFunctionKeyBar::KeyRowPlaces(int AFirstLeft, int AF12Left)
{
    std::array<TPlace, 10> places;
    // Example: AFirstLeft 8 puts ESC at 8, F1 at 104 and F8 at 776, each 88 wide with 8 pixels
    // between buttons.
    for (std::size_t i = 0; i < 9; ++i)
        places[i] = {AFirstLeft + 96 * static_cast<int>(i), 88};
    places[9] = {AF12Left, 104};
    return places;
}
