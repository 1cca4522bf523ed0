/*
 * Holds the fixed vocabulary as constant arrays and hands each out as a read-only span, which
 * carries its own length. The arrays have static storage, so a span stays valid for the whole run
 * and nothing is copied. Entries can be added without touching the accessors, but a caller that
 * picks by index from a seeded sequence then gets different rows for the same seed.
 */
#include "generator/Words.h"

namespace benchgen::words {

namespace {

// The last row mixes in two-letter, accented, hyphenated and apostrophe names. Accented letters
// can take more than one byte, so byte length is not character count.
constexpr const char* FirstNames[] = {
    "James", "Mary", "John", "Patricia", "Robert", "Jennifer", "Michael", "Linda", "William", "Elizabeth",
    "David", "Barbara", "Richard", "Susan", "Joseph", "Jessica", "Thomas", "Sarah", "Charles", "Karen",
    "Christopher", "Nancy", "Daniel", "Lisa", "Matthew", "Betty", "Anthony", "Margaret", "Mark", "Sandra",
    "Jo", "Al", "Ed", "Bo", "Zoë", "José", "Anne-Marie", "D'Andre", "Kevin", "Laura",
};

// Spaces, a period, hyphens and apostrophes occur inside single surnames, so splitting a full name
// at a space would not give these back.
constexpr const char* LastNames[] = {
    "Smith", "Johnson", "Williams", "Brown", "Jones", "Garcia", "Miller", "Davis", "Rodriguez", "Martinez",
    "Hernandez", "Lopez", "Gonzalez", "Wilson", "Anderson", "Thomas", "Taylor", "Moore", "Jackson", "Martin",
    "Lee", "Perez", "Thompson", "White", "Harris", "Sanchez", "Clark", "Ramirez", "Lewis", "Robinson",
    "O'Brien", "O'Neil", "McDonald", "Van der Berg", "St. John", "Smith-Jones", "Ng", "Wu", "Østergaard", "Nuñez",
};

constexpr const char* Streets[] = {
    "Main St", "Oak Ave", "Maple Dr", "Cedar Ln", "Elm St", "Washington Blvd", "Lake Rd", "Hill St",
    "Park Ave", "Pine St", "River Rd", "Church St", "Mill Rd", "Spring St", "Sunset Dr", "Highland Ave",
};

// Each entry is one string with exactly two bars: "Springfield|Clark|455" splits into city, county
// and prefix. Keeping them together means a city is drawn with its own county.
constexpr const char* Cities[] = {
    "Springfield|Clark|455", "Fairview|Greene|453", "Riverside|Montgomery|454", "Franklin|Warren|450",
    "Greenville|Darke|453", "Madison|Lake|440", "Georgetown|Brown|451", "Salem|Columbiana|444",
    "Clinton|Summit|442", "Marion|Marion|433", "Ashland|Ashland|448", "Dover|Tuscarawas|446",
};

constexpr const char* AgencyKinds[] = {
    "Food Bank", "Animal Shelter", "Public Library", "Parks Department", "Senior Center", "Thrift Store",
    "Community Garden", "Habitat Workshop", "Youth Center", "Road Department", "Fire Station", "Hospital Auxiliary",
};

constexpr const char* Staff[] = {
    "ADMIN", "JSMITH", "MOBRIEN", "KLEE", "TNGUYEN", "RGARCIA", "PWILSON", "DMOORE",
};

constexpr const char* Notes[] = {
    "Called to confirm.", "Left a message; no answer.", "Needs transportation.", "Prefers weekends.",
    "Paid in person at the front desk.", "Rescheduled at the client's request.", "Court ordered; see docket.",
    "Works second shift; mornings only.", "Spanish speaking.", "Follow up next week.",
};

} // namespace

// The array converts to a span of its full length, so no count has to be kept in step by hand.
std::span<const char* const> firstNames() { return FirstNames; }
std::span<const char* const> lastNames() { return LastNames; }
std::span<const char* const> streets() { return Streets; }
std::span<const char* const> cities() { return Cities; }
std::span<const char* const> agencyKinds() { return AgencyKinds; }
std::span<const char* const> staff() { return Staff; }
std::span<const char* const> notes() { return Notes; }

} // namespace benchgen::words
