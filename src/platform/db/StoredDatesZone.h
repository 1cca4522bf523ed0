#pragma once
// The time zone of the stored dates read on a thread, looked at once for a
// batch of them.

namespace db {

// While one is in scope on a thread, the stored dates read there take the
// time zone (TZ) as it was when the first was made: a batch of rows looks at
// the environment once, not once a date.
class StoredDatesZone {
public:
    StoredDatesZone();
    ~StoredDatesZone();
    StoredDatesZone(const StoredDatesZone&) = delete;
    StoredDatesZone& operator=(const StoredDatesZone&) = delete;
};

} // namespace db
