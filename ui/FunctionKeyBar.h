#pragma once

// The row of function-key buttons at the foot of a screen (ESC, F1 to F8, F12) under the
// names the screens give them, and the lookup from a released key to its button, so that a
// key does what a click on its button does.

#include <QString>
#include <Qt>

#include <array>
#include <cstddef>

class QWidget;
class TxPlButton;

class TFunctionKeyBar {
public:
    // The keys of a bar in button order.
    static const std::array<int, 10> kKeys;

    // A key's button's place on its panel; Width 0: the screen has no such button.
    struct TPlace {
        int Left = 0;
        int Width = 0;
    };

    // The button of a key; nullptr when the bar has none for it (or the key is no function key).
    TxPlButton* ButtonOfKey(int AKey) const;
    // The button in the place AIndex of kKeys.
    TxPlButton* ButtonAt(std::size_t AIndex) const { return *Slots().at(AIndex); }

    TxPlButton* ESC = nullptr;
    TxPlButton* F1 = nullptr;
    TxPlButton* F2 = nullptr;
    TxPlButton* F3 = nullptr;
    TxPlButton* F4 = nullptr;
    TxPlButton* F5 = nullptr;
    TxPlButton* F6 = nullptr;
    TxPlButton* F7 = nullptr;
    TxPlButton* F8 = nullptr;
    TxPlButton* F12 = nullptr;

protected:
    // Makes the buttons that have a place (by kKeys' order), named "ESC", "F1", …, "F12",
    // round-edged, at ATop with AHeight on APanel, each with its caption. Where a click does
    // what the key does on the focused list, the buttons never take the focus (Qt::NoFocus).
    void CreateKeyButtons(QWidget* APanel, int ATop, int AHeight, const std::array<TPlace, 10>& APlaces,
                          const std::array<QString, 10>& ACaptions, Qt::FocusPolicy AFocus = Qt::NoFocus);
    // The full row: ESC and F1 to F8 88 wide, 96 apart from AFirstLeft, F12 104 wide at AF12Left.
    static std::array<TPlace, 10> KeyRowPlaces(int AFirstLeft, int AF12Left);

private:
    std::array<TxPlButton**, 10> Slots();
    std::array<TxPlButton* const*, 10> Slots() const;
};
