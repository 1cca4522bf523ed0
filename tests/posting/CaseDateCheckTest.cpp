// The case date check on both engines.
#include "PostingTest.h"

#include "posting/CaseDateCheck.h"
#include "core/GeneralDate.h"
#include "platform/ui/MsgBox.h"

using namespace postingtest;

// Each test sets up cases with known dates and runs the check through check(), which sends the
// entries to the screen, where the scripted boxes catch them.
class CaseDateCheck : public PostingTest {
protected:
    // Checks with the years as typed; the entry texts in order.
    std::vector<std::string> check(const char* start, const char* end, int expectedEntries)
    {
        ScriptedBoxes boxes;
        // One OK is queued for each expected entry, and the error count must come to the same
        // number.
        for (int i = 0; i < expectedEntries; ++i)
            boxes.answer(ui::vbOK);
        long errors = 0;
        posting::PostingErrors sink(posting::LogDestination::Screen, errors, nullptr);
        posting::CheckCaseDates(posting::PostingYears::fromTexts(QString::fromLatin1(start), QString::fromLatin1(end)), sink, {});
        EXPECT_EQ(errors, expectedEntries);
        return boxes.texts();
    }
    qint64 addDatedCase(const char* column, const db::Value& date)
    {
        // Each case gets a client of its own with the fixture's default name and docket number,
        // which the expected texts below rely on.
        const qint64 id = addCase(addClient());
        exec(QStringLiteral("UPDATE Cases SET [%1] = ? WHERE ID = ?").arg(QLatin1String(column)), {date, db::Value(id)});
        return id;
    }
};
INSTANTIATE_ENGINE_TESTS(CaseDateCheck);

TEST_P(CaseDateCheck, YearsFrom2015To2025)
{
    // Both end years count as inside, as 2015 and 2025 show. Assigned Completion reaches further:
    // with an end of 2025, 2028 still passes and 2029 is the first bad year, while a Date
    // Completed in 2026 is already bad.
    const struct {
        const char* column;
        int year;
        const char* label;   // nullptr: passes
    } cases[] = {
        {"Assigned Completion", 2028, nullptr},
        {"Assigned Completion", 2029, "Assigned Completion date of "},
        {"Date Completed", 2026, "Completion date of "},
        {"Registration Date", 2014, "Registration date of "},
        {"Continuance Date", 2015, nullptr},
        {"Continuance Date", 2025, nullptr},
        {"Date Referred", 2030, "Referral date of "},
    };
    int bad = 0;
    for (const auto& c : cases) {
        addDatedCase(c.column, db::Value(day(c.year, 6, 1)));
        bad += c.label ? 1 : 0;
    }
    const auto texts = check("2015", "2025", bad);
    // Moves on only for rows with a label, so the entries must come in the order the cases were
    // added.
    int at = 0;
    for (const auto& c : cases) {
        if (!c.label)
            continue;
        const std::string expected = QString(QString::fromLatin1(c.label) + core::ShortDateText(QDate(c.year, 6, 1))
                                      + QStringLiteral(" has a bad year.\r\n\r\nfor Client 'Ann Lee'\r\nDocket Number: D-1\r\n"))
                                         .toStdString();
        // Compares only the beginning of the entry; what follows the docket number is left open.
        EXPECT_EQ(texts[size_t(at++)].substr(0, expected.size()), expected) << c.column << ' ' << c.year;
    }
}

TEST_P(CaseDateCheck, MissingReferralsEmptyYearBoxesAndLostClients)
{
    const qint64 noReferral = addDatedCase("Date Referred", db::Value());
    const qint64 lost = addCase(777);
    Q_UNUSED(noReferral);
    Q_UNUSED(lost);
    // Null dates other than the referral produce nothing; a case whose client is gone is checked too
    auto texts = check("2015", "2025", 1);
    EXPECT_EQ(texts[0], "Unknown Referral date.\r\n\r\nfor Client 'Ann Lee'\r\nDocket Number: D-1\r\nCase Still Open");

    // an empty start year lets every early year pass; an empty end year makes every date bad
    texts = check("", "2025", 1);
    // Both cases are reported now: the first for its missing referral date, the second, whose
    // client 777 is not on file, for a date that passed before.
    texts = check("2015", "", 2);
    EXPECT_NE(texts[1].find("Referral date of "), std::string::npos);
    EXPECT_NE(texts[1].find("Unknown Client Name"), std::string::npos);

    // no cases: nothing
    exec(QStringLiteral("DELETE FROM Cases"));
    check("2015", "2025", 0);
}
