#pragma once
// The faces the window names and the shipped twin that stands in for each where a system lacks
// it. On Linux fontconfig does the standing in (fonts-liberation2 aliases "Courier New" to
// Liberation Mono; "MS Sans Serif" falls to the default sans, DejaVu Sans). The Windows build
// ships the twins in the fonts folder beside the program, and LoadShippedFonts registers them
// and substitutes each face the system lacks, so the window looks the same everywhere.
#include <QString>

struct TFontTwin {
    const char* Face; // as the window names it
    const char* Twin; // the shipped face that stands in for it
    bool FixedPitch;  // the editor's face: every character as wide as the next
};

inline constexpr TFontTwin FontTwins[] = {
    {"Courier New", "Liberation Mono", true},
    {"MS Sans Serif", "DejaVu Sans", false},
    {"Arial", "Liberation Sans", false},
};

// Registers the fonts of <program folder>/fonts and substitutes every face of FontTwins that
// the system lacks. Does nothing where fontconfig chooses the faces (Linux). Call once, after
// the application object exists. Returns the number of font files registered.
int LoadShippedFonts();

// The folder LoadShippedFonts reads.
QString ShippedFontsDir();
