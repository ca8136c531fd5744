#include "cell_names.h"

namespace robot::cli {

namespace {

bool IsLatin(char C) {
    return (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z');
}

// Each cell of S: a column letter a..i (AcceptUpper: A..I too) not after another Latin letter,
// then a row digit 1..H; the letter and the row flipped, the case as Upper says.
std::string Flipped(std::string_view S, int H, bool AcceptUpper, bool Upper) {
    std::string out(S);
    for (std::size_t i = 0; i + 1 < out.size(); ++i) {
        const char c = out[i];
        const char lower = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        const bool letter = (c >= 'a' && c <= 'i') || (AcceptUpper && c >= 'A' && c <= 'I');
        const int row = out[i + 1] - '0';
        if (!letter || row < 1 || row > H || (i > 0 && IsLatin(out[i - 1])))
            continue;
        out[i] = Upper ? static_cast<char>(lower - 'a' + 'A') : lower;
        out[i + 1] = static_cast<char>('0' + (H - row + 1));
        ++i;
    }
    return out;
}

} // namespace

std::string AddressesAsLabels(std::string_view S, int H) {
    return Flipped(S, H, false, true);
}

std::string LabelsAsAddresses(std::string_view S, int H) {
    return Flipped(S, H, true, false);
}

bool ParseLabels(std::string_view S, bool& Exam) {
    if (S == "exam")
        Exam = true;
    else if (S == "address")
        Exam = false;
    else
        return false;
    return true;
}

} // namespace robot::cli
