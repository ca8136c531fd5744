#pragma once
// Character styles of the editor: a text colour, a background colour and a font style, kept in
// a TStyleList and named everywhere else by their index in that list. Index 0 is the control's
// default text style.
#include "Color.h"

#include <cstdint>
#include <memory>
#include <vector>

// Font style bits (one byte): bold, italic, underline, strike-out.
enum TFontStyle : std::uint8_t {
    fsBold = 0x01,
    fsItalic = 0x02,
    fsUnderline = 0x04,
    fsStrikeOut = 0x08,
};
using TFontStyles = std::uint8_t;

class TCharStyle {
public:
    TCharStyle() = default;
    TCharStyle(TColor ATextColor, TColor ABkColor, TFontStyles AStyle)
        : TextColor(ATextColor), BkColor(ABkColor), Style(AStyle) {}

    TColor TextColor = 0;
    TColor BkColor = 0;
    TFontStyles Style = 0;

    bool operator==(const TCharStyle&) const = default;
};

class TStyleList {
public:
    TStyleList() = default;
    TStyleList(const TStyleList&) = delete;
    TStyleList& operator=(const TStyleList&) = delete;
    ~TStyleList() { ClearStyles(); }

    int Count() const { return static_cast<int>(FItems.size()); }

    // Appends a style and returns its index.
    int AddStyle(TColor TextColor, TColor BkColor, TFontStyles Style);
    void SetStyle(int Index, TColor TextColor, TColor BkColor, TFontStyles Style);
    TColor GetTextColor(int Index) const;
    void SetTextColor(int Index, TColor Value);
    TColor GetBkColor(int Index) const;
    void SetBkColor(int Index, TColor Value);
    TFontStyles GetFontStyle(int Index) const;
    void SetFontStyle(int Index, TFontStyles Value);
    // The style itself (checked index).
    const TCharStyle& Items(int Index) const;

    void DeleteStyle(int Index);
    void ClearStyles();

    // Raises EListError "Incorrect list item index <Index>" unless 0 <= Index < Count.
    void CheckStyleIndex(int Index) const;

private:
    std::vector<std::unique_ptr<TCharStyle>> FItems;
};
