#pragma once
// The valid years of a posting run, from the texts of its two year boxes.
#include <QString>

namespace posting {

// The number that the leading digits of the text make; 0 when it starts
// with none ("2025" -> 2025, "" -> 0, "20x" -> 20).
int YearValue(const QString& text);

struct PostingYears {
    int start = 0;
    int end = 0;

    static PostingYears fromTexts(const QString& startText, const QString& endText)
    {
        return {YearValue(startText), YearValue(endText)};
    }
    // Both bounds are inclusive; `extraYears` widens the upper one.
    bool contains(int year, int extraYears = 0) const { return year >= start && year <= end + extraYears; }
};

} // namespace posting
