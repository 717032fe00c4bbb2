/*
 * Declares the dialog kinds, the twelve dialog buttons and a set of buttons that holds one bit per
 * button.
 */
#pragma once

#include <cstdint>
#include <initializer_list>

// The kinds and buttons of message dialogs as the system's records carry them.

enum class TMsgDlgType : std::uint8_t { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };

enum class TMsgDlgBtn : std::uint8_t {
    mbYes,
    mbNo,
    mbOK,
    mbCancel,
    mbAbort,
    mbRetry,
    mbIgnore,
    mbAll,
    mbNoToAll,
    mbYesToAll,
    mbHelp,
    mbClose
};
// Must equal the number of TMsgDlgBtn values; each value takes one bit of the 16-bit set, so all
// twelve fit.
inline constexpr int kMsgDlgBtnCount = 12;

// A set of message-dialog buttons (two bytes, one bit per button in declared order).
class TMsgDlgButtons {
public:
    constexpr TMsgDlgButtons() = default;
    // A button listed twice sets the same bit, so duplicates count once.
    constexpr TMsgDlgButtons(std::initializer_list<TMsgDlgBtn> AButtons)
    {
        for (TMsgDlgBtn b : AButtons)
            m_bits = static_cast<std::uint16_t>(m_bits | bit(b));
    }
    constexpr bool contains(TMsgDlgBtn AButton) const { return (m_bits & bit(AButton)) != 0; }
    constexpr TMsgDlgButtons& include(TMsgDlgBtn AButton)
    {
        m_bits = static_cast<std::uint16_t>(m_bits | bit(AButton));
        return *this;
    }
    constexpr TMsgDlgButtons& exclude(TMsgDlgBtn AButton)
    {
        m_bits = static_cast<std::uint16_t>(m_bits & ~bit(AButton));
        return *this;
    }
    constexpr bool empty() const { return m_bits == 0; }
    constexpr std::uint16_t bits() const { return m_bits; }
    // Two sets are equal when they hold the same buttons, whatever order built them.
    friend constexpr bool operator==(TMsgDlgButtons a, TMsgDlgButtons b) { return a.m_bits == b.m_bits; }

private:
    // The bit index is the button's declared position: mbOK is 2, so its bit is 0x0004.
    static constexpr std::uint16_t bit(TMsgDlgBtn b) { return static_cast<std::uint16_t>(1u << static_cast<int>(b)); }
    std::uint16_t m_bits = 0;
};
