/*
 * Stores character styles as separately allocated objects and hands out their positions as
 * indexes. Reads go through Items and writes check the index themselves, so a bad index raises
 * EListError before a style is touched. Changing a style overwrites the object in place, so its
 * index stays the same.
 */
#include "qxStyleList.h"

#include "ErrorTypes.h"

void TStyleList::CheckStyleIndex(int Index) const {
    if (Index < 0 || Index >= Count())
        throw EListError(QStringLiteral("Incorrect list item index %1").arg(Index));
}

int TStyleList::AddStyle(TColor TextColor, TColor BkColor, TFontStyles Style) {
    FItems.push_back(std::make_unique<TCharStyle>(TextColor, BkColor, Style));
    return Count() - 1;
}

void TStyleList::SetStyle(int Index, TColor TextColor, TColor BkColor, TFontStyles Style) {
    CheckStyleIndex(Index);
    *FItems[static_cast<size_t>(Index)] = TCharStyle(TextColor, BkColor, Style);
}

const TCharStyle& TStyleList::Items(int Index) const {
    CheckStyleIndex(Index);
    // The reference stays good while styles are added, because growing the vector moves only the
    // pointers; deleting the style ends it.
    return *FItems[static_cast<size_t>(Index)];
}

TColor TStyleList::GetTextColor(int Index) const {
    return Items(Index).TextColor;
}

void TStyleList::SetTextColor(int Index, TColor Value) {
    CheckStyleIndex(Index);
    FItems[static_cast<size_t>(Index)]->TextColor = Value;
}

TColor TStyleList::GetBkColor(int Index) const {
    return Items(Index).BkColor;
}

void TStyleList::SetBkColor(int Index, TColor Value) {
    CheckStyleIndex(Index);
    FItems[static_cast<size_t>(Index)]->BkColor = Value;
}

TFontStyles TStyleList::GetFontStyle(int Index) const {
    return Items(Index).Style;
}

void TStyleList::SetFontStyle(int Index, TFontStyles Value) {
    CheckStyleIndex(Index);
    FItems[static_cast<size_t>(Index)]->Style = Value;
}

void TStyleList::DeleteStyle(int Index) {
    CheckStyleIndex(Index);
    // Later styles move down by one: after deleting index 1, the former style 2 answers to 1.
    // Indexes kept elsewhere are not adjusted.
    FItems.erase(FItems.begin() + Index);
}

void TStyleList::ClearStyles() {
    while (Count() > 0)
        DeleteStyle(0);
}
